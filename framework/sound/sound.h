// The game's view of sound: five abstract interfaces, reached through small
// owning holders. The one implementation sits on the FSOUND/FMUSIC calls
// (fmod_sound.h); nothing above this layer talks to the sound library.
#pragma once

#include <cstdint>

#include "framework/resources/stream.h"

// Results of the load and unload operations.
enum SoundResult : int32_t {
    kSoundOk = 0,
    kSoundHasSource = 1,       // a source is registered already (unload first)
    kSoundNoSource = 2,
    kSoundAlreadyLoaded = 3,
    kSoundBadSource = 4,       // unknown source kind, or no memory for the inner object
    kSoundLoadFailed = 5,      // no memory for a buffer, or the library refused the data
    kSoundNotFound = 6,        // no such program resource
    kSoundUnsupported = 7,     // source kind not supported, or a packed block did not unpack
};

constexpr int32_t kSoundMaxLevel = 255;

class SoundSystemRef;
class SoundSampleRef;
class SoundChannelRef;
class SongResourceRef;

class SoundSystem {
public:
    virtual ~SoundSystem() {}
    // Once per active frame of the main loop.
    virtual void Update() = 0;
    virtual int32_t GetReserved() = 0;
    virtual int32_t GetMaxLevel() = 0;
    // Scaling levels: a voice's effective volume is
    // volume * A * C / (255 * 255); B is kept but not used.
    virtual void SetLevelA(int32_t level) = 0;
    virtual void SetLevelB(int32_t level) = 0;
    virtual void SetLevelC(int32_t level) = 0;
    virtual int32_t GetLevelA() = 0;
    virtual int32_t GetLevelB() = 0;
    virtual int32_t GetLevelC() = 0;
    // Global switches, applied to everything that plays.
    virtual void SetPaused(bool paused) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsMuted() = 0;
    virtual bool IsEnabled() = 0;
    virtual void SetOwner(SoundSystemRef* owner) = 0;
};

class SoundSample {
public:
    virtual ~SoundSample() {}
    // Registers caller-owned memory (raw PCM in the sample's mode) and loads it.
    virtual int32_t LoadFromMemory(const void* data, uint32_t size) = 0;
    // The stream stands at a record {u32 size, u16 format word, size bytes};
    // it is left at the record's end whatever the outcome, so consecutive
    // records load in turn.
    virtual int32_t LoadFromStream(InputStream* stream) = 0;
    // A packed block in a program resource.
    virtual int32_t LoadFromResource(uint32_t number) = 0;
    virtual int32_t Unload() = 0;
    virtual int32_t Load() = 0;
    virtual void Free() = 0;
    virtual bool IsLoaded() = 0;
    virtual const void* GetMemoryData() = 0;
    virtual int32_t GetMemorySize() = 0;
    // 11025, 22050, 44100 or 0, from the format word.
    virtual int32_t GetDefaultFrequency() = 0;
    virtual int32_t GetReserved1() = 0;
    virtual int32_t GetReserved2() = 0;
    virtual int32_t GetReserved3() = 0;
    virtual int32_t GetReserved4() = 0;
    virtual void SetOwner(SoundSampleRef* owner) = 0;
    virtual int32_t GetReserved5() = 0;
};

class SoundChannel {
public:
    virtual ~SoundChannel() {}
    // Starts the attached sample from its beginning with the stored settings.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual void SetPriority(int32_t priority) = 0;
    virtual int32_t GetPriority() = 0;
    virtual void SetFrequency(int32_t hz) = 0;
    virtual int32_t GetFrequency() = 0;
    virtual void SetVolume(int32_t volume) = 0;
    virtual int32_t GetVolume() = 0;
    virtual void SetLooping(bool looping) = 0;
    virtual bool IsLooping() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool IsMuted() = 0;
    // The sample to play next; the frequency becomes its default frequency.
    virtual void AttachSample(SoundSampleRef* sample) = 0;
    virtual void SetOwner(SoundChannelRef* owner) = 0;
};

