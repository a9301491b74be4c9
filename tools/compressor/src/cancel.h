// Ctrl-C (and a termination request) cancels the compression: the file
// keeps the frames written so far.
#pragma once

namespace qel::compressor {

void catchCancelSignals();
bool cancelRequested();

}  // namespace qel::compressor
