/*
 * Runs four small generators side by side in g_RandomState and mixes their words into one 32-bit
 * result. Seeding must come first: from the all-zero state both multiply-with-carry words and the
 * xorshift word stay 0. The same seed gives the same sequence, and the state has no lock.
 */
#include "framework/util/random.h"

#include "framework/util/system.h"

RandomState g_RandomState = {0, 0, 0, 0};

namespace {

// Signed arithmetic that wraps like the 32-bit machine it was made for,
// without undefined overflow.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

void StepZ(RandomState& s) { s.uiMwcZ = (s.uiMwcZ & 0xFFFFu) * 36969u + (s.uiMwcZ >> 16); }
void StepW(RandomState& s) { s.uiMwcW = (s.uiMwcW & 0xFFFFu) * 18000u + (s.uiMwcW >> 16); }
void StepC(RandomState& s) { s.uiCongruential = s.uiCongruential * 1103515245u + 12345u; }
void StepX(RandomState& s) {
    uint32_t x = s.uiXorShift;
    x ^= x << 17;
    x ^= x >> 13;
    x ^= x << 5;
    s.uiXorShift = x;
}

}  // namespace

void SeedRandom(int32_t s) {
    RandomState& st = g_RandomState;
    // Near INT32_MAX the sum passes the 32-bit range, so it is made in 64 bits and then wrapped.
    const int32_t mixed = Wrap(static_cast<int64_t>(s) + s / 65536);
    st.uiMwcZ = static_cast<uint32_t>(19534 + (mixed / 126) % 34151);
    st.uiMwcW = static_cast<uint32_t>(41020 + (s / 641) % 22959);
    // Lies between 52351 and 131551, thus never 0, a value the xorshift step could not leave.
    st.uiXorShift = static_cast<uint32_t>(91951 + (s / 615) % 39601);
    st.uiCongruential = static_cast<uint32_t>(96949 + s % 92185);
    // Seed 65536 gives 32 + 257 % 32 = 33 rounds. A negative seed can give a negative remainder,
    // so the count runs from 1 to 63.
    const int32_t rounds = 32 + ((s / 65536 + s / 256) % 32);
    for (int32_t i = 0; i < rounds; ++i) {
        StepZ(st);
        StepW(st);
        StepC(st);
        StepX(st);
    }
}

void SeedRandomFromClock() { SeedRandom(static_cast<int32_t>(GetTimeMs())); }

uint32_t Random() {
    RandomState& st = g_RandomState;
    StepZ(st);
    StepZ(st);
    StepW(st);
    StepC(st);
    StepX(st);
    return (((st.uiMwcZ << 16) + st.uiMwcW) ^ st.uiCongruential) + st.uiXorShift;
}

int16_t RandomRange(int32_t lo, int32_t hi) {
    const int32_t l = static_cast<int16_t>(static_cast<uint16_t>(lo));
    const int32_t h = static_cast<int16_t>(static_cast<uint16_t>(hi));
    const int32_t v = static_cast<int32_t>((Random() >> 8) & 0xFFFFu);
    // An empty or reversed range would divide by zero or below it.
    if (h <= l) return static_cast<int16_t>(l);
    return static_cast<int16_t>(static_cast<uint16_t>(l + v % (h - l + 1)));
}
