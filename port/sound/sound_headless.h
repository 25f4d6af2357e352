// Driving the mixer without an output device, for tests.
#pragma once

#include <cstdint>

// Makes the next FSOUND_Init run without output even when the device is the
// SDL one. Headless is also chosen when the active device is headless.
void SoundSelectHeadless();
// True while the mixer runs without output.
bool SoundIsHeadless();
// Mixes `frames` stereo frames (left, right interleaved, 16-bit, at the
// mix rate) into `out`. Returns the frames rendered: `frames` while the
// mixer runs headless; otherwise 0, and `out` is filled with silence.
int SoundRenderHeadless(int16_t* out, int frames);
// The mix rate of the running mixer (0 when not running).
int SoundMixRate();
