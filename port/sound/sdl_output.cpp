// The SDL audio device: 16-bit stereo, filled by the mixer in the callback.
#include "port/sound/internal.h"

#include <SDL.h>

#include <cstdio>

namespace sndmix {

namespace {

SDL_AudioDeviceID g_device;

void Callback(void*, Uint8* stream, int len) {
    std::lock_guard<std::mutex> hold(g_mixer.lock);
    MixLocked(reinterpret_cast<int16_t*>(stream), len / 4);
}

}  // namespace

bool OutputOpen(int rate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: no audio (%s)\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = Callback;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware wants.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!g_device) {
        std::fprintf(stderr, "sound: no audio device (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void OutputClose() {
    if (!g_device) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace sndmix
