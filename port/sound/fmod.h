// The sound library calls the game's sound layer makes: sample voices,
// file streams and tracker modules, mixed by our own 32-voice mixer.
//
// Handles (samples, streams, songs) are 32-bit values carrying a kind tag and
// a generation; 0 is never a handle. A freed, stale or wrong-kind handle, and
// every call before FSOUND_Init or after FSOUND_Close, does nothing and
// reports failure (0, or -1 for voice results).
//
// Voice results of FSOUND_PlaySoundEx and FSOUND_Stream_Play carry a
// generation too, so a voice that has since been reused by another sound is
// no longer reached through the old value. A plain voice index 0-31 reaches
// whatever plays on that voice.
//
// All calls are for the main thread.
#pragma once

#include <cstdint>

typedef uint32_t FSOUND_SAMPLE;
typedef uint32_t FSOUND_STREAM;
typedef uint32_t FMUSIC_MODULE;
struct FSOUND_DSPUNIT;  // effect units are not supported; pass null

typedef void* (*FSOUND_ALLOCCALLBACK)(unsigned int size);
typedef void* (*FSOUND_REALLOCCALLBACK)(void* block, unsigned int size);
typedef void (*FSOUND_FREECALLBACK)(void* block);

// Voice and sample indices.
constexpr int FSOUND_FREE = -1;       // any free voice
constexpr int FSOUND_UNMANAGED = -2;  // a sample the program frees itself
constexpr int FSOUND_ALL = -3;        // every voice

// Loop modes (also the stream open modes).
constexpr unsigned int FSOUND_LOOP_OFF = 0x1;
constexpr unsigned int FSOUND_LOOP_NORMAL = 0x2;
// Sample data description for FSOUND_Sample_Load.
constexpr unsigned int FSOUND_8BITS = 0x8;
constexpr unsigned int FSOUND_16BITS = 0x10;
constexpr unsigned int FSOUND_MONO = 0x20;
constexpr unsigned int FSOUND_STEREO = 0x40;
constexpr unsigned int FSOUND_UNSIGNED = 0x80;
constexpr unsigned int FSOUND_SIGNED = 0x100;
constexpr unsigned int FSOUND_LOADMEMORY = 0x8000;
constexpr unsigned int FSOUND_LOADRAW = 0x10000;

// FSOUND_GetError codes.
constexpr int FSOUND_ERR_NONE = 0;
constexpr int FSOUND_ERR_UNINITIALIZED = 2;  // not started, or closed
constexpr int FSOUND_ERR_INIT = 3;           // no output device
constexpr int FSOUND_ERR_ALREADY_INIT = 4;
constexpr int FSOUND_ERR_PLAY = 5;           // no voice free for the sound
constexpr int FSOUND_ERR_INVALID_PARAM = 7;  // bad handle or value
constexpr int FSOUND_ERR_FILE_NOTFOUND = 9;  // a file could not be opened
constexpr int FSOUND_ERR_FILE_FORMAT = 10;   // data of a kind we do not play
constexpr int FSOUND_ERR_FILE_BAD = 11;      // a file could not be read
constexpr int FSOUND_ERR_MEMORY = 12;

// The hooks are accepted (before FSOUND_Init only) but not called: the
// mixer runs on the audio thread, which must never reach the program's
// allocator, so everything is allocated with malloc.
signed char FSOUND_SetMemorySystem(void* pool, int poolLength, FSOUND_ALLOCCALLBACK alloc,
                                   FSOUND_REALLOCCALLBACK realloc, FSOUND_FREECALLBACK free);
// Starts output at `mixRate` Hz (8000-48000) with up to 32 voices; flags
// are ignored. 1 when started.
signed char FSOUND_Init(int mixRate, int maxVoices, unsigned int flags);
// Stops every voice, frees every sample, stream and song, closes output.
void FSOUND_Close();
// The result of the last call that can fail (0 after a success).
int FSOUND_GetError();

