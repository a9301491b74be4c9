// Mixing tracks into Tavi files: which tracks are replaced and appended,
// where the new audio starts, forced frame rates, short inputs, mixing a file
// onto itself; the pictures always come through byte for byte and the output
// decodes fully.
#include <gtest/gtest.h>

#include <filesystem>

#include "clip_writer.h"
#include "decoded_file.h"
#include "mix_fixture.h"

namespace mix_test {
namespace {

using decoder_test::ClipSpec;
using decoder_test::DecodedFile;
using decoder_test::decodeFile;
using qel::test::ScratchDir;
using tavi::container::entryIsKey;
using tavi::container::entryOffset;

// The format word a mixed two-channel record track is expected to carry: the value 22050 with the
// three top bits set.
constexpr uint32_t kStereo22050 = 22050 + 0x80000000u + 0x40000000u + 0x20000000u;

// Every input track comes from the same spec, so the copied tracks differ only by the identifier
// the writer gives them.
ClipSpec smallClip(uint32_t frames, uint32_t inputTracks) {
    ClipSpec clip;
    clip.width = 24;
    clip.height = 16;
    clip.frames = frames;
    clip.rate = 600;
    for (uint32_t t = 0; t < inputTracks; t++) clip.tracks.push_back({22050, 1, 4, {}});
    return clip;  // tracks 100, 101, ... at 25 frames per second
}

// The pictures and key-frame bits of every frame are the input's.
void expectSamePictures(const RawFile &in, const RawFile &out) {
    // An ASSERT is used because the loop below indexes out's frames with in's indices.
    ASSERT_EQ(out.frames.size(), in.frames.size());
    for (size_t f = 0; f < in.frames.size(); f++) {
        EXPECT_EQ(out.frames[f].picture, in.frames[f].picture) << "frame " << f;
        // Key-frame bits are read from each frame's index entry, not from the picture bytes.
        EXPECT_EQ(entryIsKey(out.layout.index[f]), entryIsKey(in.layout.index[f])) << f;
    }
}

// recordIds are the identifiers given to the mixed records, and outputIds the track identifiers
// expected in the output, in order.
struct PlacementCase {
    const char *name;
    std::vector<uint32_t> recordIds;
    std::vector<uint32_t> outputIds;
    std::vector<int> fromRecord;  // per output track: its record, or -1 for the input's track
};

TEST(TrackMix, RecordsReplaceTracksWithTheirIdentifierInPlaceAndTheRestAreAppended) {
    // With record 101, input track 101 is replaced in its place and 100 stays first. An unknown 7
    // is appended third. With two records both naming 100, the first replaces track 100 and the
    // second is appended after 101, so an identifier is replaced only once.
    const PlacementCase cases[] = {
        {"matching identifier", {101}, {100, 101}, {-1, 0}},
        {"unknown identifier", {7}, {100, 101, 7}, {-1, -1, 0}},
        {"one identifier twice", {100, 100}, {100, 101, 100}, {0, -1, 1}},
    };
    ScratchDir dir;
    const std::string input = dir.path("in.tav");
    decoder_test::writeClip(smallClip(10, 2), input);
    const RawFile in = readRaw(input);
    const DecodedFile inDecoded = decodeFile(input);
    // The input must decode cleanly, because its decoded audio is the reference for every copied
    // track.
    ASSERT_EQ(inDecoded.error, "");

    for (const PlacementCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = dir.path(std::string(c.name) + ".tav");
        std::vector<ChordSource> sources(c.recordIds.size());
        std::vector<TaviAudioParams> records;
        for (size_t r = 0; r < c.recordIds.size(); r++) {
            // channels is set before params builds the record, so every record describes a stereo
            // track, the kStereo22050 format checked below.
            sources[r].channels = 2;
            records.push_back(sources[r].params(c.recordIds[r]));
        }
        const MixRun run = mix(input, output, records);
        // gtest streams the message only on failure, so front() is reached only when errors is not
        // empty.
        EXPECT_TRUE(run.errors.empty()) << run.errors.front();
        EXPECT_EQ(run.size, std::filesystem::file_size(output));
        // A leftover .tmp would mean the temporary output was not moved to its final name.
        EXPECT_FALSE(std::filesystem::exists(output + ".tmp"));
        // Every record passed to mix is expected to come back with sampleRate cleared to 0.
        for (const TaviAudioParams &r : records) EXPECT_EQ(r.sampleRate, 0u);

        const RawFile out = readRaw(output);
        EXPECT_EQ(out.layout.trackId, c.outputIds);
        expectSamePictures(in, out);
        const DecodedFile decoded = decodeFile(output);
        ASSERT_EQ(decoded.error, "");
        ASSERT_EQ(decoded.frames.size(), 10u);
        for (size_t t = 0; t < c.outputIds.size(); t++) {
            SCOPED_TRACE(t);
            // A track taken from the input keeps its format, maxDecoded, every packet and its
            // decoded audio unchanged.
            if (c.fromRecord[t] < 0) {
                EXPECT_EQ(out.layout.format[t], in.layout.format[t]);
                EXPECT_EQ(out.layout.maxDecoded[t], in.layout.maxDecoded[t]);
                for (size_t f = 0; f < out.frames.size(); f++)
                    EXPECT_EQ(out.frames[f].packets[t], in.frames[f].packets[t]) << f;
                EXPECT_EQ(decoded.audio[t], inDecoded.audio[t]);
                continue;
            }
            EXPECT_EQ(out.layout.format[t], kStereo22050);
            const std::vector<int16_t> &audio = decoded.audio[t];
            // Decoded values are 16-bit, so twice their count is the byte length. It is compared
            // with trackBytes for 88200 bytes per second, two channels of 22050 Hz, over 10 frames
            // at 25 per second.
            ASSERT_EQ(audio.size() * 2, trackBytes(88200, 10, 25, 1));
            // The track's last block repeats its last sample: measured without it.
            EXPECT_GE(snr(sources[c.fromRecord[t]].delivered, audio, 0, audio.size() - 2048), 25.0);
        }
    }
}

TEST(TrackMix, TheNewAudioStartsWhereTheStartArgumentSays) {
    const struct {
        int32_t start;
        uint32_t rateNum, frames;
        // For the -500 case: half a second at 44100 bytes per second is 22050 bytes, rounded down
        // to a multiple of 4, giving 22048. For the frame-11 case: frame 11 counted from 1 is 10
        // frames in, one second at 10 per second, so 44100 bytes.
        uint32_t silenceBytes;  // at 44100 bytes per second, a multiple of 4
    } cases[] = {
        {0, 25, 40, 0},         // with the first frame
        {1, 25, 40, 0},         // at frame 1, counted from 1: the same
        {-500, 25, 40, 22048},  // after 500 milliseconds
        {11, 10, 16, 44100},    // at frame 11 of 10 per second: after one second
    };
    ScratchDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        // The clip has no tracks of its own, so the record's track is the only one and is read as
        // audio.at(0).
        ClipSpec clip = smallClip(c.frames, 0);
        clip.rateNum = c.rateNum;
        const std::string input = dir.path("in" + std::to_string(c.start) + ".tav");
        const std::string output = dir.path("out" + std::to_string(c.start) + ".tav");
        decoder_test::writeClip(clip, input);
        ChordSource source;
        std::vector<TaviAudioParams> records = {source.params(1)};
        const MixRun run = mix(input, output, records, c.start);
        ASSERT_TRUE(run.errors.empty()) << run.errors.front();

        const DecodedFile decoded = decodeFile(output);
        ASSERT_EQ(decoded.error, "");
        const std::vector<int16_t> &audio = decoded.audio.at(0);
        ASSERT_EQ(audio.size() * 2, trackBytes(44100, c.frames, c.rateNum, 1));
        // Bytes become 16-bit values: 22048 bytes is a shift of 11024 values.
        const size_t shift = c.silenceBytes / 2;
        const size_t block = 1024;  // values per block at 22050 Hz mono
        // Only values more than one whole block before the start must be zero; the block reaching
        // the start is not checked.
        for (size_t i = 0; i + block < shift; i++) ASSERT_EQ(audio[i], 0) << "sample " << i;
        // The new audio is compared from the shift onward, leaving out the final block.
        EXPECT_GE(snr(source.delivered, audio, shift, audio.size() - shift - block), 25.0);
    }
}

TEST(TrackMix, AForcedFrameRateChangesTheHeaderAndTheNewTracksButNotTheCopiedPackets) {
    ScratchDir dir;
    const std::string input = dir.path("in.tav"), output = dir.path("out.tav");
    decoder_test::writeClip(smallClip(12, 1), input);
    ChordSource source;
    std::vector<TaviAudioParams> records = {source.params(5)};
    // Start 0 with a forced rate of 50/1.
    const MixRun run = mix(input, output, records, 0, 50, 1);
    ASSERT_TRUE(run.errors.empty()) << run.errors.front();
    ASSERT_FALSE(run.statuses.empty());
    EXPECT_EQ(run.statuses[0].frameRateNum, 50u);
    EXPECT_EQ(run.statuses[0].frameRateDen, 1u);

    const RawFile in = readRaw(input), out = readRaw(output);
    EXPECT_EQ(out.layout.header.frameRateNum, 50u);
    EXPECT_EQ(out.layout.header.frameRateDen, 1u);
    expectSamePictures(in, out);
    // The copied input track's packets stay byte for byte, although the header now says 50 frames
    // per second.
    for (size_t f = 0; f < in.frames.size(); f++)
        EXPECT_EQ(out.frames[f].packets[0], in.frames[f].packets[0]) << f;
    const DecodedFile decoded = decodeFile(output);
    ASSERT_EQ(decoded.error, "");
    // The record's unknown identifier 5 is appended after input track 100, at index 1. Its length
    // follows the forced rate: 12 frames at 50 per second.
    EXPECT_EQ(decoded.audio.at(1).size() * 2, trackBytes(44100, 12, 50, 1));
}

TEST(TrackMix, AnInputWithFewerFramesThanDeclaredKeepsItsCounts) {
    ScratchDir dir;
    const std::string input = dir.path("in.tav"), output = dir.path("out.tav");
    ClipSpec clip = smallClip(9, 1);
    // Only 5 of the 9 declared frames are written into the input.
    clip.framesGiven = 5;
    decoder_test::writeClip(clip, input);
    ChordSource source;
    std::vector<TaviAudioParams> records = {source.params(100)};
    const MixRun run = mix(input, output, records);
    ASSERT_TRUE(run.errors.empty()) << run.errors.front();
    // One status per frame actually present, not per declared frame.
    EXPECT_EQ(run.statuses.size(), 5u);

    const RawFile in = readRaw(input), out = readRaw(output);
    EXPECT_EQ(out.layout.header.framesPresent, 5u);
    EXPECT_EQ(out.layout.header.framesDeclared, 9u);
    // The index holds one entry more than the declared count. The entry just after the last
    // present frame is set, and the entries for the missing frames 6 to 9 stay zero.
    ASSERT_EQ(out.layout.index.size(), 10u);
    EXPECT_NE(out.layout.index[5], 0u);
    for (uint32_t f = 6; f <= 9; f++) EXPECT_EQ(out.layout.index[f], 0u) << f;
    expectSamePictures(in, out);
    const DecodedFile decoded = decodeFile(output);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.frames.size(), 5u);
    // The new audio is sized for the 5 present frames, not the 9 declared.
    EXPECT_EQ(decoded.audio.at(0).size() * 2, trackBytes(44100, 5, 25, 1));
}

