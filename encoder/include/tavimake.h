/* tavimake: the encoder library's exported interface.
 *
 * A host opens a session with TaviMake, hands over pictures with
 * TaviMakePutVideo, may bring the file on disk up to date from another thread
 * with TaviMakeFlush, and finishes with TaviMakeClose. TaviMix adds or
 * replaces the audio tracks of an existing Tavi file. Records keep their field
 * order; pointers have their natural size. */
#ifndef TAVIMAKE_H
#define TAVIMAKE_H

#include <stdint.h>

#include "qelapi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QELFileHandle QELFileHandle;
typedef struct TaviAudioTrack TaviAudioTrack;

/* Host callback. kind 1: status text (nonzero return cancels); kind 2: error
 * or warning text (return ignored). session is the TaviMakeSession, or the
 * TaviMixStatus record for TaviMix. */
typedef uint32_t(QEL_CALL *TaviMakeCallback)(uint32_t kind, void *session, const char *text);

/* Audio source of a track: stores at most bytesWanted bytes of signed 16-bit
 * little-endian samples (channels interleaved) at buffer and returns the count.
 * context is the TaviMakeSession (for TaviMix, its TaviMixStatus record). */
typedef uint32_t(QEL_CALL *TaviReadAudio)(void *context, void *userData, void *buffer,
                                          uint32_t bytesWanted);

/* One audio track to encode. */
typedef struct TaviAudioParams {
    uint32_t trackId;    /* written to the file's track-identifier table */
    uint32_t sampleRate; /* samples per second per channel, below 65536 */
    uint32_t bits;       /* 16 or 8: depth of the host's source (the samples given are 16-bit) */
    uint32_t channels;   /* 1 or 2 */
    uint32_t level;      /* 0 = least noise; larger values allow more */
    void *userData;      /* handed back to readAudio */
    TaviReadAudio readAudio;
} TaviAudioParams;

/* One history group of the plane cost model. */
typedef struct TaviStatsGroup {
    uint32_t min;
    uint32_t max;
    uint32_t sample[4]; /* bits spent, slot 0 the newest */
    uint32_t weight[4]; /* values coded + 1 */
} TaviStatsGroup;

/* Per-plane cost model of the video coder: estimates in 1/256 bit per value.
 * estimate[]: 0 block type, 1 sub-block type, 2 colour, 3 pattern, 4 motion
 * vector, 5 intra DC, 6 inter DC, 7 run length. */
typedef struct TaviPlaneStats {
    uint32_t estimate[8];
    TaviStatsGroup g0; /* block types */
    TaviStatsGroup g1; /* sub-block types */
    uint32_t colourMin;
    uint32_t colourMax;
    int32_t colourCorrection;
    int32_t colourOffset;
    uint32_t colourWeight;
    TaviStatsGroup g3; /* patterns */
    TaviStatsGroup g4; /* motion */
    TaviStatsGroup g5; /* intra DC */
    TaviStatsGroup g6; /* inter DC */
    TaviStatsGroup g7; /* runs */
} TaviPlaneStats;

#define TAVI_MAX_QUEUE 64
#define TAVI_FLAG_GRAYSCALE 0x20000u
#define TAVI_FLAG_ALPHA 0x100000u

/* The encoding session. Its address is the handle the host holds; a host may
 * read statusFrame inside a status callback. Everything else is the library's. */
typedef struct TaviMakeSession {
    uint32_t errorFlag;
    uint32_t totalFrames;
    uint32_t framesWritten;
    uint32_t fileSize;
    int32_t statusFrame;
    char outputName[QEL_PATH_MAX];
    char tempName[QEL_PATH_MAX];
    uint32_t width;
    uint32_t height;
    uint32_t frameRateNum;
    uint32_t frameRateDen;
    uint32_t videoFlags;
    uint32_t *frameOffsets;
    uint32_t *frameErrors;
    int32_t inputPitch;
    uint32_t previewFrames;
    uint32_t yWidth;
    uint32_t yHeight;
    uint32_t cWidth;
    uint32_t cHeight;
    TaviAudioTrack *audioTracks;
    uint32_t audioTrackCount;
    uint32_t keyInterval;
    int32_t keyCountdown;
    uint32_t scaleMode;
    QELFileHandle *writer;
    uint32_t queueRate[TAVI_MAX_QUEUE];
    uint32_t queuePeak[TAVI_MAX_QUEUE];
    uint32_t queueKey[TAVI_MAX_QUEUE];
    uint32_t *rateCursor;
    uint32_t *peakCursor;
    int32_t budgetCarry;
    uint32_t *keyCursor;
    uint32_t queuedCount;
    uint8_t *yQueue[TAVI_MAX_QUEUE];
    uint8_t *crQueue[TAVI_MAX_QUEUE];
    uint8_t *cbQueue[TAVI_MAX_QUEUE];
    uint8_t *alphaQueue[TAVI_MAX_QUEUE];
    uint8_t *prevY;
    uint8_t *prevCr;
    uint8_t *prevCb;
    uint8_t *prevAlpha;
    uint8_t *rgbaScratch[2];
    uint32_t reconIndex;
    uint8_t *yRecon[2];
    uint8_t *crRecon[2];
    uint8_t *cbRecon[2];
    uint8_t *alphaRecon[2];
    uint8_t *yOut;
    uint8_t *crOut;
    uint8_t *cbOut;
    uint8_t *alphaOut;
    uint32_t largestFrame;
    uint32_t cancelFlag;
    TaviPlaneStats planeStats[4]; /* Y, Cr, Cb, alpha */
    TaviMakeCallback callback;
    uint32_t nextFlushSize;
    uint32_t nextFlushTime;
    uint8_t writerBusy; /* interlocked: threads inside the file */
    uint32_t flushing;  /* interlocked: nonzero while a header rewrite owns the file */
    uint32_t threadCount; /* threads of the video coder; 0: the default (TaviMakeSetThreads) */
    void *workers;        /* the video coder's worker threads, started on first use */
    /* Information measure of each queued frame, kept from pass to pass while
     * the frame and the picture it is measured against stay the same. */
    uint32_t queueComplexity[TAVI_MAX_QUEUE];
    uint8_t complexityKnown[TAVI_MAX_QUEUE];
} TaviMakeSession;