// Raw PCM from memory (mode needs FSOUND_LOADMEMORY | FSOUND_LOADRAW):
// 8-bit (FSOUND_8BITS) or 16-bit little-endian, mono or FSOUND_STEREO,
// signed unless FSOUND_UNSIGNED; FSOUND_LOOP_NORMAL makes it loop. The data
// is copied. The default playback rate is 22050 Hz. `index` is ignored.
FSOUND_SAMPLE FSOUND_Sample_Load(int index, const void* data, unsigned int mode, int length);
// Stops the voices that play it.
void FSOUND_Sample_Free(FSOUND_SAMPLE sample);

// Starts the sample on a voice (FSOUND_FREE: a free one, else the one with
// the lowest priority not above 128, the oldest first; or a voice index).
// Returns the voice or -1.
int FSOUND_PlaySoundEx(int voice, FSOUND_SAMPLE sample, FSOUND_DSPUNIT* dsp, signed char startPaused);
// Per-voice calls; FSOUND_ALL applies them to every voice. A voice that
// is paused still counts as playing.
signed char FSOUND_StopSound(int voice);
signed char FSOUND_IsPlaying(int voice);
signed char FSOUND_SetVolume(int voice, int volume);       // 0-255
signed char FSOUND_SetFrequency(int voice, int frequency);  // Hz, > 0
signed char FSOUND_SetPriority(int voice, int priority);    // 0-255
signed char FSOUND_SetLoopMode(int voice, unsigned int loopMode);
signed char FSOUND_SetPaused(int voice, signed char paused);
signed char FSOUND_GetPaused(int voice);
signed char FSOUND_SetMute(int voice, signed char mute);

// A PCM WAV file (8- or 16-bit, mono or stereo, any rate), read in pieces
// while it plays. The path may use '\' as separator. `mode` FSOUND_LOOP_NORMAL
// loops it. `length` is ignored. On failure 0, and FSOUND_GetError gives
// FSOUND_ERR_FILE_NOTFOUND when the file cannot be opened.
FSOUND_STREAM FSOUND_Stream_OpenFile(const char* path, unsigned int mode, int length);
// Plays it from its beginning (stopping an earlier playback); the voice or -1.
int FSOUND_Stream_Play(int voice, FSOUND_STREAM stream);
signed char FSOUND_Stream_Stop(FSOUND_STREAM stream);
signed char FSOUND_Stream_Close(FSOUND_STREAM stream);

// Tracker modules (MOD, XM and the other formats libxmp reads). The data is
// not kept. A new song loops, at full volume.
FMUSIC_MODULE FMUSIC_LoadSongMemory(const void* data, int length);
signed char FMUSIC_FreeSong(FMUSIC_MODULE song);
// Starts from the first order (also when it plays already), unpaused.
signed char FMUSIC_PlaySong(FMUSIC_MODULE song);
signed char FMUSIC_StopSong(FMUSIC_MODULE song);
signed char FMUSIC_SetPaused(FMUSIC_MODULE song, signed char paused);
signed char FMUSIC_GetPaused(FMUSIC_MODULE song);
// Playing: started and neither stopped nor finished (paused counts).
signed char FMUSIC_IsPlaying(FMUSIC_MODULE song);
// Finished: a song that does not loop has reached its end.
signed char FMUSIC_IsFinished(FMUSIC_MODULE song);
signed char FMUSIC_SetMasterVolume(FMUSIC_MODULE song, int volume);  // 0-255
signed char FMUSIC_SetLooping(FMUSIC_MODULE song, signed char looping);
// Jumps to an order position; the song must be playing.
signed char FMUSIC_SetOrder(FMUSIC_MODULE song, int order);
// 0.0 (mono) to 1.0 (full stereo separation).
signed char FMUSIC_SetPanSeperation(FMUSIC_MODULE song, float separation);
// Replaces the module's sample `sampleNumber` (from 0) with the first
// channel of `sample`, in place: it must fit in the module sample's space.
signed char FMUSIC_SetSample(FMUSIC_MODULE song, int sampleNumber, FSOUND_SAMPLE sample);
