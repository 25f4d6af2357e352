// A one-shot player that, while the game is suspended, searches once for
// the side to move and turns the move it finds into a hint sentence.
#pragma once

#include "game/opponent.h"
#include "game/players.h"

class BoardModel;

// The hint for `move` on `board` (the side to move's move); opponent is
// the name of the player not to move.
String HintSentence(BoardModel& board, uint32_t move, int32_t detail, const String& opponent);

class HintAdvisor : public Player {
public:
    HintAdvisor(uint8_t side, GameSession* session);

    void Update(bool isMyTurn) override;
    String GetName() override { return String(); }
    String GetDescription() override { return String(); }
    PortraitCell GetPortrait() override { return PortraitCell{PortraitCell::kNone, 0}; }
    int32_t GetRating() override { return 0; }
    void ResetEngineState() override { bNeedsSetup = 1; }

    uint8_t bNeedsSetup;
    LoadedOpponent record;
    String hint;
};
