// One side's mover in a game session, the network and viewer kinds, the
// factory, and the lookups that give opponents and profiles their names,
// pictures and texts.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"
#include "framework/util/string.h"
#include "game/profile_manager.h"

class GameSession;

// A cell of one of the two sprite sheets the screens draw portraits from.
struct PortraitCell {
    enum Sheet : int32_t { kNone = 0, kOpponentPortraits = 1, kProfileIcons = 2 };
    int32_t iSheet;
    int32_t iCell;
};

PortraitCell GetOpponentPortrait(int32_t index);  // 0-44
PortraitCell GetProfileIcon(int32_t index);       // 0-29
String GetOpponentName(int32_t index);            // text #573 + index
String GetOpponentDescription(int32_t index);     // text #467 + index
String GetOpponentGameOverText(int32_t index);    // text #618 + index

// Text numbers used by the players.
enum : int32_t {
    kTextComputerName = 224,
    kTextViewerDescription = 456,
    kTextOpponentDescriptions = 467,
    kTextComputerDescription = 512,
    kTextOpponentNames = 573,
    kTextOpponentGameOver = 618,
    kTextViewerBlack = 740,
    kTextViewerWhite = 741,
};

class Player {
public:
    Player(uint8_t side, GameSession* session) : bSide(side), pSession(session), iType(0) {}
    virtual ~Player() {}

    virtual void OnPenDown(GameSession*, uint32_t /*square*/) {}
    virtual void OnPenUp(GameSession*, uint32_t /*square*/) {}
    virtual void OnPenMove(const Point& /*pen*/) {}
    virtual void Update(bool /*isMyTurn*/) {}
    virtual void OnOpponentMoved(uint32_t /*move*/) {}
    virtual void OnPositionChanged() {}
    virtual String GetName() = 0;
    virtual String GetDescription() = 0;
    virtual PortraitCell GetPortrait() = 0;
    virtual int32_t GetRating() = 0;
    virtual void ResetEngineState() {}

    uint8_t bSide;  // 1 white, 0 black
    GameSession* pSession;
    int32_t iType;

private:
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
};

class NetworkPlayer : public Player {
public:
    NetworkPlayer(uint8_t side, GameSession* session) : Player(side, session) {}

    void SetIdentity(const ProfileSummary& summary) { identity = summary; }
    String GetName() override { return identity.name; }
    String GetDescription() override { return identity.country; }
    PortraitCell GetPortrait() override { return GetProfileIcon(identity.iIconId); }
    int32_t GetRating() override { return identity.iRating; }

    ProfileSummary identity;
};

class ViewerPlayer : public Player {
public:
    ViewerPlayer(uint8_t side, GameSession* session);

    // The replayed game's White or Black tag.
    void SetName(const String& text) { name = text; }
    String GetName() override { return name; }
    String GetDescription() override;
    PortraitCell GetPortrait() override { return GetOpponentPortrait(0); }
    int32_t GetRating() override { return 0; }

    String name;
};

// Type 1 computer, 2 human, 3 network, 4 viewer; null for any other type or
// when memory runs out.
Player* CreatePlayer(int32_t type, uint8_t side, GameSession* session);
