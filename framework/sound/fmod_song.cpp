// Music: a module in memory or a file played as a stream, and the players.
#include "framework/sound/fmod_sound.h"

#include <cstring>
#include <new>

#include "framework/util/system.h"

namespace {

// A missing sound system counts as disabled, so Play does nothing then.
bool SystemEnabled() { return g_pSoundSystem && g_pSoundSystem->IsEnabled(); }
bool SystemPaused() { return g_pSoundSystem && g_pSoundSystem->IsPaused(); }

}  // namespace

// Compares exactly the 16 tag characters, without the closing zero. The size is tested first so
// that a shorter blob is not read past its end.
bool IsAudioStreamFile(const void* data, uint32_t size) {
    return data && size >= kAudioStreamFileTagBytes &&
           std::memcmp(data, kAudioStreamFileTag, kAudioStreamFileTagBytes) == 0;
}

// --- Inner song objects --------------------------------------------------------------

SongData::SongData(const void* data, uint32_t size)
    : bPacked(false), pData(data), uiSize(size), iSourceKind(kSoundSourceMemory) {}

// The constructor sets the memory kind, which takes the default branch.
int32_t SongData::Load() {
    switch (iSourceKind) {
    case kSoundSourceResource:
        return LoadResourceData();
    case kSoundSourceStream:
        return LoadStreamData();
    default:
        return LoadMemoryData();
    }
}

// The list holds one entry per Play, so a song started three times has three entries, and the loop
// runs until Remove finds none.
void ModuleSong::Free() {
    if (hSong) {
        FMUSIC_FreeSong(hSong);
        // A freed song must not be paused or restarted by the global switches.
        while (g_playingSongs.Remove(hSong)) {
        }
    }
    hSong = 0;
}

int32_t ModuleSong::LoadMemoryData() {
    if (hSong) return kSoundAlreadyLoaded;
    // The library takes the size as an int, so a size above INT32_MAX is refused before the cast.
    if (!pData || uiSize == 0 || uiSize > INT32_MAX) return kSoundLoadFailed;
    hSong = FMUSIC_LoadSongMemory(pData, static_cast<int>(uiSize));
    return hSong ? kSoundOk : kSoundLoadFailed;
}

AudioStreamFile::AudioStreamFile(const void* data, uint32_t size)
    : SongData(data, size), hStream(0), uiStreamMode(FSOUND_LOOP_NORMAL) {
    // What follows the tag is the file name: a 30-byte blob gives 14 characters. The name needs no
    // closing zero in the blob and is cut at 1023 characters. It is copied into sName, so later
    // loads do not read the blob again.
    uint32_t length = size > kAudioStreamFileTagBytes ? size - kAudioStreamFileTagBytes : 0;
    if (length > kAudioStreamFileMaxName) length = kAudioStreamFileMaxName;
    char16_t name[kAudioStreamFileMaxName + 1];
    const uint8_t* bytes = static_cast<const uint8_t*>(data) + kAudioStreamFileTagBytes;
    for (uint32_t i = 0; i < length; ++i) name[i] = bytes[i];
    name[length] = 0;
    sName = name;
}

void AudioStreamFile::Free() {
    if (hStream) FSOUND_Stream_Close(hStream);
    hStream = 0;
}

int32_t AudioStreamFile::LoadMemoryData() {
    if (hStream) return kSoundAlreadyLoaded;
    char16_t folder[kAudioStreamFileMaxPath + 2];
    size_t folderLength = GetProgramFolder(folder, sizeof(folder) / sizeof(folder[0]));
    size_t nameLength = sName.GetLength();
    // The path buffer holds 259 characters and a zero: a folder of 200 with a name of 59 fits, a
    // name of 60 is refused. Folder and name are joined as they are, with no separator added.
    if (folderLength + nameLength > kAudioStreamFileMaxPath) return kSoundLoadFailed;
    char path[kAudioStreamFileMaxPath + 1];
    size_t n = 0;
    for (size_t i = 0; i < folderLength; ++i) path[n++] = static_cast<char>(folder[i] & 0xFF);
    const char16_t* name = sName.GetBuffer();
    // Takes back the low byte that the constructor widened to 16 bits.
    for (size_t i = 0; i < nameLength; ++i) path[n++] = static_cast<char>(name[i] & 0xFF);
    path[n] = 0;
    hStream = FSOUND_Stream_OpenFile(path, uiStreamMode, 0);
    if (FSOUND_GetError() == FSOUND_ERR_FILE_NOTFOUND || !hStream) {
        if (hStream) FSOUND_Stream_Close(hStream);
        // A zero handle keeps IsLoaded false, so a later Load can try again.
        hStream = 0;
        return kSoundLoadFailed;
    }
    return kSoundOk;
}

// The loop mode is given when the file is opened, so changing it means closing and opening. Free
// must come first, or LoadMemoryData would answer that the stream is already loaded. If opening
// fails, the object is left without a stream.
int32_t AudioStreamFile::Reopen(bool looping) {
    Free();
    uiStreamMode = looping ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF;
    return Load();
}

