/*
 * Plays one side with the shared engine controller, a step per Update, and words the coach's
 * comments. On the human's turn it ponders or searches for the reply it expects. If the opponent
 * record asks for analysis and the human plays something else, MyTurn first searches to judge that
 * move, then searches again with the opponent's own record for the answer. bConfigured tells
 * whether the current phase has been set up, bPlaying whether the search is for a move rather than
 * a judgement. A finished move waits in uReadyMove until uPlayAt.
 */
#include "game/computer_player.h"

#include <climits>

#include "engine/host.h"
#include "framework/resources/text_table.h"
#include "framework/util/random.h"
#include "game/engine_controller.h"
#include "game/game_session.h"
#include "port/wince/wince.h"

namespace {

String Text(int32_t index) { return g_pTexts ? g_pTexts->Get(index) : String(); }

OpponentLoader s_loader = nullptr;

}  // namespace

void SetOpponentLoader(OpponentLoader loader) { s_loader = loader; }

bool LoadOpponent(LoadedOpponent* out, int32_t index) {
    return s_loader ? s_loader(out, index) : LoadedOpponent::Load(out, index);
}

String PieceName(int32_t piece) {
    // The low four bits pick the name and higher bits are ignored. The text numbers follow another
    // order than the piece codes, so a plain offset would not do.
    switch (piece & 0x0F) {
        case 1: return Text(kTextPiecePawn);
        case 2: return Text(kTextPieceKnight);
        case 3: return Text(kTextPieceBishop);
        case 4: return Text(kTextPieceRook);
        case 5: return Text(kTextPieceQueen);
        case 6: return Text(kTextPieceKing);
        default: return String();
    }
}

String SquareName(uint32_t square) {
    if (square & 0x40) return String();
    // Square 28 is file 4, rank 3, which gives texts 424 and 451: e4.
    String s = Text(kTextFileNames + static_cast<int32_t>(square & 7));
    s += Text(kTextRankNames + static_cast<int32_t>(square >> 3));
    return s;
}

int32_t CoachMargin(int32_t level) {
    if (level == 0) return 20;
    if (level == 1) return 50;
    return 0;
}

int32_t CoachVerdict(int32_t gain, int32_t level) {
    int32_t margin = CoachMargin(level);
    if (margin == 0) return 0;
    // Praise needs more than half the margin, a warning more than all of it: at level 0 a gain of
    // 11 is praised and a loss of 21 draws a warning.
    if (gain > margin / 2) return 1;
    if (-gain > margin) return -1;
    return 0;
}

String GoodMoveComment(int32_t gain) {
    // Steps of 20 from 40 on: a gain of 75 gives 2, text 142.
    int32_t n = gain < 40 ? 0 : gain < 60 ? 1 : gain < 80 ? 2 : gain < 100 ? 3 : gain < 120 ? 4 : 5;
    return Text(kTextGoodMove + n);
}

// The captured piece: on the target square, or (en passant) in the move.
static String CapturedName(BoardModel& board, uint32_t move) {
    int32_t piece = board.GetPiece(move & 63);
    if (piece == 0) piece = static_cast<int32_t>(move >> 16 & 0x7F);
    return PieceName(piece);
}

// Picks the first sentence by the loss (-120 gives 2, text 190), then describes best in as much
// detail as asked. The board must stand before best is played, because the piece names are read
// from it. A move holds its target in bits 0-5, its origin in bits 6-11 and a captured piece from
// bit 16.
String BadMoveComment(int32_t gain, int32_t detail, BoardModel& board, uint32_t best, const String& mover) {
    int32_t n = gain >= -49 ? 0 : gain >= -99 ? 1 : gain >= -174 ? 2 : gain >= -249 ? 3 : gain >= -499 ? 4 : 5;
    String s = Text(kTextBadMove + n);
    if (detail > 2 || best == 0) return s;
    uint32_t from = best >> 6 & 63;
    uint32_t to = best & 63;
    if (best & 0x007F0000u) {
        int32_t r = RandomRange(0, 2);
        s += Text(kTextCoachCapture + r);
        s += CapturedName(board, best);
        if (detail < 2) {
            s += Text(kTextCoachCaptureOn);
            s += SquareName(to);
        }
        if (detail == 0) {
            s += Text(kTextCoachBecause);
            s += mover;
            s += Text(kTextCoachWithThe);
            s += PieceName(board.GetPiece(from));
            s += Text(kTextCoachFrom);
            s += SquareName(from);
        }
    } else {
        int32_t r = RandomRange(0, 1);
        // Each form is a pair of texts with the mover's name between them: r = 1 uses 186 and 187.
        s += Text(kTextCoachQuiet + 2 * r);
        s += mover;
        s += Text(kTextCoachQuiet + 1 + 2 * r);
        s += PieceName(board.GetPiece(from));
        if (detail < 2) {
            s += Text(kTextCoachQuietFrom);
            s += SquareName(from);
        }
        if (detail == 0) {
            s += Text(kTextCoachTo);
            s += SquareName(to);
        }
    }
    s += Text(kTextSentenceEnd);
    return s;
}

