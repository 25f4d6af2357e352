// The pack's synthesised sound content read back the game's way: every
// sample record through the sample reader, every track through the module
// loader and the headless mixer.
#include "framework/sound/fmod_sound.h"
#include "port/sound/sound_headless.h"

// The generator is packer code without a library of its own here.
#include "tools/packer/sound_synth.cpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Opens a fresh headless system for each test, because samples and modules are loaded and played
// through the sound library. Headless has to be selected before the system is created.
class SoundSynthTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundSelectHeadless();
        system_ = new SoundSystemRef();
        ASSERT_TRUE(IsSoundLibraryStarted());
    }
    void TearDown() override { delete system_; }
    SoundSystemRef* system_ = nullptr;
};

std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    EXPECT_EQ(SoundRenderHeadless(out.data(), frames), frames);
    return out;
}

// The start is an index into the values, not a frame number: in rendered stereo, frame n begins at
// 2 * n. A start at or past the end gives 0.
int Peak(const std::vector<int16_t>& out, size_t from = 0) {
    int peak = 0;
    for (size_t i = from; i < out.size(); ++i) peak = std::abs(out[i]) > peak ? std::abs(out[i]) : peak;
    return peak;
}

// The records lie end to end with no index, so one that reads a byte too many or too few would
// shift its successors. Reading them from one shared stream is what brings that out.
TEST_F(SoundSynthTest, EverySampleRecordParsesAndLoadsInTurn) {
    const std::vector<uint8_t> records = packer::SynthSampleRecords();
    MemoryStream stream(records.data(), records.size());
    SoundSampleRef samples[packer::kSynthSampleCount];
    uint32_t end = 0;
    for (int i = 0; i < packer::kSynthSampleCount; ++i) {
        const std::vector<uint8_t> one = packer::SynthSampleRecord(i);
        end += uint32_t(one.size());
        ASSERT_EQ(samples[i].Get()->LoadFromStream(&stream), kSoundOk) << i;
        // The end of record i is the sum of the sizes of records 0 to i, each built on its own.
        // This also shows that the joined block has no padding between records.
        EXPECT_EQ(stream.Tell(), end) << i;
        EXPECT_EQ(samples[i].Get()->GetDefaultFrequency(), 22050) << i;
        FmodSoundSample* s = static_cast<FmodSoundSample*>(samples[i].Get());
        EXPECT_EQ(s->GetMode(), 0x18131u) << i;
        EXPECT_EQ(s->GetDataSize(), packer::SynthSampleData(i).size()) << i;
        EXPECT_GT(s->GetDataSize(), 0u) << i;
    }
    // Nothing may be left over after the last record.
    EXPECT_EQ(stream.GetRemaining(), 0);
}

TEST_F(SoundSynthTest, PlayedSoundsAreHeardAndShort) {
    struct Case {
        int index;
        // An upper limit, turned into samples at 22050 Hz: 0.05 seconds allows 1102.
        double maxSeconds;
    };
    // These nine and the eight quiet ones further down cover the indices 0 to 16. A new sample
    // belongs in one of the two lists.
    const Case played[] = {{1, 0.3}, {2, 0.3}, {4, 0.6}, {6, 1.5}, {7, 0.2}, {10, 1.2}, {14, 1.5}, {15, 0.05}, {16, 0.05}};
    for (const Case& c : played) {
        std::vector<int16_t> pcm = packer::SynthSamplePcm(c.index);
        EXPECT_LE(pcm.size(), size_t(c.maxSeconds * 22050)) << c.index;
        EXPECT_GT(Peak(pcm), 3000) << c.index;
        // The two limits keep the loudest value between 3001 and 31999, so a sound is clearly
        // audible and has some headroom below 32767.
        EXPECT_LT(Peak(pcm), 32000) << c.index;  // no clipping
        // Starts and ends quietly, so nothing clicks.
        EXPECT_LT(std::abs(pcm.front()), 200) << c.index;
        EXPECT_LT(std::abs(pcm.back()), 200) << c.index;
        // And through a channel it sounds.
        std::vector<uint8_t> record = packer::SynthSampleRecord(c.index);
        MemoryStream stream(record.data(), record.size());
        SoundSampleRef sample;
        ASSERT_EQ(sample.Get()->LoadFromStream(&stream), kSoundOk);
        // Declared after the sample, so the channel is destroyed before the sample it is attached
        // to.
        SoundChannelRef channel;
        channel->AttachSample(&sample);
        channel->Play();
        // Renders one frame for each sample. An equal peak means nothing was scaled on the way,
        // and the channel must have stopped once exactly that many frames are out.
        EXPECT_EQ(Peak(Render(int(pcm.size()))), Peak(pcm)) << c.index;
        EXPECT_FALSE(channel->IsPlaying()) << c.index;
    }
    // Quiet sounds still hold data, since an empty one would fail the size check on the records.
    // They are zeros of at most 22050 / 20 = 1102 samples.
    for (int quiet : {0, 3, 5, 8, 9, 11, 12, 13}) {
        std::vector<int16_t> pcm = packer::SynthSamplePcm(quiet);
        EXPECT_FALSE(pcm.empty()) << quiet;
        EXPECT_LE(pcm.size(), size_t(22050 / 20)) << quiet;
        EXPECT_EQ(Peak(pcm), 0) << quiet;
    }
    // The first index past the end and the one before the start give an empty result.
    EXPECT_TRUE(packer::SynthSamplePcm(17).empty());
    EXPECT_TRUE(packer::SynthSamplePcm(-1).empty());
}

