// The moving half of the board view: the per-frame tick, the animation
// queue, the highlights, the listener operations and history stepping.
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/util/system.h"
#include "framework/widgets/image_widget.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/players.h"
#include "screens/board_view.h"
#include "screens/piece_set.h"

namespace {

// Move words: target in bits 0-5, origin in bits 6-11.
int32_t MoveFrom(uint32_t move) { return static_cast<int32_t>((move >> 6) & 0x3F); }
// A move from square 12 to square 28 is 12 << 6 | 28 = 796, and 796 & 0x3F gives back 28.
int32_t MoveTo(uint32_t move) { return static_cast<int32_t>(move & 0x3F); }

int32_t Distance(Point a, Point b) {
    const int32_t dx = b.iX - a.iX;
    const int32_t dy = b.iY - a.iY;
    return IntSqrt(dx * dx + dy * dy);
}

}  // namespace

// Also undoes what OnTick does to the same widget while it slides or fades. A null image only
// hides the widget, which keeps its old image, so a reader has to test IsVisible() before
// GetImage().
void BoardView::SetPieceOnSquare(int32_t square, Image* image) {
    if (square < 0 || square > 63) return;
    ImageWidget* w = apPiece[square];
    if (image == nullptr) {
        w->SetVisible(false);
        return;
    }
    w->SetVisible(true);
    w->SetImage(image);
    w->SizeToImage();
    w->SetPosition(PiecePosition(square));
    w->SetAlpha(255);
}

Image* BoardView::PieceImageOnSquare(int32_t square) {
    const PieceSet* set = GetPieceSet();
    if (set == nullptr || pSession == nullptr || square < 0 || square > 63) return nullptr;
    return set->PieceImage(pSession->Board().GetPiece(static_cast<uint32_t>(square)), square >> 3, Flipped());
}

// In both modes the point tested for a square lies a third of the piece's height below the drawn
// centre. For a piece 60 high, a pen at y 200 tests 200 and draws the centre at 180; a slide
// centred on 180 tests 200 too.
void BoardView::MovePieceTo(Point p, int32_t square, bool dragging) {
    const PieceSet* set = GetPieceSet();
    if (set == nullptr || square < 0 || square > 63) return;
    ImageWidget* w = apPiece[square];
    const int32_t h = w->GetSize().iY / 3;
    const Point tested = dragging ? p : Point{p.iX, p.iY + h};
    const uint32_t under = SquareAtPoint(tested);
    if (under < 64) {
        // A perspective piece takes the size of the row it is over.
        Image* image = set->PieceImage(set->PieceCodeOfImage(w->GetImage()), static_cast<int32_t>(under >> 3),
                                       Flipped());
        if (image != nullptr) {
            w->SetImage(image);
            w->SizeToImage();
        }
    }
    w->SetCentre(dragging ? Point{p.iX, p.iY - h} : p);
    w->BringToFront();
}

// One square width takes AnimationTime(), and the uEndTime already in the record is the upper
// limit, so it must be set beforehand. At 200 ms for a square 40 wide, a distance of 120 gives 600
// ms, which a limit of 400 ms cuts short.
uint32_t BoardView::ShortenedEnd(const BoardAnimation& r) const {
    const int32_t unit = iSquareWidth > 0 ? iSquareWidth : 1;
    const uint32_t byDistance =
        r.uStartTime + static_cast<uint32_t>(Distance(r.ptStart, r.ptEnd) * AnimationTime() / unit);
    return byDistance < r.uEndTime ? byDistance : r.uEndTime;
}

// The board must already hold the position after the step: the moving image is read from the
// destination, and what the board now has on the starting square stays behind. In a step back this
// brings a captured piece into view again.
void BoardView::QueueMoveAnimation(uint32_t move, bool reverse, uint8_t flags) {
    uint32_t now = GetTimeMs();
    // Slides run one after another from uNextStart, which is pulled up to the present once it has
    // fallen behind. If it lies too far ahead, the backlog gives way to direct slides to the
    // current board.
    if (uNextStart < now) uNextStart = now;
    if (uNextStart > now + kMaxQueueAheadMs) Resynchronise(true);
    BoardAnimation r = BoardAnimation();
    r.iFrom = reverse ? MoveTo(move) : MoveFrom(move);
    r.iTo = reverse ? MoveFrom(move) : MoveTo(move);
    r.ptStart = apPiece[r.iFrom]->GetPosition();
    r.ptEnd = PiecePosition(r.iTo);
    r.uStartTime = uNextStart;
    r.uEndTime = r.uStartTime + 2 * static_cast<uint32_t>(AnimationTime());
    r.pMovingImage = PieceImageOnSquare(r.iTo);
    r.pLeftImage = PieceImageOnSquare(r.iFrom);
    r.uFlags = flags;
    r.bStarted = 0;
    r.uEndTime = ShortenedEnd(r);
    queue.Append(r);
    uNextStart = r.uEndTime + 1;
}

