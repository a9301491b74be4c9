/* qelutil: the Tavi decoder.
 *
 * Reads files of Tavi version 'i'. TaviDecOpen checks the header, the track
 * tables and the frame index against each other and against the file; each
 * frame is checked again as it is decoded (packet and plane size fields,
 * plane bitstreams, bytes left over). A file that does not fit the format is
 * refused with a message naming what is wrong and where ("frame 12: Y plane:
 * block row 3, column 5: ..."); the decoder never reads outside the file's
 * data or its own buffers.
 *
 * Pictures: TaviDecNextFrame decodes the frame under the cursor against the
 * frame decoded before it; a key frame needs none. After opening, or after a
 * failed frame, decoding goes on from a key frame: TaviDecSeekKey puts the
 * cursor on the key frame at or before a given frame. Pixels are blue, green,
 * red, alpha bytes: the planes are taken back through the exact inverse of
 * the encoder's colour matrix, each 2x2 block of pixels sharing its chroma
 * values, and what the file's scaling mode halved is doubled again by
 * repeating rows and/or columns. Without an alpha plane alpha is 255.
 *
 * Sound: each track is read as one stream of signed 16-bit samples (channels
 * interleaved) from the first frame on, independently of the picture cursor.
 * The audio coder's blocks overlap by one sixteenth of a block; the decoder
 * cross-fades the overlapping values linearly from the earlier block to the
 * later one, so that each block adds its length less the overlap, and every
 * packet adds exactly the number of bytes its decoded-size field gives.
 *
 * Functions returning int32_t answer -1 on failure; TaviDecError then holds
 * the message. A decoder is used by one thread at a time. */
#ifndef QELUTIL_TAVIDEC_H
#define QELUTIL_TAVIDEC_H

#include <stdint.h>

#include "qelapi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TaviDecoder TaviDecoder;

/* Flags of TaviDecOpen. */
#define TAVIDEC_PIXELS 1u /* convert every decoded frame to 32-bit pixels */

/* Video flags of the header. */
#define TAVIDEC_GRAYSCALE 0x20000u
#define TAVIDEC_ALPHA 0x100000u

typedef struct TaviDecInfo {
    uint32_t version; /* the version letter: 'i' */
    uint32_t width;   /* stored picture size */
    uint32_t height;
    uint32_t pictureWidth;   /* decoded pictures: the stored size with what */
    uint32_t pictureHeight;  /* the scaling mode halved doubled again */
    uint32_t scaleMode;      /* 0 to 5 */
    uint32_t videoFlags;     /* TAVIDEC_GRAYSCALE, TAVIDEC_ALPHA */
    uint32_t framesPresent;  /* frames whose records are in the file */
    uint32_t framesDeclared; /* frames the file was opened for */
    uint32_t frameRateNum;   /* frames per second = num / den */
    uint32_t frameRateDen;
    uint32_t largestFrame; /* bytes of the largest frame record */
    uint32_t fileSize;
    uint32_t trackCount;
} TaviDecInfo;

typedef struct TaviDecTrack {
    uint32_t trackId;
    uint32_t sampleRate;
    uint32_t channels;      /* 1 or 2 */
    uint32_t sourceBits;    /* 8 or 16: the depth of the encoder's source */
    uint32_t largestPacket; /* decoded bytes of the track's largest packet */
    uint32_t declaredBytes; /* 16-bit bytes the declared frames span */
} TaviDecTrack;

typedef struct TaviDecFrame {
    uint32_t frame;
    uint32_t key;          /* 1 for a key frame */
    uint32_t recordOffset; /* where the frame's record starts in the file */
    uint32_t recordBytes;
    uint32_t audioBytes;      /* of the record's audio packets, size fields included */
    uint32_t planeBytes[4];   /* bitstream bytes of Y, Cr, Cb, alpha (0 when absent) */
    const uint8_t *planes[4]; /* decoded Y, Cr, Cb, alpha (null when absent) */
    uint32_t planeWidth[4];   /* rows follow one another, planeWidth bytes long */
    uint32_t planeHeight[4];
    const uint8_t *pixels; /* pictureWidth x pictureHeight pixels, rows 4 x
                            * pictureWidth bytes apart; null without TAVIDEC_PIXELS */
} TaviDecFrame;

/* Opens a Tavi file; null when it cannot be opened or is not valid, with the
 * reason in error (errorSize bytes, may be null). */
QEL_EXPORT TaviDecoder *QEL_CALL TaviDecOpen(const char *name, uint32_t flags, char *error,
                                             uint32_t errorSize);
QEL_EXPORT void QEL_CALL TaviDecClose(TaviDecoder *decoder);

/* The message of the last failure ("" when none); valid until the next call. */
QEL_EXPORT const char *QEL_CALL TaviDecError(TaviDecoder *decoder);

/* 1 and the record filled; 0 for a null decoder or track out of range. */
QEL_EXPORT int32_t QEL_CALL TaviDecGetInfo(TaviDecoder *decoder, TaviDecInfo *info);
QEL_EXPORT int32_t QEL_CALL TaviDecGetTrack(TaviDecoder *decoder, uint32_t track,
                                            TaviDecTrack *info);

/* Decodes the frame under the cursor and moves on: 1 with the frame filled
 * in (its pointers stay valid until the next call on the decoder), 0 when no
 * frame is left, -1 on failure (the cursor still moves on). */
QEL_EXPORT int32_t QEL_CALL TaviDecNextFrame(TaviDecoder *decoder, TaviDecFrame *frame);

/* Puts the cursor on the key frame at or before frame and returns its
 * number; -1 when frame is not present in the file. */
QEL_EXPORT int32_t QEL_CALL TaviDecSeekKey(TaviDecoder *decoder, uint32_t frame);

/* Copies up to capacity (at least 1) further 16-bit values of track into
 * samples and returns their count: 0 at the end of the track, -1 on failure
 * (and on every later call for that track). */
QEL_EXPORT int32_t QEL_CALL TaviDecAudio(TaviDecoder *decoder, uint32_t track, int16_t *samples,
                                         uint32_t capacity);

#ifdef __cplusplus
}
#endif

#endif