TEST_F(SoundSynthTest, EveryTrackLoadsAndPlaysAsAModule) {
    // Tracks count from 1 and their blob numbers do not follow the same order. FillsThePackContent
    // relies on this same mapping, so both tests change together.
    EXPECT_EQ(packer::SynthMusicBlob(1), 23);
    EXPECT_EQ(packer::SynthMusicBlob(2), 22);
    EXPECT_EQ(packer::SynthMusicBlob(3), 24);
    EXPECT_EQ(packer::SynthMusicBlob(0), -1);
    EXPECT_TRUE(packer::SynthMusicTrack(0).empty());
    for (int track = 1; track <= 3; ++track) {
        const std::vector<uint8_t> module = packer::SynthMusicTrack(track);
        ASSERT_GT(module.size(), 1084u) << track;
        // A module mistaken for a stream blob would have its music taken for a file name.
        EXPECT_FALSE(IsAudioStreamFile(module.data(), uint32_t(module.size()))) << track;
        FMUSIC_MODULE song = FMUSIC_LoadSongMemory(module.data(), int(module.size()));
        ASSERT_NE(song, 0u) << track;
        ASSERT_EQ(FMUSIC_PlaySong(song), 1) << track;
        // Ten seconds: never silent for long, never clipping.
        for (int second = 0; second < 10; ++second) {
            // One second at 22050 Hz. The peak is taken second by second, so a rest passes as long
            // as some note sounds within the same second.
            std::vector<int16_t> out = Render(22050);
            int peak = Peak(out);
            EXPECT_GT(peak, 1000) << track << " second " << second;
            EXPECT_LT(peak, 32767) << track << " second " << second;
        }
        EXPECT_EQ(FMUSIC_IsPlaying(song), 1) << track;
        // The handle was loaded directly, with no resource to own it, so it has to be freed here
        // while the system is still open.
        FMUSIC_FreeSong(song);
    }
}

TEST_F(SoundSynthTest, TracksLoopWithinAMinuteAndDiffer) {
    // Row time = speed * 20 ms at the default tempo; 64 rows a pattern.
    for (int track = 1; track <= 3; ++track) {
        const std::vector<uint8_t> m = packer::SynthMusicTrack(track);
        const int patterns = m[950];
        EXPECT_GE(patterns, 2) << track;
        // The pattern data starts at 1084 with the cell for row 0, channel 0. Its third byte has
        // the effect in the low half, and its fourth byte is the effect's value, here the ticks
        // per row.
        const int speed = m[1084 + 3];  // the first row's speed effect
        EXPECT_EQ(m[1084 + 2] & 0x0F, 0xF) << track;
        // Counts each position as 64 full rows at the speed of the first row. For example, 4
        // positions at speed 6 last 4 * 64 * 6 * 0.02 = 30.72 seconds. A speed change or pattern
        // break later in the track would make this estimate wrong.
        const double seconds = patterns * 64 * speed * 0.02;
        EXPECT_GT(seconds, 20.0) << track;
        EXPECT_LT(seconds, 60.0) << track;
    }
    EXPECT_NE(packer::SynthMusicTrack(1), packer::SynthMusicTrack(2));
    EXPECT_NE(packer::SynthMusicTrack(1), packer::SynthMusicTrack(3));
}

TEST_F(SoundSynthTest, FillsThePackContent) {
    packer::PackContent content;
    // The blob table gets its full size, with empty entries, before the call, so that the tracks
    // can be put in by number.
    content.blobs.assign(packer::kBlobCount, {});
    packer::AddSynthSounds(content);
    ASSERT_EQ(content.samples.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(content.samples[size_t(i)].format, 0x0005);
        // Samples are found by position, so entry i has to carry the data of sample i.
        EXPECT_EQ(content.samples[size_t(i)].data, packer::SynthSampleData(i));
    }
    EXPECT_EQ(content.blobs[23], packer::SynthMusicTrack(1));
    EXPECT_EQ(content.blobs[22], packer::SynthMusicTrack(2));
    EXPECT_EQ(content.blobs[24], packer::SynthMusicTrack(3));
}

}  // namespace
