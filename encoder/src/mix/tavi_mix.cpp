// TaviMix: adds audio tracks to an existing Tavi file, or replaces some of
// its tracks, copying the video byte for byte. The output is written under
// a temporary name and moved into place only when it is complete, so a
// failure (or a cancel) leaves the input and any earlier output as they were.
#include <sys/stat.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "container/header_writer.h"
#include "mix/mix_input.h"
#include "mix/mix_texts.h"
#include "mix/mixed_record.h"
#include "mix/output_tracks.h"
#include "qelfile_replace.h"
#include "session/session_internal.h"
#include "session/session_texts.h"

namespace tavi::mix {
namespace {

constexpr int32_t kOutputBufferBytes = 0x8000;
constexpr uint32_t kLongestOutputName = QEL_PATH_MAX - 1 - 4;  // room for ".tmp"

// This is true only when both paths exist and share a device and inode, so a temporary name that
// reaches the input through a link is caught. A temporary file that does not exist gives false.
bool sameFile(const char *a, const char *b) {
    struct stat first, second;
    return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The working storage of a mix, one block: the input record being copied,
// the output tracks and the output frame index.
struct Storage {
    uint8_t *frame = nullptr;
    TaviAudioTrack *tracks = nullptr;
    uint32_t *index = nullptr;
    void *block = nullptr;

    // The three buffers are reserved in order and taken as one block with no head, and block is
    // the only pointer freed. The index is zeroed, so entries for frames never copied stay 0.
    bool allocate(uint32_t recordBytes, uint64_t trackCount, uint64_t indexEntries) {
        reserveBuffer(frame, recordBytes);
        reserveBuffer(tracks, trackCount * sizeof(TaviAudioTrack));
        reserveBuffer(index, indexEntries * 4);
        block = allocateReserved(0);
        if (block) std::memset(index, 0, indexEntries * 4);
        return block != nullptr;
    }
    ~Storage() { qelfree(block); }
};

struct Arguments {
    const char *inputName;
    const char *outputName;
    uint32_t forceRateNum, forceRateDen;
    int32_t start;
    uint32_t recordCount;
    TaviAudioParams *records;
    TaviMakeCallback callback;
};

// Runs one mix. prepare checks the arguments, opens the input and sets up the tracks, then run
// copies the file into the temporary name and moves it into place. Every failure goes through
// fail, which reports the error and erases the temporary output, and the destructor discards
// whatever is still open.
class Mix {
public:
    explicit Mix(const Arguments &a) : a_(a) {}
    ~Mix() { discardOutput(); }

    uint32_t run() {
        if (!prepare()) return 0;
        output_ = QELFileCreate(kOutputBufferBytes, tempName_.c_str());
        if (!output_) return fail(kCreateFailedText);
        // The caller's records used by the plan get sampleRate 0 here, after setUpOutputTracks has
        // read them in prepare.
        for (int32_t record : plan_)
            if (record != kCopiedTrack) a_.records[record].sampleRate = 0;
        // The header, the track tables and a zeroed index go first, so the frames land after them.
        // magic stays 0 until writeFinalHeader.
        writeProvisionalHeader();
        if (!copyFrames()) return 0;
        input_.close();
        writeFinalHeader();
        QELFileFlush(output_);
        if (output_->writeError) return fail(kWriteFailedText);
        const uint32_t size = QELFileSize(output_);
        QELFileClose(output_);
        output_ = nullptr;
        // A cancel still completes the header and returns the size, but it erases the temporary
        // file, so any existing output is left untouched.
        if (cancelled_) {
            QELFileErase(tempName_.c_str());
        } else {
            moveIntoPlace();
        }
        return size;
    }

private:
    const container::Layout &layout() const { return input_.layout(); }
    uint32_t outputTrackCount() const { return static_cast<uint32_t>(plan_.size()); }

    // Reports text and throws the output away: 0, the size of nothing written.
    uint32_t fail(const std::string &text) {
        reportError(a_.callback, &status_, text.c_str());
        discardOutput();
        return 0;
    }

    // Everything that can go wrong before a file is touched.
    bool prepare() {
        if (!a_.inputName || !a_.outputName) return fail("No input or output file name was given.");
        if (std::strlen(a_.outputName) > kLongestOutputName)
            return fail("The output file name is too long: at most " +
                        std::to_string(kLongestOutputName) + " characters fit.");
        const std::string problem = recordProblem(a_.records, a_.recordCount);
        if (!problem.empty()) return fail(problem);
        const std::string inputProblem = input_.open(a_.inputName);
        if (!inputProblem.empty()) return fail(inputProblem);

        const container::Header &h = layout().header;
        // A forced rate needs both parts nonzero; otherwise the input's rate is kept. The rate
        // chosen goes into the output header and into setUpOutputTracks together with the start.
        const bool forced = a_.forceRateNum != 0 && a_.forceRateDen != 0;
        status_.inputSize = layout().fileSize;
        status_.width = h.width;
        status_.height = h.height;
        status_.frames = h.framesPresent;
        status_.frameRateNum = forced ? a_.forceRateNum : h.frameRateNum;
        status_.frameRateDen = forced ? a_.forceRateDen : h.frameRateDen;

        try {
            plan_ = planOutputTracks(layout().trackId, a_.records, a_.recordCount);
        } catch (const std::bad_alloc &) {
            return fail(kOutOfMemoryText);
        }
        // One block holds the longest input record, one TaviAudioTrack per planned output track,
        // and an index sized from the frames the header declares.
        if (!storage_.allocate(input_.longestRecord(), plan_.size(),
                               container::indexEntries(h.framesDeclared)))
            return fail(kOutOfMemoryText);
        if (!setUpOutputTracks(storage_.tracks, plan_, layout(), a_.records, a_.start,
                               status_.frameRateNum, status_.frameRateDen))
            return fail(kOutOfMemoryText);
        tracksSetUp_ = true;
        // firstNewTrack points at the first encoded output track, and the loop ends once it is
        // set.
        for (uint32_t t = 0; t < outputTrackCount() && !status_.firstNewTrack; t++)
            if (isEncoded(storage_.tracks[t])) status_.firstNewTrack = &storage_.tracks[t];

        tempName_ = std::string(a_.outputName) + ".tmp";
        // The temporary file must not be the input, or it would destroy the input while it is
        // read. The output name may be the input, since it is replaced only at the end.
        if (sameFile(tempName_.c_str(), a_.inputName)) return fail(kTempIsInputText);
        return true;
    }

    container::Header outputHeader() const {
        container::Header header = layout().header;
        header.frameRateNum = status_.frameRateNum;
        header.frameRateDen = status_.frameRateDen;
        header.trackCount = outputTrackCount();
        return header;
    }

    // The input's header with no magic, no largest frame and the frame rate
    // in use, then room for the track tables and the index.
    void writeProvisionalHeader() {
        container::Header header = outputHeader();
        header.magic = 0;
        header.largestFrame = 0;
        container::writeHeader(output_, header);
        container::writeTrackTables(output_, storage_.tracks, outputTrackCount());
        container::writeIndex(output_, storage_.index,
                              container::indexEntries(header.framesDeclared));
    }

    // For each frame present, this reports status, reads the record, writes it with the mixed
    // audio and puts its start and end offsets in the index. A nonzero callback answer sets
    // cancelled_, but the current frame is still written before the loop stops.
    bool copyFrames() {
        const std::vector<uint32_t> &in = layout().index;
        const uint32_t inputTracks = layout().header.trackCount;
        for (uint32_t f = 0; f < layout().header.framesPresent; f++) {
            status_.outputPos = QELFileGetPos(output_);
            status_.frame = f;
            if (a_.callback && a_.callback(kCallbackStatus, &status_, "") != 0) cancelled_ = true;
            const uint32_t recordBytes = layout().recordBytes(f);
            if (!input_.readRecord(f, storage_.frame)) return fail(kReadFailedText);
            // The low bit of the input's entry is carried onto the output offset. For example,
            // offset 4096 with an input entry of 1001 gives 4097.
            storage_.index[f] = status_.outputPos | (in[f] & 1);
            if (!writeMixedRecord(output_, storage_.frame, recordBytes, inputTracks,
                                  storage_.tracks, outputTrackCount(), status_))
                return fail(damagedInputText("frame " + std::to_string(f) +
                                             ": its audio packets run past the end of its record"));
            const uint32_t end = QELFileGetPos(output_);
            // An end before the start means the 32-bit position wrapped, so this counts as a
            // failed write.
            if (end < status_.outputPos || output_->writeError) return fail(kWriteFailedText);
            // Entry f + 1 gets this frame's end, so the index also holds where the last copied
            // frame ends.
            storage_.index[f + 1] = end | (in[f + 1] & 1);
            if (end - status_.outputPos > largestFrame_) largestFrame_ = end - status_.outputPos;
            if (cancelled_) break;
        }
        return true;
    }

    void writeFinalHeader() {
        container::Header header = outputHeader();
        // The size is measured before seeking back to offset 0. The header, tables and index are
        // then overwritten in place with the same counts, so the frames after them keep their
        // offsets.
        header.sizeMinus8 = QELFileSize(output_) - 8;
        header.largestFrame = largestFrame_;
        QELFileSetPos(output_, 0);
        container::writeHeader(output_, header);
        container::writeTrackTables(output_, storage_.tracks, outputTrackCount());
        releaseTracks();
        container::writeIndex(output_, storage_.index,
                              container::indexEntries(header.framesDeclared));
    }

    // The finished file takes the output's name in one step, so the old
    // output (perhaps the input) stays whole until then, and as it was when
    // the step fails; the new file then keeps its temporary name.
    void moveIntoPlace() {
        switch (qel::file::replaceFile(tempName_.c_str(), a_.outputName)) {
            case qel::file::ReplaceResult::Done:
                return;
            case qel::file::ReplaceResult::Occupied:
                reportError(a_.callback, &status_,
                            cannotOverwriteText(a_.outputName, tempName_.c_str()).c_str());
                return;
            default:
                reportError(a_.callback, &status_, kCannotRenameText);
                return;
        }
    }

    void releaseTracks() {
        if (tracksSetUp_) releaseOutputTracks(storage_.tracks, outputTrackCount());
        tracksSetUp_ = false;
    }

    // After fail, output_ is null and tracksSetUp_ is false, so the destructor's call erases and
    // releases nothing a second time.
    void discardOutput() {
        releaseTracks();
        input_.close();
        if (!output_) return;
        QELFileClose(output_);
        output_ = nullptr;
        QELFileErase(tempName_.c_str());
    }

    Arguments a_;
    TaviMixStatus status_{};
    MixInput input_;
    std::vector<int32_t> plan_;
    Storage storage_;
    bool tracksSetUp_ = false;
    std::string tempName_;
    QELFileHandle *output_ = nullptr;
    uint32_t largestFrame_ = 0;
    bool cancelled_ = false;
};

}  // namespace
}  // namespace tavi::mix

extern "C" QEL_EXPORT uint32_t QEL_CALL TaviMix(const char *inputName, const char *outputName,
                                                uint32_t forceRateNum, uint32_t forceRateDen,
                                                int32_t start, uint32_t trackCount,
                                                TaviAudioParams *tracks,
                                                TaviMakeCallback callback) {
    // With no tracks there is nothing to mix: the call returns 0 with no error report and opens no
    // file.
    if (trackCount == 0) return 0;
    tavi::mix::Mix mix(
        {inputName, outputName, forceRateNum, forceRateDen, start, trackCount, tracks, callback});
    return mix.run();
}
