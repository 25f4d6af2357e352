// The mixer runs on the audio thread while the main thread changes what
// plays. A second thread rendering all the time stands in for the audio
// callback (both take the same lock); the sanitizers catch any object that
// the mixer still reads after the main thread freed it.
#include "port/sound/fmod.h"
#include "port/sound/sound_headless.h"

#include "port/port_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Builds the smallest useful four-channel MOD: a 1084-byte header, one pattern of 64 rows * 4
// channels * 4 bytes = 1024, and 32 bytes of sample data.
std::vector<uint8_t> TinyMod() {
    std::vector<uint8_t> m(1084 + 1024 + 32, 0);
    // Sample headers start at offset 20, and their 16-bit fields are big-endian counts of two-byte
    // words. Setting the low byte at 23 to 16 therefore means 32 bytes.
    m[20 + 23] = 16;  // sample 1: 16 words, looping
    m[20 + 25] = 64;
    m[20 + 29] = 16;
    // One entry in the order list; the zeros after it make that entry pattern 0.
    m[950] = 1;
    m[951] = 127;
    m[1080] = 'M', m[1081] = '.', m[1082] = 'K', m[1083] = '.';
    // The period is 0x1AC = 428. The sample number is split over the high halves of bytes 0 and 2,
    // here 0 and 1.
    m[1084] = 0x01, m[1085] = 0xAC, m[1086] = 0x10;  // a note on sample 1
    for (int i = 0; i < 32; ++i) m[1084 + 1024 + i] = uint8_t(i < 16 ? 90 : -90);
    return m;
}

// A mono 16-bit header at 22050 Hz (0x5622) and 44100 bytes a second (0xAC44), followed by the
// data size. The sample values don't matter, as no output is compared.
std::vector<uint8_t> TinyWav(int frames) {
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                              1,   0,   1,   0,   0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a'};
    uint32_t bytes = uint32_t(frames) * 2;
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(bytes >> (8 * i)));
    for (int i = 0; i < frames; ++i) {
        b.push_back(uint8_t(i));
        b.push_back(uint8_t(i >> 4));
    }
    return b;
}

TEST(SoundThreadTest, MainThreadChangesWhileTheMixerRuns) {
    SoundSelectHeadless();
    ASSERT_EQ(FSOUND_Init(22050, 8, 2), 1);
    porttest::ScratchFolder folder;
    const std::string path = folder.path() + "/t.wav";
    {
        std::vector<uint8_t> wav = TinyWav(6000);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(wav.data(), 1, wav.size(), f);
        std::fclose(f);
    }
    const std::vector<uint8_t> mod = TinyMod();
    std::vector<uint8_t> pcm(2000);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t(i * 7);

    std::atomic<bool> stop{false};
    // Lets the main thread wait for a first finished render, so the changes below really meet a
    // running mixer.
    std::atomic<long> rendered{0};
    std::thread audio([&] {
        int16_t buf[2 * 256];
        while (!stop.load()) {
            SoundRenderHeadless(buf, 256);
            rendered.fetch_add(1);
        }
    });
    while (rendered.load() == 0) std::this_thread::yield();
    // Odd rounds loop the sample, every third adds a stream and every fifth a song. Since 2, 3 and
    // 5 share no factor, 150 rounds go through all 30 combinations five times; round 15, for
    // example, has a looping sample, a stream and a paused song.
    for (int round = 0; round < 150; ++round) {
        FSOUND_SAMPLE s = FSOUND_Sample_Load(FSOUND_UNMANAGED, pcm.data(),
                                             FSOUND_LOADMEMORY | FSOUND_LOADRAW | FSOUND_8BITS |
                                                 (round % 2 ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF),
                                             int(pcm.size()));
        ASSERT_NE(s, 0u);
        int voice = FSOUND_PlaySoundEx(FSOUND_FREE, s, nullptr, 0);
        FSOUND_SetFrequency(voice, 11025 + round * 100);
        FSOUND_STREAM st = round % 3 == 0 ? FSOUND_Stream_OpenFile(path.c_str(), FSOUND_LOOP_NORMAL, 0) : 0;
        if (st) FSOUND_Stream_Play(FSOUND_FREE, st);
        FMUSIC_MODULE song = round % 5 == 0 ? FMUSIC_LoadSongMemory(mod.data(), int(mod.size())) : 0;
        if (song) {
            FMUSIC_PlaySong(song);
            FMUSIC_SetOrder(song, 0);
            FMUSIC_SetPaused(song, round % 2);
        }
        std::this_thread::yield();
        // Nothing is stopped before it is freed, so the voices may still be in the mixer's hands
        // at this moment. That is the case under test.
        FSOUND_Sample_Free(s);
        if (st) FSOUND_Stream_Close(st);
        if (song) FMUSIC_FreeSong(song);
    }
    // Closing while the other thread keeps rendering.
    FSOUND_Close();
    // Set after the close so the other thread can go on calling the renderer on a closed library.
    // The join must come before the function ends, because the thread uses locals by reference.
    stop.store(true);
    audio.join();
}

}  // namespace
