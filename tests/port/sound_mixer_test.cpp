// The sample mixer, driven headless: formats, resampling, voice settings,
// voice allocation, stale handles and calls after closing.
#include "port/sound/fmod.h"
#include "port/sound/sound_headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Both bits are needed for the loads here: the pointer is sample data in memory, and that data has
// no header. BadSampleDataIsRefused shows a load without them failing.
constexpr unsigned kRaw = FSOUND_LOADMEMORY | FSOUND_LOADRAW;

// Runs the mixer without a sound device, so playback moves on when a test renders frames and
// checks can name exact positions. Each test starts with a running mixer at 22050 Hz with 32
// voices.
class SoundMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless output has to be selected before FSOUND_Init starts the mixer.
        SoundSelectHeadless();
        ASSERT_EQ(FSOUND_Init(22050, 32, 2), 1);
        ASSERT_TRUE(SoundIsHeadless());
    }
    // Also runs after tests that have closed the mixer themselves, which relies on a second close
    // doing nothing.
    void TearDown() override { FSOUND_Close(); }

    // Output is interleaved stereo: frame k is at 2k (left) and 2k + 1 (right). The 12345 filler
    // keeps samples that were not written from passing as silence.
    static std::vector<int16_t> Render(int frames) {
        std::vector<int16_t> out(size_t(frames) * 2, 12345);
        EXPECT_EQ(SoundRenderHeadless(out.data(), frames), frames);
        return out;
    }
    // 16-bit signed mono at 22050 Hz.
    static FSOUND_SAMPLE Load16(const std::vector<int16_t>& pcm, unsigned extra = 0) {
        std::vector<uint8_t> bytes;
        for (int16_t v : pcm) {
            bytes.push_back(uint8_t(uint16_t(v) & 0xFF));
            bytes.push_back(uint8_t(uint16_t(v) >> 8));
        }
        return FSOUND_Sample_Load(FSOUND_UNMANAGED, bytes.data(),
                                  kRaw | FSOUND_16BITS | FSOUND_MONO | FSOUND_SIGNED | extra, int(bytes.size()));
    }
    // FSOUND_FREE leaves the choice of voice to the mixer. Starting paused lets a test change rate
    // or volume before the first frame is heard.
    static int Play(FSOUND_SAMPLE s, bool paused = false) { return FSOUND_PlaySoundEx(FSOUND_FREE, s, nullptr, paused); }
    static std::vector<int16_t> Constant(int frames, int16_t value) { return std::vector<int16_t>(size_t(frames), value); }
    static bool Silent(const std::vector<int16_t>& out) {
        for (int16_t v : out)
            if (v) return false;
        return true;
    }
};

// Test signal: multiples of 256, so that 8-bit formats hold it exactly.
int16_t Signal(int i) { return int16_t(((i * 37) % 200 - 100) * 256); }

struct FormatCase {
    int rate;
    int width;  // bytes
    int channels;
    bool isUnsigned;
};

class SoundFormatTest : public SoundMixerTest, public ::testing::WithParamInterface<FormatCase> {};

