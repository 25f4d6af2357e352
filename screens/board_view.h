// The chess board of the in-game screen: board pictures, one piece widget
// per square and square overlays, built from the settings' piece set. It
// maps stylus points to squares, hands pen events to the player to move,
// runs the clock and the players each frame, plays the queued piece
// animations and draws the square highlights.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"
#include "framework/widgets/widget.h"
#include "game/game_listener.h"

class Colour;
class GameSession;
class GameSettings;
class Image;
class ImageWidget;
struct PieceSet;

// Bit 0 of BoardAnimation::uFlags: the record is running (set in the start
// announcement, clear in the end announcement).
constexpr uint8_t kAnimationRunning = 0x01;

// One queued piece movement. iFrom -1: the record only makes a piece
// appear; iTo -1: it only makes one vanish.
struct BoardAnimation {
    int32_t iFrom;
    int32_t iTo;
    Point ptStart;
    Point ptEnd;
    uint32_t uStartTime;
    uint32_t uEndTime;
    Image* pMovingImage;  // on iTo at the end (null: empty)
    Image* pLeftImage;    // on iFrom at the end (null: empty)
    uint8_t uFlags;
    uint8_t bStarted;
};
typedef BoardAnimation PieceAnimation;

// The queue: grows by one record at a time, removal shifts the rest down.
class AnimationQueue {
public:
    explicit AnimationQueue(int32_t capacity, int32_t growth = 1);
    ~AnimationQueue();

    int32_t Count() const { return iCount; }
    int32_t Capacity() const { return iCapacity; }
    BoardAnimation& operator[](int32_t i) { return pData[i]; }
    const BoardAnimation& operator[](int32_t i) const { return pData[i]; }
    // False when memory ran out (the record is dropped).
    bool Append(const BoardAnimation& record);
    void Replace(int32_t i, const BoardAnimation& record) { pData[i] = record; }
    void Remove(int32_t i);
    void Clear() { iCount = 0; }

private:
    AnimationQueue(const AnimationQueue&) = delete;
    AnimationQueue& operator=(const AnimationQueue&) = delete;
    bool Grow(int32_t index);

    BoardAnimation* pData;
    int32_t iCount;
    int32_t iCapacity;
    int32_t iGrowth;
};

// Highlight alphas.
constexpr uint8_t kLegalTargetAlpha = 254;
constexpr uint8_t kHighlightAlpha = 255;

class BoardView : public WidgetContainer, public GameListener {
public:
    static constexpr int32_t kDecorCount = 5;
    static constexpr int32_t kChildCount = kDecorCount + 3 * 64;
    // Layout rectangle of the view.
    static constexpr int32_t kLayoutRect = 3;
    // A queue running further ahead of the clock than this is replaced.
    static constexpr uint32_t kMaxQueueAheadMs = 5000;

    explicit BoardView(Widget* owner);
    ~BoardView() override;

    void AttachGame(GameSession* session, GameSettings* settings);
    void Rebuild();
    // A square, or 64 when the point (view coordinates) is on none.
    uint32_t SquareAtPoint(Point p) const;
    // Top-left of a piece standing on the square.
    Point PiecePosition(int32_t square) const;
    void RestackPieces();

    void SetPieceOnSquare(int32_t square, Image* image);
    Image* PieceImageOnSquare(int32_t square);
    void MovePieceTo(Point p, int32_t square, bool dragging);
    void QueueMoveAnimation(uint32_t move, bool reverse, uint8_t flags);
    void Resynchronise(bool animate);
    // After a take-back: the last-move highlight marks the move now last.
    void MarkLastMoveOfBoard();

    void OnPenDown(Point p) override;
    void OnPenMove(Point p) override;
    void OnPenUp(Point p) override;
    void OnTick(int32_t elapsedMs) override;
    void OnVisibilityChanged() override {}

