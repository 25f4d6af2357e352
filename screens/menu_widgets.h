// Small pieces shared by the menu screens: the picture-over-caption face of
// a layout button, measuring helpers, time formatting, and the texts of the
// clubs and of the club opponents' remarks.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/box_layout.h"

class Label;
class LayoutButton;
class Widget;

// A horizontal layout around a vertical stack of picture, 1-pixel gap,
// caption and 3-pixel gap, set as the face of a layout button (which takes
// the tile's size plus its insets).
class MenuTile : public BoxLayout {
public:
    // The three widgets are made to ignore the pen, so taps reach the
    // button; `extra` is the owner's to place.
    MenuTile(Widget* picture, Label* caption, Widget* extra, LayoutButton* button);
    ~MenuTile() override {}

    BoxLayout& GetStack() { return stack; }

private:
    BoxLayout stack;
};

// The widest visible width of the widgets (each relaid out first); 0 for none.
int32_t WidestWidget(Widget* const* widgets, int32_t count);
// The string with the most characters, the first one on ties; the first
// string for an empty list (null when there is no list at all).
const String* LongestString(const String* strings, int32_t count);
const String* LongestStringOf(const String* const* strings, int32_t count);

// h:mm:ss from one hour on, else m:ss; exactly one hour reads 60:00.
String FormatTimeMs(uint32_t ms);
// Negative seconds read as 0; more than the millisecond count can hold
// reads as the most it holds.
String FormatTimeSeconds(int32_t seconds);

// Text numbers of the lookups below.
constexpr int32_t kClubNameTexts[3] = {263, 272, 266};
constexpr int32_t kClubAltNameTexts[3] = {264, 273, 267};
constexpr int32_t kOpponentWinRemarkText = 513;
constexpr int32_t kOpponentLossRemarkText = 663;
// Remarks per strength group (three opponents), and the last remark number
// of the win block: the text after it is the first opponent's name.
constexpr int32_t kRemarksPerGroup = 4;
constexpr int32_t kLastRemark = 59;

// Club 0-2 (others give an empty text); alt: the second form of the name.
String GetClubName(int32_t club, bool alt);
// Remark r of the opponent's strength group g = i / 3: a random r from 4g to
// 4g + 4 (the next group's first remark is shared), never past the last.
int32_t PickOpponentRemark(int32_t opponent);
// Shown by the game-over dialog when the human won.
String GetOpponentLossRemark(int32_t opponent);
// Shown when the opponent won.
String GetOpponentWinRemark(int32_t opponent);
