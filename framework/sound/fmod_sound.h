// The sound interfaces over the FSOUND/FMUSIC calls.
#pragma once

#include <cstdint>

#include "framework/sound/sound.h"
#include "framework/util/string.h"
#include "port/sound/fmod.h"

// --- Sound system -----------------------------------------------------------

class SoundSystemBase : public SoundSystem {
public:
    SoundSystemBase();
    int32_t GetReserved() override { return iReserved; }
    int32_t GetMaxLevel() override { return iMaxLevel; }
    void SetLevelA(int32_t level) override { iLevelA = level; }
    void SetLevelB(int32_t level) override { iLevelB = level; }
    void SetLevelC(int32_t level) override { iLevelC = level; }
    int32_t GetLevelA() override { return iLevelA; }
    int32_t GetLevelB() override { return iLevelB; }
    int32_t GetLevelC() override { return iLevelC; }
    bool IsPaused() override { return bPaused; }
    bool IsMuted() override { return bMuted; }
    bool IsEnabled() override { return bEnabled; }
    void SetOwner(SoundSystemRef* owner) override { pOwner = owner; }

protected:
    SoundSystemRef* pOwner;
    int32_t iReserved;
    int32_t iMaxLevel;
    int32_t iLevelA;
    int32_t iLevelB;
    int32_t iLevelC;
    bool bPaused;
    bool bMuted;
    bool bEnabled;
};

class FmodSoundSystem : public SoundSystemBase {
public:
    // Starts the library unless it runs already (up to eleven attempts).
    FmodSoundSystem();
    // Closes the library when this process started it.
    ~FmodSoundSystem() override;
    void Update() override {}
    void SetPaused(bool paused) override;
    void SetMuted(bool muted) override;
    void SetEnabled(bool enabled) override;
};

// True while the library is started.
bool IsSoundLibraryStarted();

// Memory hooks handed to the library: the program's allocator.
void* FmodAlloc(unsigned int size);
void* FmodRealloc(void* block, unsigned int size);
void FmodFree(void* block);

// Effective volume of a voice or song: volume * A * C / (max * max).
int32_t ScaleSoundVolume(int32_t volume);

// --- Samples ------------------------------------------------------------------

enum SoundSourceKind : int32_t {
    kSoundSourceNone = 0,
    kSoundSourceResource = 1,
    kSoundSourceStream = 2,
    kSoundSourceMemory = 3,
};

// Library mode word for a sound record's format word.
uint32_t SoundModeFromFormat(uint16_t format);
// Playback rate of a format word (0 for rate code 3).
int32_t SoundFrequencyFromFormat(uint16_t format);

// A record bigger than this cannot be a sample of ours (the whole program
// pool is smaller); it is refused without allocating.
constexpr uint32_t kSoundMaxSampleBytes = 4u * 1024u * 1024u;

class SoundSampleBase : public SoundSample {
public:
    SoundSampleBase();
    int32_t LoadFromMemory(const void* data, uint32_t size) override;
    int32_t LoadFromStream(InputStream* stream) override;
    int32_t LoadFromResource(uint32_t number) override;
    int32_t Unload() override;
    int32_t Load() override;
    const void* GetMemoryData() override;
    int32_t GetMemorySize() override { return static_cast<int32_t>(uiMemorySize); }
    int32_t GetDefaultFrequency() override { return iDefaultFrequency; }
    int32_t GetReserved1() override { return aReservedB[0]; }
    int32_t GetReserved2() override { return aReservedB[1]; }
    int32_t GetReserved3() override { return aReservedB[2]; }
    int32_t GetReserved4() override { return aReservedB[3]; }
    void SetOwner(SoundSampleRef* owner) override { pOwner = owner; }
    int32_t GetReserved5() override { return iReserved; }

    virtual int32_t LoadResourceData() = 0;
    virtual int32_t LoadStreamData() = 0;
    virtual int32_t LoadMemoryData() = 0;

    uint16_t GetFormat() const { return uiFormat; }
    uint32_t GetDataSize() const { return uiDataSize; }

protected:
    bool bPacked;
    SoundSampleRef* pOwner;
    int32_t iReserved;
    const void* pResourceData;
    uint32_t uiResourceSize;
    InputStream* pStream;
    uint32_t uiStreamPosition;  // of the PCM data
    const void* pMemoryData;
    uint32_t uiMemorySize;
    uint32_t uiDataSize;
    uint16_t uiFormat;
    int32_t aReservedA[2];
    int32_t iDefaultFrequency;
    int32_t aReservedB[4];
    bool bHasSource;
    int32_t iSourceKind;
};

