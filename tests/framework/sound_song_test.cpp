// Song resources and players on the headless mixer: modules, file streams,
// the playing list and the global switches.
#include "framework/sound/fmod_sound.h"
#include "framework/util/system.h"
#include "port/sound/sound_headless.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A 4-channel module of one pattern: a looping square wave on channel 0.
std::vector<uint8_t> TinyModule() {
    // The buffer is 1084 header bytes, one pattern of 64 rows x 4 channels x 4 bytes (1024), and
    // the sample. It starts out zeroed, so the order table already points at pattern 0 and the
    // cells not set below are empty.
    const int sampleBytes = 64;
    std::vector<uint8_t> m(1084 + 1024 + sampleBytes, 0);
    std::memcpy(m.data(), "tiny", 4);
    uint8_t* h = &m[20];
    // Module lengths are big-endian counts of 16-bit words, so 64 bytes become 32. The value fits
    // the low byte, and the high byte at h[22] stays zero.
    h[23] = sampleBytes / 2;
    h[25] = 64;
    h[29] = sampleBytes / 2;  // loop over all of it
    // The 30 unused samples get a loop length of one word, the format's usual way to say "no
    // loop".
    for (int i = 1; i < 31; ++i) m[20 + 30 * size_t(i) + 29] = 1;
    m[950] = 1;
    m[951] = 127;
    std::memcpy(&m[1080], "M.K.", 4);
    uint8_t* e = &m[1084];
    // The note's period is split over two bytes: 428 is 0x1AC, so e[0] gets 1 and e[1] gets 0xAC.
    // The upper half of e[2] holds the low four bits of the sample number, so 0x10 picks sample 1,
    // the one filled in above.
    e[0] = 428 >> 8;
    e[1] = 428 & 0xFF;
    e[2] = 0x10;
    uint8_t* data = &m[1084 + 1024];
    // Samples are signed bytes: the second half stores -90 as 166. With both halves equally long,
    // the loop joins without a gap in the wave.
    for (int i = 0; i < sampleBytes; ++i) data[i] = uint8_t(i < sampleBytes / 2 ? 90 : -90);
    return m;
}

