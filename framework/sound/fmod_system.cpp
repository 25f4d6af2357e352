// The sound system over the library, the holders and the factories.
#include "framework/sound/fmod_sound.h"

#include <cstring>
#include <new>

#include "framework/memory/memory.h"
#include "port/wince/wince.h"

SoundSystem* g_pSoundSystem = nullptr;

namespace {

// True from a successful FSOUND_Init until FSOUND_Close. While it is set, constructing another
// FmodSoundSystem skips the start-up.
bool s_libraryStarted = false;

constexpr int kInitRetries = 10;
constexpr DWORD kInitRetryMs = 100;

}  // namespace

bool IsSoundLibraryStarted() { return s_libraryStarted; }

// The library's blocks carry their size in front, so that a reallocation
// knows how much to copy (the pool does not tell a block's size).
namespace {
constexpr size_t kHookHeader = 16;  // keeps the library's blocks 16-byte aligned
}

// Stores the requested size in the header and hands out the address 16 bytes further on: a request
// for 100 bytes takes 116 from MemAlloc.
void* FmodAlloc(unsigned int size) {
    uint8_t* p = static_cast<uint8_t*>(MemAlloc(size_t(size) + kHookHeader));
    if (!p) return nullptr;
    std::memcpy(p, &size, sizeof(size));
    return p + kHookHeader;
}

// Always moves to a new block, even when shrinking. A null block makes this a plain allocation.
void* FmodRealloc(void* block, unsigned int size) {
    void* fresh = FmodAlloc(size);
    if (!fresh) return nullptr;  // the old block stays the caller's
    if (block) {
        unsigned int old = 0;
        std::memcpy(&old, static_cast<uint8_t*>(block) - kHookHeader, sizeof(old));
        // Copies the smaller of the two sizes: going from 100 to 150 bytes copies 100, and so does
        // going from 150 to 100.
        std::memcpy(fresh, block, old < size ? old : size);
        FmodFree(block);
    }
    return fresh;
}

// Steps back over the header to the address MemAlloc returned, so it accepts only null or blocks
// made by FmodAlloc and FmodRealloc.
void FmodFree(void* block) {
    if (block) MemFree(static_cast<uint8_t*>(block) - kHookHeader);
}

// Applies levels A and C to a volume, each as a fraction of the maximum. With maximum 255, volume
// 200, A 128 and C 255 the result is 200 * 128 * 255 / 65025 = 100, rounded toward zero. Without a
// sound system the volume comes back unchanged.
int32_t ScaleSoundVolume(int32_t volume) {
    if (!g_pSoundSystem) return volume;
    int64_t max = g_pSoundSystem->GetMaxLevel();
    if (max <= 0) return 0;
    // Widening the first factor makes the whole product 64-bit. Multiplying before the one
    // division keeps the precision that dividing per level would lose.
    int64_t v = int64_t(volume) * g_pSoundSystem->GetLevelA() * g_pSoundSystem->GetLevelC() / (max * max);
    return static_cast<int32_t>(v);
}

// --- GrowArray ------------------------------------------------------------------

GrowArray g_playingSongs;

// Grows to at least the given capacity and never shrinks. On failure the old array and its
// contents stay as they were, because the members change only after the new block is filled.
bool GrowArray::Reserve(int32_t capacity) {
    if (capacity <= iCapacity) return true;
    uint32_t* items = new (std::nothrow) uint32_t[size_t(capacity)];
    if (!items) return false;
    if (pItems) std::memcpy(items, pItems, sizeof(uint32_t) * size_t(iCount));
    std::memset(items + iCount, 0, sizeof(uint32_t) * size_t(capacity - iCount));
    delete[] pItems;
    pItems = items;
    iCapacity = capacity;
    return true;
}

// Duplicates are accepted. The growth step must be positive, since Reserve reports success without
// growing when the capacity asked for is not larger.
bool GrowArray::Append(uint32_t value) {
    if (iCount == iCapacity && !Reserve(iCapacity + iStep)) return false;
    pItems[iCount++] = value;
    return true;
}

// Removes the first match only and closes the gap, keeping the order of the rest. The capacity
// stays, and the slot past the new end keeps its old value.
bool GrowArray::Remove(uint32_t value) {
    for (int32_t i = 0; i < iCount; ++i) {
        if (pItems[i] == value) {
            std::memmove(pItems + i, pItems + i + 1, sizeof(uint32_t) * size_t(iCount - i - 1));
            --iCount;
            return true;
        }
    }
    return false;
}

// Reading past the end extends the list: with 3 items, At(5) zeroes slots 3 to 5 and makes the
// count 6. Loops must therefore stop at Count(). A negative index or a failed growth yields 0.
uint32_t GrowArray::At(int32_t i) {
    if (i < 0) return 0;
    if (i >= iCapacity && !Reserve(i + iStep)) return 0;
    if (i >= iCount) {
        // Slots beyond the count may hold leftovers from Remove, so they are cleared before they
        // become items.
        for (int32_t k = iCount; k <= i; ++k) pItems[k] = 0;
        iCount = i + 1;
    }
    return pItems[i];
}

int32_t GrowArray::CountOf(uint32_t value) const {
    int32_t n = 0;
    for (int32_t i = 0; i < iCount; ++i)
        if (pItems[i] == value) ++n;
    return n;
}

