#include "sound/delta_coder.h"

#include "huffman/buildable_counts.h"

namespace qel::sound {

namespace {

// The first frame, raw: stereo right before left, 16-bit high byte before
// low byte.
void writeFirstFrame(QELFileHandle *out, const uint8_t *samples, SampleFormat format) {
    for (uint32_t c = format.channels; c-- > 0;) {
        if (format.bits == 8) {
            QELFilePutBits(out, samples[c], 8);
        } else {
            QELFilePutBits(out, samples[2 * c + 1], 8);
            QELFilePutBits(out, samples[2 * c], 8);
        }
    }
}

}  // namespace

void writeDeltaStream(QELFileHandle *out, HuffTree *const (&trees)[4], const uint8_t *samples,
                      uint32_t frames, SampleFormat format, DeltaLevel level) {
    const uint32_t used = format.trees();
    for (uint32_t t = 0; t < used; ++t) {
        HuffSetOutput(trees[t], out);
        HuffInitStats(trees[t]);
    }
    walkDeltas(samples, frames, format, level,
               [&trees](uint32_t tree, uint32_t value) { HuffAddStat(trees[tree], value); });
    QELFilePutBits(out, deltaFlags(format), 3);
    for (uint32_t t = 0; t < used; ++t) {
        // Counts of a huge packet could ask for codes longer than a tree
        // allows; the tree must never be abandoned halfway through a packet.
        huffman::makeCountsBuildable(*trees[t]);
        HuffStartEncode(trees[t]);
    }
    writeFirstFrame(out, samples, format);
    walkDeltas(samples, frames, format, level,
               [&trees](uint32_t tree, uint32_t value) { HuffEncode(trees[tree], value); });
    QELFileByteAlign(out);
}

}  // namespace qel::sound
