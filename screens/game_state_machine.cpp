/*
 * Keeps one object per state number and a single current number, and runs every change as leave,
 * then enter. The current number moves before either call, so both already see the new state as
 * current. An enter may call SetState again; such changes nest, and each adds its own pieces to
 * the log. Tick goes only to the current state's object.
 */
#include "screens/game_state_machine.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "screens/state_log.h"

GameStateMachine* g_pGameStateMachine = nullptr;

namespace {

// The names as the log writes them; 32 and 46 log as empty names.
const char* const kStateNames[kGameStateMax + 1] = {
    "kGameStateIntro",
    "kGameStateMenus",
    "kGameStatePlaying",
    "kGameStateMenuMain",
    "kGameStateMenuEnvironmentSettings",
    "kGameStateMenuProfileOpen",
    "kGameStateMenuProfileNew",
    "kGameStateMenuProfileEdit",
    "kGameStateMenuNewGame",
    "kGameStateMenuNewGameLocal",
    "kGameStateMenuNewGameLocalVSHuman",
    "kGameStateStartNewGameLocalVSHuman",
    "kGameStateMenuNewGameLocalVSComputer",
    "kGameStateStartNewGameLocalVSComputer",
    "kGameStateMenuNewGameOnline",
    "kGameStateMenuNewGameOnlineLANJoin",
    "kGameStateStartNewGameOnlineLANJoin",
    "kGameStateMenuNewGameOnlineLANHost",
    "kGameStateStartNewGameOnlineLANHost",
    "kGameStateMenuNewGameOnlineZone",
    "kGameStateStartNewGameOnlineZone",
    "kGameStateMenuNewGameChessClub",
    "kGameStateMenuNewGameChessClubExhibition",
    "kGameStateStartNewGameChessClubExhibition",
    "kGameStateMenuNewGameChessClubChampionship",
    "kGameStateStartNewGameChessClubChampionship",
    "kGameStateMenuNewGameOpenBoard",
    "kGameStateStartNewGameOpenBoard",
    "kGameStateMenuImportGame",
    "kGameStateStartImportGame",
    "kGameStateMenuLoadGame",
    "kGameStateStartLoadGame",
    "",
    "kGameStateMenuCredits",
    "kGameStateMenuTutorials",
    "kGameStateStartTutorial",
    "kGameStateEndTutorial",
    "kGameStateMenuConnectingToHost",
    "kGameStateMenuConnectingToClient",
    "kGameStateGameStart",
    "kGameStateGameHumanTurn",
    "kGameStateGameHumanPromotion",
    "kGameStateGameCPUTurn",
    "kGameStateGameNetworkTurn",
    "kGameStateGameOver",
    "kGameStateConnectionLost",
    "",
    "kGameStateMax",
};

// The longest line piece is an arrow between two names; this leaves room.
constexpr size_t kLogPieceCapacity = 256;

}  // namespace

GameStateMachine::GameStateMachine(GameStateFactory factory) : iCurrent(kGameStateNone), apStates() {
    // No slot stays empty: a missing factory, or a factory returning null, yields a
    // GameStateDefault. Number 46 gets an object too, so the first SetState has a state to leave.
    for (int32_t i = 0; i < kGameStateObjectCount; ++i) {
        GameState* state = factory != nullptr ? factory(i) : nullptr;
        apStates[i] = state != nullptr ? state : new GameStateDefault(i);
    }
    // 62 characters: a newline at 0, asterisks at 1 to 59, a newline at 60 and the terminator at
    // 61.
    char banner[kStateLogBannerLength + 3];
    banner[0] = '\n';
    memset(banner + 1, '*', kStateLogBannerLength);
    banner[kStateLogBannerLength + 1] = '\n';
    banner[kStateLogBannerLength + 2] = 0;
    Log("%s", banner);
}

GameStateMachine::~GameStateMachine() { DeleteStates(); }

void GameStateMachine::SetState(int32_t state, void* parameter) {
    if (state < 0 || state >= kGameStateObjectCount) return;
    const int32_t old = iCurrent;
    iCurrent = state;
    Log("%s -> %s", StateNameText(old), StateNameText(state));
    // iCurrent has already moved on, so the outgoing state is found through the saved number.
    if (GameState* leaving = GetState(old)) leaving->Leave(apStates[state]);
    // The enter may set a further state itself (start states go on to
    // playing), so the closing line reads iCurrent afresh.
    if (GameState* entering = apStates[state]) entering->Enter(GetState(old), parameter);
    // After a nested change this lands on a line of its own: the inner SetState has already
    // written its arrow and closing line.
    Log(" = %s\n", StateNameText(iCurrent));
}

void GameStateMachine::Tick() {
    if (GameState* state = GetState(iCurrent)) state->Tick();
}

void GameStateMachine::DeleteStates() {
    for (GameState*& state : apStates) {
        // Nulling the slots lets the destructor repeat this harmlessly, and GetState then returns
        // null, which Tick and SetState skip.
        delete state;
        state = nullptr;
    }
}

const char* GameStateMachine::StateNameText(int32_t number) {
    // Accepts 47 as well, one more than there are state objects, because the table names
    // kGameStateMax.
    return number >= 0 && number <= kGameStateMax ? kStateNames[number] : "";
}

String GameStateMachine::StateName(int32_t number) { return String(StateNameText(number)); }

void GameStateMachine::Log(const char* format, ...) {
    char text[kLogPieceCapacity];
    va_list args;
    va_start(args, format);
    // A piece longer than 255 characters is cut to fit; a negative result means formatting failed,
    // and nothing is written.
    const int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    WriteStateLog(text);
}
