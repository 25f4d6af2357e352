// WAV streams, read in pieces while they play.
#include "port/sound/fmod.h"
#include "port/sound/sound_headless.h"

#include "port/port_test_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes the low byte first, as WAV headers and samples need. The casts drop bits 16 and up, so
// Put32 has to hand over its two halves one after the other: 22050 (0x5622) as a 32-bit value
// becomes 22 56 00 00.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A repeatable test waveform that the checks compute again instead of reading the file back. Steps
// of 53 modulo 240 visit 240 different levels before repeating, so a lost or doubled frame shows
// up. The values are multiples of 256 from -30720 to 30464, so 8-bit files hold them exactly and
// the negated second channel still fits int16_t.
int16_t Signal(int i, int ch) {
    int v = ((i * 53) % 240 - 120) * 256;
    return int16_t(ch ? -v : v);
}

struct WavSpec {
    int rate;
    int bits;
    int channels;
    int frames;
    bool extraChunk = false;      // an odd-sized chunk before the data
    int declaredExtraFrames = 0;  // data chunk claims more than the file holds
};

// Builds a complete WAV image in memory. The samples come first because the data chunk header has
// to state their size before they are appended.
std::vector<uint8_t> MakeWav(const WavSpec& w) {
    std::vector<uint8_t> pcm;
    for (int i = 0; i < w.frames; ++i)
        for (int ch = 0; ch < w.channels; ++ch) {
            // WAV keeps 8-bit samples unsigned around 128 and 16-bit ones signed. Frame 1 of
            // channel 0 is -17152, which is stored as -67 + 128 = 61 in 8 bits.
            int v = Signal(i, ch);
            if (w.bits == 8)
                pcm.push_back(uint8_t((v >> 8) + 128));
            else
                Put16(pcm, uint16_t(v));
        }
    // Bytes in one frame across the channels: 16-bit stereo gives 2 * 16 / 8 = 4.
    const int block = w.channels * w.bits / 8;
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // readers must not rely on it
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    // Size of the fmt body that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, uint16_t(w.channels));
    Put32(b, uint32_t(w.rate));
    Put32(b, uint32_t(w.rate * block));
    Put16(b, uint16_t(block));
    Put16(b, uint16_t(w.bits));
    if (w.extraChunk) {
        PutTag(b, "LIST");
        // The stated size leaves out the pad byte. A reader that skips 3 bytes instead of 4 lands
        // on the padding and misses the data tag.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // with its pad byte
    }
    PutTag(b, "data");
    // With 300 mono 16-bit frames and 100000 declared extra, the header claims 200600 bytes while
    // 600 follow.
    Put32(b, uint32_t(pcm.size() + size_t(w.declaredExtraFrames * block)));
    b.insert(b.end(), pcm.begin(), pcm.end());
    return b;
}

// Gives every test a freshly started mixer at 22050 Hz and its own folder. The headless output
// must be selected before FSOUND_Init; sound then advances just by the frames a test renders, so
// positions are exact and don't depend on the clock.
class SoundStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundSelectHeadless();
        ASSERT_EQ(FSOUND_Init(22050, 32, 2), 1);
    }
    void TearDown() override { FSOUND_Close(); }

    // Returns the path even if the file could not be opened; that case is recorded as a test
    // failure. Writing the same name again replaces the contents.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = folder_.path() + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }
    // Moves playback on by this many frames and returns them as interleaved stereo: frame k has
    // its left sample at 2 * k and its right one at 2 * k + 1.
    static std::vector<int16_t> Render(int frames) {
        std::vector<int16_t> out(size_t(frames) * 2);
        EXPECT_EQ(SoundRenderHeadless(out.data(), frames), frames);
        return out;
    }

    porttest::ScratchFolder folder_;
};

class SoundStreamFormatTest : public SoundStreamTest, public ::testing::WithParamInterface<WavSpec> {};