// Joins a piece gone from one square and the same piece new on another into one slide. The record
// takes its absent end from the first entry that has it: a knight queued as 1 to -1 and then
// appearing on 18 becomes 1 to 18. The piece set must exist, which Resynchronise checks before
// calling.
void BoardView::QueueMerged(const BoardAnimation& record, bool appear) {
    const PieceSet* set = GetPieceSet();
    for (int32_t i = 0; i < queue.Count(); ++i) {
        const BoardAnimation& e = queue[i];
        if (!set->SamePiece(record.pMovingImage, e.pMovingImage)) continue;
        BoardAnimation merged = record;
        if (appear && e.iFrom != -1) {
            merged.iFrom = e.iFrom;
            merged.ptStart = e.ptStart;
            merged.uStartTime = e.uStartTime;
            merged.pLeftImage = e.pLeftImage;
        } else if (!appear && e.iTo != -1) {
            merged.iTo = e.iTo;
            merged.ptEnd = e.ptEnd;
            merged.uEndTime = e.uEndTime;
        } else {
            continue;
        }
        queue.Replace(i, merged);
        return;
    }
    queue.Append(record);
}

// Brings the widgets into line with the board, at once or by queued animations. Records still in
// the queue are dropped without a call to NotifyAnimation, and uNextStart is set anew.
void BoardView::Resynchronise(bool animate) {
    const PieceSet* set = GetPieceSet();
    queue.Clear();
    const uint32_t now = GetTimeMs();
    const uint32_t twice = 2 * static_cast<uint32_t>(AnimationTime());
    uNextStart = now + static_cast<uint32_t>(AnimationTime());
    for (int32_t sq = 0; sq < 64; ++sq) {
        ImageWidget* w = apPiece[sq];
        Image* shown = w->IsVisible() ? w->GetImage() : nullptr;
        Image* wanted = PieceImageOnSquare(sq);
        if (!animate || set == nullptr || (shown == nullptr && wanted == nullptr)) {
            // The piece the pen is carrying stays under the pen.
            if (!animate && sq == iDraggedSquare && set != nullptr && set->SamePiece(shown, wanted)) continue;
            SetPieceOnSquare(sq, wanted);
            continue;
        }
        const Point home = PiecePosition(sq);
        if (shown == wanted && w->GetPosition() == home) continue;
        BoardAnimation r = BoardAnimation();
        r.iFrom = r.iTo = sq;
        r.ptStart = w->GetPosition();
        r.ptEnd = home;
        r.uStartTime = now;
        r.uEndTime = now + twice;
        r.pMovingImage = shown;
        r.pLeftImage = wanted;
        if (set->SamePiece(shown, wanted)) {
            queue.Append(r);
            continue;
        }
        if (shown != nullptr) {
            BoardAnimation vanish = r;
            vanish.iTo = -1;
            vanish.ptEnd = Point{0, 0};
            vanish.uEndTime = vanish.uStartTime;
            QueueMerged(vanish, false);
        }
        if (wanted != nullptr) {
            BoardAnimation appear = r;
            appear.pMovingImage = wanted;
            appear.iFrom = -1;
            appear.ptStart = Point{0, 0};
            appear.uStartTime = appear.uEndTime;
            QueueMerged(appear, true);
        }
    }
    if (!animate || set == nullptr) {
        RestackPieces();
        return;
    }
    // Halves that found no partner get both ends on their own square, because iFrom and iTo index
    // apPiece from here on. Their start and end coincide: at the present time for a piece that
    // goes, at the end of the full span for one that arrives.
    bool any = false;
    uint32_t latest = 0;
    for (int32_t i = 0; i < queue.Count(); ++i) {
        BoardAnimation& r = queue[i];
        if (r.iFrom == -1) {
            r.iFrom = r.iTo;
            r.ptStart = r.ptEnd;
            r.uStartTime = r.uEndTime;
        } else if (r.iTo == -1) {
            bool replaced = false;
            for (int32_t j = 0; j < queue.Count(); ++j)
                if (j != i && queue[j].iTo == r.iFrom) replaced = true;
            // Another record ends on this square, so the piece that leaves needs none of its own.
            // Stepping i back makes the loop look at the same index again after the removal.
            if (replaced) {
                queue.Remove(i--);
                continue;
            }
            r.iTo = r.iFrom;
            r.ptEnd = r.ptStart;
            r.uEndTime = r.uStartTime;
        }
        apPiece[r.iFrom]->BringToFront();
        r.uEndTime = ShortenedEnd(r);
        if (!any || r.uEndTime > latest) latest = r.uEndTime;
        any = true;
    }
    if (any) uNextStart = latest + 1;
}

