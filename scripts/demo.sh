#!/usr/bin/env bash
# The main job on a built-in input; grows with the suite. For now: the
# encoder library encodes a built-in clip (moving shapes over a gradient, a
# textured band, a two-note tone; four seconds) into a Tavi file, and the
# file's header, track tables and a summary of every frame are printed; the
# file is then decoded whole and compared with the clip.
set -euo pipefail
build=${1:-build}
out="$build/demo"
mkdir -p "$out"
"$build/bin/tavi-demo" "$out/demo.tav"
# Every frame and the track decoded, with the PSNR and SNR against the clip.
if [ -x "$build/bin/tavi-verify" ]; then
  "$build/bin/tavi-verify" --summary --demo-clip "$out/demo.tav"
fi
# The file's data rate, charted as the analysis program draws it.
if [ -x "$build/bin/QELAna" ]; then
  "$build/bin/QELAna" --export-png "$out/demo-rate.png" "$out/demo.tav"
  echo "Data-rate chart of $out/demo.tav: $out/demo-rate.png"
fi
# The compressor on the media input's built-in clip (moving pictures with a
# two-tone sound; three seconds at 320x240), as the launcher starts it: a
# progress line on a terminal, then the rate reached against the target;
# the file is then checked whole by decoding it.
"$build/bin/Tavi" builtin:clip "$out/clip.tav" /d250000 /o
if [ -x "$build/bin/tavi-verify" ]; then
  "$build/bin/tavi-verify" --summary "$out/clip.tav"
fi
echo "To watch the demo: $build/bin/TaviPlay \"$out/demo.tav\" (/q shows statistics, /s a summary; $build/bin/QELInfo \"$out/demo.tav\" tells what it holds)"