class FmodSoundSample : public SoundSampleBase {
public:
    FmodSoundSample();
    ~FmodSoundSample() override;
    void Free() override;
    bool IsLoaded() override { return hSample != 0; }
    int32_t LoadResourceData() override;
    int32_t LoadStreamData() override;
    int32_t LoadMemoryData() override;

    FSOUND_SAMPLE GetHandle() const { return hSample; }
    uint32_t GetMode() const { return uiMode; }

private:
    FSOUND_SAMPLE hSample;
    uint32_t uiMode;
};

// The library handle of the sample in a holder (0 when none).
FSOUND_SAMPLE SoundSampleHandle(SoundSampleRef* holder);

// --- Channels -----------------------------------------------------------------

class FmodSoundChannel : public SoundChannel {
public:
    FmodSoundChannel();
    ~FmodSoundChannel() override {}  // the voice plays on
    void Play() override;
    void Stop() override;
    bool IsPlaying() override;
    void SetPriority(int32_t priority) override;
    int32_t GetPriority() override { return iPriority; }
    void SetFrequency(int32_t hz) override;
    int32_t GetFrequency() override { return iFrequency; }
    void SetVolume(int32_t volume) override;
    int32_t GetVolume() override { return iVolume; }
    void SetLooping(bool looping) override;
    bool IsLooping() override { return bLooping; }
    void SetPaused(bool paused) override;
    bool IsPaused() override { return bPaused; }
    void SetMuted(bool muted) override;
    bool IsMuted() override { return bMuted; }
    void AttachSample(SoundSampleRef* sample) override;
    void SetOwner(SoundChannelRef* owner) override { pOwner = owner; }

    int GetVoice() const { return iVoice; }
    int32_t GetReserved() const { return iReserved; }

private:
    SoundChannelRef* pOwner;
    int32_t iReserved;
    FSOUND_SAMPLE hSample;
    int iVoice;
    int32_t iPriority;
    int32_t iFrequency;
    int32_t iVolume;
    bool bLooping;
    bool bPaused;
    bool bMuted;
};

// --- The list of playing modules ----------------------------------------------

class GrowArray {
public:
    constexpr GrowArray() : pItems(nullptr), iCount(0), iCapacity(0), iStep(32) {}
    ~GrowArray() { Release(); }
    // False when no memory was left for growing.
    bool Append(uint32_t value);
    // Removes the first item equal to value; false when there was none.
    bool Remove(uint32_t value);
    // Item i, growing the array to reach it; 0 when no memory was left.
    uint32_t At(int32_t i);
    int32_t Count() const { return iCount; }
    int32_t CountOf(uint32_t value) const;
    // Frees the items; the array stays usable (empty).
    void Release();

private:
    bool Reserve(int32_t capacity);

    uint32_t* pItems;
    int32_t iCount;
    int32_t iCapacity;
    int32_t iStep;
};

// Handles of the modules a ModuleSongPlayer started, one entry per Play.
extern GrowArray g_playingSongs;

// --- Song resources -------------------------------------------------------------

// The tag that opens a blob standing for music kept in a file.
constexpr char kAudioStreamFileTag[] = "AUDIOSTREAMFILE ";
constexpr uint32_t kAudioStreamFileTagBytes = 16;
constexpr uint32_t kAudioStreamFileMaxName = 1023;
constexpr uint32_t kAudioStreamFileMaxPath = 259;

// The inner objects of a song resource.
class SongData {
public:
    SongData(const void* data, uint32_t size);
    virtual ~SongData() {}
    virtual int32_t Load();
    virtual void Free() = 0;
    virtual bool IsLoaded() = 0;
    virtual int32_t LoadResourceData() { return kSoundUnsupported; }
    virtual int32_t LoadStreamData() { return kSoundUnsupported; }
    virtual int32_t LoadMemoryData() = 0;

protected:
    bool bPacked;
    const void* pData;
    uint32_t uiSize;
    int32_t iSourceKind;
};

class ModuleSong : public SongData {
public:
    ModuleSong(const void* data, uint32_t size) : SongData(data, size), hSong(0) {}
    ~ModuleSong() override { Free(); }
    // Frees the song and takes it off the playing list.
    void Free() override;
    bool IsLoaded() override { return hSong != 0; }
    int32_t LoadMemoryData() override;
    FMUSIC_MODULE GetHandle() const { return hSong; }

private:
    FMUSIC_MODULE hSong;
};

class AudioStreamFile : public SongData {
public:
    AudioStreamFile(const void* data, uint32_t size);
    ~AudioStreamFile() override { Free(); }
    void Free() override;
    bool IsLoaded() override { return hStream != 0; }
    int32_t LoadMemoryData() override;
    // Opens the file again, looping or not.
    int32_t Reopen(bool looping);
    FSOUND_STREAM GetHandle() const { return hStream; }
    const String& GetName() const { return sName; }

private:
    FSOUND_STREAM hStream;
    String sName;
    unsigned int uiStreamMode;
};

