// The music player's fades and track changes, on the headless mixer and the
// virtual clock; and the game-sound player.
#include "game/game_sounds.h"
#include "game/music_player.h"

#include "framework/sound/fmod_sound.h"
#include "port/device/device.h"
#include "port/sound/sound_headless.h"
#include "port/wince/wince.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A one-pattern module holding a looping square wave at `period`.
std::vector<uint8_t> Module(int period) {
    // The size is the 1084-byte header, one pattern of 64 rows by 4 channels by 4 bytes, which is
    // 1024, and then the sample data.
    const int sampleBytes = 64;
    std::vector<uint8_t> m(1084 + 1024 + sampleBytes, 0);
    uint8_t* h = &m[20];
    // Module files count sample lengths in 16-bit words, hence the halving: 64 bytes are stored as
    // 32. The loop length below is given the same value, so the whole sample repeats.
    h[23] = sampleBytes / 2;
    h[25] = 64;
    h[29] = sampleBytes / 2;
    for (int i = 1; i < 31; ++i) m[20 + 30 * size_t(i) + 29] = 1;
    m[950] = 1;
    m[951] = 127;
    std::memcpy(&m[1080], "M.K.", 4);
    uint8_t* e = &m[1084];
    // The period is split over two bytes: 428 is 0x1AC, so the first byte holds 1 and the second
    // 0xAC. The high half of the third byte selects sample 1.
    e[0] = uint8_t(period >> 8);
    e[1] = uint8_t(period & 0xFF);
    e[2] = 0x10;
    uint8_t* data = &m[1084 + 1024];
    // Samples are signed bytes, so the first 32 sit at 90 and the rest at -90, which makes one
    // cycle of the square wave.
    for (int i = 0; i < sampleBytes; ++i) data[i] = uint8_t(i < sampleBytes / 2 ? 90 : -90);
    return m;
}

// TestTracks hands out pointers into these vectors, so they have to outlive the call. Slot 0
// belongs to track 1.
std::vector<uint8_t> g_tracks[3];
std::vector<int32_t> g_asked;

bool TestTracks(int32_t blob, const void** data, uint32_t* size) {
    // Recorded before the lookup, so a request that is refused shows up too. Tests compare this
    // list to see what was loaded and how often.
    g_asked.push_back(blob);
    int track = blob == 23 ? 0 : blob == 22 ? 1 : blob == 24 ? 2 : -1;
    if (track < 0) return false;
    *data = g_tracks[track].data();
    *size = uint32_t(g_tracks[track].size());
    return true;
}

// Renders the given number of stereo frames and returns the largest absolute sample, 0 meaning
// silence. Each call takes output from the mixer, while the time the fades run on is moved
// separately by Frames.
int Peak(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    EXPECT_EQ(SoundRenderHeadless(out.data(), frames), frames);
    int peak = 0;
    for (int16_t v : out) peak = std::abs(v) > peak ? std::abs(v) : peak;
    return peak;
}

// Gives each test a fresh player with music on at volume 200, three loadable tracks and a virtual
// clock that starts at a fixed time. The sound system is created before the player and deleted
// after it.
class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceSelectHeadless();
        HeadlessResetClock();
        HeadlessSetTickCount(10000);
        SoundSelectHeadless();
        system_ = new SoundSystemRef();
        ASSERT_TRUE(IsSoundLibraryStarted());
        // The list of playing songs is global, so leftovers from an earlier test would spoil the
        // counts checked here.
        g_playingSongs.Release();
        g_tracks[0] = Module(428);
        g_tracks[1] = Module(214);
        g_tracks[2] = Module(320);
        g_asked.clear();
        // Set before the player exists, so that every request it makes goes to TestTracks and is
        // recorded.
        MusicPlayer::SetTrackSource(TestTracks);
        music_ = new MusicPlayer();
        music_->SetMusicOptions(200, true);
        music_->Update(GetTickCount());  // the first frame sets the stamps
    }
    void TearDown() override {
        delete music_;
        // The track source is static and outlives the player, so it is reset by hand.
        MusicPlayer::SetTrackSource(nullptr);
        delete system_;
        g_playingSongs.Release();
    }
    // Moves the clock on in 20 ms frames, updating the player each frame.
    void Frames(int n) {
        // Small steps let the tests look inside a fade. Thirty frames are 600 ms, enough to finish
        // a fade of 500 ms.
        for (int i = 0; i < n; ++i) {
            HeadlessAdvanceTime(20);
            music_->Update(GetTickCount());
        }
    }
    FMUSIC_MODULE Song() {
        ModuleSong* m = static_cast<FmodSongResource*>(music_->GetResource())->GetModule();
        // Gives 0 when the current resource has no module, so a test can check for a loaded song
        // before using its handle.
        return m ? m->GetHandle() : 0;
    }
    int Volume() { return music_->GetSongPlayer()->GetVolume(); }

    SoundSystemRef* system_ = nullptr;
    MusicPlayer* music_ = nullptr;
};

