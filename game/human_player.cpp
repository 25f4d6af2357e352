/*
 * Turns pen events into moves by way of two squares, the one picked up and the one last touched. A
 * tap picks up on pen up and a second tap names the target, while a drag picks up on the first pen
 * move and plays on release. TryMove hands the move to the session or asks for a promotion piece,
 * then clears both squares. Events are dropped while the session is suspended.
 */
#include "game/human_player.h"

#include "game/game_session.h"

HumanPlayer::HumanPlayer(uint8_t side, GameSession* session)
    : Player(side, session), uSelected(kNoSquare), uPenDown(kNoSquare) {}

// Bit 6 marks a square off the board: 0-63 have it clear, 64 has it set.
static bool IsSquare(uint32_t square) { return (square & 0x40) == 0; }

// A missing session counts as suspended, so code behind this test can use pSession without a null
// check.
bool HumanPlayer::Suspended() const { return !pSession || pSession->bSuspended; }

void HumanPlayer::OnPenDown(GameSession*, uint32_t square) {
    if (Suspended()) return;
    uPenDown = square;
}

void HumanPlayer::OnPenMove(const Point& pen) {
    if (Suspended()) return;
    if (IsSquare(uSelected))
        pSession->NotifyPieceDragged(pen, uSelected);
    else if (IsSquare(uPenDown))
        PickUp();
}

void HumanPlayer::OnPenUp(GameSession*, uint32_t square) {
    if (Suspended()) return;
    if (IsSquare(uSelected) || !IsSquare(uPenDown)) {
        uPenDown = square;
        TryMove();
    } else {
        PickUp();
    }
}

void HumanPlayer::PickUp() {
    // The square is not tested: an empty square may be picked up, and the
    // move from it is refused by the session.
    uSelected = uPenDown;
    pSession->NotifyPiecePickedUp(uSelected);
    uPenDown = kNoSquare;
}

void HumanPlayer::TryMove() {
    uint32_t from = uSelected;
    uint32_t to = uPenDown;
    if (!IsSquare(from)) {
        uSelected = uPenDown = kNoSquare;
        return;
    }
    BoardModel& board = pSession->Board();
    if (!IsSquare(to)) to = from;  // dropped off the board: no such move

    int32_t piece = board.GetPiece(from);
    bool blackToMove = board.IsBlackToMove();
    uint32_t rank = to >> 3;
    bool promotes = false;
    if ((piece & 0x0F) == 1) {
        bool white = (piece >> 4) == 1;
        bool black = (piece >> 4) == 2;
        promotes = (!blackToMove && bSide == 1 && white && rank == 7) ||
                   (blackToMove && bSide == 0 && black && rank == 0);
        if (promotes) {
            // A trial promotion with code 4 must be valid before the dialog opens; otherwise the
            // move takes the plain path below and the session judges it.
            uint32_t queening = 0;
            board.CreateMove(from, to, 4, &queening);
            promotes = queening != 0 && board.IsValidMove(queening);
        }
    }
    if (promotes) {
        // The promotion dialog builds the move with the chosen piece.
        pSession->NotifyPromotionNeeded(bSide, from, to);
        pSession->Broadcast(&GameListener::OnSelectionEnded);
    } else {
        uint32_t move = 0;
        board.CreateMove(from, to, 0, &move);
        pSession->PlayMove(move);
        pSession->Broadcast(&GameListener::OnSelectionEnded);
    }
    uSelected = uPenDown = kNoSquare;
}
