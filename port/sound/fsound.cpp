// Start and close, samples and voices.
#include "port/sound/internal.h"
#include "port/sound/sound_headless.h"

#include "port/device/device.h"

#include <cstdlib>
#include <cstring>

namespace sndmix {

// Runs the mixer's lifetime, loads PCM samples and plays them on voices. FSOUND_Init prepares
// g_mixer, FSOUND_Sample_Load puts converted samples in its slot table, and FSOUND_PlaySoundEx
// takes a voice, points it at a sample and returns a handle. The per-voice calls find that voice
// again through ForVoices and change fields the mixing code reads. g_mixer.lock guards this state
// and is not recursive, so helpers called with it held must not lock again. FSOUND_Close shuts the
// output first, then empties the tables and frees the objects.
Mixer g_mixer;

namespace {

FSOUND_ALLOCCALLBACK g_alloc;
FSOUND_REALLOCCALLBACK g_realloc;
FSOUND_FREECALLBACK g_free;

// Twenty generation bits above five index bits give 25 in all, so a voice handle is never
// negative.
constexpr uint32_t kVoiceGenMask = 0xFFFFF;

}  // namespace

// Packs generation and index: generation 3 on voice 2 gives 3 * 32 + 2 = 98, which FindVoice
// splits back into 2 and 3.
int VoiceHandle(int index) { return int(((g_mixer.voices[index].gen & kVoiceGenMask) << 5) | uint32_t(index)); }

// Source frames per output frame in 32.32 fixed point: 22050 at a mix rate of 44100 gives
// 0x80000000, half a frame. The rate must already be set, as it is the divisor.
uint64_t StepFor(int frequency) {
    return (uint64_t(uint32_t(frequency)) << 32) / uint64_t(g_mixer.rate);
}

// Called with the lock held. Leaves gen, volume and priority alone, so the old handle still names
// this voice until StartVoice reuses it.
void StopVoice(Voice& v) {
    // The stream's back link is cleared only if its low five bits name this voice; a stream that
    // has moved to another voice keeps its link.
    if (v.stream && v.stream->voice >= 0 && (v.stream->voice & 31) == int(&v - g_mixer.voices))
        v.stream->voice = -1;
    v.active = false;
    v.sample = nullptr;
    v.sampleHandle = 0;
    v.stream = nullptr;
}

namespace {

// The voice a handle or index names, or null (stale, out of range, closed).
Voice* FindVoice(int handle) {
    // Negative values are refused here, so callers must deal with special selectors such as
    // FSOUND_ALL before asking.
    if (!g_mixer.running || handle < 0) return nullptr;
    int index = handle & 31;
    uint32_t gen = uint32_t(handle) >> 5;
    if (index >= g_mixer.voiceCount) return nullptr;
    Voice& v = g_mixer.voices[index];
    // Generation 0 means a bare index and matches whatever the voice is playing. Any other value
    // must equal the current generation, so a handle goes stale once its voice is started again.
    if (gen != 0 && gen != (v.gen & kVoiceGenMask)) return nullptr;
    return &v;
}

// Applies `fn` to the voice named by `handle`, or to every voice for
// FSOUND_ALL; FALSE when there is none.
template <typename Fn>
signed char ForVoices(int handle, Fn fn) {
    // The lock stays held while fn runs, so fn must not call anything that takes it.
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    if (!g_mixer.running) return Fail(FSOUND_ERR_UNINITIALIZED);
    if (handle == FSOUND_ALL) {
        // Inactive voices are visited too and fn's result is ignored, so FSOUND_ALL succeeds even
        // when nothing plays.
        for (int i = 0; i < g_mixer.voiceCount; ++i) fn(g_mixer.voices[i]);
        return Ok();
    }
    Voice* v = FindVoice(handle);
    if (!v) return Fail(FSOUND_ERR_INVALID_PARAM);
    return fn(*v) ? Ok() : Fail(FSOUND_ERR_INVALID_PARAM);
}

// Moves the objects out of the tables into the caller's arrays, to be destroyed after the lock is
// released. Voices are stopped first because StopVoice still writes to their streams.
void FreeEverythingLocked(Sample** samples, Stream** streams, Song** songs) {
    for (int i = 0; i < kMaxVoices; ++i) StopVoice(g_mixer.voices[i]);
    // Empty slots are skipped because RemoveAt advances the slot's generation.
    for (int i = 0; i < kMaxSamples; ++i) samples[i] = g_mixer.samples.obj[i] ? g_mixer.samples.RemoveAt(i) : nullptr;
    for (int i = 0; i < kMaxStreams; ++i) streams[i] = g_mixer.streams.obj[i] ? g_mixer.streams.RemoveAt(i) : nullptr;
    for (int i = 0; i < kMaxSongs; ++i) songs[i] = g_mixer.songs.obj[i] ? g_mixer.songs.RemoveAt(i) : nullptr;
}

// Accepts null because FSOUND_Close passes its whole array, empty slots included.
void DestroySample(Sample* s) {
    if (!s) return;
    std::free(s->data);
    std::free(s);
}

}  // namespace

// Picks the voice for a new sound; -1 when none may be taken.
int TakeVoice(int requested, int priority) {
    // With no idle voice, the lowest priority at or below the request loses, and among equals the
    // one started first. With priorities 255, 128, 128 and serials 1, 5, 3, a request at 128 takes
    // index 2.
    if (requested == FSOUND_FREE) {
        for (int i = 0; i < g_mixer.voiceCount; ++i)
            if (!g_mixer.voices[i].active) return i;
        int best = -1;
        for (int i = 0; i < g_mixer.voiceCount; ++i) {
            const Voice& v = g_mixer.voices[i];
            if (v.priority > priority) continue;
            if (best < 0 || v.priority < g_mixer.voices[best].priority ||
                (v.priority == g_mixer.voices[best].priority && v.serial < g_mixer.voices[best].serial))
                best = i;
        }
        return best;
    }
    // A voice asked for by name is taken even if it is busy, whatever its priority.
    Voice* v = FindVoice(requested);
    return v ? int(v - g_mixer.voices) : -1;
}

// Starts a fresh voice (the caller fills in the source).
Voice& StartVoice(int index) {
    // The voice becomes active here with no source and a step of 0, so the caller must set both
    // before releasing the lock.
    Voice& v = g_mixer.voices[index];
    // Must come before the memset, which would wipe the stream pointer needed to clear the
    // stream's back link.
    StopVoice(v);
    uint32_t gen = v.gen + 1;
    // Skips generations whose low 20 bits are zero, since such a handle would look like a bare
    // index: 0xFFFFF is followed by 0x100001.
    if ((gen & kVoiceGenMask) == 0) ++gen;
    std::memset(&v, 0, sizeof v);
    v.gen = gen;
    v.active = true;
    v.volume = 255;
    // A rising start number, which TakeVoice uses to find the oldest voice.
    v.serial = ++g_mixer.serial;
    return v;
}

}  // namespace sndmix

