// The stylus player: tap the piece and tap the target, or drag it there.
#pragma once

#include "game/players.h"

class HumanPlayer : public Player {
public:
    HumanPlayer(uint8_t side, GameSession* session);

    void OnPenDown(GameSession* session, uint32_t square) override;
    void OnPenUp(GameSession* session, uint32_t square) override;
    void OnPenMove(const Point& pen) override;

    // Keeps a copy, so a changed profile shows up only after another call.
    void SetIdentity(const ProfileSummary& summary) { identity = summary; }
    String GetName() override { return identity.name; }
    String GetDescription() override { return identity.country; }
    PortraitCell GetPortrait() override { return GetProfileIcon(identity.iIconId); }
    int32_t GetRating() override { return identity.iRating; }

    // The piece picked up, or kNoSquare. It outlives the pen up of a first tap, so that the next
    // tap can name the target.
    uint32_t uSelected;
    // The last square touched; PickUp clears it after copying it to uSelected.
    uint32_t uPenDown;
    ProfileSummary identity;

private:
    void PickUp();
    void TryMove();
    bool Suspended() const;
};