TEST_P(SoundStreamFormatTest, PlaysTheWholeFileAcrossPieces) {
    const WavSpec w = GetParam();
    std::string path = Write("s.wav", MakeWav(w));
    FSOUND_STREAM s = FSOUND_Stream_OpenFile(path.c_str(), FSOUND_LOOP_OFF, 0);
    ASSERT_NE(s, 0u);
    int voice = FSOUND_Stream_Play(FSOUND_FREE, s);
    ASSERT_GE(voice, 0);
    // Length in output frames: 5000 frames at 11025 Hz last 10000 mixer frames, 12000 at 44100 Hz
    // last 6000.
    const double length = w.frames * 22050.0 / w.rate;
    // Stops two frames early so the voice must still be playing after the comparison; the four
    // frames rendered later then carry it past the end.
    const int checked = int(length) - 2;
    std::vector<int16_t> out = Render(checked);
    for (int k = 0; k < checked; ++k) {
        // The expected output is a straight line between neighbouring source frames. At 11025 Hz,
        // k = 3 gives position 1.5, halfway between source frames 1 and 2.
        double pos = k * double(w.rate) / 22050.0;
        int j = int(pos);
        double f = pos - j;
        for (int ch = 0; ch < 2; ++ch) {
            // A mono file must be heard equally on both output channels.
            int src = w.channels == 2 ? ch : 0;
            double a = Signal(j, src), b = Signal(j + 1 < w.frames ? j + 1 : j, src);
            ASSERT_NEAR(out[2 * k + ch], a + (b - a) * f, 2.0) << "frame " << k << " channel " << ch;
        }
    }
    EXPECT_EQ(FSOUND_IsPlaying(voice), 1);
    Render(4);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
    EXPECT_EQ(FSOUND_Stream_Close(s), 1);
}

// The rates cover equal, half, double and an uneven ratio to the mixer's. Lengths 8193 and 4097
// leave a single frame over for a reader that takes pieces of a power of two up to 8192 or 4096
// frames.
INSTANTIATE_TEST_SUITE_P(Formats, SoundStreamFormatTest,
                         ::testing::Values(WavSpec{22050, 16, 1, 10000}, WavSpec{22050, 8, 2, 9000},
                                           WavSpec{11025, 16, 2, 5000}, WavSpec{44100, 8, 1, 12000},
                                           WavSpec{16000, 16, 1, 8193, true}, WavSpec{22050, 16, 1, 4097}));

// With equal rates every position falls on a source frame, so no rounding tolerance is needed.
// Rendering exactly 9000 frames must also end the voice, without a further call to notice the end.
TEST_F(SoundStreamTest, AtMixRateItIsExact) {
    WavSpec w{22050, 16, 1, 9000, true};
    FSOUND_STREAM s = FSOUND_Stream_OpenFile(Write("a.wav", MakeWav(w)).c_str(), FSOUND_LOOP_OFF, 0);
    ASSERT_NE(s, 0u);
    int voice = FSOUND_Stream_Play(FSOUND_FREE, s);
    std::vector<int16_t> out = Render(9000);
    for (int i = 0; i < 9000; ++i) ASSERT_EQ(out[2 * i], Signal(i, 0)) << i;
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
}

TEST_F(SoundStreamTest, LoopingStreamStartsOver) {
    WavSpec w{22050, 16, 1, 5000};
    FSOUND_STREAM s = FSOUND_Stream_OpenFile(Write("l.wav", MakeWav(w)).c_str(), FSOUND_LOOP_NORMAL, 0);
    int voice = FSOUND_Stream_Play(FSOUND_FREE, s);
    // 12000 frames of a 5000-frame file wrap twice and stop 2000 frames into the third pass, so
    // output frame 5000 must be source frame 0 with no gap.
    std::vector<int16_t> out = Render(12000);
    for (int i = 0; i < 12000; ++i) ASSERT_EQ(out[2 * i], Signal(i % 5000, 0)) << i;
    EXPECT_EQ(FSOUND_IsPlaying(voice), 1);
}

