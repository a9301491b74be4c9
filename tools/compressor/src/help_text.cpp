// The text of Tavi --help.
#include "options.h"

namespace qel::compressor {

// Returns a string literal with static storage, so the pointer stays valid for the whole run and
// the caller must not free it. The exit statuses the text names (1, 2 and 130) are kExitFailed,
// kExitUsage and kExitCancelled in compress_run.h.
const char *helpText() {
    // A raw string literal: the quotes, backslashes and line breaks appear exactly as written, and
    // the text ends at the first right parenthesis followed by a double quote, so the text must
    // never contain that pair. The bracketed defaults and ranges are written here by hand. Nothing
    // compares them with the Options initializers or the ranges passed to the readers in
    // readSwitches, so a change to a switch's default or limits must also be made in this text.
    // The switch letters listed here should stay in step with the letter list that readSwitches
    // uses to word its malformed-switch error.
    return R"(Usage: Tavi "input" "output" [switches] [/@"*hintfile"] [/#handle]
Compresses pictures and sound into a Tavi file. The first two names are
always the input and the output, so a '/' inside a path is never a switch.

Inputs:
  pic.png pic.jpg pic.bmp pic.tga  one still picture
  img????.png*1-20                 pictures img0001.png to img0020.png
  clip.y4m                         YUV4MPEG2 (8-bit 420, 422, 444, mono)
  list.lst                         a list file: one input per line, with /S
                                   start, /E end and /L times to loop
  bgra:640x480:file                raw 32-bit pixels (blue, green, red, alpha)
  builtin:clip[:WxH[:seconds]]     a generated test clip with sound
Sound comes from the file beside the input with the extension .wav (for
img????.png*1-20: img.wav), or from --audio FILE (WAV or any format libsndfile
reads).

Switches (a letter and its value, written directly behind it: /d250000):
  /d  data rate in bytes per second; 200 or less: a percentage of the
      original's data rate (its files' bytes per second)        [250000]
  /m  peak: a multiple of the data rate when 10 or less, else bytes per
      second                                                       [3]
  /l  audio level 0 (least noise) to 99; -1: no sound               [4]
  /p  preview frames shared out together, 2 to 64                  [8]
  /n  contrast filter, 0 (off) to 127                               [8]
  /g  smoothing filter, 0 (off) to 16                               [3]
  /f  forced frame rate: the input's rate is taken as this (all frames
      kept); fractional, 29.97 or 30000;1001; negative: milliseconds per
      frame                                          [the input's, or 30]
  /a  adjusted frame rate: frames are dropped or repeated to reach it,
      the duration stays                                 [the /f rate]
  /j  scene changes: a frame whose brightness changes by this much on
      average (1 to 255) becomes a key frame; 0: off                [0]
  /k  key frame at least every this many frames; 0: only the first
                                                     [5 seconds' worth]
  /o  overwrite an existing output without asking
  /z  scaling mode + 100 for grayscale + 1000 for the alpha plane; modes:
      0 none, 1 height halved (doubled), 2 height halved (interlaced),
      3 width halved, 4 both halved (doubled), 5 both halved (interlaced)
  /x /y  top left corner of the part of the picture compressed      [0]
  /w /h  its width and height               [to the edge of the picture]
  /s /e  first and last input frame, from 0                 [all frames]
  /r  sound sample rate (1 to 65535), through a resampler  [the sound's]
  /b  sound bits, 8 or 16                                    [the sound's]
  /c  sound channels, 1 or 2                           [the sound's, <= 2]
  /@  hint file, "/@" then the name; a name starting with '*' is a file
      written for this run and deleted once read. Each line:
        start end [rate [peak [key]]]
      output frames start to end get the data rate (as /d) and peak (as
      /m); key 1 makes the first of them a key frame; 0 keeps a value
  /#  the launcher's window handle (accepted and ignored)

Options:
  -q          no progress line and no summary; errors only
  --audio F   take the sound from file F
  --threads N encode with N threads (1-64) [every core, or TAVI_THREADS]
  --help      this text

A progress line (frame, frames per second, bytes per second so far, time
left) shows on a terminal. Ctrl-C cancels and keeps a valid file holding the
frames compressed so far (exit status 130). An existing output is replaced
only with /o or after a question on the terminal; errors leave nothing
behind (exit status 1; 2 for a command line that is not understood).
)";
}

}  // namespace qel::compressor
