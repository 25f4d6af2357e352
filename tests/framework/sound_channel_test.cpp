// Channels on the headless mixer: exact playback, length, volume scaling and
// the global switches reaching voices.
#include "framework/sound/fmod_sound.h"
#include "port/sound/sound_headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<int16_t> Render(int frames) {
    // Output is interleaved stereo, so 10 frames need 20 values. The 12345 fill makes a value that
    // the mixer left unwritten show up as sound instead of passing for silence.
    std::vector<int16_t> out(size_t(frames) * 2, 12345);
    EXPECT_EQ(SoundRenderHeadless(out.data(), frames), frames);
    return out;
}

bool Silent(const std::vector<int16_t>& out) {
    for (int16_t v : out)
        if (v) return false;
    return true;
}

class SoundChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundSelectHeadless();
        // The headless device has to be selected first, because constructing the holder is what
        // starts the library.
        system_ = new SoundSystemRef();
        ASSERT_TRUE(IsSoundLibraryStarted());
        ASSERT_TRUE(SoundIsHeadless());
    }
    // Samples and channels declared in a test body are destroyed before this runs, so in the
    // fixture's tests they go while the system still exists.
    void TearDown() override { delete system_; }

    // A 16-bit mono record at 22050 Hz, loaded through the stream reader.
    void LoadSample(SoundSampleRef& holder, const std::vector<int16_t>& pcm, uint16_t format = 0x0005) {
        // Tests call this in loops, so the bytes of the previous record must go first. The record
        // is a four-byte size, a two-byte format word and the samples, all low byte first. The
        // size counts bytes: 2000 samples give 4000.
        bytes_.clear();
        uint32_t size = uint32_t(pcm.size() * 2);
        for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(size >> (8 * i)));
        bytes_.push_back(uint8_t(format));
        bytes_.push_back(uint8_t(format >> 8));
        for (int16_t v : pcm) {
            bytes_.push_back(uint8_t(uint16_t(v) & 0xFF));
            bytes_.push_back(uint8_t(uint16_t(v) >> 8));
        }
        MemoryStream stream(bytes_.data(), bytes_.size());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(holder.Get()->LoadFromStream(&stream), kSoundOk);
    }
    static std::vector<int16_t> Ramp(int n, int scale = 1) {
        std::vector<int16_t> pcm;
        // Steps by a large stride and wraps, so neighbouring samples differ widely and a shift by
        // one frame is noticed: -30000, -22081, -14162 and so on. With scale 1 the values stay
        // within -30000 to 29999, which fits int16_t.
        for (int i = 0; i < n; ++i) pcm.push_back(int16_t(((i * 7919) % 60000 - 30000) / scale));
        return pcm;
    }

    SoundSystemRef* system_ = nullptr;
    std::vector<uint8_t> bytes_;
};

TEST_F(SoundChannelTest, SampleAtItsOwnRateRendersSampleExact) {
    SoundSampleRef sample;
    std::vector<int16_t> pcm = Ramp(2000);
    // Ramp does not reach the two ends of the 16-bit range, so they are put in by hand to catch
    // clipping or a rounding gain.
    pcm[5] = 32767;
    pcm[6] = -32768;
    LoadSample(sample, pcm);
    SoundChannelRef channel;
    channel->AttachSample(&sample);
    EXPECT_EQ(channel->GetFrequency(), 22050);
    EXPECT_EQ(channel->GetVolume(), 255);
    channel->Play();
    ASSERT_TRUE(channel->IsPlaying());
    std::vector<int16_t> out = Render(2000);
    // A mono sample must arrive unchanged on both the left and the right side.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(out[2 * i], pcm[size_t(i)]) << i;
        ASSERT_EQ(out[2 * i + 1], pcm[size_t(i)]) << i;
    }
    EXPECT_FALSE(channel->IsPlaying());
}