TEST_F(MusicPlayerTest, TrackFadesInLinearlyOverHalfASecond) {
    music_->Play(1);
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhasePlaying);
    EXPECT_EQ(music_->GetFade(), MusicPlayer::kFadeIn);
    ASSERT_NE(Song(), 0u);
    EXPECT_EQ(g_asked, std::vector<int32_t>{23});
    EXPECT_TRUE(music_->GetSongPlayer()->IsPlaying());
    EXPECT_TRUE(music_->GetSongPlayer()->IsLooping());
    // The song already plays and loops, but at volume 0, so the first sound rendered is silent.
    EXPECT_EQ(Volume(), 0);
    EXPECT_EQ(Peak(400), 0);
    int lastPeak = 0;
    // Stops at frame 24, which is 480 ms and volume 192, so every check falls inside the fade.
    for (int frame = 1; frame <= 24; ++frame) {
        Frames(1);
        // 200 over 500 ms: 8 a frame.
        EXPECT_NEAR(Volume(), 8 * frame, 1) << frame;
        // Sampled at volumes 48, 96, 144 and 192, to show that the fade reaches the mixed sound
        // and not just the stored number.
        if (frame % 6 == 0) {
            int peak = Peak(441);
            EXPECT_GT(peak, lastPeak) << frame;
            lastPeak = peak;
        }
    }
    // Now 540 ms in: the volume must stop at 200 and not run on past it.
    Frames(3);
    EXPECT_EQ(Volume(), 200);
    EXPECT_EQ(music_->GetFade(), MusicPlayer::kFadeIdle);
    Frames(20);
    EXPECT_EQ(Volume(), 200);  // the target holds
}

TEST_F(MusicPlayerTest, SwitchingFadesOutFreesTheOldSongAndFadesInTheNew) {
    music_->Play(1);
    Frames(30);
    ASSERT_EQ(Volume(), 200);
    // Kept so that the handle can still be tested after the switch has freed it.
    const FMUSIC_MODULE first = Song();
    ASSERT_EQ(g_playingSongs.CountOf(first), 1);

    music_->Play(2);
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhaseSwitching);
    EXPECT_EQ(music_->GetFade(), MusicPlayer::kFadeOut);
    // The same slope downwards: after frame 24 the volume is 200 - 192 = 8, and the old song is
    // still the current one.
    for (int frame = 1; frame <= 24; ++frame) {
        Frames(1);
        EXPECT_NEAR(Volume(), 200 - 8 * frame, 1) << frame;
        EXPECT_EQ(Song(), first) << frame;  // the old track plays out its fade
    }
    Frames(2);  // past 500 ms: the new track starts
    const FMUSIC_MODULE second = Song();
    EXPECT_NE(second, first);
    EXPECT_EQ(g_asked, (std::vector<int32_t>{23, 22}));
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhasePlaying);
    EXPECT_EQ(music_->GetFade(), MusicPlayer::kFadeIn);
    // The old song is freed and off the list; only the new one is listed.
    EXPECT_EQ(g_playingSongs.CountOf(first), 0);
    EXPECT_EQ(g_playingSongs.Count(), 1);
    EXPECT_EQ(FMUSIC_IsPlaying(first), 0);
    EXPECT_EQ(FMUSIC_SetPaused(first, 1), 0);  // a freed handle reaches nothing
    EXPECT_TRUE(music_->GetSongPlayer()->IsPlaying());
    // The new fade is at most one 20 ms frame old here, so its volume cannot be above 8.
    EXPECT_LE(Volume(), 8);
    Frames(30);
    EXPECT_EQ(Volume(), 200);
    EXPECT_EQ(music_->GetFade(), MusicPlayer::kFadeIdle);
    // The global switches reach the new song only.
    g_pSoundSystem->SetPaused(true);
    EXPECT_EQ(Peak(441), 0);
    g_pSoundSystem->SetPaused(false);
    EXPECT_GT(Peak(441), 0);
}