bool IsAudioStreamFile(const void* data, uint32_t size);

class FmodSongResource : public SongResource {
public:
    FmodSongResource();
    ~FmodSongResource() override;
    int32_t LoadFromMemory(const void* data, uint32_t size) override;
    int32_t LoadFromStream(InputStream*) override { return kSoundUnsupported; }
    int32_t LoadFromResource(uint32_t) override { return kSoundUnsupported; }
    int32_t Unload() override;
    int32_t Load() override;
    void Free() override;
    bool IsLoaded() override;
    bool IsStream() override { return pInner && !bIsModule; }
    bool IsModule() override { return pInner && bIsModule; }
    void* GetImpl() override { return pInner; }

    int32_t LoadResourceData();
    int32_t LoadStreamData();
    int32_t LoadMemoryData();
    bool IsAudioStreamFile(const void* data, uint32_t size) const { return ::IsAudioStreamFile(data, size); }

    ModuleSong* GetModule() { return IsModule() ? static_cast<ModuleSong*>(pInner) : nullptr; }
    AudioStreamFile* GetStreamFile() { return IsStream() ? static_cast<AudioStreamFile*>(pInner) : nullptr; }

private:
    SongData* pInner;
    bool bHasSource;
    bool bIsModule;
};

// --- Song players -------------------------------------------------------------

class InnerSongPlayer {
public:
    virtual ~InnerSongPlayer() {}
    virtual bool PlaysModules() const = 0;
    virtual void Attach(SongResourceRef* resource) = 0;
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
    virtual void SetSample(SoundSampleRef* sample, int32_t number) = 0;
};

class ModuleSongPlayer : public InnerSongPlayer {
public:
    ModuleSongPlayer() : hSong(0), iVolume(kSoundMaxLevel), bLooping(true) {}
    ~ModuleSongPlayer() override {}  // the song plays on
    bool PlaysModules() const override { return true; }
    void Attach(SongResourceRef* resource) override;
    void Play() override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsFinished() override;
    void SetPaused(bool paused) override;
    bool IsPaused() override;
    void SetVolume(int32_t volume) override;
    int32_t GetVolume() override { return iVolume; }
    void SetLooping(bool looping) override;
    bool IsLooping() override { return bLooping; }
    void SetOrder(int32_t order) override;
    void SetPanSeparation(int32_t value) override;
    void SetSample(SoundSampleRef* sample, int32_t number) override;

    FMUSIC_MODULE GetSong() const { return hSong; }

private:
    FMUSIC_MODULE hSong;
    int32_t iVolume;
    bool bLooping;
};

// Holds the resource's holder, not its inner object: a resource reloaded
// since the attach replaces that object, and the player must not reach the
// old one.
class StreamSongPlayer : public InnerSongPlayer {
public:
    StreamSongPlayer() : pResource(nullptr), iVolume(kSoundMaxLevel), bLooping(true), iVoice(-1), bPaused(false) {}
    ~StreamSongPlayer() override {}  // the stream belongs to the resource
    bool PlaysModules() const override { return false; }
    void Attach(SongResourceRef* resource) override { pResource = resource; }
    void Play() override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsFinished() override { return false; }
    void SetPaused(bool paused) override;
    bool IsPaused() override;
    void SetVolume(int32_t volume) override;
    int32_t GetVolume() override { return iVolume; }
    void SetLooping(bool looping) override;
    bool IsLooping() override { return bLooping; }
    void SetOrder(int32_t) override {}
    void SetPanSeparation(int32_t) override {}
    void SetSample(SoundSampleRef*, int32_t) override {}

private:
    AudioStreamFile* File();

    SongResourceRef* pResource;
    int32_t iVolume;
    bool bLooping;
    int iVoice;
    bool bPaused;
};

class FmodSongPlayer : public SongPlayer {
public:
    FmodSongPlayer() : pInner(nullptr) {}
    ~FmodSongPlayer() override { delete pInner; }
    void Play() override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsFinished() override;
    void SetPaused(bool paused) override;
    bool IsPaused() override;
    void SetVolume(int32_t volume) override;
    int32_t GetVolume() override;
    void SetLooping(bool looping) override;
    bool IsLooping() override;
    void SetOrder(int32_t order) override;
    void SetPanSeparation(int32_t value) override;
    // Makes an inner player of the resource's kind (replacing one of the
    // other kind), then attaches.
    void AttachResource(SongResourceRef* resource) override;
    void SetSample(SoundSampleRef* sample, int32_t number) override;

    InnerSongPlayer* GetInner() const { return pInner; }

private:
    InnerSongPlayer* pInner;
};