TEST_F(SoundChannelTest, VoiceFinishesAfterSizeOverRate) {
    struct Case {
        uint16_t format;  // rate code in bits 0-1
        int outFrames;    // 1000 sample frames at the format's rate, in 22050 Hz frames
    };
    // The low two bits pick the rate: 0x0005 has code 1 (22050 Hz), 0x0004 code 0 (11025 Hz, twice
    // the output frames) and 0x0006 code 2 (44100 Hz, half of them).
    for (Case c : {Case{0x0005, 1000}, Case{0x0004, 2000}, Case{0x0006, 500}}) {
        SoundSampleRef sample;
        LoadSample(sample, std::vector<int16_t>(1000, 900), c.format);
        SoundChannelRef channel;
        channel->AttachSample(&sample);
        channel->Play();
        // Stopping one frame short shows that the voice does not end early; the single frame after
        // it shows that it does not end late.
        Render(c.outFrames - 1);
        EXPECT_TRUE(channel->IsPlaying()) << c.format;
        Render(1);
        EXPECT_FALSE(channel->IsPlaying()) << c.format;
        EXPECT_TRUE(Silent(Render(16))) << c.format;
    }
}

TEST_F(SoundChannelTest, VolumeIsScaledByLevelsAAndC) {
    struct Case {
        int volume, a, b, c;
    };
    // The third case sets B to 10 while A is full, so a mixer that used B would miss the expected
    // value.
    const Case cases[] = {{128, 255, 255, 255}, {255, 128, 255, 255}, {200, 255, 10, 100}, {255, 255, 255, 0}};
    for (const Case& k : cases) {
        g_pSoundSystem->SetLevelA(k.a);
        g_pSoundSystem->SetLevelB(k.b);
        g_pSoundSystem->SetLevelC(k.c);
        SoundSampleRef sample;
        LoadSample(sample, std::vector<int16_t>(64, 10000));
        SoundChannelRef channel;
        // Set before a sample is attached, so the channel has to remember the volume until Play.
        channel->SetVolume(k.volume);
        channel->AttachSample(&sample);
        channel->Play();
        // Both divisions truncate, and in this order. For 200, 255, 10, 100 the effective volume
        // is 5100000 / 65025 = 78, and the output is 780000 / 255 = 3058.
        const int effective = k.volume * k.a * k.c / (255 * 255);
        EXPECT_EQ(Render(4)[0], 10000 * effective / 255) << k.volume << " " << k.a << " " << k.c;
        channel->Stop();
    }
    g_pSoundSystem->SetLevelA(255);
    g_pSoundSystem->SetLevelC(255);
}

TEST_F(SoundChannelTest, PausedSystemStartsNewSamplesPaused) {
    SoundSampleRef sample;
    std::vector<int16_t> pcm = Ramp(600);
    LoadSample(sample, pcm);
    SoundChannelRef channel;
    channel->AttachSample(&sample);
    g_pSoundSystem->SetPaused(true);
    channel->Play();
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_FALSE(channel->IsPaused());  // its own flag stays clear
    // The first sample is -30000, so silence here can only come from the pause.
    EXPECT_TRUE(Silent(Render(300)));
    g_pSoundSystem->SetPaused(false);
    std::vector<int16_t> out = Render(10);
    EXPECT_EQ(out[0], pcm[0]);  // from the beginning, nothing lost
    // Index 18 is the left side of frame 9.
    EXPECT_EQ(out[18], pcm[9]);
}

TEST_F(SoundChannelTest, ChannelPauseAndMuteCombineWithTheSystem) {
    SoundSampleRef sample;
    // A constant sample makes each audible frame 5000 wherever the voice stands. The test renders
    // far fewer than 5000 frames, so silence cannot mean that the sample ran out.
    LoadSample(sample, std::vector<int16_t>(5000, 5000));
    SoundChannelRef channel;
    channel->AttachSample(&sample);
    channel->Play();
    EXPECT_EQ(Render(1)[0], 5000);
    channel->SetPaused(true);
    EXPECT_TRUE(Silent(Render(10)));
    g_pSoundSystem->SetPaused(true);
    channel->SetPaused(false);  // the system still holds it
    EXPECT_TRUE(Silent(Render(10)));
    g_pSoundSystem->SetPaused(false);
    EXPECT_EQ(Render(1)[0], 5000);

    g_pSoundSystem->SetMuted(true);
    EXPECT_TRUE(g_pSoundSystem->IsMuted());
    EXPECT_TRUE(Silent(Render(10)));
    channel->SetMuted(false);  // the system's mute wins
    EXPECT_TRUE(Silent(Render(10)));
    g_pSoundSystem->SetMuted(false);
    EXPECT_EQ(Render(1)[0], 5000);
    channel->SetMuted(true);
    EXPECT_TRUE(Silent(Render(10)));
    EXPECT_TRUE(channel->IsPlaying());  // muted voices go on
}

