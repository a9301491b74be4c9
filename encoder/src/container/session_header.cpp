/*
 * Builds a session's opening Header and writes or refreshes the start of the file through
 * header_writer. writeSessionHeader lays out the header, track tables and index at the writer's
 * current position. rewriteSessionHeader later replaces the counts, the tables and the index from
 * the session's frameOffsets. Both calls size the index as indexEntries(totalFrames), so its
 * length stays the same.
 */
#include "container/session_header.h"

#include "container/header_writer.h"

namespace tavi::container {

Header openingHeader(const TaviMakeSession &session) {
    Header header;
    header.framesDeclared = session.totalFrames;
    header.width = session.width;
    header.height = session.height;
    header.frameRateNum = session.frameRateNum;
    header.frameRateDen = session.frameRateDen;
    header.videoFlags = storedVideoFlags(session.scaleMode, session.videoFlags);
    header.trackCount = session.audioTrackCount;
    return header;
}

void writeSessionHeader(TaviMakeSession &session) {
    writeHeader(session.writer, openingHeader(session));
    writeTrackTables(session.writer, session.audioTracks, session.audioTrackCount);
    writeIndex(session.writer, session.frameOffsets, indexEntries(session.totalFrames));
}

void rewriteSessionHeader(TaviMakeSession &session) {
    rewriteHeader(session.writer, session.framesWritten, session.largestFrame, session.audioTracks,
                  session.audioTrackCount, session.frameOffsets, indexEntries(session.totalFrames));
}

}  // namespace tavi::container