// ---- The tick

void BoardView::OnTick(int32_t elapsedMs) {
    if (!bBuilt || pSession == nullptr) return;
    const uint32_t now = GetTimeMs();
    pSession->clock.Tick();
    if (HasBothPlayers()) {
        // The session is updated only while nothing is queued, so the game does not move on
        // beneath a running slide.
        if (queue.Count() == 0) {
            pSession->Update();
        } else {
            for (int32_t i = 0; i < queue.Count();) {
                BoardAnimation& r = queue[i];
                // Tested before the start time, so a record with equal start and end finishes here
                // and does not reach the division below.
                if (now >= r.uEndTime) {
                    // Origin first, destination second: if both are the same square, the moving
                    // piece must be set last. The sliding widget belongs to the origin and goes
                    // home with the image left behind.
                    SetPieceOnSquare(r.iFrom, r.pLeftImage);
                    SetPieceOnSquare(r.iTo, r.pMovingImage);
                    BoardAnimation copy = r;
                    // A slide that ends before it was drawn even once is still reported as running
                    // first, so its listener sees a start before the end.
                    if (!copy.bStarted) {
                        copy.uFlags |= kAnimationRunning;
                        copy.bStarted = 1;
                        pSession->NotifyAnimation(this, &copy);
                    }
                    copy.uFlags &= static_cast<uint8_t>(~kAnimationRunning);
                    queue.Remove(i);
                    pSession->NotifyAnimation(this, &copy);
                    continue;
                }
                if (now >= r.uStartTime) {
                    if (!r.bStarted) {
                        r.bStarted = 1;
                        r.uFlags |= kAnimationRunning;
                        const BoardAnimation copy = r;
                        pSession->NotifyAnimation(this, &copy);
                        // A listener may have resynchronised the view.
                        if (i >= queue.Count()) break;
                    }
                    BoardAnimation& a = queue[i];
                    // Percentage of the time gone: between 1000 and 1400, at 1100, it is 10000 /
                    // 400 = 25. For the record tested above, start <= now < end keeps it within 0
                    // to 99. The products may wrap, but their unsigned difference still comes out
                    // right.
                    const uint32_t p = (now * 100 - a.uStartTime * 100) / (a.uEndTime - a.uStartTime);
                    const int32_t pi = static_cast<int32_t>(p);
                    const Point topLeft{a.ptStart.iX + (a.ptEnd.iX - a.ptStart.iX) * pi / 100,
                                        a.ptStart.iY + (a.ptEnd.iY - a.ptStart.iY) * pi / 100};
                    const Point size = apPiece[a.iFrom]->GetSize();
                    MovePieceTo(Point{topLeft.iX + size.iX / 2, topLeft.iY + size.iY / 2}, a.iFrom, false);
                    // The piece about to be replaced fades late in the slide: 75 gives alpha 100,
                    // 99 gives 4. The position test leaves out a piece that is itself sliding away
                    // from the target.
                    if (p >= 36 && a.iTo != a.iFrom) {
                        ImageWidget* target = apPiece[a.iTo];
                        if (target->IsVisible() && target->GetImage() != nullptr &&
                            target->GetPosition() == a.ptEnd) {
                            // At p = 36 the product is 256: kept opaque, not wrapped to clear.
                            const int32_t fade = (100 - pi) * 4;
                            target->SetAlpha(static_cast<uint8_t>(fade > 255 ? 255 : fade < 0 ? 0 : fade));
                        }
                    }
                }
                ++i;
            }
        }
        if (queue.Count() == 0 || bRestack) RestackPieces();
        // On each tick with an empty queue the pieces are set from the board, so a change that
        // queued no slide still reaches the screen.
        if (queue.Count() == 0) {
            // The overlays are all worked out again just below.
            Resynchronise(false);
            pHoveredPiece = nullptr;
        }
    }
    ShowHighlights();
    WidgetContainer::OnTick(elapsedMs);
}

// ---- Highlights

void BoardView::HideOverlays() {
    for (ImageWidget* w : apOverlay) w->SetVisible(false);
}