// Loads the same signal in each format, plays it at the case's rate and compares the output with a
// linear interpolation computed here in floating point.
TEST_P(SoundFormatTest, LoadsAndRendersResampled) {
    const FormatCase c = GetParam();
    const int frames = 600;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < frames; ++i) {
        for (int ch = 0; ch < c.channels; ++ch) {
            // The right channel is the left one negated, so swapped or merged channels would show
            // up.
            int v = ch == 0 ? Signal(i) : -Signal(i);
            if (c.width == 1) {
                // Signal values are multiples of 256, so the shift loses nothing. For -25600 it
                // gives -100, stored as 28 in the unsigned form.
                int b = v >> 8;
                bytes.push_back(uint8_t(c.isUnsigned ? b + 128 : b));
            } else {
                // Unsigned samples are centred on 32768, so -25600 is stored as 7168.
                int w = c.isUnsigned ? v + 32768 : v;
                bytes.push_back(uint8_t(w & 0xFF));
                bytes.push_back(uint8_t((w >> 8) & 0xFF));
            }
        }
    }
    unsigned mode = kRaw | (c.width == 1 ? FSOUND_8BITS : FSOUND_16BITS) |
                    (c.channels == 2 ? FSOUND_STEREO : FSOUND_MONO) | (c.isUnsigned ? FSOUND_UNSIGNED : FSOUND_SIGNED);
    FSOUND_SAMPLE s = FSOUND_Sample_Load(FSOUND_UNMANAGED, bytes.data(), mode, int(bytes.size()));
    ASSERT_NE(s, 0u);
    // Paused, so that the new rate holds from the very first frame.
    int voice = Play(s, true);
    ASSERT_GE(voice, 0);
    ASSERT_EQ(FSOUND_SetFrequency(voice, c.rate), 1);
    ASSERT_EQ(FSOUND_SetPaused(voice, 0), 1);

    // 600 frames at 11025 Hz last 1200 output frames, at 44100 Hz just 300. The comparison stops
    // two frames early, which leaves the voice running for the check after the loop.
    const double length = frames * 22050.0 / c.rate;  // output frames
    const int checked = int(length) - 2;
    std::vector<int16_t> out = Render(checked);
    for (int k = 0; k < checked; ++k) {
        // Position in the source for output frame k. At 11025 Hz frame 3 falls on 1.5, halfway
        // between source frames 1 and 2.
        double pos = k * double(c.rate) / 22050.0;
        int j = int(pos);
        double f = pos - j;
        for (int ch = 0; ch < 2; ++ch) {
            // A mono sample is expected unchanged on both sides; a stereo one has its negated copy
            // on the right.
            int sign = (c.channels == 2 && ch == 1) ? -1 : 1;
            double a = sign * Signal(j), b = sign * Signal(j + 1 < frames ? j + 1 : j);
            double want = a + (b - a) * f;
            // The tolerance leaves room for rounding in the mixer's position and blending.
            ASSERT_NEAR(out[2 * k + ch], want, 2.0) << "frame " << k << " channel " << ch;
        }
    }
    EXPECT_EQ(FSOUND_IsPlaying(voice), 1);
    // Goes past the end: with a length of 1200, 1198 frames are already out and these four make
    // 1202.
    Render(4);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
    EXPECT_TRUE(Silent(Render(64)));
}

// The rates lie below, at and above the mix rate, so stretching, plain copying and skipping are
// all covered.
INSTANTIATE_TEST_SUITE_P(Formats, SoundFormatTest,
                         ::testing::Values(FormatCase{22050, 2, 1, false}, FormatCase{22050, 2, 1, true},
                                           FormatCase{22050, 1, 1, false}, FormatCase{22050, 1, 1, true},
                                           FormatCase{22050, 2, 2, false}, FormatCase{22050, 1, 2, true},
                                           FormatCase{11025, 1, 1, false}, FormatCase{11025, 2, 2, true},
                                           FormatCase{44100, 2, 1, false}, FormatCase{44100, 1, 2, false},
                                           FormatCase{8000, 2, 2, false}, FormatCase{32000, 1, 1, true}));

TEST_F(SoundMixerTest, FullVolumeAtMixRateIsSampleExact) {
    std::vector<int16_t> pcm;
    // The multiplication scatters values over the 16-bit range; the two extremes are then set by
    // hand, since they are where scaling or clipping would go wrong first.
    for (int i = 0; i < 3000; ++i) pcm.push_back(int16_t((i * 7919) % 65536 - 32768));
    pcm[10] = 32767;
    pcm[11] = -32768;
    FSOUND_SAMPLE s = Load16(pcm);
    ASSERT_NE(s, 0u);
    ASSERT_GE(Play(s), 0);
    std::vector<int16_t> out = Render(3000);
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(out[2 * i], pcm[i]) << i;
        ASSERT_EQ(out[2 * i + 1], pcm[i]) << i;
    }
}