ComputerPlayer::ComputerPlayer(uint8_t side, GameSession* session)
    : Player(side, session),
      bNeedsSetup(1),
      bConfigured(0),
      iOpponentIndex(session && session->pSettings ? session->pSettings->iOpponentIndex : 0),
      iDrawCounter(4),
      uReadyMove(0),
      uPlayAt(0),
      bPlaying(0),
      bPredicting(0),
      uPredictedReply(0),
      iPredictedScore(0) {
    analysis = LoadedOpponent();
}

void ComputerPlayer::Update(bool isMyTurn) {
    if (!pSession || pSession->bSuspended || !g_pEngineController) return;
    if (bNeedsSetup) {
        // On the opponent's turn this is 1, because OpponentsTurn sets up its prediction search
        // only while the flag is set.
        bConfigured = isMyTurn ? 0 : 1;
        bNeedsSetup = 0;
    }
    g_iEngineTimeMs = pSession->clock.iElapsedMs;
    if (isMyTurn)
        MyTurn();
    else
        OpponentsTurn();
}

bool ComputerPlayer::FastGame() const {
    const TimeControl* control = pSession->clock.GetControl();
    return control && control->iSeconds >= 1 && control->iSeconds <= 600;
}

int32_t ComputerPlayer::OwnScore() const {
    int32_t white = g_pEngineController->iScore;
    return bSide ? white : -white;
}

void ComputerPlayer::ConfigureSearch(const LoadedOpponent& record) {
    EngineController& c = *g_pEngineController;
    c.SetOpponent(record);
    c.SetPosition(&pSession->boardModel);
    const ChessClock& clock = pSession->clock;
    const ClockSide& own = bSide ? clock.white : clock.black;
    const TimeControl* control = clock.GetControl();
    // MoveMade adds no increment in overtime, so the engine is given none either.
    int32_t increment = control && !own.bInOvertime ? control->iIncrement : 0;
    c.SetClock(own.iSecondsLeft, own.iMovesToGo, increment);
    c.ConfigureForMove(bSide);
}

void ComputerPlayer::DrawPlayTime() {
    // The delay field is read as 16 bits without sign and drawn with the
    // full generator, so long authored delays keep their whole window.
    uint32_t d = static_cast<uint16_t>(pSession->pSettings->opponent.record.iThinkDelayMs);
    // Gives d to 2 * d: 1000 becomes 1000 to 2000 ms, halved in a fast game. The + 1 keeps the
    // divisor above 0 when d is 0.
    uint32_t delay = d + Random() % (d + 1);
    if (FastGame()) delay /= 2;
    uPlayAt = GetTickCount() + delay;
    // 0 stands for no time drawn yet, so a real time must not be 0.
    if (uPlayAt == 0) uPlayAt = 1;
}

