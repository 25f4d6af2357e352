// Tracker modules through libxmp, one player context per song.
#include "port/sound/internal.h"

#include <cstdlib>
#include <cstring>

namespace sndmix {

namespace {

// Runs `fn` on the song a handle names, under the lock.
template <typename Fn>
signed char WithSong(FMUSIC_MODULE handle, Fn fn) {
    // Held while fn runs, so the audio thread cannot use the libxmp context at the same time, and
    // fn must not lock again.
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    if (!g_mixer.running) return Fail(FSOUND_ERR_UNINITIALIZED);
    Song* s = g_mixer.songs.Get(handle);
    if (!s) return Fail(FSOUND_ERR_INVALID_PARAM);
    return fn(*s) ? Ok() : Fail(FSOUND_ERR_INVALID_PARAM);
}

void ApplySeparation(Song& s) {
    // The setting needs a running player, so a value chosen earlier waits in separation until
    // FMUSIC_PlaySong applies it. -1 leaves libxmp's default.
    if (s.started && s.separation >= 0) xmp_set_player(s.ctx, XMP_PLAYER_MIX, s.separation);
}

void EndPlayer(Song& s) {
    if (s.started) xmp_end_player(s.ctx);
    s.started = false;
    s.finished = false;
    // The buffer belongs to the player that has just ended. With both counters at 0, the next mix
    // renders a new frame before reading.
    s.buf = nullptr;
    s.bufFrames = s.bufPos = 0;
}

// Copies from libxmp's current frame and renders another when it runs out. What is left over stays
// in buf for the next call, as frame sizes need not match the requested count.
void MixSong(Song& s, int32_t* acc, int frames) {
    int done = 0;
    while (done < frames) {
        if (s.bufPos >= s.bufFrames) {
            // Nonzero means the module ended or the player failed; either way the song stays
            // silent until it is played again.
            if (xmp_play_frame(s.ctx) != 0) {
                s.finished = true;
                return;
            }
            xmp_frame_info fi;
            xmp_get_frame_info(s.ctx, &fi);
            if (fi.loop_count > s.loopBase) {
                // Recorded even while looping, so switching looping off later lets the song run to
                // its next loop point instead of ending at once on loops already played.
                s.loopBase = fi.loop_count;
                if (!s.looping) {
                    s.finished = true;
                    return;
                }
            }
            s.buf = static_cast<const int16_t*>(fi.buffer);
            // Bytes to stereo 16-bit frames, 4 bytes each: 3528 bytes are 882 frames.
            s.bufFrames = fi.buffer_size / 4;
            s.bufPos = 0;
            if (s.bufFrames <= 0 || !s.buf) {  // never expected; do not spin on it
                s.finished = true;
                return;
            }
            continue;
        }
        int n = s.bufFrames - s.bufPos;
        if (n > frames - done) n = frames - done;
        const int16_t* in = s.buf + 2 * s.bufPos;
        int32_t* out = acc + 2 * done;
        for (int i = 0; i < 2 * n; ++i) out[i] += in[i] * s.volume / 255;
        s.bufPos += n;
        done += n;
    }
}

}  // namespace

void MixSongs(int32_t* acc, int frames) {
    for (int i = 0; i < kMaxSongs; ++i) {
        Song* s = g_mixer.songs.obj[i];
        // A finished song keeps its player and its slot until it is stopped, replayed or freed.
        if (s && s->started && !s->paused && !s->finished) MixSong(*s, acc, frames);
    }
}

// Call it once the song is out of its table or was never added. The player ends before its module
// is released, and the context goes last.
void DestroySong(Song* s) {
    if (!s) return;
    EndPlayer(*s);
    xmp_release_module(s->ctx);
    xmp_free_context(s->ctx);
    std::free(s);
}

}  // namespace sndmix

using namespace sndmix;

