// The game's pseudo-random generator: four small generators combined, seeded
// once from the tick count at start-up. The engine has its own, separate one.
#pragma once

#include <cstdint>

struct RandomState {
    uint32_t uiCongruential;
    uint32_t uiXorShift;
    uint32_t uiMwcW;  // multiply-with-carry, factor 18000
    uint32_t uiMwcZ;  // multiply-with-carry, factor 36969
};

extern RandomState g_RandomState;

void SeedRandom(int32_t seed);
// SeedRandom with the tick count.
void SeedRandomFromClock();
uint32_t Random();
// lo + (16 bits of Random) % (hi - lo + 1), lo and hi taken as signed 16-bit
// values; the spread is at most 65,536 values. One draw is always made; when
// hi <= lo the result is lo.
int16_t RandomRange(int32_t lo, int32_t hi);