TEST_F(SoundMixerTest, FormatWordModeOfTheGameLoads) {
    // A 22050 Hz 16-bit mono signed record gives this mode word.
    std::vector<uint8_t> bytes = {0x34, 0x12, 0xCC, 0xED};
    FSOUND_SAMPLE s = FSOUND_Sample_Load(FSOUND_UNMANAGED, bytes.data(), 0x18131, 4);
    ASSERT_NE(s, 0u);
    ASSERT_GE(Play(s), 0);
    std::vector<int16_t> out = Render(2);
    // Bytes 34 12 must read as 0x1234. The second mono frame is at out[2], because each frame
    // takes two output samples.
    EXPECT_EQ(out[0], 0x1234);
    EXPECT_EQ(out[2], int16_t(0xEDCC));
}

TEST_F(SoundMixerTest, VoiceFinishesAfterSizeOverRate) {
    struct Case {
        int rate;
        int outFrames;
    };
    // Output length is 1000 * 22050 / rate, so half the mix rate gives 2000 frames and twice the
    // rate gives 500.
    for (Case c : {Case{22050, 1000}, Case{11025, 2000}, Case{44100, 500}}) {
        // A constant signal keeps its value at any rate, so the last frame can be compared
        // exactly.
        FSOUND_SAMPLE s = Load16(Constant(1000, 1000));
        int voice = Play(s, true);
        FSOUND_SetFrequency(voice, c.rate);
        FSOUND_SetPaused(voice, 0);
        // One frame short of the end the voice still plays. Rendering the final frame must end it
        // at once, not at the next render.
        Render(c.outFrames - 1);
        EXPECT_EQ(FSOUND_IsPlaying(voice), 1) << c.rate;
        std::vector<int16_t> last = Render(1);
        EXPECT_EQ(last[0], 1000) << c.rate;
        EXPECT_EQ(FSOUND_IsPlaying(voice), 0) << c.rate;
        FSOUND_Sample_Free(s);
    }
}

TEST_F(SoundMixerTest, VolumeScalesEachVoice) {
    for (int volume : {255, 200, 128, 1, 0}) {
        FSOUND_SAMPLE s = Load16({1000, -1000, 32767, -32768});
        int voice = Play(s, true);
        ASSERT_EQ(FSOUND_SetVolume(voice, volume), 1);
        FSOUND_SetPaused(voice, 0);
        std::vector<int16_t> out = Render(4);
        // Scaling is by volume / 255 and rounds toward zero: at 200, 1000 gives 784 and -1000
        // gives -784. Even indexes are left samples, and out[7] is the right sample of the fourth
        // frame.
        EXPECT_EQ(out[0], 1000 * volume / 255) << volume;
        EXPECT_EQ(out[2], -1000 * volume / 255) << volume;
        EXPECT_EQ(out[4], 32767 * volume / 255) << volume;
        EXPECT_EQ(out[7], -32768 * volume / 255) << volume;
        FSOUND_Sample_Free(s);
    }
}

TEST_F(SoundMixerTest, PauseHoldsThePosition) {
    std::vector<int16_t> pcm;
    // Values count up from 1, so a rendered sample tells which frame it came from.
    for (int i = 0; i < 400; ++i) pcm.push_back(int16_t(i + 1));
    FSOUND_SAMPLE s = Load16(pcm);
    int voice = Play(s, true);
    EXPECT_EQ(FSOUND_GetPaused(voice), 1);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 1);  // paused still counts as playing
    EXPECT_TRUE(Silent(Render(50)));
    FSOUND_SetPaused(voice, 0);
    EXPECT_EQ(FSOUND_GetPaused(voice), 0);
    std::vector<int16_t> a = Render(100);
    EXPECT_EQ(a[0], 1);
    // Index 198 is the left sample of frame 99, whose value is 100.
    EXPECT_EQ(a[198], 100);
    FSOUND_SetPaused(voice, 1);
    EXPECT_TRUE(Silent(Render(100)));
    FSOUND_SetPaused(voice, 0);
    // The next value is 101, so the 100 frames rendered while paused used up none of the sample.
    EXPECT_EQ(Render(1)[0], 101);
}

