#!/usr/bin/env bash
# The benchmark suite of a build folder (default build/): the whole-process
# encodes of bench/run-encode.sh (frames per second, peak memory, SHA-256
# against the golden outputs, one thread and every core), then every Google
# Benchmark program (the hot stages of the encoder and the other tools).
# Extra arguments go to run-encode.sh (for example --baseline DIR).
set -euo pipefail
build=${1:-build}
shift || true
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
echo "== whole encodes (bench/run-encode.sh)"
"$here/run-encode.sh" --build "$build" "$@"
for b in "$build"/bench/*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  [ "$(basename "$b")" = bench_encode ] && continue
  echo "== $(basename "$b")"
  "$b"
done