// Sets up, searches and plays over many calls. When the human's move is to be judged there are two
// passes: the analysis, then, with bConfigured cleared again, the search for the reply. uPlayAt is
// drawn in the first pass alone, so the delay covers both.
void ComputerPlayer::MyTurn() {
    EngineController& c = *g_pEngineController;
    GameSettings& settings = *pSession->pSettings;
    BoardModel& board = pSession->boardModel;

    if (!bConfigured) {
        const LoadedOpponent* use = &settings.opponent;
        if (!settings.opponent.record.iAnalysis || bPlaying) {
            bPlaying = 1;
        } else {
            bPlaying = 0;
            if (bPredicting) {
                c.StopSearch();
                bPredicting = 0;
            }
            if (uPredictedReply) {
                // The move actually played is the last one of the history.
                uint32_t played = 0;
                // If Undo or Redo fails, played stays 0 and can't match the prediction, which is
                // not 0 here.
                if (board.Undo() && board.Redo()) played = board.uLastStepMove;
                if (played == uPredictedReply) {
                    iPredictedScore = 0;
                    bPlaying = 1;
                }
                // Used up here, as OpponentsTurn predicts again only when this is 0.
                uPredictedReply = 0;
            } else {
                // Nothing was predicted for this move: nothing to judge it by.
                bPlaying = 1;
            }
            if (!bPlaying) {
                const ClockSide& own = bSide ? pSession->clock.white : pSession->clock.black;
                int32_t index = FastGame() || own.iSecondsLeft < 120 ? kOpponentAnalysisFast : kOpponentAnalysis;
                if (LoadOpponent(&analysis, index))
                    use = &analysis;
                else
                    bPlaying = 1;
            }
        }
        ConfigureSearch(*use);
        bConfigured = 1;
        uReadyMove = 0;
        if (uPlayAt == 0) DrawPlayTime();
    }

    if (uReadyMove == 0 && c.Think(false)) {
        if (bPlaying) {
            uReadyMove = *c.BestMove();
            // Takes four drawish moves in a row, past a visible length of 30, to get from 4 to 0;
            // a move that fails the test starts the count again.
            if (c.IsDrawish() && board.VisibleLength() > 30 && iDrawCounter > 0)
                --iDrawCounter;
            else
                iDrawCounter = 4;
        } else {
            AnalysisDone();
            bPlaying = 1;
            bConfigured = 0;
        }
    }

    // The signed difference survives the wrap of the tick counter: 0x10 - 0xFFFFFFF0 is 32, so the
    // time has come.
    if (uReadyMove != 0 && static_cast<int32_t>(GetTickCount() - uPlayAt) >= 0) {
        uint32_t move = uReadyMove;
        // Reset before the move is played, so the next turn starts with no move, a new delay and a
        // new choice between judging and playing.
        uReadyMove = 0;
        uPlayAt = 0;
        bPlaying = 0;
        pSession->PlayMove(move);
    }
}

void ComputerPlayer::AnalysisDone() {
    GameSettings& settings = *pSession->pSettings;
    // Both scores are seen from the computer's side: 30 predicted and 110 found give -80, a loss
    // of 80 centipawns for the human.
    int32_t gain = iPredictedScore - OwnScore();
    int32_t verdict = CoachVerdict(gain, settings.modeSettings.iCoachLevel);
    if (verdict > 0) {
        comment = GoodMoveComment(gain);
        pSession->BroadcastWithData<const String&>(&GameListener::OnEvalRose, comment);
    } else if (verdict < 0) {
        comment = BadMoveComment(gain, settings.modeSettings.iCommentary, pSession->boardModel,
                                 *g_pEngineController->BestMove(), GetName());
        pSession->BroadcastWithData<const String&>(&GameListener::OnEvalFell, comment);
    }
}

void ComputerPlayer::OpponentsTurn() {
    EngineController& c = *g_pEngineController;
    GameSettings& settings = *pSession->pSettings;
    if (pSession->boardModel.MoveNumber() == 0) return;
    if (settings.opponent.record.middle.bFlag) {
        c.Think(true);
    } else if (settings.opponent.record.iAnalysis && uPredictedReply == 0) {
        // bConfigured is cleared at the end of this method, so the load and setup run on the first
        // pass of a turn and later passes just continue the search.
        if (bConfigured && LoadOpponent(&analysis, kOpponentAnalysis)) {
            ConfigureSearch(analysis);
            bPredicting = 1;
        }
        if (bPredicting && c.Think(false)) {
            uPredictedReply = *c.BestMove();
            iPredictedScore = OwnScore();
        }
    }
    bConfigured = 0;
}

// Leaves uPredictedReply alone, since MyTurn still has to compare it with the move played.
void ComputerPlayer::OnOpponentMoved(uint32_t) {
    if (g_pEngineController) g_pEngineController->SetPosition(&pSession->boardModel);
    bConfigured = 0;
}

void ComputerPlayer::OnPositionChanged() {
    if (g_pEngineController) g_pEngineController->SetPosition(&pSession->boardModel);
    bConfigured = 0;
    // A prediction made for another position says nothing about this one.
    uPredictedReply = 0;
}

String ComputerPlayer::GetName() {
    int32_t mode = pSession && pSession->pSettings ? pSession->pSettings->iGameMode : -1;
    if (mode == kGameModeVsComputer) {
        int32_t i = iOpponentIndex % kClubOpponentCount;
        // % keeps the sign of a negative index, so -1 is moved up to the last club opponent.
        return GetOpponentName(i < 0 ? i + kClubOpponentCount : i);
    }
    if (mode == kGameModeExhibition || mode == kGameModeChampionship) return GetOpponentName(iOpponentIndex);
    return Text(kTextComputerName);
}

String ComputerPlayer::GetDescription() { return Text(kTextComputerDescription); }

PortraitCell ComputerPlayer::GetPortrait() { return GetOpponentPortrait(iOpponentIndex); }

int32_t ComputerPlayer::GetRating() {
    return pSession && pSession->pSettings ? pSession->pSettings->opponent.record.iRating : 0;
}