TEST_F(SoundMixerTest, MuteSilencesButKeepsTime) {
    std::vector<int16_t> pcm;
    for (int i = 0; i < 300; ++i) pcm.push_back(int16_t(i + 1));
    FSOUND_SAMPLE s = Load16(pcm);
    int voice = Play(s);
    ASSERT_EQ(FSOUND_SetMute(voice, 1), 1);
    EXPECT_TRUE(Silent(Render(100)));
    FSOUND_SetMute(voice, 0);
    // Unlike a pause, the 100 muted frames did pass, so playback comes back at frame 100, whose
    // value is 101.
    EXPECT_EQ(Render(1)[0], 101);
    // 100 muted frames, 1 heard and these 199 make up the 300 of the sample.
    Render(199);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
}

TEST_F(SoundMixerTest, AllVoicesTogether) {
    FSOUND_SAMPLE s = Load16(Constant(1000, 100));
    int a = Play(s), b = Play(s);
    ASSERT_NE(a, b);
    // Two voices at 100 are summed without being scaled down.
    EXPECT_EQ(Render(1)[0], 200);
    EXPECT_EQ(FSOUND_SetPaused(FSOUND_ALL, 1), 1);
    EXPECT_EQ(FSOUND_GetPaused(a), 1);
    EXPECT_EQ(FSOUND_GetPaused(b), 1);
    EXPECT_TRUE(Silent(Render(10)));
    FSOUND_SetPaused(FSOUND_ALL, 0);
    FSOUND_SetMute(FSOUND_ALL, 1);
    EXPECT_TRUE(Silent(Render(10)));
    FSOUND_SetMute(FSOUND_ALL, 0);
    // 51 is a fifth of 255, so each voice gives 20 and the two together 40.
    FSOUND_SetVolume(FSOUND_ALL, 51);
    EXPECT_EQ(Render(1)[0], 40);
    // Asked about FSOUND_ALL, the mixer answers 1 while these two voices play and 0 once both have
    // been stopped.
    EXPECT_EQ(FSOUND_IsPlaying(FSOUND_ALL), 1);
    EXPECT_EQ(FSOUND_StopSound(FSOUND_ALL), 1);
    EXPECT_EQ(FSOUND_IsPlaying(a), 0);
    EXPECT_EQ(FSOUND_IsPlaying(b), 0);
    EXPECT_EQ(FSOUND_IsPlaying(FSOUND_ALL), 0);
}

TEST_F(SoundMixerTest, MixIsClipped) {
    FSOUND_SAMPLE hi = Load16(Constant(10, 30000));
    FSOUND_SAMPLE lo = Load16(Constant(10, -30000));
    Play(hi);
    Play(hi);
    // The sum is 60000, which would wrap to -5536 in 16 bits if it were not clipped.
    EXPECT_EQ(Render(1)[0], 32767);
    // Ends the two high voices, which would otherwise cancel the low ones in the next sum.
    FSOUND_StopSound(FSOUND_ALL);
    Play(lo);
    Play(lo);
    EXPECT_EQ(Render(1)[0], -32768);
}

