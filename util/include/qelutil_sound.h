/* qelutil: sound input (SFile) and the compressed sound writer (CSFile).
 *
 * ---- Sound input ----
 *
 * A sound source delivers the samples of a sound file, converted as its nine
 * parameters ask: unsigned 8-bit samples (0x80 is silence) or signed 16-bit
 * little-endian samples, one or two channels interleaved, left first. It
 * reads every file libsndfile reads (WAV, AIFF, AU, FLAC, Ogg and more) and
 * headerless sample files. Rate conversion goes through libsamplerate.
 *
 * The nine parameters (0 always means "as the input is"), with the switch
 * that SFileCommandLine reads for each:
 *   s1 /R  output rate in samples per second; another rate than the input's
 *          is converted (1 to 1000000, at most 256 times up or down)
 *   s2 /B  output bits per sample: 8 or 16 (0: 8 for 8-bit inputs, else 16)
 *   s3 /C  output channels: 1 or 2 (0: the input's; more than two become two)
 *   s4 /D  input rate override: the input's samples are taken to be this many
 *          per second (speed and pitch change); the rate of headerless input
 *          (22050 when 0)
 *   s5 /S  start: milliseconds into the input (behind the skipped bytes)
 *   s6 /E  end: milliseconds into the input, measured like the start (0: to
 *          the input's end; beyond it: the input's end)
 *   s7 /U  non-sound data at s7 bits per second: the file's bytes, unchanged,
 *          as 8-bit mono samples at s7 / 8 per second (s4 and s9 do not apply)
 *   s8 /K  bytes of the input's samples to skip before the start (whole sample
 *          frames of a file with a header; any count in headerless input)
 *   s9 /Y  headerless input: 1 8-bit mono, 2 8-bit stereo, 3 16-bit mono,
 *          4 16-bit stereo (0: the file has a header). "/Y5", non-sound, is
 *          read as s7 = 8 x (the /D value, or 11025 when it is absent).
 *
 * A source's length is the bytes it delivers from its start to its end; a
 * file that ends before its header says delivers silence for the rest.
 *
 * ---- Compressed sound writer ----
 *
 * A writer turns a sound source into audio packets, one per CSFilePut, each
 * sized by the caller. Packets start where the output stands and end on a
 * multiple of 4 bytes (zero padding); numbers are little-endian:
 *   delta      u32 packet size (this field to the end of the padding), u32
 *              decoded bytes, the delta bit stream
 *   raw        u32 packet size, the samples as the source delivered them
 *   transform  u32 packet size, u32 decoded bytes, blocks of the audio block
 *              coder (the Tavi format's audio coder)
 * The delta bit stream (least significant bit first): 3 flag bits (bit 0
 * set, bit 1 stereo, bit 2 16-bit); the 8-bit Huffman trees (8-bit mono:
 * tree 0; 8-bit stereo: left, right; 16-bit mono: low bytes, high bytes;
 * 16-bit stereo: left low, left high, right low, right high); the first
 * sample frame raw (stereo right before left, 16-bit high byte before low
 * byte); for every further frame, per channel left then right, the code of
 * the delta from the channel's previous reconstructed sample (16-bit: low
 * byte's code, then high byte's); 0 bits up to a byte boundary.
 *
 * The level chooses the coding once: level / 100 nonzero on a 16-bit source
 * of at least 16000 samples per second gives transform coding at level %
 * 100; otherwise delta coding, where level % 100 picks how far deltas may be
 * coarsened (0 to 9: lossless; higher tens allow more error). A source
 * opened with s7 of 4 or more gives raw packets. */
#ifndef QELUTIL_SOUND_H
#define QELUTIL_SOUND_H

#include <stdint.h>

#include "qelapi.h"
#include "qelfile.h"
#include "qelutil_huffman.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Sound input ---- */

typedef struct SFileHandle {
    uint32_t sampleRate; /* sample frames per second */
    uint32_t bits;       /* 8 or 16 */
    uint32_t channels;   /* 1 or 2 */
    uint32_t frameBytes; /* channels x bits / 8 */
    uint32_t endOfData;  /* 1 once the whole length has been delivered */
    uint32_t length;     /* bytes from the start to the end */
    uint32_t position;   /* bytes delivered since the start */
    void *reader;        /* the library's own state */
} SFileHandle;

/* Opens the sound file name with the nine parameters above. Null, after a
 * message through the status window saying why, when the file can't be read
 * as sound or a parameter is out of range. */
