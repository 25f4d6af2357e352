// The screens that show a game derive from GameListener and override what
// they need; the session calls every attached listener in attach order.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"

class GameSession;
class String;
class BoardView;
struct BoardAnimation;

// Bits of the OnMoveMade flags byte.
enum : uint8_t {
    kMoveFlagCapture = 0x02,
    kMoveFlagCastling = 0x04,
    kMoveFlagCheck = 0x08,
};

class GameListener {
public:
    virtual ~GameListener() {}

    virtual void OnMoveMade(GameSession*, uint32_t /*move*/, uint8_t /*flags*/) {}
    virtual void OnIllegalMove(GameSession*) {}
    virtual void OnPositionChanged(GameSession*) {}
    virtual void OnBoardFlipped(GameSession*) {}
    virtual void OnPieceDragged(GameSession*, const Point& /*pen*/, uint32_t /*square*/) {}
    virtual void OnPiecePickedUp(GameSession*, uint32_t /*square*/) {}
    virtual void OnSelectionEnded(GameSession*) {}
    virtual void OnNewGame(GameSession*) {}
    virtual void OnPromotionNeeded(GameSession*, int32_t /*side*/, uint32_t /*from*/, uint32_t /*to*/) {}
    // 1 before and 0 after a batch of board changes.
    virtual void OnBulkChange(int32_t /*begin*/) {}
    virtual void OnEvalRose(const String& /*comment*/) {}
    virtual void OnEvalFell(const String& /*comment*/) {}
    virtual void OnHintReady(const String& /*hint*/) {}
    virtual void OnDrawOffered() {}
    // Two-pass: clearing the flag takes the event over (see
    // GameSession::BroadcastTwoPass); a flag of 0 means "carry it out now".
    virtual void OnDrawAccepted(uint8_t& /*flag*/) {}
    virtual void OnDrawDeclined(uint8_t& /*flag*/) {}
    virtual void OnReserved1() {}
    virtual void OnReserved2() {}
    virtual void OnAnimation(BoardView*, const BoardAnimation* /*animation*/) {}

    void Attach(GameSession* session);
    void Detach(GameSession* session);
};