TEST_F(SoundMixerTest, LoopingRepeatsUntilSwitchedOff) {
    std::vector<int16_t> pcm = {10, 20, 30, 40};
    FSOUND_SAMPLE looped = Load16(pcm, FSOUND_LOOP_NORMAL);
    int voice = Play(looped);
    std::vector<int16_t> out = Render(10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[2 * i], pcm[i % 4]) << i;
    EXPECT_EQ(FSOUND_IsPlaying(voice), 1);
    // Ten frames are two and a half passes over four, so the voice stands at frame 2 and has two
    // left.
    ASSERT_EQ(FSOUND_SetLoopMode(voice, FSOUND_LOOP_OFF), 1);
    Render(2);  // to the end of this pass
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);

    FSOUND_SAMPLE once = Load16(pcm);
    voice = Play(once);
    // The voice's own loop setting overrides the sample's, which was loaded without looping.
    // Output frame 5 is then the second frame of the second pass, 20.
    ASSERT_EQ(FSOUND_SetLoopMode(voice, FSOUND_LOOP_NORMAL), 1);
    out = Render(8);
    EXPECT_EQ(out[2 * 5], 20);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 1);
    // An unknown loop mode is refused.
    EXPECT_EQ(FSOUND_SetLoopMode(voice, 7), 0);
}

TEST_F(SoundMixerTest, FrequencyChangesSpeedAndRejectsNonsense) {
    std::vector<int16_t> pcm;
    for (int i = 0; i < 100; ++i) pcm.push_back(int16_t(i * 10));
    FSOUND_SAMPLE s = Load16(pcm);
    int voice = Play(s, true);
    ASSERT_EQ(FSOUND_SetFrequency(voice, 44100), 1);
    // Refused rates leave the 44100 set before in force, as the output below shows.
    EXPECT_EQ(FSOUND_SetFrequency(voice, 0), 0);  // a zero rate would never end
    EXPECT_EQ(FSOUND_SetFrequency(voice, -5), 0);
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_INVALID_PARAM);
    FSOUND_SetPaused(voice, 0);
    std::vector<int16_t> out = Render(50);
    // At twice the mix rate each output frame skips one source frame, so 50 frames use up all 100.
    for (int k = 0; k < 50; ++k) EXPECT_EQ(out[2 * k], pcm[2 * k]);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
}

TEST_F(SoundMixerTest, BusyVoicesAreTakenByPriority) {
    FSOUND_Close();
    // With four voices, four sounds fill the mixer and the fifth has to take one over.
    ASSERT_EQ(FSOUND_Init(22050, 4, 0), 1);
    FSOUND_SAMPLE s = Load16(Constant(1000, 1));
    int v[4];
    for (int& h : v) ASSERT_GE(h = Play(s), 0);
    // All at the default priority: the oldest gives way.
    int fifth = Play(s);
    ASSERT_GE(fifth, 0);
    EXPECT_EQ(FSOUND_IsPlaying(v[0]), 0);
    EXPECT_EQ(FSOUND_IsPlaying(v[1]), 1);
    EXPECT_EQ(FSOUND_IsPlaying(fifth), 1);
    // Lowest priority first, whatever its age.
    FSOUND_SetPriority(v[1], 255);
    FSOUND_SetPriority(v[2], 200);
    // The lowest priority among 255, 200, 10 and 255 is v[3], so it is taken although v[1] and
    // v[2] are older.
    FSOUND_SetPriority(v[3], 10);
    FSOUND_SetPriority(fifth, 255);
    int sixth = Play(s);
    ASSERT_GE(sixth, 0);
    EXPECT_EQ(FSOUND_IsPlaying(v[3]), 0);
    EXPECT_EQ(FSOUND_IsPlaying(v[2]), 1);
    // Nothing at or below the new sound's priority: no voice.
    FSOUND_SetPriority(sixth, 129);
    EXPECT_EQ(Play(s), -1);
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_PLAY);
}