TEST_F(SoundStreamTest, VoiceCallsReachTheStream) {
    WavSpec w{22050, 16, 1, 6000};
    FSOUND_STREAM s = FSOUND_Stream_OpenFile(Write("v.wav", MakeWav(w)).c_str(), FSOUND_LOOP_OFF, 0);
    int voice = FSOUND_Stream_Play(FSOUND_FREE, s);
    Render(100);
    ASSERT_EQ(FSOUND_SetPaused(voice, 1), 1);
    EXPECT_EQ(FSOUND_GetPaused(voice), 1);
    // A paused voice gives silence and keeps its place, so the frame rendered after resuming is
    // source frame 100, not 200.
    std::vector<int16_t> out = Render(100);
    for (int16_t v : out) ASSERT_EQ(v, 0);
    FSOUND_SetPaused(voice, 0);
    FSOUND_SetVolume(voice, 128);
    out = Render(1);
    // Volume 255 is full scale. Source frame 100 is -25600, and -25600 * 128 / 255 truncates to
    // -12850.
    EXPECT_EQ(out[0], Signal(100, 0) * 128 / 255);
}

TEST_F(SoundStreamTest, StopPlayAgainAndClose) {
    WavSpec w{22050, 16, 1, 6000};
    FSOUND_STREAM s = FSOUND_Stream_OpenFile(Write("p.wav", MakeWav(w)).c_str(), FSOUND_LOOP_OFF, 0);
    int voice = FSOUND_Stream_Play(FSOUND_FREE, s);
    Render(4500);
    EXPECT_EQ(FSOUND_Stream_Stop(s), 1);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
    // Played again it starts from the beginning, also while playing.
    voice = FSOUND_Stream_Play(FSOUND_FREE, s);
    EXPECT_EQ(Render(1)[0], Signal(0, 0));
    Render(10);
    int again = FSOUND_Stream_Play(FSOUND_FREE, s);
    // The second Play may reuse the voice number or hand out another. If it is another, the old
    // voice must have stopped; if it is the same, it is the restarted stream.
    EXPECT_EQ(FSOUND_IsPlaying(voice), voice == again ? 1 : 0);
    EXPECT_EQ(Render(1)[0], Signal(0, 0));
    EXPECT_EQ(FSOUND_Stream_Close(s), 1);
    EXPECT_EQ(FSOUND_IsPlaying(again), 0);
    // After closing, the handle is refused by each call: Play returns -1, Stop and Close return 0.
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, s), -1);
    EXPECT_EQ(FSOUND_Stream_Stop(s), 0);
    EXPECT_EQ(FSOUND_Stream_Close(s), 0);
}

TEST_F(SoundStreamTest, SoundsDoNotTakeTheStreamsVoice) {
    FSOUND_Close();
    // One channel in place of the fixture's 32, so the looping stream occupies the only one and a
    // sound asking for a free channel has to be refused.
    ASSERT_EQ(FSOUND_Init(22050, 1, 2), 1);
    FSOUND_STREAM s = FSOUND_Stream_OpenFile(Write("m.wav", MakeWav(WavSpec{22050, 16, 1, 1000})).c_str(),
                                             FSOUND_LOOP_NORMAL, 0);
    int voice = FSOUND_Stream_Play(FSOUND_FREE, s);
    ASSERT_GE(voice, 0);
    uint8_t pcm[4] = {};
    FSOUND_SAMPLE sample = FSOUND_Sample_Load(FSOUND_UNMANAGED, pcm, FSOUND_LOADMEMORY | FSOUND_LOADRAW, 4);
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, 0), -1);
    EXPECT_EQ(FSOUND_IsPlaying(voice), 1);
}

TEST_F(SoundStreamTest, WindowsStylePathIsMapped) {
    WavSpec w{22050, 16, 1, 100};
    Write("ce.wav", MakeWav(w));
    // The folder supplies a backslash path in UTF-16, which is narrowed unit by unit; that keeps
    // characters below 128 intact.
    std::u16string ce = folder_.Ce("\\ce.wav");
    std::string narrow(ce.begin(), ce.end());
    FSOUND_STREAM s = FSOUND_Stream_OpenFile(narrow.c_str(), FSOUND_LOOP_OFF, 0);
    EXPECT_NE(s, 0u);
}