FMUSIC_MODULE FMUSIC_LoadSongMemory(const void* data, int length) {
    {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        if (!g_mixer.running) return Fail(FSOUND_ERR_UNINITIALIZED);
        if (!data || length <= 0) return Fail(FSOUND_ERR_INVALID_PARAM);
    }
    // Loading takes a while and touches nothing shared, so it runs unlocked.
    Song* s = static_cast<Song*>(std::calloc(1, sizeof(Song)));
    // Skipped when the song allocation failed, so one null check covers both failures.
    xmp_context ctx = s ? xmp_create_context() : nullptr;
    if (!ctx) {
        std::free(s);
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        return Fail(FSOUND_ERR_MEMORY);
    }
    if (xmp_load_module_from_memory(ctx, data, length) != 0) {
        // No module was loaded, so the context is freed directly instead of through DestroySong.
        xmp_free_context(ctx);
        std::free(s);
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        return Fail(FSOUND_ERR_FILE_FORMAT);
    }
    s->ctx = ctx;
    // A new song repeats at full volume until told otherwise.
    s->looping = true;
    s->volume = 255;
    s->separation = -1;
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    uint32_t handle = 0;
    // The mixer may have closed during the load, so running is tested before Add; a stopped mixer
    // must not gain a song.
    int err = !g_mixer.running ? FSOUND_ERR_UNINITIALIZED
              : !(handle = g_mixer.songs.Add(s)) ? FSOUND_ERR_MEMORY
                                                  : FSOUND_ERR_NONE;
    if (err) {
        // Only reached with the lock held; the song was never visible.
        DestroySong(s);
        return Fail(err);
    }
    Ok();
    return handle;
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE handle) {
    Song* s;
    {
        std::lock_guard<std::mutex> hold(g_mixer.lock);
        // Once the song is out of the table, MixSongs cannot reach it, so it can be destroyed
        // after the lock is released.
        s = g_mixer.running ? g_mixer.songs.Remove(handle) : nullptr;
        if (!s) return Fail(g_mixer.running ? FSOUND_ERR_INVALID_PARAM : FSOUND_ERR_UNINITIALIZED);
        Ok();
    }
    DestroySong(s);
    return 1;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE handle) {
    return WithSong(handle, [](Song& s) {
        // Playing a song that is already started restarts it and clears its finished flag.
        EndPlayer(s);
        // Format 0 asks for signed 16-bit stereo at the mix rate, which MixSong relies on when it
        // divides the buffer size by 4.
        if (xmp_start_player(s.ctx, g_mixer.rate, 0) != 0) return false;
        s.started = true;
        s.paused = false;
        // The new player counts loops from zero; an old base would hide its first repeats.
        s.loopBase = 0;
        ApplySeparation(s);
        return true;
    });
}

signed char FMUSIC_StopSong(FMUSIC_MODULE handle) {
    return WithSong(handle, [](Song& s) {
        // The module stays loaded, so FMUSIC_PlaySong can start it again from the beginning.
        EndPlayer(s);
        return true;
    });
}

signed char FMUSIC_SetPaused(FMUSIC_MODULE handle, signed char paused) {
    return WithSong(handle, [=](Song& s) {
        s.paused = paused != 0;
        return true;
    });
}

signed char FMUSIC_GetPaused(FMUSIC_MODULE handle) {
    bool paused = false;
    signed char ok = WithSong(handle, [&](Song& s) {
        paused = s.paused;
        return true;
    });
    return ok && paused ? 1 : 0;
}

signed char FMUSIC_IsPlaying(FMUSIC_MODULE handle) {
    bool playing = false;
    signed char ok = WithSong(handle, [&](Song& s) {
        // A paused song still counts as playing.
        playing = s.started && !s.finished;
        return true;
    });
    return ok && playing ? 1 : 0;
}

signed char FMUSIC_IsFinished(FMUSIC_MODULE handle) {
    bool finished = false;
    signed char ok = WithSong(handle, [&](Song& s) {
        // Stopping a song clears both flags, so this is true only for one that ended by itself.
        finished = s.started && s.finished;
        return true;
    });
    return ok && finished ? 1 : 0;
}

