// The demo's file against the demo's built-in clip (tools/demo): how close
// the decoded pictures and sound are to what tavi-demo gave the encoder.
#pragma once

#include <cstdio>
#include <string>

namespace verify {

// Decodes the file's pictures and first track and prints the PSNR of the
// pictures against the clip drawn at the decoded size, and the track's SNR
// against the clip's tone at the track's rate and channels. False when the
// file cannot be decoded.
bool compareWithDemoClip(const std::string &path, std::FILE *out);

}  // namespace verify
