// Shared state of the mixer; not for use outside port/sound/.
//
// Everything the audio thread reads lives in plain structs allocated with
// malloc/calloc and is changed only under g_mixer.lock. Objects leave their
// table under the lock and are freed after it, so the audio thread never
// sees a freed object and never allocates through the program.
#pragma once

#include "port/sound/fmod.h"

#include <xmp.h>

#include <cstdint>
#include <cstdio>
#include <mutex>

namespace sndmix {

constexpr int kMaxVoices = 32;
constexpr int kMaxSamples = 1024;
constexpr int kMaxStreams = 16;
constexpr int kMaxSongs = 32;
constexpr int kDefaultPriority = 128;
constexpr int kStreamPriority = 255;
constexpr int kStreamPieceFrames = 4096;

enum HandleKind : uint32_t { kKindSample = 1, kKindStream = 2, kKindSong = 3 };

// PCM converted to signed 16-bit, channels interleaved.
struct Sample {
    int16_t* data;
    uint32_t frames;
    int channels;
    bool loop;
};

struct Stream {
    FILE* file;
    long dataOffset;    // of the first frame in the file
    uint32_t frames;
    int channels;
    int bytesPerSample;  // 1 (unsigned) or 2 (signed little-endian)
    int rate;
    bool loop;
    int voice;           // handle of the voice playing it, -1 none
    int16_t* piece;      // frames [pieceBase, pieceBase + pieceFrames)
    uint32_t pieceBase;
    uint32_t pieceFrames;
    uint8_t* raw;        // read buffer of one piece
};

struct Song {
    xmp_context ctx;
    bool started;    // player running (xmp_start_player done)
    bool paused;
    bool looping;
    bool finished;
    int volume;      // 0-255
    int separation;  // libxmp stereo mix 0-100, -1 unset
    int loopBase;    // libxmp loop count already accounted for
    const int16_t* buf;  // the last frame libxmp rendered
    int bufFrames;
    int bufPos;
};

struct Voice {
    uint32_t gen;  // advanced on every start; part of the voice handle
    bool active;
    bool paused;
    bool muted;
    bool loop;
    int volume;
    int priority;
    int frequency;
    uint64_t pos;   // frames, 32.32 fixed point
    uint64_t step;  // per output frame
    uint64_t serial;
    Sample* sample;
    FSOUND_SAMPLE sampleHandle;
    Stream* stream;
};

// Handle slots: the generation changes when a slot is freed, so old handles
// stop matching. Generations survive FSOUND_Close.
template <typename T, int N, HandleKind K>
struct SlotTable {
    T* obj[N];
    uint16_t gen[N];

    uint32_t Add(T* p) {
        for (int i = 0; i < N; ++i) {
            if (obj[i]) continue;
            if (gen[i] == 0) gen[i] = 1;
            obj[i] = p;
            return (uint32_t(K) << 28) | (uint32_t(gen[i]) << 12) | uint32_t(i);
        }
        return 0;
    }
    int IndexOf(uint32_t h) const {
        if ((h >> 28) != K) return -1;
        int i = int(h & 0xFFF);
        if (i >= N || !obj[i] || gen[i] != ((h >> 12) & 0xFFFF)) return -1;
        return i;
    }
    T* Get(uint32_t h) const {
        int i = IndexOf(h);
        return i < 0 ? nullptr : obj[i];
    }
    T* Remove(uint32_t h) {
        int i = IndexOf(h);
        if (i < 0) return nullptr;
        return RemoveAt(i);
    }
    T* RemoveAt(int i) {
        T* p = obj[i];
        obj[i] = nullptr;
        if (++gen[i] == 0) gen[i] = 1;
        return p;
    }
};

struct Mixer {
    std::mutex lock;
    bool running;
    bool headless;
    bool wantHeadless;
    int rate;
    int voiceCount;
    int error;
    uint64_t serial;
    Voice voices[kMaxVoices];
    SlotTable<Sample, kMaxSamples, kKindSample> samples;
    SlotTable<Stream, kMaxStreams, kKindStream> streams;
    SlotTable<Song, kMaxSongs, kKindSong> songs;
};

extern Mixer g_mixer;

// Under the lock.
void StopVoice(Voice& v);
int VoiceHandle(int index);
uint64_t StepFor(int frequency);
// The voice for a new sound of `priority` (FSOUND_FREE or a voice), -1 none.
int TakeVoice(int requested, int priority);
// Clears voice `index` for a new sound and advances its generation.
Voice& StartVoice(int index);
// Mixes stereo frames into `out` (under the lock).
void MixLocked(int16_t* out, int frames);
void MixSongs(int32_t* acc, int frames);
// Fetches frame `index` of a playing stream; false at a read failure.
bool StreamFrame(Stream& s, uint32_t index, int& left, int& right);
// Frees a stream or song that has left its table (lock not held).
void DestroyStream(Stream* s);
void DestroySong(Song* s);

// SDL output (sdl_output.cpp).
bool OutputOpen(int rate);
void OutputClose();

inline signed char Fail(int error) {
    g_mixer.error = error;
    return 0;
}
inline signed char Ok() {
    g_mixer.error = FSOUND_ERR_NONE;
    return 1;
}

}  // namespace sndmix