signed char FMUSIC_SetMasterVolume(FMUSIC_MODULE handle, int volume) {
    volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
    return WithSong(handle, [=](Song& s) {
        s.volume = volume;
        return true;
    });
}

signed char FMUSIC_SetLooping(FMUSIC_MODULE handle, signed char looping) {
    return WithSong(handle, [=](Song& s) {
        s.looping = looping != 0;
        return true;
    });
}

signed char FMUSIC_SetOrder(FMUSIC_MODULE handle, int order) {
    return WithSong(handle, [=](Song& s) {
        // A position can be set only in a live player, so jumping before FMUSIC_PlaySong or after
        // the end fails.
        if (!s.started || s.finished) return false;
        if (xmp_set_position(s.ctx, order) < 0) return false;
        s.bufPos = s.bufFrames;  // drop what was rendered at the old place
        return true;
    });
}

signed char FMUSIC_SetPanSeperation(FMUSIC_MODULE handle, float separation) {
    // Written as a negated test so that NaN also becomes 0.
    if (!(separation >= 0.0f)) separation = 0.0f;
    if (separation > 1.0f) separation = 1.0f;
    // Rounded to libxmp's 0-100 scale: 0.5 gives 50.
    const int mix = int(separation * 100.0f + 0.5f);
    return WithSong(handle, [=](Song& s) {
        s.separation = mix;
        ApplySeparation(s);
        return true;
    });
}

signed char FMUSIC_SetSample(FMUSIC_MODULE handle, int sampleNumber, FSOUND_SAMPLE sampleHandle) {
    return WithSong(handle, [=](Song& s) {
        // Looked up under the same lock that FSOUND_Sample_Free takes, so the source cannot vanish
        // during the copy.
        const Sample* from = g_mixer.samples.Get(sampleHandle);
        xmp_module_info info;
        xmp_get_module_info(s.ctx, &info);
        if (!from || !info.mod || sampleNumber < 0 || sampleNumber >= info.mod->smp) return false;
        xmp_sample& to = info.mod->xxs[sampleNumber];
        const bool wide = (to.flg & XMP_SAMPLE_16BIT) != 0;
        // Written into the module sample's own buffer, so it must fit there.
        if (!to.data || from->frames > uint32_t(to.len)) return false;
        // The interpolator reads a few frames past the end: up to four of
        // them that still lie in the old space repeat the loop start (or
        // the last frame), the way the loader prepares its own samples.
        const uint32_t frames = from->frames;
        // 100 frames into a space of 200 write 104 entries; into a space of 102 they write 102.
        uint32_t end = frames + 4 < uint32_t(to.len) ? frames + 4 : uint32_t(to.len);
        for (uint32_t i = 0; i < end; ++i) {
            // For a looping source of 100 frames, entry 101 repeats frame 1; without a loop it
            // repeats frame 99.
            const uint32_t src = i < frames ? i : from->loop ? (i - frames) % frames : frames - 1;
            // Stepping by the channel count takes the left channel of a stereo source.
            const int16_t v = from->data[size_t(src) * size_t(from->channels)];
            if (wide)
                std::memcpy(to.data + 2 * i, &v, 2);
            else
                to.data[i] = static_cast<unsigned char>(int8_t(v >> 8));
        }
        // The length shrinks to the new sample, so a later replacement must fit this shorter
        // length.
        to.len = int(from->frames);
        to.lps = 0;
        to.lpe = from->loop ? int(from->frames) : 0;
        if (from->loop)
            to.flg |= XMP_SAMPLE_LOOP;
        else
            to.flg &= ~XMP_SAMPLE_LOOP;
        // The copied data loops forward or not at all, so direction flags left from the old sample
        // must go.
        to.flg &= ~(XMP_SAMPLE_LOOP_BIDIR | XMP_SAMPLE_LOOP_REVERSE);
        return true;
    });
}