class SongPlayer {
public:
    virtual ~SongPlayer() {}
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsFinished() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() = 0;
    virtual void SetVolume(int32_t volume) = 0;
    virtual int32_t GetVolume() = 0;
    virtual void SetLooping(bool looping) = 0;
    virtual bool IsLooping() = 0;
    virtual void SetOrder(int32_t order) = 0;
    virtual void SetPanSeparation(int32_t value) = 0;
    // The music to play. The holder must outlive the player's use of it.
    virtual void AttachResource(SongResourceRef* resource) = 0;
    // Replaces one sample of a module.
    virtual void SetSample(SoundSampleRef* sample, int32_t number) = 0;
};

class SongResource {
public:
    virtual ~SongResource() {}
    // A module, or an audio-file reference blob; the data stays the
    // caller's and must outlive the resource's use.
    virtual int32_t LoadFromMemory(const void* data, uint32_t size) = 0;
    virtual int32_t LoadFromStream(InputStream* stream) = 0;
    virtual int32_t LoadFromResource(uint32_t number) = 0;
    virtual int32_t Unload() = 0;
    virtual int32_t Load() = 0;
    virtual void Free() = 0;
    virtual bool IsLoaded() = 0;
    virtual bool IsStream() = 0;
    virtual bool IsModule() = 0;
    // The implementation's inner object, for its own players.
    virtual void* GetImpl() = 0;
};

// Factories: null when there is no memory for the object.
SoundSystem* CreateFmodSoundSystem();
SoundSample* CreateFmodSoundSample();
SoundChannel* CreateFmodSoundChannel();
SongPlayer* CreateFmodSongPlayer();
SongResource* CreateFmodSongResource();

// The one sound system (null while no SoundSystemRef exists).
extern SoundSystem* g_pSoundSystem;

// Holders: each owns its object, one pointer, not copyable. The object may
// be null when memory ran out; Get then returns null.
class SoundSystemRef {
public:
    SoundSystemRef();
    ~SoundSystemRef();
    SoundSystem* Get() const { return pSystem; }
    SoundSystem* operator->() const { return pSystem; }

private:
    SoundSystemRef(const SoundSystemRef&) = delete;
    SoundSystemRef& operator=(const SoundSystemRef&) = delete;
    SoundSystem* pSystem;
};

class SoundSampleRef {
public:
    SoundSampleRef();
    ~SoundSampleRef();
    // Creates the sample first when the holder is empty.
    SoundSample* Get();
    // The sample without creating one.
    SoundSample* Peek() const { return pSample; }

private:
    SoundSampleRef(const SoundSampleRef&) = delete;
    SoundSampleRef& operator=(const SoundSampleRef&) = delete;
    SoundSample* pSample;
};

class SoundChannelRef {
public:
    SoundChannelRef();
    ~SoundChannelRef();
    SoundChannel* Get() const { return pChannel; }
    SoundChannel* operator->() const { return pChannel; }

private:
    SoundChannelRef(const SoundChannelRef&) = delete;
    SoundChannelRef& operator=(const SoundChannelRef&) = delete;
    SoundChannel* pChannel;
};

class SongPlayerRef {
public:
    SongPlayerRef();
    ~SongPlayerRef();
    SongPlayer* Get() const { return pPlayer; }
    SongPlayer* operator->() const { return pPlayer; }

private:
    SongPlayerRef(const SongPlayerRef&) = delete;
    SongPlayerRef& operator=(const SongPlayerRef&) = delete;
    SongPlayer* pPlayer;
};

class SongResourceRef {
public:
    SongResourceRef();
    ~SongResourceRef();
    SongResource* Get() const { return pResource; }
    SongResource* operator->() const { return pResource; }

private:
    SongResourceRef(const SongResourceRef&) = delete;
    SongResourceRef& operator=(const SongResourceRef&) = delete;
    SongResource* pResource;
};
