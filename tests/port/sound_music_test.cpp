// Tracker modules through libxmp, on a tiny MOD built here.
#include "port/sound/fmod.h"
#include "port/sound/sound_headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A 4-channel "M.K." module: one looping square-wave sample; each pattern
// plays one note on channel 0 at speed 1 and breaks after four rows (80 ms).
std::vector<uint8_t> MakeMod(int patterns) {
    const int sampleBytes = 64;
    // The header takes 1084 bytes: a 20-byte title, 31 sample records of 30, 2 bytes of song data,
    // 128 orders and the 4-byte tag. A pattern has 64 rows of 4 channels at 4 bytes, which is
    // 1024.
    std::vector<uint8_t> m(1084 + 1024 * size_t(patterns) + sampleBytes, 0);
    std::memcpy(m.data(), "tiny", 4);
    uint8_t* h = &m[20];  // sample 1
    h[22] = 0;
    // Lengths are big-endian 16-bit counts of words, so 64 bytes are stored as 0 and 32.
    h[23] = sampleBytes / 2;  // length in words
    h[25] = 64;               // volume
    h[26] = 0;
    h[27] = 0;                // loop start
    h[28] = 0;
    h[29] = sampleBytes / 2;  // loop length
    for (int i = 1; i < 31; ++i) m[20 + 30 * i + 29] = 1;  // empty samples, loop length 1
    // Song length in orders; the table at 952 then plays the patterns once each, in sequence.
    m[950] = uint8_t(patterns);
    m[951] = 127;
    for (int p = 0; p < patterns; ++p) m[952 + p] = uint8_t(p);
    std::memcpy(&m[1080], "M.K.", 4);
    for (int p = 0; p < patterns; ++p) {
        uint8_t* pat = &m[1084 + 1024 * size_t(p)];
        // Half the period is an octave higher, which makes the second pattern sound different from
        // the first.
        const int period = p == 0 ? 428 : 214;
        uint8_t* e = pat;  // row 0, channel 0: note, sample 1
        e[0] = uint8_t(period >> 8);
        e[1] = uint8_t(period & 0xFF);
        // The low half of the sample number sits in the upper four bits of the third byte, so 0x10
        // selects sample 1.
        e[2] = 0x10;
        e = pat + 4;  // row 0, channel 1: speed 1
        e[2] = 0x0F;
        e[3] = 0x01;
        // A row takes 16 bytes, so row 3 starts at 48 and its channel 1 at 52.
        e = pat + 3 * 16 + 4;  // row 3, channel 1: pattern break
        e[2] = 0x0D;
    }
    uint8_t* data = &m[1084 + 1024 * size_t(patterns)];
    // Samples are signed bytes: half the wave at 100, half at -100, which is stored as 156.
    for (int i = 0; i < sampleBytes; ++i) data[i] = uint8_t(i < sampleBytes / 2 ? 100 : -100);
    return m;
}

class SoundMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundSelectHeadless();
        ASSERT_EQ(FSOUND_Init(22050, 32, 2), 1);
        // One pattern of four rows lasts 80 ms, or 1764 frames at 22050 Hz. The frame counts in
        // the tests below are chosen around that length.
        mod_ = MakeMod(1);
        song_ = FMUSIC_LoadSongMemory(mod_.data(), int(mod_.size()));
        ASSERT_NE(song_, 0u);
    }
    void TearDown() override { FSOUND_Close(); }

    static std::vector<int16_t> Render(int frames) {
        std::vector<int16_t> out(size_t(frames) * 2);
        EXPECT_EQ(SoundRenderHeadless(out.data(), frames), frames);
        return out;
    }
    static int Peak(const std::vector<int16_t>& out) {
        int peak = 0;
        // std::abs works on the value widened to int, so -32768 gives 32768 and does not overflow.
        for (int16_t v : out) peak = std::abs(v) > peak ? std::abs(v) : peak;
        return peak;
    }

    std::vector<uint8_t> mod_;
    FMUSIC_MODULE song_ = 0;
};

