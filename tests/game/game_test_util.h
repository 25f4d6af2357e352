// Shared helpers of the game-model tests.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "game/board_model.h"
#include "port/device/device.h"

namespace gametest {

// Chooses the headless device (and its virtual clock) before any test asks
// for the time.
inline bool UseHeadless() {
    static const bool chosen = DeviceSelectHeadless();
    return chosen;
}

// Plays moves given as "e2e4" / "e7e8n" coordinates; false at the first one
// that is not legal.
inline bool Play(BoardModel& model, const std::vector<const char*>& moves) {
    for (const char* m : moves) {
        uint32_t from = MakeSquare(m[1] - '1', m[0] - 'a');
        uint32_t to = MakeSquare(m[3] - '1', m[2] - 'a');
        uint32_t promotion = 0;
        switch (m[4]) {
            case 'n': promotion = 1; break;
            case 'b': promotion = 2; break;
            case 'r': promotion = 3; break;
            case 'q': promotion = 4; break;
            default: break;
        }
        uint32_t move = 0;
        model.CreateMove(from, to, promotion, &move);
        if (move == 0) {
            ADD_FAILURE() << "not legal here: " << m;
            return false;
        }
        model.MakeMove(move);
    }
    return true;
}

}  // namespace gametest
