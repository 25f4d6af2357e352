/*
 * Keeps a queue of piece animations and lays the chess board out as layers of child widgets:
 * decor, square overlays, badges and pieces. AttachGame brings in the session and settings; the
 * pictures follow once OnBulkChange(0) takes a reference on the settings' piece set and Rebuild
 * derives the square rectangles from its row geometry. Those rectangles serve both directions:
 * SquareAtPoint turns a pen point into a square, PiecePosition turns a square into a spot for a
 * piece. Pen events go through ForwardPen to the player to move, and are dropped while an
 * animation is queued.
 */
#include "screens/board_view.h"

#include <new>

#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/layout.h"
#include "framework/util/system.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/render_frame.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/players.h"
#include "screens/piece_set.h"

// ---- AnimationQueue

AnimationQueue::AnimationQueue(int32_t capacity, int32_t growth)
    : pData(nullptr), iCount(0), iCapacity(0), iGrowth(growth < 1 ? 1 : growth) {
    // A failed allocation leaves the capacity at 0, so the first Append simply tries again through
    // Grow.
    if (capacity > 0) {
        pData = new (std::nothrow) BoardAnimation[capacity]();
        if (pData != nullptr) iCapacity = capacity;
    }
}

AnimationQueue::~AnimationQueue() { delete[] pData; }

// Append passes the current count as index, and growth is at least 1, so the new array has room
// for one more record. With capacity 3 and growth 1, the fourth Append reallocates to 4 and the
// fifth to 5. The old array is freed only after the copy, so a failed allocation leaves the queue
// as it was.
bool AnimationQueue::Grow(int32_t index) {
    const int32_t capacity = index + iGrowth;
    BoardAnimation* data = new (std::nothrow) BoardAnimation[capacity]();
    if (data == nullptr) return false;
    for (int32_t i = 0; i < iCount; ++i) data[i] = pData[i];
    delete[] pData;
    pData = data;
    iCapacity = capacity;
    return true;
}

bool AnimationQueue::Append(const BoardAnimation& record) {
    if (iCount >= iCapacity && !Grow(iCount)) return false;
    pData[iCount++] = record;
    return true;
}

// Keeps the order of the remaining records and ignores an index out of range. The vacated last
// slot is reset, so it keeps no stale image pointers.
void AnimationQueue::Remove(int32_t i) {
    if (i < 0 || i >= iCount) return;
    for (int32_t j = i; j + 1 < iCount; ++j) pData[j] = pData[j + 1];
    --iCount;
    pData[iCount] = BoardAnimation();
}

// ---- BoardView: construction and geometry

namespace {

// The view's 197 children, made before the container that lists them.
struct BoardViewChildren {
    BoardViewChildren() {
        for (int32_t i = 0; i < BoardView::kChildCount; ++i) {
            apWidgets[i] = new ImageWidget(nullptr, kEmptyRect, nullptr);
            // Only the decor pictures start visible; overlays, badges and pieces stay hidden until
            // something is to be shown on their square.
            if (i >= BoardView::kDecorCount) apWidgets[i]->SetVisible(false);
        }
        list.InitFromArray(apWidgets, BoardView::kChildCount);
    }
    const ChildList* Get() const { return &list; }

    Widget* apWidgets[BoardView::kChildCount];
    ChildList list;
};

Rect LayoutRectOfView() {
    if (g_pLayoutRects == nullptr) return kEmptyRect;
    return g_pLayoutRects->aRects[BoardView::kLayoutRect];
}

// SquareAtPoint answers 64 for a point off the board, which has bit 0x40 set and so fails here.
bool IsRealSquare(uint32_t square) { return (square & 0x40) == 0 && square < 64; }

}  // namespace