// --- FmodSongResource ---------------------------------------------------------------

FmodSongResource::FmodSongResource() : pInner(nullptr), bHasSource(false), bIsModule(false) {}

// Unload frees the handle only while a source is set; deleting the inner object frees whatever is
// still held.
FmodSongResource::~FmodSongResource() {
    Unload();
    delete pInner;
    pInner = nullptr;
}

int32_t FmodSongResource::LoadFromMemory(const void* data, uint32_t size) {
    if (bHasSource) return kSoundHasSource;
    // Set before the outcome is known: even after a failed load, Unload is needed before another
    // source is accepted.
    bHasSource = true;
    // Unload keeps the inner object, so one from an earlier source may still be here.
    delete pInner;
    pInner = nullptr;
    if (IsAudioStreamFile(data, size)) {
        pInner = new (std::nothrow) AudioStreamFile(data, size);
        bIsModule = false;
    } else {
        // A module keeps the data pointer without copying, so the memory must stay valid for as
        // long as Load may be called.
        pInner = new (std::nothrow) ModuleSong(data, size);
        bIsModule = true;
    }
    if (!pInner) return kSoundBadSource;
    return Load();
}

// Frees the library handle but not the inner object, so IsModule and IsStream still answer, and
// Load can bring the same music back.
int32_t FmodSongResource::Unload() {
    if (bHasSource) {
        if (pInner) pInner->Free();
        bHasSource = false;
    }
    return kSoundOk;
}

int32_t FmodSongResource::Load() { return pInner ? pInner->Load() : kSoundNoSource; }

void FmodSongResource::Free() {
    if (pInner) pInner->Free();
}

bool FmodSongResource::IsLoaded() { return pInner && pInner->IsLoaded(); }

int32_t FmodSongResource::LoadResourceData() { return pInner ? pInner->LoadResourceData() : kSoundNoSource; }
int32_t FmodSongResource::LoadStreamData() { return pInner ? pInner->LoadStreamData() : kSoundNoSource; }
int32_t FmodSongResource::LoadMemoryData() { return pInner ? pInner->LoadMemoryData() : kSoundNoSource; }

// --- ModuleSongPlayer --------------------------------------------------------------------

void ModuleSongPlayer::Attach(SongResourceRef* resource) {
    FmodSongResource* r = resource ? static_cast<FmodSongResource*>(resource->Get()) : nullptr;
    ModuleSong* module = r ? r->GetModule() : nullptr;
    // Copies the handle as it is now. The resource must be loaded before the attach, and a reload
    // needs a new one.
    hSong = module ? module->GetHandle() : 0;
}

void ModuleSongPlayer::Play() {
    if (!SystemEnabled() || !hSong) return;
    FMUSIC_PlaySong(hSong);
    // Lets the global switches reach this song; Stop takes off one entry, ModuleSong::Free all of
    // them.
    g_playingSongs.Append(hSong);
}

void ModuleSongPlayer::Stop() {
    FMUSIC_StopSong(hSong);
    g_playingSongs.Remove(hSong);
}

bool ModuleSongPlayer::IsPlaying() { return hSong && static_cast<uint8_t>(FMUSIC_IsPlaying(hSong)) == 1; }
bool ModuleSongPlayer::IsFinished() { return hSong && static_cast<uint8_t>(FMUSIC_IsFinished(hSong)) == 1; }
bool ModuleSongPlayer::IsPaused() { return hSong && static_cast<uint8_t>(FMUSIC_GetPaused(hSong)) == 1; }

void ModuleSongPlayer::SetPaused(bool paused) { FMUSIC_SetPaused(hSong, paused); }

void ModuleSongPlayer::SetVolume(int32_t volume) {
    iVolume = volume;
    FMUSIC_SetMasterVolume(hSong, ScaleSoundVolume(volume));
}

void ModuleSongPlayer::SetLooping(bool looping) {
    if (!hSong) return;
    FMUSIC_SetLooping(hSong, looping);
    bLooping = looping;
}

void ModuleSongPlayer::SetOrder(int32_t order) { FMUSIC_SetOrder(hSong, order); }

void ModuleSongPlayer::SetPanSeparation(int32_t value) {
    // The value is a level: 0 mono, the maximum full separation.
    FMUSIC_SetPanSeperation(hSong, float(value) / float(kSoundMaxLevel));
}

void ModuleSongPlayer::SetSample(SoundSampleRef* sample, int32_t number) {
    FSOUND_SAMPLE handle = SoundSampleHandle(sample);
    // A missing song or an unloaded sample leaves the module's own instrument in place.
    if (hSong && handle) FMUSIC_SetSample(hSong, number, handle);
}

// --- StreamSongPlayer ------------------------------------------------------------------------

AudioStreamFile* StreamSongPlayer::File() {
    // Looked up afresh on each use, since the resource may have been reloaded. Null when nothing
    // is attached or the resource holds a module.
    FmodSongResource* r = pResource ? static_cast<FmodSongResource*>(pResource->Get()) : nullptr;
    return r ? r->GetStreamFile() : nullptr;
}

