/*
 * Turns indexes into portraits and texts, and type numbers into player objects. The text lookups
 * check the index and add it to a base text number, so opponent 2 gets its name from text 575. An
 * index out of range gives an empty string or the kNone sheet.
 */
#include "game/players.h"

#include <new>

#include "framework/resources/text_table.h"
#include "game/computer_player.h"
#include "game/game_settings.h"
#include "game/human_player.h"

// Without a text table the lookups give empty strings, so they can be called before it exists.
static String Text(int32_t index) { return g_pTexts ? g_pTexts->Get(index) : String(); }

PortraitCell GetOpponentPortrait(int32_t index) {
    if (index < 0 || index >= kClubOpponentCount) return PortraitCell{PortraitCell::kNone, 0};
    return PortraitCell{PortraitCell::kOpponentPortraits, index};
}

PortraitCell GetProfileIcon(int32_t index) {
    if (index < 0 || index >= kProfileIconCount) return PortraitCell{PortraitCell::kNone, 0};
    return PortraitCell{PortraitCell::kProfileIcons, index};
}

String GetOpponentName(int32_t index) {
    if (index < 0 || index >= kClubOpponentCount) return String();
    return Text(kTextOpponentNames + index);
}

String GetOpponentDescription(int32_t index) {
    if (index < 0 || index >= kClubOpponentCount) return String();
    return Text(kTextOpponentDescriptions + index);
}

String GetOpponentGameOverText(int32_t index) {
    if (index < 0 || index >= kClubOpponentCount) return String();
    return Text(kTextOpponentGameOver + index);
}

// Side 1 starts with the white text and side 0 with the black one, until SetName replaces it.
ViewerPlayer::ViewerPlayer(uint8_t side, GameSession* session)
    : Player(side, session), name(Text(side ? kTextViewerWhite : kTextViewerBlack)) {}

String ViewerPlayer::GetDescription() { return Text(kTextViewerDescription); }

Player* CreatePlayer(int32_t type, uint8_t side, GameSession* session) {
    Player* player = nullptr;
    switch (type) {
        case kPlayerHuman: player = new (std::nothrow) HumanPlayer(side, session); break;
        case kPlayerComputer: player = new (std::nothrow) ComputerPlayer(side, session); break;
        case kPlayerNetwork: player = new (std::nothrow) NetworkPlayer(side, session); break;
        case kPlayerViewer: player = new (std::nothrow) ViewerPlayer(side, session); break;
        default: return nullptr;
    }
    // Player's constructor sets iType to 0, so the requested type is stored here once the object
    // exists.
    if (player) player->iType = type;
    return player;
}