TEST_F(SoundMixerTest, PlainVoiceIndexReachesWhateverPlaysThere) {
    FSOUND_SAMPLE a = Load16(Constant(100, 100));
    FSOUND_SAMPLE b = Load16(Constant(100, 300));
    int first = Play(a);
    // The low five bits of a handle are the voice index, 0 to 31. A bare index also works as an
    // address, so the call below with voice 0 reaches this sound.
    ASSERT_EQ(first & 31, 0);
    EXPECT_EQ(FSOUND_SetVolume(0, 0), 1);
    EXPECT_EQ(Render(1)[0], 0);
    // Asking for voice 0 itself replaces its sound.
    int second = FSOUND_PlaySoundEx(0, b, nullptr, 0);
    EXPECT_EQ(second & 31, 0);
    EXPECT_EQ(FSOUND_IsPlaying(first), 0);
    // The volume of 0 belonged to the replaced sound; the new one starts at full volume.
    EXPECT_EQ(Render(1)[0], 300);
    // Index 40 is beyond the 32 voices.
    EXPECT_EQ(FSOUND_PlaySoundEx(40, b, nullptr, 0), -1);
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_INVALID_PARAM);
}

TEST_F(SoundMixerTest, StaleVoiceHandleDoesNothing) {
    FSOUND_SAMPLE shortOne = Load16(Constant(10, 100));
    FSOUND_SAMPLE longOne = Load16(Constant(1000, 300));
    int old = Play(shortOne);
    // Twenty frames outlast the ten of the sample, so the voice is free again.
    Render(20);
    ASSERT_EQ(FSOUND_IsPlaying(old), 0);
    int now = Play(longOne);
    ASSERT_EQ(now & 31, old & 31);  // the same voice, taken again
    // The same index with a different handle: the bits above the index change when a voice is
    // taken again, which is how an old handle is recognised.
    ASSERT_NE(now, old);
    EXPECT_EQ(FSOUND_SetVolume(old, 0), 0);
    EXPECT_EQ(FSOUND_SetPaused(old, 1), 0);
    EXPECT_EQ(FSOUND_StopSound(old), 0);
    EXPECT_EQ(FSOUND_IsPlaying(old), 0);
    EXPECT_EQ(FSOUND_GetPaused(old), 0);
    // Still 300, so neither the volume of 0 nor the pause sent through the old handle reached the
    // new sound.
    EXPECT_EQ(Render(1)[0], 300);
    EXPECT_EQ(FSOUND_IsPlaying(now), 1);
    // -1 is also what a failed play returns, so a caller that passes it on unchecked must get a
    // plain refusal.
    for (int bad : {-1, -2, 32, 0x7FFFFFFF}) {
        EXPECT_EQ(FSOUND_SetVolume(bad, 0), 0) << bad;
        EXPECT_EQ(FSOUND_IsPlaying(bad), 0) << bad;
    }
}

TEST_F(SoundMixerTest, FreedSampleStopsAndGoesStale) {
    FSOUND_SAMPLE s = Load16(Constant(1000, 500));
    int voice = Play(s);
    // Freeing a sample also stops the voices playing it, so none goes on reading its data.
    FSOUND_Sample_Free(s);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
    EXPECT_TRUE(Silent(Render(10)));
    EXPECT_EQ(Play(s), -1);
    FSOUND_Sample_Free(s);  // twice: harmless
    FSOUND_SAMPLE again = Load16(Constant(10, 1));
    EXPECT_NE(again, s);  // a reused slot gets a new generation
    EXPECT_EQ(Play(s), -1);
    for (FSOUND_SAMPLE bad : {0u, 0xFFFFFFFFu, 0x10000000u})
        EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, bad, nullptr, 0), -1) << bad;
}

TEST_F(SoundMixerTest, BadSampleDataIsRefused) {
    uint8_t data[8] = {};
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_UNMANAGED, nullptr, kRaw | FSOUND_16BITS, 8), 0u);
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_UNMANAGED, data, kRaw | FSOUND_16BITS, 0), 0u);
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_UNMANAGED, data, kRaw | FSOUND_16BITS, -4), 0u);
    // A 16-bit stereo frame takes four bytes, so three bytes hold no whole frame.
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_UNMANAGED, data, kRaw | FSOUND_16BITS | FSOUND_STEREO, 3), 0u);
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_INVALID_PARAM);
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_UNMANAGED, data, FSOUND_16BITS, 8), 0u);  // not raw memory
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_FILE_FORMAT);
    // An odd byte count keeps the whole frames.
    FSOUND_SAMPLE s = FSOUND_Sample_Load(FSOUND_UNMANAGED, data, kRaw | FSOUND_16BITS, 7);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_NONE);
    int voice = Play(s);
    Render(3);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
}

