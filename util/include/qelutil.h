/* qelutil: the utility library's exported interface, by family.
 *
 *   qelfile.h            buffered file access with bit-level reads and writes
 *   qelutil_switches.h   command-line switches, tokens, strings and paths
 *   qelutil_utilities.h  the allocator and small utilities
 *   qelutil_status.h     the status window and the dialog window
 *   qelutil_huffman.h    Huffman coding of byte and 16-bit values
 *   qelutil_sound.h      sound input and the compressed sound writer
 *   qelutil_tavidec.h    the Tavi decoder
 *
 * Memory from qelmalloc goes back through qelfree of this library. */
#ifndef QELUTIL_H
#define QELUTIL_H

#include "qelapi.h"
#include "qelfile.h"
#include "qelutil_huffman.h"
#include "qelutil_sound.h"
#include "qelutil_status.h"
#include "qelutil_switches.h"
#include "qelutil_tavidec.h"
#include "qelutil_utilities.h"

#endif
