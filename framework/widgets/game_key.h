// Key codes that the window procedure hands to Widget::OnKeyDown / OnKeyUp.
#pragma once

#include <cstdint>

enum GameKey : int32_t {
    kKeyNone = 0,
    kKeyLeft = 1,
    kKeyRight = 2,
    kKeyUp = 3,
    kKeyDown = 4,
    kKeyA = 8,
    kKeyB = 9,
    kKeyC = 10,
    kKeyOtherAppButton = 45,
    kKeyStart = 46,
};