using namespace sndmix;

void SoundSelectHeadless() {
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    // Read by FSOUND_Init, so a mixer that is already running does not change. FSOUND_Close leaves
    // the flag set.
    g_mixer.wantHeadless = true;
}

bool SoundIsHeadless() {
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    return g_mixer.running && g_mixer.headless;
}

int SoundMixRate() {
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    return g_mixer.running ? g_mixer.rate : 0;
}

int SoundRenderHeadless(int16_t* out, int frames) {
    if (!out || frames <= 0) return 0;
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    // Refused while a device is open, because the audio callback is then advancing the same
    // voices.
    if (!g_mixer.running || !g_mixer.headless) {
        std::memset(out, 0, sizeof(int16_t) * 2 * size_t(frames));
        return 0;
    }
    MixLocked(out, frames);
    return frames;
}

signed char FSOUND_SetMemorySystem(void*, int, FSOUND_ALLOCCALLBACK alloc, FSOUND_REALLOCCALLBACK realloc,
                                   FSOUND_FREECALLBACK free) {
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    // The callbacks can be replaced only while the mixer is stopped.
    if (g_mixer.running) return Fail(FSOUND_ERR_ALREADY_INIT);
    g_alloc = alloc;
    g_realloc = realloc;
    g_free = free;
    return Ok();
}

signed char FSOUND_Init(int mixRate, int maxVoices, unsigned int) {
    bool headless;
    {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        if (g_mixer.running) return Fail(FSOUND_ERR_ALREADY_INIT);
        if (mixRate < 8000 || mixRate > 48000 || maxVoices < 1) return Fail(FSOUND_ERR_INVALID_PARAM);
        headless = g_mixer.wantHeadless || DeviceIsHeadless();
        for (Voice& v : g_mixer.voices) StopVoice(v);
        g_mixer.rate = mixRate;
        // Larger requests are cut to 32 without an error; five index bits in a handle can name no
        // more.
        g_mixer.voiceCount = maxVoices < kMaxVoices ? maxVoices : kMaxVoices;
        g_mixer.headless = headless;
        // Set together with rate and voice count before the output opens, because the callback may
        // start mixing at once.
        g_mixer.running = true;
    }
    // A machine without an audio device plays silently: the mixer runs
    // without output, as headless, rather than failing every retry (which
    // would hold the start back a second and leave the game silent anyway).
    if (!headless && !OutputOpen(mixRate)) {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        // Also lets SoundRenderHeadless work and makes FSOUND_Close skip OutputClose.
        g_mixer.headless = true;
    }
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    return Ok();
}