TEST_F(SoundMusicTest, LoadedSongPlaysAndIsHeard) {
    EXPECT_EQ(FMUSIC_IsPlaying(song_), 0);
    // Loading alone starts nothing.
    EXPECT_EQ(Peak(Render(500)), 0);
    ASSERT_EQ(FMUSIC_PlaySong(song_), 1);
    EXPECT_EQ(FMUSIC_IsPlaying(song_), 1);
    EXPECT_EQ(FMUSIC_IsFinished(song_), 0);
    EXPECT_GT(Peak(Render(2000)), 500);
}

TEST_F(SoundMusicTest, PauseAndStop) {
    FMUSIC_PlaySong(song_);
    Render(500);
    ASSERT_EQ(FMUSIC_SetPaused(song_, 1), 1);
    EXPECT_EQ(FMUSIC_GetPaused(song_), 1);
    EXPECT_EQ(FMUSIC_IsPlaying(song_), 1);  // paused still counts as playing
    EXPECT_EQ(Peak(Render(1000)), 0);
    FMUSIC_SetPaused(song_, 0);
    EXPECT_EQ(FMUSIC_GetPaused(song_), 0);
    EXPECT_GT(Peak(Render(1000)), 500);
    ASSERT_EQ(FMUSIC_StopSong(song_), 1);
    EXPECT_EQ(FMUSIC_IsPlaying(song_), 0);
    EXPECT_EQ(Peak(Render(1000)), 0);
}

TEST_F(SoundMusicTest, PlayStartsFromTheBeginning) {
    FMUSIC_PlaySong(song_);
    std::vector<int16_t> first = Render(3000);
    FMUSIC_PlaySong(song_);  // while playing
    EXPECT_EQ(Render(3000), first);
    FMUSIC_StopSong(song_);
    // The pause is set on a stopped song, and the play call has to clear it or the render would be
    // silent.
    FMUSIC_SetPaused(song_, 1);
    FMUSIC_PlaySong(song_);  // after a stop, and unpaused
    EXPECT_EQ(Render(3000), first);
}

TEST_F(SoundMusicTest, MasterVolumeScalesTheSong) {
    FMUSIC_PlaySong(song_);
    std::vector<int16_t> full = Render(3000);
    ASSERT_EQ(FMUSIC_SetMasterVolume(song_, 128), 1);
    // Restarting makes both captures cover the same part of the song; the volume set before it
    // stays in force.
    FMUSIC_PlaySong(song_);
    std::vector<int16_t> half = Render(3000);
    // Scaled with rounding toward zero: a sample of 1000 becomes 501.
    for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(half[i], full[i] * 128 / 255) << i;
    FMUSIC_SetMasterVolume(song_, 0);
    // At volume 0 the song is silent but still counts as playing.
    EXPECT_EQ(Peak(Render(1000)), 0);
    EXPECT_EQ(FMUSIC_IsPlaying(song_), 1);
}

TEST_F(SoundMusicTest, LoopingDecidesWhetherItFinishes) {
    FMUSIC_PlaySong(song_);
    // 22050 frames are about twelve and a half passes of 1764.
    Render(22050);  // a second: many times round the 80 ms song
    EXPECT_EQ(FMUSIC_IsPlaying(song_), 1);
    EXPECT_EQ(FMUSIC_IsFinished(song_), 0);
    EXPECT_GT(Peak(Render(1000)), 500);

    ASSERT_EQ(FMUSIC_SetLooping(song_, 0), 1);
    FMUSIC_PlaySong(song_);
    // 1000 frames are still inside the single pass of 1764, so the song is heard before it ends.
    EXPECT_GT(Peak(Render(1000)), 500);
    Render(22050);
    EXPECT_EQ(FMUSIC_IsFinished(song_), 1);
    EXPECT_EQ(FMUSIC_IsPlaying(song_), 0);
    EXPECT_EQ(Peak(Render(1000)), 0);
    // Switched off while playing: it ends at the end of the current pass.
    FMUSIC_SetLooping(song_, 1);
    FMUSIC_PlaySong(song_);
    Render(22050);
    FMUSIC_SetLooping(song_, 0);
    // Longer than one whole pass, so the end is reached wherever in the song looping was switched
    // off.
    Render(2000);
    EXPECT_EQ(FMUSIC_IsFinished(song_), 1);
}

