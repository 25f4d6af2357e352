// The text look shared by labels, text boxes and button captions.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"

class Colour;
class Font;

struct TextStyle {
    Font* pFont;
    const Colour* pTextColour;
    // kColourNone: no fill (only the rich text box reads it, from slot 0).
    const Colour* pBackground;
    uint8_t uAlpha;       // relative to the enclosing alpha
    int32_t iAlignment;   // not read by the text widgets
    int16_t sSpacing;     // extra pixels between characters
    int32_t iLineHeight;
    Margins margins;
    uint8_t bFlag;        // not read by the text widgets
    uint8_t bUnderline;
};