TEST_F(SoundMixerTest, EveryCallIsHarmlessAfterClose) {
    FSOUND_SAMPLE s = Load16(Constant(100, 7));
    int voice = Play(s);
    FSOUND_Close();
    FSOUND_Close();
    uint8_t data[4] = {};
    // Filled with non-zero values to show that a closed mixer reports 0 frames but still clears
    // the buffer.
    int16_t out[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(SoundRenderHeadless(out, 4), 0);
    for (int16_t v : out) EXPECT_EQ(v, 0);
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_UNMANAGED, data, kRaw, 4), 0u);
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_UNINITIALIZED);
    FSOUND_Sample_Free(s);
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, s, nullptr, 0), -1);
    EXPECT_EQ(FSOUND_StopSound(voice), 0);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
    EXPECT_EQ(FSOUND_SetVolume(voice, 1), 0);
    EXPECT_EQ(FSOUND_SetFrequency(voice, 100), 0);
    EXPECT_EQ(FSOUND_SetPriority(voice, 1), 0);
    EXPECT_EQ(FSOUND_SetLoopMode(voice, FSOUND_LOOP_OFF), 0);
    EXPECT_EQ(FSOUND_SetPaused(FSOUND_ALL, 1), 0);
    EXPECT_EQ(FSOUND_GetPaused(voice), 0);
    EXPECT_EQ(FSOUND_SetMute(FSOUND_ALL, 1), 0);
    EXPECT_EQ(FSOUND_Stream_OpenFile("/nonexistent.wav", FSOUND_LOOP_OFF, 0), 0u);
    // These handles are written out as numbers and do not come from a load; the calls must refuse
    // them while nothing is running.
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, 0x20001000u), -1);
    EXPECT_EQ(FSOUND_Stream_Stop(0x20001000u), 0);
    EXPECT_EQ(FSOUND_Stream_Close(0x20001000u), 0);
    EXPECT_EQ(FMUSIC_LoadSongMemory(data, 4), 0u);
    EXPECT_EQ(FMUSIC_PlaySong(0x30001000u), 0);
    EXPECT_EQ(FMUSIC_IsPlaying(0x30001000u), 0);
    EXPECT_EQ(FMUSIC_FreeSong(0x30001000u), 0);
    EXPECT_EQ(SoundMixRate(), 0);
    EXPECT_FALSE(SoundIsHeadless());

    // Started again, the old handles stay dead.
    SoundSelectHeadless();
    // The same slots can be handed out again after a restart, so handles from before it must not
    // match anything new.
    ASSERT_EQ(FSOUND_Init(22050, 32, 2), 1);
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, s, nullptr, 0), -1);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
}

TEST_F(SoundMixerTest, StartAndMemoryHooksFollowTheOrder) {
    EXPECT_EQ(FSOUND_Init(22050, 32, 2), 0);  // already running
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_ALREADY_INIT);
    // The memory hooks are refused while the mixer runs and accepted once it is closed.
    EXPECT_EQ(FSOUND_SetMemorySystem(nullptr, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SoundMixRate(), 22050);
    FSOUND_Close();
    EXPECT_EQ(FSOUND_SetMemorySystem(nullptr, 0, nullptr, nullptr, nullptr), 1);
    // A rate of 100 and a voice count of 0 are both refused. The last start succeeds, so a refused
    // one leaves the mixer closed and ready.
    EXPECT_EQ(FSOUND_Init(100, 32, 2), 0);
    EXPECT_EQ(FSOUND_Init(22050, 0, 2), 0);
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_INVALID_PARAM);
    ASSERT_EQ(FSOUND_Init(22050, 32, 2), 1);
}

}  // namespace
