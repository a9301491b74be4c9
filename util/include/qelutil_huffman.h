/* qelutil: two-pass Huffman coding of byte values (8-bit trees) and of 16-bit
 * values (16-bit trees).
 *
 * First pass: count every value that will be coded (HuffAddStat). Then
 * HuffStartEncode builds the code and writes a description of the tree into
 * the output's bit stream; from then on HuffEncode writes one code per value.
 * All output goes through QELFilePutBits (least significant bit first).
 *
 * A 16-bit tree writes the values of its leaves with two 8-bit trees (low
 * bytes, high bytes) and keeps the three most recently coded values in a
 * cache with an escape code per cache slot: a value that repeats a recent one
 * is written as that slot's escape when the escape's code is shorter.
 *
 * Calling order: HuffOpen, HuffSetOutput, HuffInitStats; HuffAddStat for every
 * value (with HuffInitLasts at the places where the coding pass will call
 * it); HuffStartEncode; HuffEncode for the same values in the same order
 * (again with HuffInitLasts at the same places); HuffClose. A tree is reused
 * for the next block by starting again at HuffInitStats.
 *
 * Layout of one tree in the bit stream: a presence bit (0: nothing was
 * counted, nothing follows); for a 16-bit tree the low-byte and high-byte
 * trees (each in this same layout) and the three escape symbols in 16 bits
 * each; the root: a 1 bit and the internal nodes in preorder (each child: 1
 * and its own children for an internal node, 0 and the value for a leaf,
 * 0-child first), or a 0 bit and the value of the only leaf; a final 0 bit.
 * A leaf value is 8 raw bits in an 8-bit tree, the codes of its low and high
 * byte in a 16-bit tree. Codes read from the root, 0 for the 0-child.
 *
 * Trees are independent of each other: several threads may build and use
 * different trees at the same time. */
#ifndef QELUTIL_HUFFMAN_H
#define QELUTIL_HUFFMAN_H

#include <stdint.h>

#include "qelapi.h"
#include "qelfile.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HuffTree {
    uint32_t inputBytes;   /* bytes of input coded since the tree was written (1 or 2 per value) */
    uint32_t outputBits;   /* code bits written since the tree was written */
    QELFileHandle *output; /* where the tree and the codes go */
    struct HuffTree *lowTree;  /* 16-bit tree: the 8-bit tree of the leaves' low bytes; else null */
    struct HuffTree *highTree; /* 16-bit tree: the 8-bit tree of the leaves' high bytes */
    uint32_t lasts[3];         /* the cache of recent values, most recent first */
    uint32_t escapes[3];       /* per cache slot: hits while counting; after HuffStartEncode the
                                  slot's escape symbol */
    uint32_t *codes;           /* 256 or 65536 entries: counts while counting; after
                                  HuffStartEncode the codes, first bit in bit 0 */
    uint8_t *lengths;          /* 256 or 65536 code lengths (0 for the only leaf of a one-leaf
                                  tree, 255 for an escape without a code) */
    uint8_t hasStats;          /* set by HuffAddStat */
    uint8_t tooDeep;           /* set when the last HuffStartEncode met a code of 31 bits */
} HuffTree;

/* A new tree: nonzero eightBit gives an 8-bit tree (values 0 to 255), zero a
 * 16-bit tree with its two byte trees. Null when memory runs out. */
QEL_EXPORT HuffTree *QEL_CALL HuffOpen(uint8_t eightBit);
/* Sets the output of the tree and of its byte trees. */
QEL_EXPORT void QEL_CALL HuffSetOutput(HuffTree *tree, QELFileHandle *output);
/* Clears the counts, hasStats, the cache and the escape counts. */
QEL_EXPORT void QEL_CALL HuffInitStats(HuffTree *tree);
/* Clears the cache: all three slots become 0. */
QEL_EXPORT void QEL_CALL HuffInitLasts(HuffTree *tree);
/* Counts one occurrence of value (16-bit trees: value AND 65535). Values
 * above 255 are ignored by an 8-bit tree. */
QEL_EXPORT void QEL_CALL HuffAddStat(HuffTree *tree, uint32_t value);
/* Builds the code and writes the tree. Returns 12 when nothing was counted,
 * 20 for a tree of one leaf, else 8 x (internal nodes) + 16; -1 when a code
 * would be 31 bits or longer (tooDeep is then set and the output holds a
 * partial tree that the caller abandons). Resets inputBytes and outputBits. */
QEL_EXPORT int32_t QEL_CALL HuffStartEncode(HuffTree *tree);
/* Writes the code of value, which must have been counted. */
QEL_EXPORT void QEL_CALL HuffEncode(HuffTree *tree, uint32_t value);
/* Frees the tree and its byte trees; null does nothing. */
QEL_EXPORT void QEL_CALL HuffClose(HuffTree *tree);

#ifdef __cplusplus
}
#endif

#endif
