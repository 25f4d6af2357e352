// The look of a framed window: eight frame pieces around a background, the
// insets of its contents, an outer border that is not part of the window, a
// title style and the window's initial options.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"

class Colour;
class Image;
struct TextStyle;

// Frame pieces, in skin order.
enum FramePiece : int32_t {
    kFrameTopLeft = 0,
    kFrameTopRight = 1,
    kFrameBottomLeft = 2,
    kFrameBottomRight = 3,
    kFrameTop = 4,
    kFrameLeft = 5,
    kFrameRight = 6,
    kFrameBottom = 7,
};
constexpr int32_t kFramePieceCount = 8;

// Popup option bits.
constexpr uint8_t kPopupAnimateWidth = 0x01;
constexpr uint8_t kPopupAnimateHeight = 0x02;
constexpr uint8_t kPopupAnimated = 0x04;
constexpr uint8_t kPopupOpensWithParent = 0x08;
constexpr uint8_t kPopupClosesWithParent = 0x10;
constexpr uint8_t kPopupDraggable = 0x20;

struct FrameSkin {
    // A null top-left piece: the skin has no frame at all.
    Image* apPieces[kFramePieceCount];
    Image* pBackground;
    // kColourNone: no fill.
    const Colour* pBackgroundColour;
    const Colour* pSecondColour;  // not read by the popup
    Margins contentInsets;
    // Belongs to the window's rectangle but not to the window.
    Margins outerMargins;
    const TextStyle* pTitleStyle;
    // Where the smallest frame sits inside the full one (alignment bits).
    int32_t iAnchorAlignment;
    uint8_t uOptions;
};
