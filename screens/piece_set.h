// Piece sets: a board picture, its piece frames and decorations on one of
// the board themes; and the one bank that holds the three themes and the
// seven sets, built from the pack's images and strips.
#pragma once

#include <cstdint>

#include "framework/graphics/image.h"
#include "framework/util/geometry.h"
#include "screens/board_theme.h"

// Piece codes as the board model gives them: type 1-6 (pawn, knight,
// bishop, rook, queen, king) in the low bits, 0x10 white, 0x20 black.
constexpr int32_t kPieceTypeMask = 0x07;
constexpr int32_t kPieceWhiteBit = 0x10;

struct PieceSet {
    const BoardTheme* pTheme;
    Image* pBoardImage;
    ImageStrip* pPieceStrip;
    ImageStrip* pDecorStripA;
    ImageStrip* pDecorStripB;
    // Board views that use the set; pictures are unloaded when it drops to 0.
    mutable int32_t iRefCount;

    const BoardGeometry& Geometry() const { return *pTheme->pGeometry; }
    static int32_t DisplayRow(int32_t rank, bool flipped) { return flipped ? 7 - rank : rank; }

    Image* BoardImage() const { return pBoardImage; }
    // Frame 0 (1 flipped), or 2 (3 flipped) for the second pair; the strip's
    // own picture when it has no frames.
    Image* DecorImage(ImageStrip* strip, bool secondPair, bool flipped) const;
    // Null for code 0.
    Image* PieceImage(int32_t code, int32_t rank, bool flipped) const;
    Image* SquareImage(int32_t square, bool flipped) const;
    Image* BadgeImage(int32_t displayRow) const;
    // 0x10 + type for a white frame, the type for a black one, 0 otherwise.
    int32_t PieceCodeOfImage(const Image* image) const;
    bool ImageShowsPiece(const Image* image, int32_t code) const;
    bool SamePiece(const Image* a, const Image* b) const;

    int32_t RowBottom(int32_t rank, bool flipped) const { return Geometry().RowBottom(DisplayRow(rank, flipped)); }
    int32_t RowLeft(int32_t rank, bool flipped) const { return Geometry().RowLeft(DisplayRow(rank, flipped)); }
    int32_t SquareWidth100(int32_t rank, bool flipped) const {
        return Geometry().RowSquareWidth100(DisplayRow(rank, flipped));
    }
    bool IsPerspective() const { return Geometry().PerspectiveFlag() != 0; }
    Point DecorOrigin() const { return Point{Geometry().aWords[31], Geometry().aWords[32]}; }
    Point BoardOrigin() const { return Point{Geometry().aWords[33], Geometry().aWords[34]}; }

    void AddRef() const { ++iRefCount; }
    void Release() const;

private:
    // Whether image is one of the frames of the piece type in the colour
    // whose frame offset is colourOffset (all display rows).
    bool IsFrameOfPiece(const Image* image, int32_t type, int32_t colourOffset) const;
};

class PieceSetBank {
public:
    // Binds every strip to its source image in the pack's tables (left
    // unbound when the tables do not exist).
    PieceSetBank();
    ~PieceSetBank() {}

    PieceSet* GetSet(int32_t index) { return index >= 0 && index < kPieceSetCount ? &aSets[index] : nullptr; }

    BoardTheme aThemes[kBoardThemeCount];
    ImageStrip emptyStrip;
    Image emptyImage;
    PieceSet aSets[kPieceSetCount];

private:
    PieceSetBank(const PieceSetBank&) = delete;
    PieceSetBank& operator=(const PieceSetBank&) = delete;
};

extern PieceSetBank* g_pPieceSetBank;