TEST_F(SoundStreamTest, ShortFilePlaysWhatItHolds) {
    WavSpec w{22050, 16, 1, 300};
    w.declaredExtraFrames = 100000;
    FSOUND_STREAM s = FSOUND_Stream_OpenFile(Write("t.wav", MakeWav(w)).c_str(), FSOUND_LOOP_OFF, 0);
    ASSERT_NE(s, 0u);
    int voice = FSOUND_Stream_Play(FSOUND_FREE, s);
    // The stream has to end where the file does, at frame 300, although its header promises
    // 100300.
    std::vector<int16_t> out = Render(300);
    EXPECT_EQ(out[2 * 299], Signal(299, 0));
    EXPECT_EQ(FSOUND_IsPlaying(voice), 0);
}

TEST_F(SoundStreamTest, UnreadableFilesFail) {
    EXPECT_EQ(FSOUND_Stream_OpenFile((folder_.path() + "/missing.wav").c_str(), FSOUND_LOOP_OFF, 0), 0u);
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_FILE_NOTFOUND);
    EXPECT_EQ(FSOUND_Stream_OpenFile(nullptr, FSOUND_LOOP_OFF, 0), 0u);

    std::vector<uint8_t> good = MakeWav(WavSpec{22050, 16, 1, 10});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Offsets into the 64-byte good file: 12 ends after the WAVE tag, 30 falls inside the fmt body
    // that starts at 20, and 36 is where the data chunk would begin.
    std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"cut in fmt", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
    };
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    cases.push_back({"no data chunk", noData});
    std::vector<uint8_t> bits = good;
    // In the fmt body the sample format is at offset 20, channels at 22, rate at 24 to 27 and bits
    // at 34. The values are little-endian, so changing the first byte is enough for small numbers.
    bits[34] = 24;  // 24-bit samples
    cases.push_back({"24-bit", bits});
    std::vector<uint8_t> channels = good;
    channels[22] = 6;
    cases.push_back({"six channels", channels});
    std::vector<uint8_t> tag = good;
    tag[20] = 3;  // floating point
    cases.push_back({"float", tag});
    std::vector<uint8_t> rate = good;
    rate[24] = rate[25] = rate[26] = rate[27] = 0;
    cases.push_back({"rate 0", rate});
    for (const Case& c : cases) {
        std::string path = Write("bad.wav", c.bytes);
        EXPECT_EQ(FSOUND_Stream_OpenFile(path.c_str(), FSOUND_LOOP_OFF, 0), 0u) << c.what;
        EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_FILE_FORMAT) << c.what;
    }
    // A good file opens after all that, and the error is cleared.
    EXPECT_NE(FSOUND_Stream_OpenFile(Write("good.wav", good).c_str(), FSOUND_LOOP_OFF, 0), 0u);
    EXPECT_EQ(FSOUND_GetError(), FSOUND_ERR_NONE);
}

TEST_F(SoundStreamTest, CloseWhilePlayingFreesEverything) {
    WavSpec w{22050, 16, 2, 20000};
    FSOUND_STREAM s = FSOUND_Stream_OpenFile(Write("c.wav", MakeWav(w)).c_str(), FSOUND_LOOP_NORMAL, 0);
    ASSERT_GE(FSOUND_Stream_Play(FSOUND_FREE, s), 0);
    Render(5000);
    // The stream is deliberately left open and playing, so the shutdown itself has to end it. The
    // old handle must fail afterwards, and must still mean nothing once the library is started
    // again.
    FSOUND_Close();
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, s), -1);
    SoundSelectHeadless();
    ASSERT_EQ(FSOUND_Init(22050, 32, 2), 1);
    EXPECT_EQ(FSOUND_Stream_Stop(s), 0);
}

}  // namespace