TEST_F(SoundMusicTest, PanSeparationZeroIsMono) {
    FMUSIC_PlaySong(song_);
    std::vector<int16_t> wide = Render(2000);
    bool differs = false;
    // The only note is on channel 0, which is panned to one side, so left and right differ until
    // the separation is set to 0.
    for (size_t i = 0; i < wide.size(); i += 2) differs = differs || wide[i] != wide[i + 1];
    EXPECT_TRUE(differs);
    ASSERT_EQ(FMUSIC_SetPanSeperation(song_, 0.0f), 1);
    FMUSIC_PlaySong(song_);  // kept across a restart
    std::vector<int16_t> mono = Render(2000);
    EXPECT_GT(Peak(mono), 500);
    for (size_t i = 0; i < mono.size(); i += 2) ASSERT_EQ(mono[i], mono[i + 1]) << i;
}

TEST_F(SoundMusicTest, OrderJumpNeedsAPlayingSong) {
    std::vector<uint8_t> two = MakeMod(2);
    FMUSIC_MODULE song = FMUSIC_LoadSongMemory(two.data(), int(two.size()));
    ASSERT_NE(song, 0u);
    EXPECT_EQ(FMUSIC_SetOrder(song, 1), 0);
    FMUSIC_PlaySong(song);
    // 1500 frames stay within the first pattern's 1764, so this capture holds none of the second.
    std::vector<int16_t> start = Render(1500);
    FMUSIC_PlaySong(song);
    ASSERT_EQ(FMUSIC_SetOrder(song, 1), 1);
    std::vector<int16_t> jumped = Render(1500);
    EXPECT_NE(jumped, start);  // the second pattern plays a higher note
    EXPECT_GT(Peak(jumped), 500);
    EXPECT_EQ(FMUSIC_IsPlaying(song), 1);
}

TEST_F(SoundMusicTest, SampleCanBeReplacedInPlace) {
    // 32 frames fit in the module's 64-byte sample, while the 1000 below do not and are refused.
    std::vector<uint8_t> zeros(32, 0);
    FSOUND_SAMPLE quiet = FSOUND_Sample_Load(FSOUND_UNMANAGED, zeros.data(),
                                             FSOUND_LOADMEMORY | FSOUND_LOADRAW | FSOUND_8BITS | FSOUND_LOOP_NORMAL, 32);
    std::vector<uint8_t> big(1000, 0);
    FSOUND_SAMPLE tooLong =
        FSOUND_Sample_Load(FSOUND_UNMANAGED, big.data(), FSOUND_LOADMEMORY | FSOUND_LOADRAW | FSOUND_8BITS, 1000);
    ASSERT_NE(quiet, 0u);
    EXPECT_EQ(FMUSIC_SetSample(song_, 0, tooLong), 0);
    // A module has 31 samples, numbered 0 to 30, so 31 is the first index out of range.
    EXPECT_EQ(FMUSIC_SetSample(song_, 31, quiet), 0);
    EXPECT_EQ(FMUSIC_SetSample(song_, -1, quiet), 0);
    EXPECT_EQ(FMUSIC_SetSample(song_, 0, 0), 0);
    ASSERT_EQ(FMUSIC_SetSample(song_, 0, quiet), 1);
    FMUSIC_PlaySong(song_);
    EXPECT_EQ(FMUSIC_IsPlaying(song_), 1);
    // The song runs but its one audible sample is now zeros, which proves the replacement took
    // effect.
    EXPECT_EQ(Peak(Render(3000)), 0);
}

