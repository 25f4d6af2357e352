/*
 * Words a move as a hint and runs the engine search that finds it. The first Update loads the
 * advisor's record, the session's position and a clock into the shared engine; later calls go on
 * calling Think until it reports a move. HintSentence then joins table phrases with piece and
 * square names, and the advisor broadcasts the result and sets bHintReady. ResetEngineState makes
 * the next Update repeat the setup.
 */
#include "game/hint_advisor.h"

#include "engine/host.h"
#include "framework/resources/text_table.h"
#include "framework/util/random.h"
#include "game/computer_player.h"
#include "game/engine_controller.h"
#include "game/game_session.h"
#include "port/wince/wince.h"

static String Text(int32_t index) { return g_pTexts ? g_pTexts->Get(index) : String(); }

// The move word holds the target in bits 0-5, the origin in bits 6-11 and the captured piece in
// bits 16-22. A higher detail tells less: for a quiet move 2 names just the piece, 1 adds its
// square and 0 the target as well.
String HintSentence(BoardModel& board, uint32_t move, int32_t detail, const String& opponent) {
    uint32_t from = move >> 6 & 63;
    uint32_t to = move & 63;
    String s;
    if (!(move & 0x007F0000u)) {
        int32_t r = RandomRange(0, 2);
        s = Text(kTextHintQuiet + r);
        s += PieceName(board.GetPiece(from));
        if (detail < 2) {
            s += Text(r == 1 ? kTextHintQuietFrom + 1 : kTextHintQuietFrom);
            s += SquareName(from);
            if (detail <= 0) {
                s += Text(r == 1 ? kTextHintQuietTo + 1 : kTextHintQuietTo);
                s += SquareName(to);
            }
        }
    } else {
        int32_t captured = board.GetPiece(to);
        if (captured == 0) captured = static_cast<int32_t>(move >> 16 & 0x7F);  // en passant
        // The second wording gives away the moving piece and its square, so it is drawn only at
        // detail 0.
        bool first = detail != 0 || RandomRange(0, 1) == 0;
        if (first) {
            int32_t r = RandomRange(0, 1);
            s = Text(kTextHintCapture + 2 * r);
            s += opponent;
            s += Text(kTextHintCapture + 1 + 2 * r);
            s += PieceName(captured);
            if (detail < 2) {
                s += Text(kTextHintOn);
                s += SquareName(to);
                if (detail < 1) {
                    s += Text(kTextHintWithYour);
                    s += PieceName(board.GetPiece(from));
                    s += Text(kTextHintFrom);
                    s += SquareName(from);
                }
            }
        } else {
            // Draws of 0 and 1 give k = 4 and 8, the text blocks at kTextHintQuietTo + 4 to + 7
            // and + 8 to + 11.
            int32_t k = 4 * (RandomRange(0, 1) + 1);
            s = Text(kTextHintQuietTo + k);
            s += PieceName(board.GetPiece(from));
            s += Text(kTextHintQuietTo + 1 + k);
            s += SquareName(from);
            s += Text(kTextHintQuietTo + 2 + k);
            s += opponent;
            s += Text(kTextHintQuietTo + 3 + k);
            s += PieceName(captured);
        }
    }
    s += Text(kTextSentenceEnd);
    return s;
}

HintAdvisor::HintAdvisor(uint8_t side, GameSession* session) : Player(side, session), bNeedsSetup(1) {
    // A failed load falls back to a default record.
    if (!LoadOpponent(&record, kOpponentHintAdvisor)) record = LoadedOpponent();
}

void HintAdvisor::Update(bool) {
    if (!pSession || !g_pEngineController) return;
    EngineController& c = *g_pEngineController;
    g_iEngineTimeMs = static_cast<int32_t>(GetTickCount());
    if (bNeedsSetup) {
        // Cleared here so that later updates continue the same search instead of restarting it.
        bNeedsSetup = 0;
        // The engine is shared: both players set it up again afterwards.
        if (pSession->pBlackPlayer) pSession->pBlackPlayer->ResetEngineState();
        if (pSession->pWhitePlayer) pSession->pWhitePlayer->ResetEngineState();
        c.SetOpponent(record);
        c.SetPosition(&pSession->boardModel);
        c.SetClock(record.record.middle.iSeconds, 0, 0);
        c.ConfigureForMove(bSide);
    }
    if (!c.Think(false)) {
        // A finished game has no move to suggest: end without a hint.
        if (pSession->boardModel.GameOverCode() != 0) pSession->bHintReady = 1;
        return;
    }
    uint32_t move = *c.BestMove();
    Player* opponent = pSession->GetPlayerNotToMove();
    String name = opponent ? opponent->GetName() : String();
    hint = HintSentence(pSession->boardModel, move, pSession->pSettings->modeSettings.iCommentary, name);
    pSession->BroadcastWithData<const String&>(&GameListener::OnHintReady, hint);
    pSession->bHintReady = 1;
}