BoardView::BoardView(Widget* owner)
    : WidgetContainer(owner, LayoutRectOfView(), BoardViewChildren().Get()),
      pSession(nullptr),
      pSettings(nullptr),
      bBuilt(0),
      iSquareWidth(rRect.iWidth / 8),
      iSquareHeight(rRect.iHeight / 8),
      pSelectedPiece(nullptr),
      iSelectedSquare(-1),
      pHoveredPiece(nullptr),
      bRestack(0),
      uLegalTargets(0),
      iLastMoveTo(-1),
      iLastMoveFrom(-1),
      iDraggedSquare(-1),
      queue(3, 1),
      uNextStart(0),
      pHeldSet(nullptr) {
    // Children are fetched in the order BoardViewChildren made them: 0-4 decor, 5-68 overlays,
    // 69-132 badges, 133-196 pieces. RestackPieces relies on the pieces being the last 64.
    int32_t at = 0;
    for (int32_t i = 0; i < kDecorCount; ++i) {
        apDecor[i] = static_cast<ImageWidget*>(GetChild(at++));
        apDecor[i]->SetKeyColour(kColourMagenta);
    }
    for (int32_t i = 0; i < 64; ++i) apOverlay[i] = static_cast<ImageWidget*>(GetChild(at++));
    for (int32_t i = 0; i < 64; ++i) apBadge[i] = static_cast<ImageWidget*>(GetChild(at++));
    for (int32_t i = 0; i < 64; ++i) apPiece[i] = static_cast<ImageWidget*>(GetChild(at++));
    for (int32_t f = 0; f < 8; ++f)
        for (int32_t r = 0; r < 8; ++r) arSquare[f][r] = Rect{0, 0, 0, 0};
    for (int32_t r = 0; r < 8; ++r) aPieceSize[r] = Point{0, 0};
}

BoardView::~BoardView() {
    // The view owns the widgets BoardViewChildren allocated, so it deletes them here itself.
    for (ImageWidget* w : apDecor) delete w;
    for (ImageWidget* w : apOverlay) delete w;
    for (ImageWidget* w : apBadge) delete w;
    for (ImageWidget* w : apPiece) delete w;
    if (pHeldSet != nullptr) pHeldSet->Release();
    if (pSession != nullptr) Detach(pSession);
}

const PieceSet* BoardView::GetPieceSet() const { return pSettings != nullptr ? pSettings->pPieceSet : nullptr; }

bool BoardView::Flipped() const { return pSession != nullptr && pSession->bFlipped != 0; }

bool BoardView::HasBothPlayers() const {
    return pSession != nullptr && pSession->pWhitePlayer != nullptr && pSession->pBlackPlayer != nullptr;
}

int32_t BoardView::AnimationTime() const { return pSettings != nullptr ? pSettings->iAnimationTime : 0; }

void BoardView::AttachGame(GameSession* session, GameSettings* settings) {
    if (pSession != nullptr) Detach(pSession);
    Attach(session);
    pSession = session;
    pSettings = settings;
    const PieceSet* set = GetPieceSet();
    if (bBuilt) {
        TakeSet(set);
        // TakeSet clears bBuilt when the new settings have no piece set, hence the second test.
        if (bBuilt) Rebuild();
        return;
    }
    if (set == nullptr) return;
    // Not built yet: only the board picture's size and the view's position are set, and the other
    // pictures wait for OnBulkChange(0).
    if (Image* board = set->BoardImage()) apDecor[0]->SetSize(board->GetSize());
    SetPosition(set->BoardOrigin());
}

// Gives back the set held (if any) and holds set instead; built while one is held.
void BoardView::TakeSet(const PieceSet* set) {
    // The new reference is taken before the old one is given back; if both are the same set,
    // releasing first could drop its last reference.
    if (set != nullptr) set->AddRef();
    if (pHeldSet != nullptr) pHeldSet->Release();
    pHeldSet = set;
    bBuilt = set != nullptr ? 1 : 0;
}

void BoardView::OnBulkChange(int32_t begin) {
    if (begin != 0) {
        // The set is let go for the length of the change; the closing call takes whichever set the
        // settings point to by then.
        TakeSet(nullptr);
        return;
    }
    const PieceSet* set = GetPieceSet();
    if (set == nullptr) return;
    TakeSet(set);
    Rebuild();
    SetPosition(set->BoardOrigin());
}

