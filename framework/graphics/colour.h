// Colour values and the named colours shared by the whole program.
#pragma once

#include <cstdint>

// R | G << 8 | B << 16, top byte 0.
class Colour {
public:
    Colour() : uiValue(0) {}
    Colour(uint8_t r, uint8_t g, uint8_t b)
        : uiValue(static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                  static_cast<uint32_t>(b) << 16) {}
    ~Colour() {}

    uint8_t Red() const { return static_cast<uint8_t>(uiValue); }
    uint8_t Green() const { return static_cast<uint8_t>(uiValue >> 8); }
    uint8_t Blue() const { return static_cast<uint8_t>(uiValue >> 16); }
    bool Equals(const Colour& other) const { return uiValue == other.uiValue; }
    uint16_t ToRgb565() const {
        return static_cast<uint16_t>((Red() & 0xF8) << 8 | (Green() & 0xFC) << 3 | Blue() >> 3);
    }
    uint32_t GetValue() const { return uiValue; }

private:
    uint32_t uiValue;
};

// Number of 1 bits among the 32 bits of value.
int32_t CountSetBits(uint32_t value);

extern const Colour kColourGrey;
extern const Colour kColourLightBlue;
extern const Colour kColourWhite;
extern const Colour kColourDarkGrey;
extern const Colour kColourLightGreen;
extern const Colour kColourMagenta;
extern const Colour kColourPureWhite;
extern const Colour kColourYellow;
extern const Colour kColourBlack;
extern const Colour kColourRed;
extern const Colour kColourGreen;
extern const Colour kColourBlue;
// No colour: a fill of this value is not drawn. Same value as magenta, which
// is also the colour key of images.
extern const Colour kColourNone;