void BoardView::ApplyOverlays(const uint8_t visible[64], const Colour* const tint[64], const uint8_t alpha[64]) {
    for (int32_t sq = 0; sq < 64; ++sq) {
        ImageWidget* w = apOverlay[sq];
        if (visible[sq]) {
            w->SetTint(*tint[sq]);
            w->SetAlpha(alpha[sq]);
        }
        w->SetVisible(visible[sq] != 0);
    }
}

// Marks the king of the side to move. A square already marked keeps its colour and its tint entry
// stays untouched, which GoToMove uses to find what was added. Callers must have checked pSession.
void BoardView::ShowCheckHighlight(uint8_t visible[64], const Colour* tint[64], uint8_t alpha[64]) {
    BoardModel& board = pSession->Board();
    if (!board.InCheck()) return;
    const int32_t king = board.IsBlackToMove() ? 0x26 : 0x16;
    for (int32_t sq = 0; sq < 64; ++sq) {
        if (board.GetPiece(static_cast<uint32_t>(sq)) != king) continue;
        if (!visible[sq]) {
            visible[sq] = 1;
            tint[sq] = &kColourMagenta;
            alpha[sq] = kHighlightAlpha;
        }
        return;
    }
}

// Worked out in full before any overlay changes, so a frame that shows the
// same highlights as the last one repaints nothing.
void BoardView::ShowHighlights() {
    uint8_t visible[64] = {};
    const Colour* tint[64] = {};
    uint8_t alpha[64] = {};
    // The first mark on a square stays, so the calls below run in order of precedence: legal
    // targets, last move, selection, check. A square of -1 fails the range test and marks nothing.
    auto mark = [&](int32_t sq, const Colour& colour, uint8_t a) {
        if (sq < 0 || sq > 63 || visible[sq]) return;
        visible[sq] = 1;
        tint[sq] = &colour;
        alpha[sq] = a;
    };
    if (pSettings != nullptr) {
        if (pSettings->bShowLegalTargets)
            for (int32_t sq = 0; sq < 64; ++sq)
                if (uLegalTargets >> sq & 1) mark(sq, kColourYellow, kLegalTargetAlpha);
        if (pSettings->bShowLastMove) {
            mark(iLastMoveTo, kColourGreen, kHighlightAlpha);
            mark(iLastMoveFrom, kColourGreen, kHighlightAlpha);
        }
        if (pSettings->bShowSelection) mark(iSelectedSquare, kColourRed, kHighlightAlpha);
        if (pSettings->bShowCheck && pSession != nullptr) ShowCheckHighlight(visible, tint, alpha);
    }
    ApplyOverlays(visible, tint, alpha);
}

// ---- Listener operations

uint32_t BoardView::RookMoveOf(uint32_t move) {
    // The rook goes from the corner file to the one beside the king: file 7 to file 5 on the
    // king's side, otherwise 0 to 3. On rank 0 the word put together by hand for the first is 7 <<
    // 6 | 5 = 453.
    const int32_t rank = MoveFrom(move) >> 3;
    const bool kingSide = IsKingSideCastling(move);
    const uint32_t from = MakeSquare(rank, kingSide ? 7 : 0);
    const uint32_t to = MakeSquare(MoveTo(move) >> 3, kingSide ? 5 : 3);
    uint32_t rook = 0;
    pSession->Board().CreateMove(from, to, 0, &rook);
    if (rook == 0) {
        // CreateMove only builds legal moves; the rook's slide is drawn from
        // the squares alone.
        rook = to | from << 6;
    }
    return rook;
}

void BoardView::OnMoveMade(GameSession*, uint32_t move, uint8_t flags) {
    if (pSession == nullptr) return;
    iDraggedSquare = -1;
    QueueMoveAnimation(move, false, flags);
    if (IsCastlingMove(move)) {
        BoardModel& board = pSession->Board();
        uint32_t rook = 0;
        // The rook's move is looked up in the position before castling, so the move is taken back
        // for the query. Redo must come before the rook is queued, because its image is read from
        // the destination square.
        if (board.Undo()) {
            rook = RookMoveOf(move);
            board.Redo();
        } else {
            rook = RookMoveOf(move);
        }
        QueueMoveAnimation(rook, false, 0);
    }
    iLastMoveTo = MoveTo(move);
    iLastMoveFrom = MoveFrom(move);
}

// With the piece still on its old square on the board, the comparison finds its widget away from
// home and slides it back from the pen.
void BoardView::OnIllegalMove(GameSession*) {
    iDraggedSquare = -1;
    Resynchronise(true);
}

void BoardView::OnPositionChanged(GameSession*) {
    iDraggedSquare = -1;
    Resynchronise(false);
}