void BoardView::OnBoardFlipped(GameSession*) { Rebuild(); }

void BoardView::Rebuild() {
    const PieceSet* set = GetPieceSet();
    if (set == nullptr) return;
    const bool flipped = Flipped();
    uLegalTargets = 0;
    iLastMoveTo = iLastMoveFrom = -1;

    Image* pictures[kDecorCount] = {
        set->BoardImage(),
        set->DecorImage(set->pDecorStripB, false, flipped),
        set->DecorImage(set->pDecorStripB, true, flipped),
        set->DecorImage(set->pDecorStripA, false, flipped),
        set->DecorImage(set->pDecorStripA, true, flipped),
    };
    for (int32_t i = 0; i < kDecorCount; ++i) {
        ImageWidget* w = apDecor[i];
        Image* image = pictures[i];
        if (image == nullptr || image->GetSize().iX == 0 || image->GetSize().iY == 0) {
            w->SetVisible(false);
            continue;
        }
        w->SetImage(image);
        w->SizeToImage();
        w->SetPosition(set->DecorOrigin());
        w->SetVisible(true);
    }

    for (int32_t sq = 0; sq < 64; ++sq) {
        ImageWidget* w = apOverlay[sq];
        w->SetImage(set->SquareImage(sq, flipped));
        w->SizeToImage();
        // Runs after the decor loop because the overlays share the board picture's position; each
        // frame carries its own offset inside it.
        w->SetPosition(apDecor[0]->GetPosition());
    }
    bRestack = 1;

    int32_t y[8];
    for (int32_t i = 0; i < 8; ++i) y[i] = set->RowBottom(i, flipped);
    // Each row's height is the gap to the edge handled before it. The first rank has none, so one
    // is extrapolated: edges 222 and 197 give 247, hence a height of 25.
    int32_t below = 2 * y[0] - y[1];
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t h = below - y[i];
        const int32_t x0 = set->RowLeft(i, flipped);
        const int32_t w100 = set->SquareWidth100(i, flipped);
        const int32_t w = w100 / 100;
        for (int32_t j = 0; j < 8; ++j) {
            const int32_t c = flipped ? 7 - j : j;
            Rect& r = arSquare[j][i];
            // The left reference x is the centre of the first column, so half a width is taken
            // off. Working in hundredths stops rounding from adding up: with x0 30 and w100 2595,
            // column 0 starts at 18 and column 7 at 198, where whole 25-pixel steps would reach
            // only 193.
            r.iX = x0 + (c * w100 - w100 / 2) / 100;
            r.iWidth = w;
            if (!flipped) {
                r.iY = y[i] - h;
                r.iHeight = h;
            } else {
                // Seen from the other side, y grows with the rank, so h is negative and the
                // previous edge is the top. Edges 44 and 69 give below 19 and h -25: the square
                // spans 19 to 44.
                r.iY = below;
                r.iHeight = -h;
            }
            ImageWidget* badge = apBadge[i * 8 + j];
            badge->SetImage(set->BadgeImage(PieceSet::DisplayRow(i, flipped)));
            badge->SizeToImage();
            const Point size = badge->GetSize();
            badge->SetPosition(Point{r.iX + r.iWidth - 1 - size.iX, r.iY + r.iHeight - 1 - size.iY});
        }
        // The white pawn's picture stands for the size of all pieces on this rank; sizes are kept
        // per rank because the perspective sets use different frames for each row.
        Image* pawn = set->PieceImage(kPieceWhiteBit | 1, i, flipped);
        aPieceSize[i] = pawn != nullptr ? pawn->GetSize() : Point{0, 0};
        below = y[i];
    }
    Resynchronise(false);
}

uint32_t BoardView::SquareAtPoint(Point p) const {
    for (int32_t file = 0; file < 8; ++file)
        for (int32_t rank = 0; rank < 8; ++rank)
            if (RectContainsPoint(arSquare[file][rank], p)) return static_cast<uint32_t>(rank * 8 + file);
    return 64;
}

