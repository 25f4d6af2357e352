// The three constant board geometries (flat, perspective, small flat) and
// the board themes that pair a geometry with its square-overlay strip.
#pragma once

#include <cstdint>

class ImageStrip;

// Geometry words: a row's X0 and W100, and two rows' lower edges.
constexpr int32_t GeometryRowWord(int32_t x0, int32_t w100) {
    return static_cast<int32_t>((static_cast<uint32_t>(w100) << 16) | (static_cast<uint32_t>(x0) & 0xFFFF));
}
constexpr int32_t GeometryBottomPair(int32_t even, int32_t odd) {
    return static_cast<int32_t>((static_cast<uint32_t>(odd) << 16) | (static_cast<uint32_t>(even) & 0xFFFF));
}

// 36 signed words. Display row 0 is the row nearest the viewer.
//  0-7   per display row: low 16 bits the row's left reference x (X0), high
//        16 bits its square width in hundredths of a pixel (W100)
//  8-11  per display row r, in word 8 + r / 2 (low half for even r): the y
//        of the row's lower edge
//  12-19 per display row: frame offset added to a piece's frame
//  20    entry for piece type 0 (-1, never used)
//  21-26 pawn, knight, bishop, rook, queen, king: first frame of the piece
//  27-28 frame offsets of the white and the black pieces
//  29    first frame of the square badge
//  30    perspective flag
//  31-32 where the board pictures go; 33-34 where the board view goes (the
//        flat board at the view's left edge, leaving the right strip to the
//        player panels; the perspective board low enough to leave the top
//        band to them)
//  35    0
struct BoardGeometry {
    int32_t aWords[36];

    static int32_t ClampRow(int32_t row) { return row < 0 ? 0 : (row > 7 ? 7 : row); }
    int32_t RowLeft(int32_t row) const {
        return static_cast<int16_t>(static_cast<uint32_t>(aWords[ClampRow(row)]) & 0xFFFF);
    }
    int32_t RowSquareWidth100(int32_t row) const {
        return static_cast<int16_t>(static_cast<uint32_t>(aWords[ClampRow(row)]) >> 16);
    }
    int32_t RowBottom(int32_t row) const {
        row = ClampRow(row);
        const uint32_t w = static_cast<uint32_t>(aWords[8 + row / 2]);
        return static_cast<int16_t>((row & 1) ? (w >> 16) : (w & 0xFFFF));
    }
    int32_t RowFrameOffset(int32_t row) const { return aWords[12 + ClampRow(row)]; }
    // Type 0-6; -1 for anything else.
    int32_t PieceFirstFrame(int32_t type) const {
        return type >= 0 && type <= 6 ? aWords[20 + type] : -1;
    }
    int32_t WhiteOffset() const { return aWords[27]; }
    int32_t BlackOffset() const { return aWords[28]; }
    int32_t BadgeFirstFrame() const { return aWords[29]; }
    int32_t PerspectiveFlag() const { return aWords[30]; }
};


inline constexpr BoardGeometry kFlatBoardGeometry = {{
    GeometryRowWord(30, 2595), GeometryRowWord(30, 2595),
    GeometryRowWord(30, 2595), GeometryRowWord(30, 2595),
    GeometryRowWord(30, 2595), GeometryRowWord(30, 2595),
    GeometryRowWord(30, 2595), GeometryRowWord(30, 2595),
    GeometryBottomPair(222, 197), GeometryBottomPair(171, 146), GeometryBottomPair(120, 95), GeometryBottomPair(69, 44),
    0, 0, 0, 0, 0, 0, 0, 0,
    -1, 3, 2, 0, 5, 4, 1,
    7, 0,
    6,
    0,
    0, 0,
    0, -2,
    0,
}};

inline constexpr BoardGeometry kPerspectiveBoardGeometry = {{
    GeometryRowWord(57, 3024), GeometryRowWord(60, 2940),
    GeometryRowWord(63, 2863), GeometryRowWord(65, 2801),
    GeometryRowWord(68, 2724), GeometryRowWord(70, 2662),
    GeometryRowWord(71, 2608), GeometryRowWord(73, 2546),
    GeometryBottomPair(213, 188), GeometryBottomPair(164, 141), GeometryBottomPair(120, 98), GeometryBottomPair(79, 59),
    0, 1, 2, 3, 4, 5, 6, 7,
    -1, 24, 16, 0, 40, 32, 8,
    56, 0,
    48,
    1,
    0, 0,
    0, 7,
    0,
}};

inline constexpr BoardGeometry kSmallFlatBoardGeometry = {{
    GeometryRowWord(9, 1720), GeometryRowWord(9, 1720), GeometryRowWord(9, 1720), GeometryRowWord(9, 1720),
    GeometryRowWord(9, 1720), GeometryRowWord(9, 1720), GeometryRowWord(9, 1720), GeometryRowWord(9, 1720),
    GeometryBottomPair(139, 121), GeometryBottomPair(104, 87), GeometryBottomPair(70, 53), GeometryBottomPair(36, 19),
    0, 0, 0, 0, 0, 0, 0, 0,
    -1, 3, 2, 0, 5, 4, 1,
    7, 0,
    6,
    0,
    0, 0,
    0, 0,
    0,
}};

// Square overlays: 64 frames in display order, (7 - display row) * 8 +
// display column, each placed by its own offset inside the board picture.
struct BoardTheme {
    const BoardGeometry* pGeometry;
    ImageStrip* pSquareStrip;
};

// Theme and set numbers.
enum : int32_t {
    kBoardThemeFlat = 0,
    kBoardThemePerspective = 1,
    kBoardThemeSmallFlat = 2,
    kBoardThemeCount = 3,
    kPieceSetCount = 7,
    kPieceSetNewGame = 3,
    kPieceSetSmall = 6,
};

inline constexpr const BoardGeometry* kBoardThemeGeometries[kBoardThemeCount] = {
    &kFlatBoardGeometry, &kPerspectiveBoardGeometry, &kSmallFlatBoardGeometry};
// The square-overlay strip of each theme and its source image in the pack.
inline constexpr int32_t kBoardThemeOverlayStrips[kBoardThemeCount] = {13, 14, 15};
inline constexpr int32_t kBoardThemeOverlayImages[kBoardThemeCount] = {111, 112, 113};

// Where each piece set finds its pictures in the pack (image and strip
// numbers; -1 none). The packer draws exactly these.
struct PieceSetAssets {
    int32_t iTheme;
    int32_t iBoardImage;
    int32_t iPieceStrip, iPieceImage;
    int32_t iDecorStripA, iDecorImageA;
    int32_t iDecorStripB, iDecorImageB;
};
inline constexpr PieceSetAssets kPieceSetAssets[kPieceSetCount] = {
    {kBoardThemeFlat, 91, 0, 90, 1, 92, 2, 93},
    {kBoardThemePerspective, 95, 3, 94, 4, 96, 5, 97},
    {kBoardThemeFlat, 99, 6, 98, 7, 100, 8, 101},
    {kBoardThemePerspective, 103, 9, 102, 10, 104, 11, 105},
    {kBoardThemeFlat, 115, 16, 114, 17, 116, 18, 117},
    {kBoardThemePerspective, 119, 19, 118, 20, 120, 21, 121},
    {kBoardThemeSmallFlat, 110, 12, 109, -1, -1, -1, -1},
};