void BoardView::OnPieceDragged(GameSession*, const Point& pen, uint32_t square) {
    if ((square & 0x40) != 0 || square >= 64) return;
    iDraggedSquare = static_cast<int32_t>(square);
    MovePieceTo(pen, iDraggedSquare, true);
}

void BoardView::OnPiecePickedUp(GameSession*, uint32_t square) {
    if ((square & 0x40) != 0 || square > 63 || pSession == nullptr) return;
    iSelectedSquare = static_cast<int32_t>(square);
    pSelectedPiece = apPiece[square];
    bRestack = 1;
    uLegalTargets = 0;
    BoardModel& board = pSession->Board();
    // Has to run before the queries, which take its count. A target is kept if the query accepts
    // it with either 0 or 4. The bit is shifted as a 64-bit value, since squares 32 to 63 do not
    // fit in 32 bits.
    const int32_t count = board.InitQuickValidMove();
    for (uint32_t t = 0; t < 64; ++t)
        if (board.QuickValidMove(square, t, 0, count) || board.QuickValidMove(square, t, 4, count))
            uLegalTargets |= uint64_t{1} << t;
}

void BoardView::OnSelectionEnded(GameSession*) {
    iDraggedSquare = -1;
    pSelectedPiece = nullptr;
    iSelectedSquare = -1;
    bRestack = 1;
    uLegalTargets = 0;
}

void BoardView::OnNewGame(GameSession*) {
    iDraggedSquare = -1;
    iSelectedSquare = -1;
    iLastMoveTo = iLastMoveFrom = -1;
    HideOverlays();
}

// Both squares stay -1 when there is no move to step over. Otherwise the board ends where it
// began, with uLastStepMove filled in.
void BoardView::MarkLastMoveOfBoard() {
    iLastMoveTo = iLastMoveFrom = -1;
    if (pSession == nullptr) return;
    BoardModel& board = pSession->Board();
    // The move now last is the one a step back and forth walks over.
    if (board.MoveNumber() <= 0 || !board.Undo()) return;
    if (!board.Redo()) return;
    iLastMoveTo = MoveTo(board.uLastStepMove);
    iLastMoveFrom = MoveFrom(board.uLastStepMove);
}

// ---- History stepping

void BoardView::StepBack() {
    if (pSession == nullptr) return;
    BoardModel& board = pSession->Board();
    // Undo comes first because both the rook's move and the images are read from the position
    // before the move. The rook then slides back ahead of the king, the reverse of OnMoveMade.
    if (!board.Undo()) return;
    const uint32_t move = board.uLastStepMove;
    if (IsCastlingMove(move)) QueueMoveAnimation(RookMoveOf(move), true, 0);
    QueueMoveAnimation(move, true, 0);
}

void BoardView::StepForward() {
    if (pSession == nullptr) return;
    BoardModel& board = pSession->Board();
    if (!board.Redo()) return;
    OnMoveMade(pSession, board.uLastStepMove, 0);
}

void BoardView::ToStart() {
    if (pSession != nullptr) pSession->Board().UndoAll();
}

void BoardView::ToEnd() {
    if (pSession != nullptr) pSession->Board().RedoAll();
}

void BoardView::GoToMove(int32_t moveNumber) {
    if (pSession == nullptr) return;
    // At most one of the loops runs: from move 12 to move 9, d is -3 and StepBack runs three
    // times.
    const int32_t d = moveNumber - pSession->Board().MoveNumber();
    for (int32_t i = 0; i < d; ++i) StepForward();
    for (int32_t i = 0; i < -d; ++i) StepBack();
    pSession->Broadcast(&GameListener::OnPositionChanged);
    if (pSettings == nullptr || !pSettings->bShowCheck) return;
    // The check mark at once, beside whatever is shown already.
    uint8_t visible[64];
    const Colour* tint[64] = {};
    uint8_t alpha[64] = {};
    // Starting from the overlays now shown leaves a king's square alone if it is marked already.
    // Afterwards a tint is set only where ShowCheckHighlight added a mark.
    for (int32_t sq = 0; sq < 64; ++sq) visible[sq] = apOverlay[sq]->IsVisible() ? 1 : 0;
    ShowCheckHighlight(visible, tint, alpha);
    for (int32_t sq = 0; sq < 64; ++sq) {
        if (tint[sq] == nullptr) continue;
        apOverlay[sq]->SetTint(*tint[sq]);
        apOverlay[sq]->SetAlpha(alpha[sq]);
        apOverlay[sq]->SetVisible(true);
    }
}