// Centres the piece across the square and stands its foot one pixel above the lower edge. A
// picture 30 high on a square at y 197 with height 25 gets y 191, reaching up over the row behind.
Point BoardView::PiecePosition(int32_t square) const {
    const int32_t rank = (square >> 3) & 7;
    const Rect& r = arSquare[square & 7][rank];
    const Point c = RectCenter(r);
    return Point{c.iX - aPieceSize[rank].iX / 2, r.iY + r.iHeight - aPieceSize[rank].iY - 1};
}

void BoardView::RestackPieces() {
    bRestack = 0;
    // The order wanted: the row nearest the viewer last, then the hovered
    // and the selected piece. Only pieces ever move within the child list,
    // so they are its last 64 entries; an order that is already right is
    // left alone rather than repainted every frame.
    ImageWidget* order[64];
    int32_t n = 0;
    for (int32_t i = 0; i < 64; ++i) {
        // Rank 0 is nearest the viewer on an unflipped board, so squares run from 63 down to 0;
        // flipped, they run upwards.
        ImageWidget* w = apPiece[Flipped() ? i : 63 - i];
        if (w != pHoveredPiece && w != pSelectedPiece) order[n++] = w;
    }
    if (pHoveredPiece != nullptr && pHoveredPiece != pSelectedPiece) order[n++] = pHoveredPiece;
    if (pSelectedPiece != nullptr) order[n++] = pSelectedPiece;
    bool same = n == 64;
    for (int32_t i = 0; same && i < 64; ++i) same = GetChild(GetChildCount() - 64 + i) == order[i];
    if (same) return;
    // Bringing each widget to the front in turn leaves the last one on top, which reproduces the
    // whole order.
    for (int32_t i = 0; i < n; ++i) order[i]->BringToFront();
}

// ---- Pen

void BoardView::ForwardPen(int32_t op, Point p) {
    if (!HasBothPlayers() || pSession->bSuspended || queue.Count() != 0) return;
    // Squares are stored in view coordinates, so the pen point is made relative to the view first.
    const Point q = p - GetAbsolutePosition();
    const uint32_t square = SquareAtPoint(q);
    Player* player = pSession->GetPlayerToMove();
    if (player == nullptr) return;
    switch (op) {
    case 0:
        player->OnPenDown(pSession, square);
        return;
    case 1:
        player->OnPenUp(pSession, square);
        return;
    default:
        player->OnPenMove(q);
        break;
    }
    // The drag highlight. The player may have moved on: ask again.
    for (ImageWidget* w : apPiece) w->SetAlpha(255);
    HideOverlays();
    pHoveredPiece = nullptr;
    Player* mover = pSession->GetPlayerToMove();
    if (IsRealSquare(square) && (apPiece[square]->IsVisible() || pSelectedPiece != nullptr) &&
        mover != nullptr && mover->iType == kPlayerHuman) {
        const int32_t code = pSession->Board().GetPiece(square);
        const int32_t colour = ((code >> 4) - 1) & 1;  // 0 white; an empty square counts as black
        // True when the piece's colour is the mover's own, since side 1 is white; the opponent's
        // pieces get no highlight.
        if ((colour == 0) == (mover->bSide == 1)) {
            ImageWidget* overlay = apOverlay[square];
            overlay->SetVisible(true);
            overlay->SetTint(kColourRed);
            overlay->SetAlpha(kHighlightAlpha);
            pHoveredPiece = apPiece[square];
        }
    }
    RestackPieces();
}

// The view holds the pen from down to up, so that a piece released off the
// board still reaches the player (and slides back) instead of staying lifted.
void BoardView::OnPenDown(Point p) {
    CapturePen();
    ForwardPen(0, p);
}

void BoardView::OnPenUp(Point p) {
    // The capture is released only if still held, but the player hears of the pen going up either
    // way.
    if (HasPenCapture()) ReleasePenCapture();
    ForwardPen(1, p);
}
void BoardView::OnPenMove(Point p) { ForwardPen(2, p); }