TEST_F(MusicPlayerTest, PlayingTheCurrentTrackAgainDoesNothing) {
    music_->Play(1);
    Frames(30);
    const FMUSIC_MODULE song = Song();
    music_->Play(1);
    // No fade has begun, and the single entry in g_asked below shows that the track was not loaded
    // a second time.
    EXPECT_EQ(music_->GetFade(), MusicPlayer::kFadeIdle);
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhasePlaying);
    Frames(30);
    EXPECT_EQ(Song(), song);
    EXPECT_EQ(Volume(), 200);
    EXPECT_EQ(g_asked.size(), 1u);
}

TEST_F(MusicPlayerTest, MusicOffStartsNothingUntilResumed) {
    music_->SetMusicOptions(200, false);
    music_->Play(1);
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhaseStopped);
    // The track number is kept even though nothing was loaded, which is what lets Resume start it
    // later.
    EXPECT_EQ(music_->GetTrack(), 1);
    EXPECT_TRUE(g_asked.empty());
    Frames(30);
    EXPECT_EQ(g_playingSongs.Count(), 0);
    EXPECT_EQ(Peak(441), 0);
    music_->SetVolume(150);  // music off: no effect
    music_->SetMusicOptions(180, true);
    music_->Resume();
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhasePlaying);
    EXPECT_EQ(g_asked, std::vector<int32_t>{23});
    Frames(30);
    EXPECT_EQ(Volume(), 180);
    EXPECT_GT(Peak(441), 0);
    music_->SetVolume(90);
    // With music on and no fade running, a new volume applies at once, without an Update in
    // between.
    EXPECT_EQ(Volume(), 90);
}

TEST_F(MusicPlayerTest, SilenceFadesOutStopsAndStartsNothing) {
    music_->Play(1);
    Frames(30);
    music_->Play(0);
    // The phase says stopped as soon as silence is asked for, while the song sounds on through its
    // fade. The phase alone therefore does not tell whether anything is audible.
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhaseStopped);
    EXPECT_EQ(music_->GetFade(), MusicPlayer::kFadeOut);
    Frames(12);
    // Twelve frames are 240 ms, and 200 * 240 / 500 = 96 has been taken off.
    EXPECT_NEAR(Volume(), 200 - 96, 1);
    EXPECT_TRUE(music_->GetSongPlayer()->IsPlaying());
    // Makes 26 frames or 520 ms in all, just past the end of the fade.
    Frames(14);
    EXPECT_FALSE(music_->GetSongPlayer()->IsPlaying());
    EXPECT_EQ(music_->GetFade(), MusicPlayer::kFadeIdle);
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhaseStopped);
    EXPECT_EQ(g_playingSongs.Count(), 0);
    EXPECT_EQ(Peak(441), 0);
    EXPECT_EQ(g_asked, std::vector<int32_t>{23});  // nothing asked for track 0

    // Silence while already stopped: still nothing is started.
    music_->Play(0);
    Frames(30);
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhaseStopped);
    EXPECT_EQ(g_asked, std::vector<int32_t>{23});
    EXPECT_EQ(Peak(441), 0);
    // Track 0 is remembered: Resume has nothing to play.
    music_->Resume();
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhaseStopped);
}