void StreamSongPlayer::Play() {
    AudioStreamFile* file = File();
    if (!SystemEnabled() || !file || !file->IsLoaded()) return;
    iVoice = FSOUND_Stream_Play(FSOUND_FREE, file->GetHandle());
    if (iVoice == -1) return;
    SetVolume(iVolume);
    // Passes the value already stored, so SetLooping returns at once. A different value would
    // reopen the file and call Play again from here.
    SetLooping(bLooping);
    SetPaused(false);
}

void StreamSongPlayer::Stop() {
    AudioStreamFile* file = File();
    if (file && file->IsLoaded()) FSOUND_Stream_Stop(file->GetHandle());
}

bool StreamSongPlayer::IsPlaying() {
    AudioStreamFile* file = File();
    return file && file->IsLoaded() && iVoice != -1 && static_cast<uint8_t>(FSOUND_IsPlaying(iVoice)) == 1;
}

void StreamSongPlayer::SetPaused(bool paused) {
    AudioStreamFile* file = File();
    // Without a loaded file the request is dropped and bPaused keeps its old value.
    if (!file || !file->IsLoaded()) return;
    bPaused = paused;
    if (iVoice != -1) FSOUND_SetPaused(iVoice, paused || SystemPaused());
}

// Asks the voice and not bPaused, so a voice held by the system pause also counts as paused.
bool StreamSongPlayer::IsPaused() { return iVoice != -1 && static_cast<uint8_t>(FSOUND_GetPaused(iVoice)) == 1; }

void StreamSongPlayer::SetVolume(int32_t volume) {
    iVolume = volume;
    if (iVoice != -1) FSOUND_SetVolume(iVoice, ScaleSoundVolume(volume));
}

void StreamSongPlayer::SetLooping(bool looping) {
    if (looping == bLooping) return;
    // Must be read before Reopen, which closes the stream and ends the voice.
    bool wasPlaying = IsPlaying();
    bLooping = looping;
    AudioStreamFile* file = File();
    if (file) file->Reopen(looping);
    // The old voice belonged to the closed stream. If music was playing, Play gets a new voice and
    // starts from the beginning; if the reopening failed, Play finds no loaded file and returns.
    iVoice = -1;
    if (wasPlaying) Play();
}

// --- FmodSongPlayer ---------------------------------------------------------------------------

void FmodSongPlayer::AttachResource(SongResourceRef* resource) {
    SongResource* r = resource ? resource->Get() : nullptr;
    // An empty holder changes nothing: the inner player keeps its current music.
    if (!r) return;
    bool module = r->IsModule();
    if (!module && !r->IsStream()) {
        // Nothing to play: an inner player lets go of its old music.
        if (pInner) pInner->Attach(resource);
        return;
    }
    // A player of the other kind would read the resource as the wrong kind.
    if (pInner && pInner->PlaysModules() != module) {
        // Deleting a player does not stop its music. The new one starts with default settings,
        // full volume and looping, so the caller has to set its own again.
        delete pInner;
        pInner = nullptr;
    }
    if (!pInner) {
        if (module)
            pInner = new (std::nothrow) ModuleSongPlayer();
        else
            pInner = new (std::nothrow) StreamSongPlayer();
        if (!pInner) return;
    }
    pInner->Attach(resource);
}

// Calls before the first successful attach are dropped, not remembered: a volume set then is lost,
// and GetVolume answers 0.
void FmodSongPlayer::Play() {
    if (pInner) pInner->Play();
}
void FmodSongPlayer::Stop() {
    if (pInner) pInner->Stop();
}
bool FmodSongPlayer::IsPlaying() { return pInner && pInner->IsPlaying(); }
// Can be true only for modules; a stream player answers false.
bool FmodSongPlayer::IsFinished() { return pInner && pInner->IsFinished(); }
void FmodSongPlayer::SetPaused(bool paused) {
    if (pInner) pInner->SetPaused(paused);
}
bool FmodSongPlayer::IsPaused() { return pInner && pInner->IsPaused(); }
void FmodSongPlayer::SetVolume(int32_t volume) {
    if (pInner) pInner->SetVolume(volume);
}
int32_t FmodSongPlayer::GetVolume() { return pInner ? pInner->GetVolume() : 0; }
void FmodSongPlayer::SetLooping(bool looping) {
    if (pInner) pInner->SetLooping(looping);
}
bool FmodSongPlayer::IsLooping() { return pInner && pInner->IsLooping(); }
// Order, pan separation and sample replacement act on modules only; the stream player ignores
// them.
void FmodSongPlayer::SetOrder(int32_t order) {
    if (pInner) pInner->SetOrder(order);
}
void FmodSongPlayer::SetPanSeparation(int32_t value) {
    if (pInner) pInner->SetPanSeparation(value);
}
void FmodSongPlayer::SetSample(SoundSampleRef* sample, int32_t number) {
    if (pInner) pInner->SetSample(sample, number);
}