TEST(TrackMix, MixingAFileOntoItselfReplacesIt) {
    ScratchDir dir;
    const std::string path = dir.path("clip.tav"), original = dir.path("original.tav");
    decoder_test::writeClip(smallClip(8, 1), path);
    // The copy keeps the input's pictures for comparison, because mixing overwrites path.
    std::filesystem::copy_file(path, original);
    ChordSource source;
    std::vector<TaviAudioParams> records = {source.params(9)};
    const MixRun run = mix(path, path, records);
    ASSERT_TRUE(run.errors.empty()) << run.errors.front();
    EXPECT_EQ(run.size, std::filesystem::file_size(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    const RawFile out = readRaw(path);
    // Identifier 9 matches no input track, so it is appended after 100.
    EXPECT_EQ(out.layout.trackId, (std::vector<uint32_t>{100, 9}));
    expectSamePictures(readRaw(original), out);
    EXPECT_EQ(decodeFile(path).error, "");
}

TEST(TrackMix, TheStatusRecordFollowsTheCopyAndIsTheSourcesContext) {
    ScratchDir dir;
    const std::string input = dir.path("in.tav"), output = dir.path("out.tav");
    decoder_test::writeClip(smallClip(6, 1), input);
    ChordSource source;
    std::vector<TaviAudioParams> records = {source.params(3)};
    const MixRun run = mix(input, output, records);
    ASSERT_TRUE(run.errors.empty()) << run.errors.front();

    const RawFile in = readRaw(input), out = readRaw(output);
    ASSERT_EQ(run.statuses.size(), 6u);
    for (uint32_t f = 0; f < 6; f++) {
        SCOPED_TRACE(f);
        const TaviMixStatus &s = run.statuses[f];
        EXPECT_EQ(s.frame, f);
        // outputPos equals the offset recorded in frame f's index entry of the finished output.
        EXPECT_EQ(s.outputPos, entryOffset(out.layout.index[f]));
        // inputSize is the whole input file's size on every status, not a running count.
        EXPECT_EQ(s.inputSize, in.layout.fileSize);
        EXPECT_EQ(s.width, 24u);
        EXPECT_EQ(s.height, 16u);
        EXPECT_EQ(s.frames, 6u);
        EXPECT_EQ(s.frameRateNum, 25u);
        EXPECT_EQ(s.frameRateDen, 1u);
        EXPECT_NE(s.firstNewTrack, nullptr);
        // Every status call gets the same record address.
        EXPECT_EQ(run.statusRecords[f], run.statusRecords[0]);
    }
    ASSERT_FALSE(source.contexts.empty());
    // Every context the source received while its audio was read is that same status record.
    for (void *context : source.contexts) EXPECT_EQ(context, run.statusRecords[0]);
}

TEST(TrackMix, TheOutputKeepsTheInputsVersionLetter) {
    ScratchDir dir;
    const std::string input = dir.path("in.tav"), output = dir.path("out.tav");
    decoder_test::writeClip(smallClip(3, 1), input);
    std::vector<uint8_t> bytes = qel::test::readBytes(input);
    // Byte 3 is rewritten to 'g', and the output's version letter must follow it.
    bytes[3] = 'g';
    qel::test::writeBytes(input, std::string(bytes.begin(), bytes.end()));
    ChordSource source;
    std::vector<TaviAudioParams> records = {source.params(100)};
    ASSERT_TRUE(mix(input, output, records).errors.empty());
    EXPECT_EQ(readRaw(output).layout.version(), 'g');
}

}  // namespace
}  // namespace mix_test