TEST_F(MusicPlayerTest, StopAndResumeRestartTheTrack) {
    music_->Play(3);
    Frames(30);
    music_->Stop();
    Frames(30);
    EXPECT_EQ(music_->GetPhase(), MusicPlayer::kPhaseStopped);
    EXPECT_FALSE(music_->GetSongPlayer()->IsPlaying());
    music_->Resume();
    // The second 24 shows that Resume loads the track afresh, and the volume of 0 that it fades in
    // again from the start.
    EXPECT_EQ(g_asked, (std::vector<int32_t>{24, 24}));
    EXPECT_EQ(Volume(), 0);
    Frames(30);
    EXPECT_EQ(Volume(), 200);
    EXPECT_EQ(g_playingSongs.Count(), 1);
    // Tracks out of range are ignored.
    music_->Play(4);
    music_->Play(-1);
    EXPECT_EQ(music_->GetTrack(), 3);
    // Blob numbers do not follow track order: tracks 1 and 2 map to 23 and 22. TestTracks relies
    // on the same mapping.
    EXPECT_EQ(MusicPlayer::TrackBlob(1), 23);
    EXPECT_EQ(MusicPlayer::TrackBlob(2), 22);
    EXPECT_EQ(MusicPlayer::TrackBlob(3), 24);
}

TEST_F(MusicPlayerTest, ATrackThatCannotLoadPlaysNothing) {
    g_tracks[0] = std::vector<uint8_t>(50, 1);  // not a module
    music_->Play(1);
    Frames(30);
    EXPECT_FALSE(music_->GetSongPlayer()->IsPlaying());
    EXPECT_EQ(g_playingSongs.Count(), 0);
    EXPECT_EQ(Peak(441), 0);
    g_tracks[1] = Module(214);
    music_->Play(2);  // goes through a fade-out of the silent track
    // 600 ms covers the 500 ms fade-out that comes first and leaves the second track time to
    // start.
    Frames(30);
    EXPECT_TRUE(music_->GetSongPlayer()->IsPlaying());
}

TEST(GameSoundPlayerTest, SameSampleRestartsAndVolumeApplies) {
    SoundSelectHeadless();
    SoundSystemRef system;
    std::vector<uint8_t> record = {0, 0, 0, 0, 5, 0};
    const int frames = 2000;
    for (int i = 0; i < frames; ++i) {
        // Each sample holds its own position plus one, so a rendered value tells which part of the
        // sound was played.
        uint16_t v = uint16_t(i + 1);
        record.push_back(uint8_t(v & 0xFF));
        record.push_back(uint8_t(v >> 8));
    }
    // The first two bytes hold the data size, low byte first: 2000 samples of two bytes are 4000,
    // or 0x0FA0.
    record[0] = uint8_t((frames * 2) & 0xFF);
    record[1] = uint8_t((frames * 2) >> 8);
    MemoryStream stream(record.data(), record.size());
    SoundSampleRef sample;
    ASSERT_EQ(sample.Get()->LoadFromStream(&stream), kSoundOk);

    GameSoundPlayer player;
    player.Play(&sample);
    std::vector<int16_t> out(200 * 2);
    SoundRenderHeadless(out.data(), 200);
    EXPECT_EQ(out[0], 1);
    // Output is interleaved stereo, so frame 199 starts at index 398 and must hold the 200th
    // sample.
    EXPECT_EQ(out[2 * 199], 200);
    player.Play(&sample);  // again: from its beginning, alone
    SoundRenderHeadless(out.data(), 2);
    // Had the first playing simply gone on, this would be 201, and with both sounding together
    // 202.
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 2);
    player.SetVolume(0);
    SoundRenderHeadless(out.data(), 2);
    EXPECT_EQ(out[0], 0);
    player.SetVolume(255);
    player.Play(nullptr);  // nothing attached: nothing new plays
    // Playing nothing leaves the channel's volume as it was set.
    EXPECT_EQ(player.GetChannel()->GetVolume(), 255);
}

}  // namespace