// Low byte first, as WAV files need. Bits above 16 are dropped, which lets Put32 build on this by
// writing the low half before the high one.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// 16-bit mono WAV at 22050 Hz.
std::vector<uint8_t> Wav(const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus two bytes a sample. Three samples give 42.
    Put32(b, uint32_t(36 + pcm.size() * 2));
    tag("WAVE");
    tag("fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, 22050);
    // Bytes per second: 22050 frames of one 2-byte sample. It must change together with the rate,
    // the channel count or the sample width.
    Put32(b, 44100);
    Put16(b, 2);
    Put16(b, 16);
    tag("data");
    Put32(b, uint32_t(pcm.size() * 2));
    for (int16_t v : pcm) Put16(b, uint16_t(v));
    return b;
}

// The name follows the tag without a terminator, so the blob's size alone marks its end. An empty
// name leaves just the tag.
std::vector<uint8_t> StreamBlob(const std::string& name) {
    std::vector<uint8_t> b(kAudioStreamFileTag, kAudioStreamFileTag + kAudioStreamFileTagBytes);
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

// A frame is two values, one for each side, so frame i starts at out[2 * i]. Each call moves the
// mixer on, so successive calls hear successive stretches of sound. A short render fails the test
// but still returns the buffer.
std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    EXPECT_EQ(SoundRenderHeadless(out.data(), frames), frames);
    return out;
}

// Gives 0 for silence and for an empty buffer. The absolute value is taken as an int, so -32768
// counts as 32768 instead of overflowing.
int Peak(const std::vector<int16_t>& out) {
    int peak = 0;
    for (int16_t v : out) peak = std::abs(v) > peak ? std::abs(v) : peak;
    return peak;
}

class SoundSongTest : public ::testing::Test {
protected:
    // The headless mixer has to be chosen before the system is created. The playing list is
    // global, so it is emptied here to let the exact counts in the tests start from zero.
    void SetUp() override {
        SoundSelectHeadless();
        system_ = new SoundSystemRef();
        ASSERT_TRUE(IsSoundLibraryStarted());
        module_ = TinyModule();
        g_playingSongs.Release();
    }
    // Resources and players are locals of the test bodies, so they are gone before the system is
    // deleted here. SoundSongAfterClose covers the opposite order.
    void TearDown() override {
        delete system_;
        SetProgramPathOverride(nullptr);
        if (!folder_.empty()) {
            // The file goes first, because rmdir refuses a folder that still has something in it.
            std::remove((folder_ + "/music.wav").c_str());
            rmdir(folder_.c_str());
        }
        g_playingSongs.Release();
    }
    // A program folder holding music.wav.
    void MakeProgramFolder(const std::vector<int16_t>& pcm) {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/bw_music_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::u16string ce;
        // The program path is given with backslashes: /tmp/bw_music_ab12cd becomes
        // \tmp\bw_music_ab12cd. The executable named below is never created; its path just tells
        // the loader which folder to look in.
        for (char c : folder_) ce += c == '/' ? u'\\' : char16_t(c);
        SetProgramPathOverride((ce + u"\\boardwise.exe").c_str());
        std::vector<uint8_t> wav = Wav(pcm);
        FILE* f = std::fopen((folder_ + "/music.wav").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(wav.data(), 1, wav.size(), f);
        std::fclose(f);
    }
    // Gives 0 when the resource holds no module. Tests that count list entries after an Unload
    // must take the handle beforehand, since the resource no longer leads to it afterwards.
    static FMUSIC_MODULE SongOf(SongResourceRef& r) {
        ModuleSong* m = static_cast<FmodSongResource*>(r.Get())->GetModule();
        return m ? m->GetHandle() : 0;
    }

    SoundSystemRef* system_ = nullptr;
    std::vector<uint8_t> module_;
    // Empty until MakeProgramFolder has made a folder, which is how TearDown knows whether there
    // is one to remove.
    std::string folder_;
};

TEST_F(SoundSongTest, ModuleResourceLoadsAndUnloads) {
    SongResourceRef r;
    EXPECT_EQ(r->LoadFromMemory(module_.data(), uint32_t(module_.size())), kSoundOk);
    EXPECT_TRUE(r->IsModule());
    EXPECT_FALSE(r->IsStream());
    EXPECT_TRUE(r->IsLoaded());
    EXPECT_NE(r->GetImpl(), nullptr);
    // A loaded resource refuses a second load, even of the same bytes, and stays as it was. It has
    // to be unloaded first.
    EXPECT_EQ(r->LoadFromMemory(module_.data(), uint32_t(module_.size())), kSoundHasSource);
    EXPECT_EQ(r->Unload(), kSoundOk);
    EXPECT_FALSE(r->IsLoaded());
    EXPECT_TRUE(r->IsModule());  // the inner object stays until the next load
    // Tried after the unload, so the refusal comes from the kind of source and not from a song
    // still being loaded.
    EXPECT_EQ(r->LoadFromStream(nullptr), kSoundUnsupported);
    EXPECT_EQ(r->LoadFromResource(1), kSoundUnsupported);

    // 300 bytes are too few even for the 1084-byte module header.
    std::vector<uint8_t> junk(300, 0x5A);
    SongResourceRef bad;
    EXPECT_EQ(bad->LoadFromMemory(junk.data(), uint32_t(junk.size())), kSoundLoadFailed);
    EXPECT_FALSE(bad->IsLoaded());
    // Without any load there is no inner object, so the resource is of neither kind and Load has
    // nothing to go back to.
    SongResourceRef none;
    EXPECT_FALSE(none->IsModule());
    EXPECT_FALSE(none->IsStream());
    EXPECT_EQ(none->Load(), kSoundNoSource);
}

TEST_F(SoundSongTest, ModulePlayerListsEachPlayAndStopRemovesOne) {
    SongResourceRef r;
    ASSERT_EQ(r->LoadFromMemory(module_.data(), uint32_t(module_.size())), kSoundOk);
    SongPlayerRef p;
    EXPECT_FALSE(p->IsPlaying());  // no inner player yet
    p->AttachResource(&r);
    const FMUSIC_MODULE song = SongOf(r);
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_GT(Peak(Render(2000)), 500);
    p->Play();
    // The list counts plays, not songs: playing the same handle twice enters it twice.
    EXPECT_EQ(g_playingSongs.CountOf(song), 2);
    // One Stop silences the song but takes out just one of its two entries. A song can therefore
    // be listed without sounding, and the count must not be read as "is playing".
    p->Stop();
    EXPECT_EQ(g_playingSongs.CountOf(song), 1);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(Peak(Render(2000)), 0);
}

TEST_F(SoundSongTest, FreedSongLeavesThePlayingList) {
    SongResourceRef r;
    ASSERT_EQ(r->LoadFromMemory(module_.data(), uint32_t(module_.size())), kSoundOk);
    SongPlayerRef p;
    p->AttachResource(&r);
    const FMUSIC_MODULE song = SongOf(r);
    p->Play();
    p->Play();
    ASSERT_EQ(g_playingSongs.CountOf(song), 2);
    // Unlike Stop, freeing the song removes both entries at once. An entry left behind would hand
    // a dead handle to the system switches below.
    r->Unload();
    EXPECT_EQ(g_playingSongs.Count(), 0);
    // The switches find nothing to pause or restart.
    g_pSoundSystem->SetPaused(true);
    g_pSoundSystem->SetPaused(false);
    g_pSoundSystem->SetEnabled(false);
    g_pSoundSystem->SetEnabled(true);
    EXPECT_EQ(Peak(Render(1000)), 0);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(SoundSongTest, PauseMuteAndEnableReachModules) {
    SongResourceRef r;
    ASSERT_EQ(r->LoadFromMemory(module_.data(), uint32_t(module_.size())), kSoundOk);
    SongPlayerRef p;
    p->AttachResource(&r);
    p->Play();
    // Kept as the reference for the restart at the end of the test, so it has to be the first
    // render after Play.
    const std::vector<int16_t> first = Render(3000);
    ASSERT_GT(Peak(first), 500);

    g_pSoundSystem->SetPaused(true);
    EXPECT_TRUE(p->IsPaused());
    EXPECT_EQ(Peak(Render(500)), 0);
    g_pSoundSystem->SetPaused(false);
    EXPECT_FALSE(p->IsPaused());
    EXPECT_GT(Peak(Render(500)), 500);

    g_pSoundSystem->SetMuted(true);  // modules are paused, not muted
    EXPECT_TRUE(p->IsPaused());
    EXPECT_EQ(Peak(Render(500)), 0);
    g_pSoundSystem->SetMuted(false);
    EXPECT_GT(Peak(Render(500)), 500);

    // Disabling stops the song but leaves its entry in the list, and that entry is what lets
    // SetEnabled(true) start it again.
    g_pSoundSystem->SetEnabled(false);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(Peak(Render(500)), 0);
    EXPECT_EQ(g_playingSongs.Count(), 1);  // the list keeps it
    p->Play();  // a disabled system starts nothing
    EXPECT_FALSE(p->IsPlaying());
    g_pSoundSystem->SetEnabled(true);
    EXPECT_TRUE(p->IsPlaying());
    // The same 3000 frames come out again value for value, although 4000 or more had been asked
    // for since the song began. Enabling restarts a song and does not resume it.
    EXPECT_EQ(Render(3000), first);  // from its beginning
}

TEST_F(SoundSongTest, PlayerVolumeIsScaledAndKept) {
    SongResourceRef r;
    ASSERT_EQ(r->LoadFromMemory(module_.data(), uint32_t(module_.size())), kSoundOk);
    SongPlayerRef p;
    p->AttachResource(&r);
    // A new player is at full volume and loops, before anything was set.
    EXPECT_EQ(p->GetVolume(), 255);
    EXPECT_TRUE(p->IsLooping());
    p->Play();
    const std::vector<int16_t> full = Render(2000);
    p->SetVolume(128);
    EXPECT_EQ(p->GetVolume(), 128);
    // Playing again starts the song over, so both buffers begin at the same frame and can be
    // compared value by value. It also shows that the volume outlives a Play.
    p->Play();
    const std::vector<int16_t> half = Render(2000);
    // The division drops the fraction towards zero: 1000 * 128 / 255 is 501, and -1000 gives -501.
    // Rounding in the mixer would break this exact match.
    for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(half[i], full[i] * 128 / 255) << i;
    // Here no Play follows, so the new volume has to reach the song that is already sounding.
    // Neither silence nor the looping switch makes the player report that it has finished.
    p->SetVolume(0);
    EXPECT_EQ(Peak(Render(500)), 0);
    p->SetLooping(false);
    EXPECT_FALSE(p->IsLooping());
    EXPECT_FALSE(p->IsFinished());
}

TEST_F(SoundSongTest, StreamResourcePlaysTheFileBesideTheProgram) {
    std::vector<int16_t> pcm(4000);
    // Values run from -1000 to 999 in steps of 37, wrapping round: -1000, -963, -926 and so on.
    // Neighbours differ, so a skipped or repeated sample shows up at once.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t((int(i) * 37) % 2000 - 1000);
    // The folder must be set up before the load, because the blob names just the file and the
    // program path supplies the rest.
    MakeProgramFolder(pcm);
    std::vector<uint8_t> blob = StreamBlob("music.wav");
    SongResourceRef r;
    ASSERT_EQ(r->LoadFromMemory(blob.data(), uint32_t(blob.size())), kSoundOk);
    EXPECT_TRUE(r->IsStream());
    EXPECT_FALSE(r->IsModule());
    EXPECT_TRUE(r->IsLoaded());
    SongPlayerRef p;
    p->AttachResource(&r);
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_FALSE(p->IsFinished());
    std::vector<int16_t> out = Render(100);
    // At full volume and the file's own rate of 22050, each frame carries one sample unchanged.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(out[2 * size_t(i)], pcm[size_t(i)]) << i;
    p->SetPaused(true);
    EXPECT_TRUE(p->IsPaused());
    EXPECT_EQ(Peak(Render(100)), 0);
    p->SetPaused(false);
    // The silent frames rendered during the pause used up nothing: after samples 0 to 99 comes
    // sample 100, which is 700.
    EXPECT_EQ(Render(1)[0], pcm[100]);
    p->SetVolume(51);
    // 51 of 255 is a fifth. Sample 101 is 737, and 737 * 51 / 255 drops to 147.
    EXPECT_EQ(Render(1)[0], pcm[101] * 51 / 255);
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    // Switching looping off reopens the stream; it was stopped, so it stays so.
    p->SetLooping(false);
    EXPECT_FALSE(p->IsLooping());
    EXPECT_TRUE(r->IsLoaded());
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(SoundSongTest, StreamLoopsUntilLoopingIsSwitchedOffWhilePlaying) {
    std::vector<int16_t> pcm(1000);
    // Sample i holds i + 1, so a rendered value tells its place in the file.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(i + 1);
    MakeProgramFolder(pcm);
    std::vector<uint8_t> blob = StreamBlob("music.wav");
    SongResourceRef r;
    ASSERT_EQ(r->LoadFromMemory(blob.data(), uint32_t(blob.size())), kSoundOk);
    SongPlayerRef p;
    p->AttachResource(&r);
    p->Play();
    // 2500 frames are two and a half times the 1000 samples, so the stream has wrapped round twice
    // by now.
    Render(2500);  // opened looping: still going
    EXPECT_TRUE(p->IsPlaying());
    p->SetLooping(false);  // reopened and started again from its beginning
    EXPECT_TRUE(p->IsPlaying());
    // The first sample again, where carrying on from the middle of the file would give a value
    // near 500.
    EXPECT_EQ(Render(1)[0], 1);
    // 999 samples are left after the one just read, so 1200 frames run past the end, and without
    // looping the stream stops there.
    Render(1200);
    EXPECT_FALSE(p->IsPlaying());
    p->SetLooping(false);  // unchanged: nothing happens
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(SoundSongTest, MissingOrNamelessStreamFileFailsToLoad) {
    // The folder and its music.wav exist, so the failures below come from the names alone.
    MakeProgramFolder({1, 2, 3});
    std::vector<uint8_t> missing = StreamBlob("nothere.wav");
    SongResourceRef a;
    EXPECT_EQ(a->LoadFromMemory(missing.data(), uint32_t(missing.size())), kSoundLoadFailed);
    // The tag settles the kind before the file is opened, so a failed load still leaves a stream
    // resource, just not a loaded one.
    EXPECT_TRUE(a->IsStream());
    EXPECT_FALSE(a->IsLoaded());
    SongPlayerRef p;
    p->AttachResource(&a);
    p->Play();
    EXPECT_FALSE(p->IsPlaying());
    // Exactly the tag: an empty name, so the path is the folder alone.
    std::vector<uint8_t> bare = StreamBlob("");
    SongResourceRef b;
    EXPECT_EQ(b->LoadFromMemory(bare.data(), uint32_t(bare.size())), kSoundLoadFailed);
    EXPECT_TRUE(b->IsStream());
    // The cast relies on the IsStream check above: the inner object is an AudioStreamFile just for
    // that kind.
    EXPECT_TRUE(static_cast<AudioStreamFile*>(b->GetImpl())->GetName().IsEmpty());
    // Too long a path.
    std::vector<uint8_t> longName = StreamBlob(std::string(300, 'x'));
    SongResourceRef c;
    EXPECT_EQ(c->LoadFromMemory(longName.data(), uint32_t(longName.size())), kSoundLoadFailed);
}

TEST_F(SoundSongTest, PlayerChangesItsInnerPlayerWithTheResourceKind) {
    std::vector<int16_t> pcm(4000, 700);
    MakeProgramFolder(pcm);
    std::vector<uint8_t> blob = StreamBlob("music.wav");
    SongResourceRef module, stream;
    ASSERT_EQ(module->LoadFromMemory(module_.data(), uint32_t(module_.size())), kSoundOk);
    ASSERT_EQ(stream->LoadFromMemory(blob.data(), uint32_t(blob.size())), kSoundOk);
    SongPlayerRef p;
    FmodSongPlayer* player = static_cast<FmodSongPlayer*>(p.Get());

    p->AttachResource(&module);
    ASSERT_NE(player->GetInner(), nullptr);
    EXPECT_TRUE(player->GetInner()->PlaysModules());
    // Attaching a resource of the other kind replaces the inner player, so a pointer from GetInner
    // must not be kept across AttachResource.
    p->AttachResource(&stream);
    ASSERT_NE(player->GetInner(), nullptr);
    EXPECT_FALSE(player->GetInner()->PlaysModules());
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(Render(1)[0], 700);
    p->Stop();
    // The module was attached but not played, and the stream's play leaves no entry: the list is
    // about modules.
    EXPECT_EQ(g_playingSongs.Count(), 0);

    p->AttachResource(&module);
    EXPECT_TRUE(player->GetInner()->PlaysModules());
    p->Play();
    EXPECT_EQ(g_playingSongs.CountOf(SongOf(module)), 1);
    EXPECT_GT(Peak(Render(2000)), 500);

    // A resource of neither kind: the player keeps its kind but lets go of
    // the old song, which plays on untouched.
    SongResourceRef empty;
    p->AttachResource(&empty);
    EXPECT_TRUE(player->GetInner()->PlaysModules());
    EXPECT_FALSE(p->IsPlaying());
    // Stop has no song to act on now, so the module keeps both its entry and its sound. Whoever
    // attaches another resource has to stop the old song first if it should end.
    p->Stop();
    EXPECT_EQ(g_playingSongs.CountOf(SongOf(module)), 1);
    EXPECT_EQ(FMUSIC_IsPlaying(SongOf(module)), 1);
}

TEST_F(SoundSongTest, StreamPlayerNeverReachesAReplacedInnerObject) {
    std::vector<int16_t> pcm(4000, 700);
    MakeProgramFolder(pcm);
    std::vector<uint8_t> blob = StreamBlob("music.wav");
    SongResourceRef r;
    ASSERT_EQ(r->LoadFromMemory(blob.data(), uint32_t(blob.size())), kSoundOk);
    SongPlayerRef p;
    p->AttachResource(&r);
    p->Play();
    // Reloading the resource replaces its inner object; the player must not
    // use the old one (ASan would see it).
    r->Unload();
    // The player is not attached again, so it still has its stream player while the resource now
    // holds a module. The calls below have to cope with that mismatch.
    ASSERT_EQ(r->LoadFromMemory(module_.data(), uint32_t(module_.size())), kSoundOk);
    p->Stop();
    p->SetPaused(true);
    p->SetLooping(false);
    EXPECT_FALSE(p->IsPlaying());
}

// Stands outside the fixture, whose TearDown closes the library last. The references live on the
// heap so that the order of destruction can be spelled out: system, resource, player.
TEST(SoundSongAfterClose, SongsFreedAfterTheLibraryClosedAreHarmless) {
    SoundSelectHeadless();
    auto* system = new SoundSystemRef();
    std::vector<uint8_t> module = TinyModule();
    auto* resource = new SongResourceRef();
    auto* player = new SongPlayerRef();
    ASSERT_EQ((*resource)->LoadFromMemory(module.data(), uint32_t(module.size())), kSoundOk);
    (*player)->AttachResource(resource);
    (*player)->Play();
    delete system;  // the library closes first, as at the end of WinMain
    (*player)->SetVolume(10);
    (*player)->SetPaused(true);
    (*player)->Stop();
    EXPECT_FALSE((*player)->IsPlaying());
    (*player)->Play();  // no system: nothing starts
    delete resource;    // the exit handlers free it
    EXPECT_EQ(g_playingSongs.Count(), 0);
    // The player goes last, so its destructor runs when both the library and its resource are
    // already gone.
    delete player;
}

}  // namespace
