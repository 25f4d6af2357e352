// The colours of the screens' text styles and skins.
#pragma once

#include "framework/graphics/colour.h"

extern const Colour kColourStyleBlack;
extern const Colour kColourStyleWhite;
extern const Colour kColourStyleRed;
extern const Colour kColourDarkRed;
// Background of every style (no fill) and the skins' key colour.
extern const Colour kColourStyleNone;
extern const Colour kColourPanelBlue;
extern const Colour kColourPanelDarkBlue;
extern const Colour kColourPanelPaleBlue;
