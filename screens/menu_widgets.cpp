/*
 * Gives the menu screens a common tile face, width and length measuring, clock texts and lookups
 * of club names and opponent remarks. MenuTile arranges widgets it is given and hands itself to a
 * button; the rest are free functions that keep no state. The two remark getters share one random
 * pick and differ in the text block they add it to, and the text lookups give an empty string when
 * no text table is loaded.
 */
#include "screens/menu_widgets.h"

#include "framework/resources/text_table.h"
#include "framework/util/random.h"
#include "framework/widgets/button.h"
#include "framework/widgets/label.h"
#include "framework/widgets/widget.h"
#include "game/opponent.h"

MenuTile::MenuTile(Widget* picture, Label* caption, Widget* extra, LayoutButton* button)
    : BoxLayout(kLayoutHorizontal), stack(kLayoutVertical) {
    if (picture != nullptr) picture->SetIgnoresPen(true);
    if (caption != nullptr) caption->SetIgnoresPen(true);
    if (extra != nullptr) extra->SetIgnoresPen(true);
    // The caption needs its final size before the stack is arranged around it.
    if (caption != nullptr) caption->Relayout();

    stack.bAutoSizeItems = 0;
    if (picture != nullptr) stack.AddWidget(picture);
    stack.AddSpacer(1);
    if (caption != nullptr) stack.AddWidget(caption);
    stack.AddSpacer(3);
    AddLayoutAligned(&stack, kAlignVCenter);
    Arrange();
    // Comes after Arrange because the button takes its size from the tile.
    if (button != nullptr) button->SetLayout(this);
}

int32_t WidestWidget(Widget* const* widgets, int32_t count) {
    int32_t widest = 0;
    if (widgets == nullptr) return 0;
    for (int32_t i = 0; i < count; ++i) {
        Widget* w = widgets[i];
        if (w == nullptr) continue;
        w->Relayout();
        const int32_t width = w->GetRect().iWidth;
        if (width > widest) widest = width;
    }
    return widest;
}

const String* LongestString(const String* strings, int32_t count) {
    if (strings == nullptr) return nullptr;
    // The first element is read whatever the count, so a non-null array must hold at least one
    // string.
    const String* longest = &strings[0];
    int32_t most = longest->GetLength();
    for (int32_t i = 1; i < count; ++i) {
        const int32_t n = strings[i].GetLength();
        if (n > most) {
            most = n;
            longest = &strings[i];
        }
    }
    return longest;
}

const String* LongestStringOf(const String* const* strings, int32_t count) {
    if (strings == nullptr) return nullptr;
    const String* longest = strings[0];
    // A null first entry counts as -1, so even an empty string later in the list replaces it.
    int32_t most = longest != nullptr ? longest->GetLength() : -1;
    for (int32_t i = 1; i < count; ++i) {
        if (strings[i] == nullptr) continue;
        const int32_t n = strings[i]->GetLength();
        if (n > most) {
            most = n;
            longest = strings[i];
        }
    }
    return longest;
}

String FormatTimeMs(uint32_t ms) {
    // Example: 3725000 ms gives h = 1, m = 125000 / 60000 = 2 and s = 5, shown as 1:02:05.
    // Fractions of a second are dropped, so 3600999 ms still counts as exactly one hour.
    uint32_t h = ms / 3600000u;
    uint32_t m = (ms % 3600000u) / 60000u;
    const uint32_t s = (ms % 60000u) / 1000u;
    // A full hour still reads as minutes, the way a one-hour game starts.
    if (h == 1 && m == 0 && s == 0) {
        h = 0;
        m = 60;
    }
    String text;
    if (h > 0) {
        text.Format(u"%u:%02u:%02u", h, m, s);
    } else {
        text.Format(u"%u:%02u", m, s);
    }
    return text;
}

String FormatTimeSeconds(int32_t seconds) {
    if (seconds < 0) seconds = 0;
    // The largest whole second whose milliseconds fit 32 bits is 4294967, shown as 1193:02:47.
    // Without the cap the multiplication below would wrap round to a small time.
    const uint32_t limit = 0xFFFFFFFFu / 1000u;
    const uint32_t s = static_cast<uint32_t>(seconds) > limit ? limit : static_cast<uint32_t>(seconds);
    return FormatTimeMs(s * 1000u);
}

String GetClubName(int32_t club, bool alt) {
    // The range check must come first, as the club indexes a three-element table.
    if (club < 0 || club > 2 || g_pTexts == nullptr) return String();
    return g_pTexts->Get(alt ? kClubAltNameTexts[club] : kClubNameTexts[club]);
}

int32_t PickOpponentRemark(int32_t opponent) {
    if (opponent < 0) opponent = 0;
    if (opponent >= kClubOpponentCount) opponent = kClubOpponentCount - 1;
    // Opponent 4 is in group 1 and draws from 4 to 8, where 8 is also the first remark of group 2.
    const int32_t g = opponent / 3;
    int32_t r = RandomRange(kRemarksPerGroup * g, kRemarksPerGroup * g + kRemarksPerGroup);
    // The strongest group's shared fifth would be one past the remarks.
    if (r > kLastRemark) r = kLastRemark;
    return r;
}

String GetOpponentLossRemark(int32_t opponent) {
    // The remark is an offset into the block: remark 5 is text 668 here and text 518 in the win
    // block.
    const int32_t r = PickOpponentRemark(opponent);
    return g_pTexts != nullptr ? g_pTexts->Get(kOpponentLossRemarkText + r) : String();
}

String GetOpponentWinRemark(int32_t opponent) {
    const int32_t r = PickOpponentRemark(opponent);
    return g_pTexts != nullptr ? g_pTexts->Get(kOpponentWinRemarkText + r) : String();
}