// Leaves an empty list that can be used again; the next Append allocates afresh.
void GrowArray::Release() {
    delete[] pItems;
    pItems = nullptr;
    iCount = 0;
    iCapacity = 0;
}

// --- Sound system -----------------------------------------------------------------

SoundSystemBase::SoundSystemBase()
    : pOwner(nullptr), iReserved(0), iMaxLevel(kSoundMaxLevel), iLevelA(kSoundMaxLevel),
      iLevelB(kSoundMaxLevel), iLevelC(kSoundMaxLevel), bPaused(false), bMuted(false), bEnabled(true) {}

FmodSoundSystem::FmodSoundSystem() {
    if (s_libraryStarted) return;
    // The allocator hooks must be in place before FSOUND_Init, which already allocates through
    // them.
    FSOUND_SetMemorySystem(nullptr, 0, FmodAlloc, FmodRealloc, FmodFree);
    // Makes one attempt plus up to ten retries, so the pauses add up to at most about one second.
    // If all fail, the object still exists but the library counts as not started.
    for (int attempt = 0; attempt <= kInitRetries; ++attempt) {
        if (attempt) Sleep(kInitRetryMs);
        if (static_cast<uint8_t>(FSOUND_Init(22050, 32, 2)) != 0) {
            s_libraryStarted = true;
            break;
        }
    }
}

FmodSoundSystem::~FmodSoundSystem() {
    if (s_libraryStarted) {
        FSOUND_Close();
        // Clearing the flag lets a system created later start the library again.
        s_libraryStarted = false;
    }
}

void FmodSoundSystem::SetPaused(bool paused) {
    bPaused = paused;
    // FSOUND_ALL reaches the sample channels; modules are paused one by one through the list of
    // songs.
    FSOUND_SetPaused(FSOUND_ALL, paused);
    for (int32_t i = 0; i < g_playingSongs.Count(); ++i) FMUSIC_SetPaused(g_playingSongs.At(i), paused);
}

void FmodSoundSystem::SetMuted(bool muted) {
    bMuted = muted;
    FSOUND_SetMute(FSOUND_ALL, muted);
    // Modules have no mute: they are paused instead.
    for (int32_t i = 0; i < g_playingSongs.Count(); ++i) FMUSIC_SetPaused(g_playingSongs.At(i), muted);
}

void FmodSoundSystem::SetEnabled(bool enabled) {
    bEnabled = enabled;
    // Sample channels are stopped in both directions, and enabling does not restart them; only the
    // listed modules play again.
    FSOUND_StopSound(FSOUND_ALL);
    // The list keeps stopped modules, so enabling starts them again.
    for (int32_t i = 0; i < g_playingSongs.Count(); ++i) {
        if (enabled)
            FMUSIC_PlaySong(g_playingSongs.At(i));
        else
            FMUSIC_StopSong(g_playingSongs.At(i));
    }
}

// --- Factories and holders ----------------------------------------------------------

SoundSystem* CreateFmodSoundSystem() { return new (std::nothrow) FmodSoundSystem(); }
SoundSample* CreateFmodSoundSample() { return new (std::nothrow) FmodSoundSample(); }
SoundChannel* CreateFmodSoundChannel() { return new (std::nothrow) FmodSoundChannel(); }
SongPlayer* CreateFmodSongPlayer() { return new (std::nothrow) FmodSongPlayer(); }
SongResource* CreateFmodSongResource() { return new (std::nothrow) FmodSongResource(); }

SoundSystemRef::SoundSystemRef() : pSystem(CreateFmodSoundSystem()) {
    if (pSystem) pSystem->SetOwner(this);
    g_pSoundSystem = pSystem;
}

SoundSystemRef::~SoundSystemRef() {
    // The global is cleared before the delete, so code reached from the destructor does not find a
    // system being torn down.
    if (g_pSoundSystem == pSystem) g_pSoundSystem = nullptr;
    delete pSystem;
    pSystem = nullptr;
    g_pSoundSystem = nullptr;
}

SoundSampleRef::SoundSampleRef() : pSample(CreateFmodSoundSample()) {
    if (pSample) pSample->SetOwner(this);
}

SoundSampleRef::~SoundSampleRef() {
    delete pSample;
    pSample = nullptr;
}

// Tries again when the constructor had no memory, so null means that this attempt failed too.
SoundSample* SoundSampleRef::Get() {
    if (!pSample) {
        pSample = CreateFmodSoundSample();
        if (pSample) pSample->SetOwner(this);
    }
    return pSample;
}

SoundChannelRef::SoundChannelRef() : pChannel(CreateFmodSoundChannel()) {
    if (pChannel) pChannel->SetOwner(this);
}

SoundChannelRef::~SoundChannelRef() {
    delete pChannel;
    pChannel = nullptr;
}

// SongPlayer and SongResource have no SetOwner, so their holders register no back pointer.
SongPlayerRef::SongPlayerRef() : pPlayer(CreateFmodSongPlayer()) {}

SongPlayerRef::~SongPlayerRef() {
    delete pPlayer;
    pPlayer = nullptr;
}

SongResourceRef::SongResourceRef() : pResource(CreateFmodSongResource()) {}

SongResourceRef::~SongResourceRef() {
    delete pResource;
    pResource = nullptr;
}