void FSOUND_Close() {
    bool headless;
    {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        if (!g_mixer.running) return;
        headless = g_mixer.headless;
    }
    // Closing the device waits for the audio callback, which takes the lock.
    if (!headless) OutputClose();
    // Static arrays keep over a thousand pointers off the stack. FreeEverythingLocked overwrites
    // every entry, nulls included, so nothing is left from an earlier close.
    static Sample* samples[kMaxSamples];
    static Stream* streams[kMaxStreams];
    static Song* songs[kMaxSongs];
    {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        FreeEverythingLocked(samples, streams, songs);
        g_mixer.running = false;
        g_mixer.headless = false;
        g_mixer.error = FSOUND_ERR_NONE;
    }
    // Destroyed without the lock: the tables and voices no longer refer to these objects.
    for (Sample* s : samples) DestroySample(s);
    for (Stream* s : streams) DestroyStream(s);
    for (Song* s : songs) DestroySong(s);
}

int FSOUND_GetError() {
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    // Holds the result of the latest call that went through Ok or Fail, so read it before making
    // another call.
    return g_mixer.error;
}

// Takes headerless PCM from memory and returns a handle, or 0 on failure. Conversion runs
// unlocked, so a long sample does not hold up the audio callback.
FSOUND_SAMPLE FSOUND_Sample_Load(int, const void* data, unsigned int mode, int length) {
    {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        if (!g_mixer.running) return Fail(FSOUND_ERR_UNINITIALIZED);
        if (!data || length <= 0) return Fail(FSOUND_ERR_INVALID_PARAM);
        if ((mode & (FSOUND_LOADMEMORY | FSOUND_LOADRAW)) != (FSOUND_LOADMEMORY | FSOUND_LOADRAW))
            return Fail(FSOUND_ERR_FILE_FORMAT);
    }
    const int width = (mode & FSOUND_8BITS) ? 1 : 2;
    const int channels = (mode & FSOUND_STEREO) ? 2 : 1;
    const bool isUnsigned = (mode & FSOUND_UNSIGNED) != 0;
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames.
    const uint32_t frames = uint32_t(length) / uint32_t(width * channels);
    if (frames == 0) {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        return Fail(FSOUND_ERR_INVALID_PARAM);
    }
    Sample* s = static_cast<Sample*>(std::calloc(1, sizeof(Sample)));
    int16_t* pcm = static_cast<int16_t*>(std::malloc(sizeof(int16_t) * frames * uint32_t(channels)));
    if (!s || !pcm) {
        std::free(s);
        std::free(pcm);
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        return Fail(FSOUND_ERR_MEMORY);
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const uint32_t count = frames * uint32_t(channels);
    for (uint32_t i = 0; i < count; ++i) {
        int value;
        if (width == 1) {
            // Widens 8-bit to the 16-bit range: unsigned 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            value = isUnsigned ? (int(in[i]) - 128) * 256 : int(int8_t(in[i])) * 256;
        } else {
            // Built from single bytes, low byte first, so neither the alignment of data nor the
            // host's byte order matters: 0x34, 0x12 gives 0x1234.
            int raw = int(in[2 * i]) | (int(in[2 * i + 1]) << 8);
            value = isUnsigned ? raw - 32768 : int(int16_t(uint16_t(raw)));
        }
        pcm[i] = int16_t(value);
    }
    s->data = pcm;
    s->frames = frames;
    s->channels = channels;
    s->loop = (mode & FSOUND_LOOP_NORMAL) != 0;
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    // The running flag is checked again because the mixer may have closed during the conversion.
    // Add returns 0 when the table is full.
    uint32_t handle = g_mixer.running ? g_mixer.samples.Add(s) : 0;
    if (!handle) {
        int err = g_mixer.running ? FSOUND_ERR_MEMORY : FSOUND_ERR_UNINITIALIZED;
        std::free(pcm);
        std::free(s);
        return Fail(err);
    }
    Ok();
    return handle;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE handle) {
    Sample* s;
    {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        // Once removed, the handle is stale and no new voice can pick up the sample.
        s = g_mixer.samples.Remove(handle);
        if (!s) {
            Fail(g_mixer.running ? FSOUND_ERR_INVALID_PARAM : FSOUND_ERR_UNINITIALIZED);
            return;
        }
        // Voices still playing it must stop before the lock is released, or the mixer would read
        // freed PCM.
        for (int i = 0; i < kMaxVoices; ++i)
            if (g_mixer.voices[i].sample == s) StopVoice(g_mixer.voices[i]);
        Ok();
    }
    DestroySample(s);
}

int FSOUND_PlaySoundEx(int voice, FSOUND_SAMPLE handle, FSOUND_DSPUNIT*, signed char startPaused) {
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    Sample* s = g_mixer.running ? g_mixer.samples.Get(handle) : nullptr;
    int index = s ? TakeVoice(voice, kDefaultPriority) : -1;
    if (index < 0) {
        // FSOUND_FREE with no voice to take gives FSOUND_ERR_PLAY, while a stale or out-of-range
        // voice is a bad parameter.
        Fail(!g_mixer.running ? FSOUND_ERR_UNINITIALIZED
             : !s             ? FSOUND_ERR_INVALID_PARAM
             : voice == FSOUND_FREE ? FSOUND_ERR_PLAY
                                    : FSOUND_ERR_INVALID_PARAM);
        return -1;
    }
    Voice& v = StartVoice(index);
    v.sample = s;
    v.sampleHandle = handle;
    // Copied, so FSOUND_SetLoopMode changes this voice and not the sample.
    v.loop = s->loop;
    v.priority = kDefaultPriority;
    v.frequency = 22050;
    v.step = StepFor(v.frequency);
    // Starting paused lets the caller set volume or frequency before the first frame is mixed.
    v.paused = startPaused != 0;
    Ok();
    // Built after StartVoice has advanced the generation, so handles to the voice's previous sound
    // no longer match.
    return VoiceHandle(index);
}

signed char FSOUND_StopSound(int voice) {
    return ForVoices(voice, [](Voice& v) {
        StopVoice(v);
        return true;
    });
}

signed char FSOUND_IsPlaying(int voice) {
    bool any = false;
    signed char ok = ForVoices(voice, [&](Voice& v) {
        // Paused and muted voices count as playing. With FSOUND_ALL, one active voice is enough.
        any = any || v.active;
        return true;
    });
    return ok && any ? 1 : 0;
}

signed char FSOUND_SetVolume(int voice, int volume) {
    volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
    return ForVoices(voice, [=](Voice& v) {
        v.volume = volume;
        return true;
    });
}

signed char FSOUND_SetFrequency(int voice, int frequency) {
    if (frequency <= 0) {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        return Fail(g_mixer.running ? FSOUND_ERR_INVALID_PARAM : FSOUND_ERR_UNINITIALIZED);
    }
    // At the lowest mix rate, 8000, this cap gives a step of 88.2 source frames.
    if (frequency > 705600) frequency = 705600;
    return ForVoices(voice, [=](Voice& v) {
        v.frequency = frequency;
        // Only the step changes, so the sound goes on from its current position.
        v.step = StepFor(frequency);
        return true;
    });
}

signed char FSOUND_SetPriority(int voice, int priority) {
    priority = priority < 0 ? 0 : priority > 255 ? 255 : priority;
    return ForVoices(voice, [=](Voice& v) {
        v.priority = priority;
        return true;
    });
}

signed char FSOUND_SetLoopMode(int voice, unsigned int loopMode) {
    // Other loop modes are refused, as a voice stores just a loop flag.
    if (loopMode != FSOUND_LOOP_OFF && loopMode != FSOUND_LOOP_NORMAL) {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        return Fail(g_mixer.running ? FSOUND_ERR_INVALID_PARAM : FSOUND_ERR_UNINITIALIZED);
    }
    return ForVoices(voice, [=](Voice& v) {
        v.loop = loopMode == FSOUND_LOOP_NORMAL;
        return true;
    });
}

signed char FSOUND_SetPaused(int voice, signed char paused) {
    return ForVoices(voice, [=](Voice& v) {
        // The mixer skips a paused voice without moving its position, so it resumes where it
        // stopped.
        v.paused = paused != 0;
        return true;
    });
}

signed char FSOUND_GetPaused(int voice) {
    // One answer cannot describe all voices, so this returns 0 and leaves the error code as it
    // was.
    if (voice == FSOUND_ALL) return 0;
    bool paused = false;
    signed char ok = ForVoices(voice, [&](Voice& v) {
        paused = v.active && v.paused;
        return true;
    });
    return ok && paused ? 1 : 0;
}

signed char FSOUND_SetMute(int voice, signed char mute) {
    return ForVoices(voice, [=](Voice& v) {
        // Unlike pausing, muting lets the position advance, so the sound can run out while silent.
        v.muted = mute != 0;
        return true;
    });
}
