// For coders that must never abandon a tree: statistics that HuffStartEncode
// can always turn into a code.
#pragma once

#include "qelutil_huffman.h"

namespace qel::huffman {

// While the counts of an 8-bit tree would give a code longer than the longest
// code a tree may have, halves them (rounding up, so every counted value stays
// a leaf). Only very large blocks with very uneven counts need this; the
// values coded stay the same, only their code lengths change.
void makeCountsBuildable(HuffTree &tree);

}  // namespace qel::huffman