QEL_EXPORT TaviMakeSession *QEL_CALL TaviMake(const char *outputName, int32_t inputPitch,
                                              uint32_t width, uint32_t height,
                                              uint32_t totalFrames, uint32_t keyInterval,
                                              uint32_t flags, uint32_t frameRateNum,
                                              uint32_t frameRateDen, uint32_t audioTrackCount,
                                              const TaviAudioParams *audioTrackParams,
                                              uint32_t previewFrames, TaviMakeCallback callback);

QEL_EXPORT void QEL_CALL TaviMakePutVideo(TaviMakeSession *session, uint32_t rate, uint32_t peak,
                                          uint32_t key, uint32_t contrast, uint32_t smoothing,
                                          const void *pixels);

QEL_EXPORT uint32_t QEL_CALL TaviMakeFlush(TaviMakeSession *session);

/* Sets how many threads the video coder of a session uses, the submitting
 * thread included: 1 codes everything on that thread; 0 restores the
 * default, which is the environment variable TAVI_THREADS (1 to 64) when it
 * is set, else every core. Larger values than 64 count as 64. The output
 * file is the same for every thread count. Call it between frames, from the
 * thread that submits them. Returns the thread count in effect (0 for a
 * null session). */
QEL_EXPORT uint32_t QEL_CALL TaviMakeSetThreads(TaviMakeSession *session, uint32_t threads);

QEL_EXPORT uint32_t QEL_CALL TaviMakeClose(TaviMakeSession *session, uint32_t discard);

/* What TaviMix hands to the callback (as its second argument) and to every
 * track's readAudio (as its context) while it mixes. */
typedef struct TaviMixStatus {
    uint32_t frame;                 /* frame being copied, from 0 */
    uint32_t outputPos;             /* where that frame's record starts in the output */
    uint32_t inputSize;             /* bytes of the input file */
    uint32_t width;                 /* stored picture size of the input */
    uint32_t height;
    TaviAudioTrack *firstNewTrack;  /* first new or replaced track; null when none */
    uint32_t frames;                /* frames present in the input */
    uint32_t frameRateNum;          /* frame rate in use: the input's or the forced one */
    uint32_t frameRateDen;
} TaviMixStatus;

/* Adds audio tracks to an existing Tavi file, or replaces some of its tracks,
 * copying the video unchanged; writes outputName (which may be inputName)
 * through outputName + ".tmp". A record whose trackId matches an input
 * track replaces it in place; the others are appended in order. The frame
 * rate becomes forceRateNum/forceRateDen when both are nonzero. start: 0 or 1
 * = the new audio starts with the first frame, n > 1 = at frame n (counted
 * from 1), n < 0 = after -n milliseconds. Each record used gets sampleRate 0.
 * Returns the size of the file written (also after a cancel, which deletes
 * it), 0 when nothing was written; the reasons go to the callback (kind 2). */
QEL_EXPORT uint32_t QEL_CALL TaviMix(const char *inputName, const char *outputName,
                                     uint32_t forceRateNum, uint32_t forceRateDen, int32_t start,
                                     uint32_t trackCount, TaviAudioParams *tracks,
                                     TaviMakeCallback callback);

QEL_EXPORT void *QEL_CALL qelmalloc(uint32_t size);
QEL_EXPORT void QEL_CALL qelfree(void *pointer);

#ifdef __cplusplus
}
#endif

#endif
