// The mixer proper: voices and songs summed into stereo 16-bit frames.
// Runs on the audio thread (or in SoundRenderHeadless) under the lock; it
// allocates nothing.
#include "port/sound/internal.h"

#include <cstring>

namespace sndmix {

namespace {

// Sums active voices and songs into a 32-bit buffer, then clamps the sums to 16-bit stereo.
// MixLocked works in chunks, calling MixVoice for each voice that is active and not paused, then
// MixSongs. MixVoice steps through its source in 32.32 fixed point, interpolates between frames
// and stops the voice at its end or on a read failure.
constexpr int kChunk = 1024;
// Shared scratch, so the lock must be held. Sums of 32 voices and 32 songs stay near 2.1 million,
// far inside 32 bits.
int32_t g_acc[kChunk * 2];

inline bool FetchFrame(Voice& v, uint32_t index, int& left, int& right) {
    if (v.sample) {
        const int16_t* p = v.sample->data + size_t(index) * size_t(v.sample->channels);
        left = p[0];
        right = v.sample->channels == 2 ? p[1] : p[0];
        return true;
    }
    return StreamFrame(*v.stream, index, left, right);
}

void MixVoice(Voice& v, int32_t* acc, int frames) {
    const uint32_t total = v.sample ? v.sample->frames : v.stream->frames;
    for (int i = 0; i < frames; ++i) {
        uint32_t index = uint32_t(v.pos >> 32);
        // Checked before any fetch; it also stops an empty source before the modulo below could
        // divide by zero.
        if (index >= total) {
            StopVoice(v);
            return;
        }
        int l0, r0;
        if (!FetchFrame(v, index, l0, r0)) {
            StopVoice(v);
            return;
        }
        const int frac = int((v.pos >> 16) & 0xFFFF);
        int left = l0, right = r0;
        if (frac) {
            int l1 = l0, r1 = r0;
            if (index + 1 < total) {
                if (!FetchFrame(v, index + 1, l1, r1)) l1 = l0, r1 = r0;
            } else if (v.loop && v.sample) {
                // The last frame of a looping sample blends into frame 0, which avoids a click at
                // the seam.
                FetchFrame(v, 0, l1, r1);
            }
            // Linear blend: 100 and 200 with frac 32768 give 150.
            left = l0 + int((int64_t(l1 - l0) * frac) >> 16);
            right = r0 + int((int64_t(r1 - r0) * frac) >> 16);
        }
        if (!v.muted) {
            acc[2 * i] += left * v.volume / 255;
            acc[2 * i + 1] += right * v.volume / 255;
        }
        v.pos += v.step;
        if ((v.pos >> 32) >= total) {
            if (!v.loop) {
                StopVoice(v);
                return;
            }
            // Keeps the overshoot and fraction: with 100 frames, position 102.5 wraps to 2.5.
            v.pos %= uint64_t(total) << 32;
        }
    }
}

inline int16_t Clamp(int32_t x) { return int16_t(x < -32768 ? -32768 : x > 32767 ? 32767 : x); }

}  // namespace

void MixLocked(int16_t* out, int frames) {
    while (frames > 0) {
        // 2500 frames are mixed as 1024, 1024 and 452.
        const int n = frames < kChunk ? frames : kChunk;
        std::memset(g_acc, 0, sizeof(int32_t) * 2 * size_t(n));
        for (int i = 0; i < g_mixer.voiceCount; ++i) {
            Voice& v = g_mixer.voices[i];
            if (v.active && !v.paused) MixVoice(v, g_acc, n);
        }
        MixSongs(g_acc, n);
        for (int i = 0; i < 2 * n; ++i) out[i] = Clamp(g_acc[i]);
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace sndmix