QEL_EXPORT SFileHandle *QEL_CALL SFileOpen(const char *name, int32_t s1, int32_t s2, int32_t s3,
                                           int32_t s4, int32_t s5, int32_t s6, int32_t s7,
                                           int32_t s8, int32_t s9);
/* Delivers up to bytes bytes (whole sample frames) into buffer and returns
 * how many it delivered: fewer only at the end. */
QEL_EXPORT uint32_t QEL_CALL SFileGet(SFileHandle *source, void *buffer, uint32_t bytes);
/* Starts again from the first sample frame. */
QEL_EXPORT void QEL_CALL SFileReset(SFileHandle *source);
/* Ends the source; null does nothing. */
QEL_EXPORT void QEL_CALL SFileClose(SFileHandle *source);
/* Reads (and removes) the nine switches from commandLine; a switch that is
 * absent gives 0. Null outputs are skipped, leaving their switch in place. */
QEL_EXPORT void QEL_CALL SFileCommandLine(char *commandLine, int32_t *s1, int32_t *s2, int32_t *s3,
                                          int32_t *s4, int32_t *s5, int32_t *s6, int32_t *s7,
                                          int32_t *s8, int32_t *s9);

/* ---- Compressed sound writer ---- */

struct TaviAudioEncoder;

typedef struct CSFileHandle {
    SFileHandle *source;
    struct TaviAudioEncoder *transformCoder; /* null unless transform coding */
    uint32_t quality;                        /* level % 100 */
    uint32_t raw;                            /* 1: packets carry the samples unchanged */
    uint32_t silence;       /* fill pattern: 0x80808080 for 8-bit sources, else 0 */
    uint32_t leadRemaining; /* bytes of silence still to deliver before the source */
    uint32_t leadBytes;     /* the lead-in in bytes */
    uint32_t remaining;     /* bytes still to deliver before the track ends */
    uint32_t totalBytes;    /* the track's length in bytes (lead-in included) */
    uint32_t mask;          /* delta mask (8-bit sources: its low byte) */
    uint32_t threshold;     /* largest error a coarsened delta may leave */
    uint32_t loopSource;    /* a source shorter than the track starts again */
    uint32_t repeat;        /* the whole track starts again after its end */
    QELFileHandle *output;
    HuffTree *trees[4];   /* delta coding */
    uint32_t lastDecoded; /* decoded bytes of the last packet */
    uint32_t lastPacketSize;
    uint32_t totalDecoded;
    uint32_t totalPacketBytes;
} CSFileHandle;

/* Opens a writer over the sound file name. level: see above (negative
 * levels count as 0); loop, repeat: flags; leadMs: silence before the first
 * sample; lengthMs: the track's length (0: the lead-in plus the source's own
 * length); s1 to s9: the sound source's parameters, except that a nonzero s7
 * sets s1 to s7 / 8 and s2 and s3 to 0. Null when memory runs out or the
 * source can't be opened. */
QEL_EXPORT CSFileHandle *QEL_CALL CSFileOpen(const char *name, int32_t level, int32_t loop,
                                             int32_t repeat, uint32_t leadMs, uint32_t lengthMs,
                                             int32_t s1, int32_t s2, int32_t s3, int32_t s4,
                                             int32_t s5, int32_t s6, int32_t s7, int32_t s8,
                                             int32_t s9);
/* Sets the file the packets go to. */
QEL_EXPORT void QEL_CALL CSFileSetOutput(CSFileHandle *writer, QELFileHandle *output);
/* Writes one packet of up to bytes bytes of sound (whole sample frames, at
 * most what is left of the track unless it repeats); afterwards lastDecoded,
 * lastPacketSize and the totals describe it. Nothing is written when no sound
 * is left. */
QEL_EXPORT void QEL_CALL CSFilePut(CSFileHandle *writer, uint32_t bytes);
/* Closes the source and frees the writer; null does nothing. */
QEL_EXPORT void QEL_CALL CSFileClose(CSFileHandle *writer);
/* Reads "/L" (default 104) into level and "/P" (1 when present) into flag,
 * each only when given, then the sound source's switches. */
QEL_EXPORT void QEL_CALL CSFileCommandline(char *commandLine, int32_t *level, int32_t *flag,
                                           int32_t *s1, int32_t *s2, int32_t *s3, int32_t *s4,
                                           int32_t *s5, int32_t *s6, int32_t *s7, int32_t *s8,
                                           int32_t *s9);

#ifdef __cplusplus
}
#endif

#endif