TEST_F(SoundMusicTest, SongsAndVoicesMixTogether) {
    std::vector<uint8_t> pcm;
    // Bytes 10 27, low half first, are 0x2710, or 10000. The 2000 frames outlast the 1000
    // rendered.
    for (int i = 0; i < 2000; ++i) pcm.insert(pcm.end(), {0x10, 0x27});  // 10000
    FSOUND_SAMPLE s = FSOUND_Sample_Load(FSOUND_UNMANAGED, pcm.data(),
                                         FSOUND_LOADMEMORY | FSOUND_LOADRAW | FSOUND_16BITS, int(pcm.size()));
    FMUSIC_PlaySong(song_);
    std::vector<int16_t> music = Render(1000);
    // Started again so that both captures begin at the same point and differ by the voice alone.
    FMUSIC_PlaySong(song_);
    FSOUND_PlaySoundEx(FSOUND_FREE, s, nullptr, 0);
    std::vector<int16_t> both = Render(1000);
    // The voice adds a constant 10000 to both channels. The sum can pass the upper limit but not
    // the lower one, so one bound is enough.
    for (size_t i = 0; i < music.size(); ++i) ASSERT_EQ(both[i], std::min(music[i] + 10000, 32767)) << i;
}

TEST_F(SoundMusicTest, BadDataAndDeadHandlesDoNothing) {
    std::vector<uint8_t> junk(2000, 0x55);
    EXPECT_EQ(FMUSIC_LoadSongMemory(junk.data(), int(junk.size())), 0u);
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_FILE_FORMAT);
    EXPECT_EQ(FMUSIC_LoadSongMemory(nullptr, 10), 0u);
    EXPECT_EQ(FMUSIC_LoadSongMemory(mod_.data(), 0), 0u);
    // Keeps the 1084-byte header and the first 16-byte row, so most of the pattern and the sample
    // data are gone.
    std::vector<uint8_t> cut(mod_.begin(), mod_.begin() + 1100);
    EXPECT_EQ(FMUSIC_LoadSongMemory(cut.data(), int(cut.size())), 0u);

    // A sample handle is not a song.
    uint8_t pcm[4] = {};
    FSOUND_SAMPLE sample = FSOUND_Sample_Load(FSOUND_UNMANAGED, pcm, FSOUND_LOADMEMORY | FSOUND_LOADRAW, 4);
    ASSERT_NE(sample, 0u);
    EXPECT_EQ(FMUSIC_PlaySong(sample), 0);
    EXPECT_EQ(FMUSIC_FreeSong(sample), 0);
    // The reverse mix-up: a song handle is not accepted as a sample either.
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, song_, nullptr, 0), -1);

    FMUSIC_PlaySong(song_);
    // Freeing a playing song also silences it, and from here on its handle is refused by each call
    // below.
    ASSERT_EQ(FMUSIC_FreeSong(song_), 1);
    EXPECT_EQ(Peak(Render(1000)), 0);
    EXPECT_EQ(FMUSIC_FreeSong(song_), 0);
    EXPECT_EQ(FMUSIC_PlaySong(song_), 0);
    EXPECT_EQ(FMUSIC_StopSong(song_), 0);
    EXPECT_EQ(FMUSIC_SetPaused(song_, 1), 0);
    EXPECT_EQ(FMUSIC_GetPaused(song_), 0);
    EXPECT_EQ(FMUSIC_IsPlaying(song_), 0);
    EXPECT_EQ(FMUSIC_IsFinished(song_), 0);
    EXPECT_EQ(FMUSIC_SetMasterVolume(song_, 10), 0);
    EXPECT_EQ(FMUSIC_SetLooping(song_, 0), 0);
    EXPECT_EQ(FMUSIC_SetOrder(song_, 0), 0);
    EXPECT_EQ(FMUSIC_SetPanSeperation(song_, 0.5f), 0);
    EXPECT_EQ(FMUSIC_SetSample(song_, 0, sample), 0);
    song_ = 0;
}

TEST_F(SoundMusicTest, CloseWithAPlayingSong) {
    FMUSIC_PlaySong(song_);
    Render(100);
    // Closing drops the song while it is in use, and its handle stays dead after the mixer starts
    // again.
    FSOUND_Close();
    EXPECT_EQ(FMUSIC_IsPlaying(song_), 0);
    SoundSelectHeadless();
    ASSERT_EQ(FSOUND_Init(22050, 32, 2), 1);
    EXPECT_EQ(FMUSIC_PlaySong(song_), 0);
}

}  // namespace
