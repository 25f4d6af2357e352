#include "framework/graphics/colour.h"

// Defined in this order in one file so their construction order is fixed.
const Colour kColourGrey(128, 128, 128);
const Colour kColourLightBlue(128, 128, 255);
const Colour kColourWhite(255, 255, 255);
const Colour kColourDarkGrey(64, 64, 64);
const Colour kColourLightGreen(128, 255, 128);
const Colour kColourMagenta(255, 0, 255);
const Colour kColourPureWhite(255, 255, 255);
const Colour kColourYellow(255, 255, 0);
const Colour kColourBlack(0, 0, 0);
const Colour kColourRed(255, 0, 0);
const Colour kColourGreen(0, 255, 0);
const Colour kColourBlue(0, 0, 255);
const Colour kColourNone(255, 0, 255);

int32_t CountSetBits(uint32_t value) {
    int32_t n = 0;
    while (value != 0) {
        value &= value - 1;
        ++n;
    }
    return n;
}