TEST_F(SoundChannelTest, DisabledSystemStopsVoicesAndPlaysNothing) {
    SoundSampleRef sample;
    LoadSample(sample, std::vector<int16_t>(5000, 5000));
    SoundChannelRef channel;
    channel->AttachSample(&sample);
    channel->Play();
    g_pSoundSystem->SetEnabled(false);
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_TRUE(Silent(Render(10)));
    channel->Play();
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_TRUE(Silent(Render(10)));
    g_pSoundSystem->SetEnabled(true);
    EXPECT_TRUE(Silent(Render(10)));  // stopped voices stay stopped
    channel->Play();
    EXPECT_EQ(Render(1)[0], 5000);
}

TEST_F(SoundChannelTest, SettingsReachAPlayingVoiceAndStopEndsIt) {
    SoundSampleRef sample;
    LoadSample(sample, std::vector<int16_t>(100, 3000));
    SoundChannelRef channel;
    channel->AttachSample(&sample);
    channel->SetLooping(true);
    channel->Play();
    // Four and a half passes over the 100 frames.
    Render(450);  // past the end: it loops
    EXPECT_TRUE(channel->IsPlaying());
    channel->SetVolume(51);
    // 3000 * 51 / 255 is 600; the new volume must show in the very next frame.
    EXPECT_EQ(Render(1)[0], 3000 * 51 / 255);
    channel->SetLooping(false);
    // Clearing the loop flag lets the current pass run out; 200 frames are more than one pass, so
    // the voice must have ended.
    Render(200);
    EXPECT_FALSE(channel->IsPlaying());
    channel->Play();
    channel->Stop();
    EXPECT_FALSE(channel->IsPlaying());
    // A voice of -1 means that the channel holds none.
    EXPECT_EQ(static_cast<FmodSoundChannel*>(channel.Get())->GetVoice(), -1);
    EXPECT_TRUE(Silent(Render(10)));
    // Half the rate: each frame twice.
    channel->SetFrequency(11025);
    channel->Play();
    // At half rate 100 samples last 200 output frames. After 150 the voice still plays, while at
    // 22050 Hz it would have ended at 100.
    Render(150);
    EXPECT_TRUE(channel->IsPlaying());
}

TEST_F(SoundChannelTest, NothingAttachedOrNothingLoadedPlaysNothing) {
    SoundChannelRef channel;
    channel->Play();
    EXPECT_FALSE(channel->IsPlaying());
    SoundSampleRef empty;
    channel->AttachSample(&empty);
    channel->Play();
    EXPECT_FALSE(channel->IsPlaying());
    channel->AttachSample(nullptr);
    channel->Play();
    EXPECT_TRUE(Silent(Render(10)));
}

TEST(SoundAfterClose, EveryCallAfterTheSystemIsGoneIsHarmless) {
    SoundSelectHeadless();
    // System and channel live on the heap so that the test can destroy the system first, while a
    // voice is playing.
    auto* system = new SoundSystemRef();
    SoundSampleRef sample;
    // Size 8, format 0x0005, then the samples 1, 2, 3 and 4.
    std::vector<uint8_t> rec = {8, 0, 0, 0, 5, 0, 1, 0, 2, 0, 3, 0, 4, 0};
    MemoryStream stream(rec.data(), rec.size());
    ASSERT_EQ(sample.Get()->LoadFromStream(&stream), kSoundOk);
    auto* channel = new SoundChannelRef();
    (*channel)->AttachSample(&sample);
    (*channel)->Play();
    delete system;  // closes the library, as the end of WinMain does
    EXPECT_EQ(g_pSoundSystem, nullptr);
    (*channel)->Play();
    (*channel)->SetVolume(10);
    (*channel)->SetPaused(true);
    (*channel)->SetMuted(true);
    EXPECT_FALSE((*channel)->IsPlaying());
    (*channel)->Stop();
    delete channel;
    sample.Get()->Free();  // the exit handlers free the sound table
    EXPECT_EQ(sample.Get()->Load(), kSoundNoSource);
    EXPECT_EQ(sample.Get()->Unload(), kSoundOk);
    // A closed library loads nothing, and says so.
    SoundSampleRef memory;
    // The offset of 6 skips the size and the format word, leaving the 8 bytes of samples.
    EXPECT_EQ(memory.Get()->LoadFromMemory(rec.data() + 6, 8), kSoundLoadFailed);
    EXPECT_FALSE(memory.Get()->IsLoaded());
}

}  // namespace