    virtual void StepBack();
    virtual void StepForward();
    virtual void ToStart();
    virtual void ToEnd();
    virtual void GoToMove(int32_t moveNumber);

    void OnMoveMade(GameSession* session, uint32_t move, uint8_t flags) override;
    void OnIllegalMove(GameSession* session) override;
    void OnPositionChanged(GameSession* session) override;
    void OnBoardFlipped(GameSession* session) override;
    void OnPieceDragged(GameSession* session, const Point& pen, uint32_t square) override;
    void OnPiecePickedUp(GameSession* session, uint32_t square) override;
    void OnSelectionEnded(GameSession* session) override;
    void OnNewGame(GameSession* session) override;
    void OnBulkChange(int32_t begin) override;

    // Read access for the screens around the view (and tests).
    bool IsBuilt() const { return bBuilt != 0; }
    GameSession* GetSession() const { return pSession; }
    const PieceSet* GetPieceSet() const;
    const Rect& SquareRect(int32_t square) const { return arSquare[square & 7][(square >> 3) & 7]; }
    ImageWidget* PieceWidget(int32_t square) const { return apPiece[square & 63]; }
    ImageWidget* OverlayWidget(int32_t square) const { return apOverlay[square & 63]; }
    ImageWidget* BadgeWidget(int32_t square) const { return apBadge[square & 63]; }
    ImageWidget* DecorWidget(int32_t i) const { return apDecor[i]; }
    const AnimationQueue& Animations() const { return queue; }
    uint32_t NextStartTime() const { return uNextStart; }
    uint64_t LegalTargets() const { return uLegalTargets; }
    int32_t SelectedSquare() const { return iSelectedSquare; }
    ImageWidget* HoveredPiece() const { return pHoveredPiece; }
    int32_t LastMoveTo() const { return iLastMoveTo; }
    int32_t LastMoveFrom() const { return iLastMoveFrom; }
    // The square whose piece the pen holds (-1: none).
    int32_t DraggedSquare() const { return iDraggedSquare; }
    int32_t SquareWidth() const { return iSquareWidth; }

protected:
    bool Flipped() const;
    bool HasBothPlayers() const;
    int32_t AnimationTime() const;
    void TakeSet(const PieceSet* set);
    // The rook's move of a castling move m, made on the board as it stands.
    uint32_t RookMoveOf(uint32_t move);
    void ShowHighlights();
    void ShowCheckHighlight(uint8_t visible[64], const Colour* tint[64], uint8_t alpha[64]);
    void ApplyOverlays(const uint8_t visible[64], const Colour* const tint[64], const uint8_t alpha[64]);
    void HideOverlays();
    void ForwardPen(int32_t op, Point p);
    // Stores a vanish or appear record, merged into a queued record of the
    // same piece when there is one.
    void QueueMerged(const BoardAnimation& record, bool appear);
    uint32_t ShortenedEnd(const BoardAnimation& r) const;

    GameSession* pSession;
    GameSettings* pSettings;
    uint8_t bBuilt;
    int32_t iSquareWidth;
    int32_t iSquareHeight;
    ImageWidget* apDecor[kDecorCount];
    ImageWidget* apOverlay[64];
    ImageWidget* apBadge[64];
    ImageWidget* apPiece[64];
    ImageWidget* pSelectedPiece;
    int32_t iSelectedSquare;
    ImageWidget* pHoveredPiece;
    uint8_t bRestack;
    Rect arSquare[8][8];  // by file, then rank
    Point aPieceSize[8];  // by rank
    uint64_t uLegalTargets;
    int32_t iLastMoveTo;
    int32_t iLastMoveFrom;
    // The piece under the pen stays where the pen holds it between frames.
    int32_t iDraggedSquare;
    AnimationQueue queue;
    uint32_t uNextStart;
    // The set this view holds its reference on while built (the settings
    // may point elsewhere by the time it is given back).
    const PieceSet* pHeldSet;
};
