// The screens' colours, text styles, skins, looks and layout values: their
// values, and with the built pack, that every skin finds pictures that fit
// it. A picture of skinned buttons and frames is written to
// ui_skins_picture.png in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/util/string.h"
#include "framework/widgets/popup_window.h"
#include "screens/ui_colours.h"
#include "screens/ui_images.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"
#include "support/png_writer.h"

namespace {

// The brace lists in the tables below give margins as left, right, top, bottom, so {1, 0, 1, 0} is
// one pixel at the left and one at the top.
bool SameMargins(const Margins& a, const Margins& b) {
    return a.iLeft == b.iLeft && a.iRight == b.iRight && a.iTop == b.iTop && a.iBottom == b.iBottom;
}

// Prints in the same order as the brace lists, so a failure message can be held directly against
// its table row.
std::string Show(const Margins& m) {
    return "(" + std::to_string(m.iLeft) + ", " + std::to_string(m.iRight) + ", " + std::to_string(m.iTop) + ", " +
           std::to_string(m.iBottom) + ")";
}

// Turns a pointer back into its pack number, so the tables can hold plain numbers. It compares
// addresses: an equal font stored elsewhere gives -1.
int FontIndex(const Font* font) {
    for (int i = 0; i < kPackFontCount; ++i)
        if (font == g_pFonts->Get(i)) return i;
    return -1;
}

// As with fonts, the object's address decides. A result of -1 says that the picture is not one of
// the pack's, which is weaker than saying there is none.
int ImageIndex(const Image* image) {
    for (int i = 0; i < kPackImageCount; ++i)
        if (image == g_pImages->Get(i)) return i;
    return -1;
}

// Callers handle a null sample themselves before asking, so -1 from here means a sample outside
// the pack's table.
int SoundIndex(const SoundSampleRef* s) {
    for (int i = 0; i < kPackSampleCount; ++i)
        if (s == g_pSounds->Get(i)) return i;
    return -1;
}

}  // namespace

TEST(UiColours, HaveTheirValues) {
    // Holds the address of each colour object beside the red, green and blue it should have, so
    // each named constant is checked and not a copy made here.
    struct {
        const Colour* colour;
        int r, g, b;
    } cases[] = {
        {&kColourStyleBlack, 0, 0, 0},         {&kColourStyleWhite, 255, 255, 255},
        {&kColourStyleRed, 255, 0, 0},         {&kColourDarkRed, 153, 0, 0},
        {&kColourStyleNone, 255, 0, 255},      {&kColourPanelBlue, 202, 221, 230},
        {&kColourPanelDarkBlue, 170, 189, 200}, {&kColourPanelPaleBlue, 239, 243, 247},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.r, k.colour->Red());
        EXPECT_EQ(k.g, k.colour->Green());
        EXPECT_EQ(k.b, k.colour->Blue());
    }
    // The style background and key colour is the framework's "no colour".
    EXPECT_TRUE(kColourStyleNone.Equals(kColourNone));
}

TEST(UiStyles, HaveTheirValues) {
    // Pressed styles push the caption by a left and a top margin of one pixel; all other button
    // captions use z.
    const Margins z{0, 0, 0, 0}, pressed{1, 0, 1, 0};
    struct Row {
        const char* name;
        const TextStyle* style;
        // Number of the font in the pack, as FontIndex finds it.
        int font;
        const Colour* text;
        int lineHeight, alpha, alignment, spacing;
        Margins margins;
        int flag, underline;
    } rows[] = {
        {"value", &kValueStyle, 1, &kColourStyleBlack, 12, 255, 0x11, 0, z, 0, 0},
        {"second text view", &kSecondTextViewStyle, 0, &kColourStyleBlack, 12, 255, 0x11, 0, z, 0, 0},
        {"first text view", &kFirstTextViewStyle, 1, &kColourStyleBlack, 12, 255, 0x11, 0, z, 0, 1},
        {"intro", &kIntroTextStyle, 1, &kColourStyleRed, 12, 255, 0x11, 0, z, 0, 0},
        {"spaced caption", &kSpacedCaptionStyle, 1, &kColourStyleBlack, 16, 255, 0x11, 5, z, 0, 0},
        {"faded caption", &kFadedCaptionStyle, 1, &kColourStyleBlack, 16, 127, 0x11, 0, z, 0, 0},
        {"move list", &kMoveListTextStyle, 2, &kColourStyleBlack, 15, 255, 0x11, 0, z, 0, 0},
        {"current move", &kCurrentMoveStyle, 2, &kColourStyleRed, 15, 255, 0x11, 0, z, 0, 0},
        {"normal move", &kNormalMoveStyle, 2, &kColourStyleBlack, 15, 127, 0x11, 0, z, 0, 0},
        {"version", &kVersionTextStyle, 1, &kColourStyleWhite, 16, 255, 0x11, 0, z, 0, 0},
        {"thinking panel", &kThinkingPanelStyle, 0, &kColourStyleBlack, 12, 255, 0x11, 0, z, 0, 0},
        {"spare text view", &kSpareTextViewStyle, 0, &kColourStyleBlack, 12, 255, 0x11, 0, z, 0, 0},
        {"setup label", &kSetupLabelStyle, 0, &kColourStyleBlack, 14, 255, 0x11, 0, z, 0, 0},
        {"tile caption", &kTileCaptionStyle, 0, &kColourDarkRed, 13, 255, 0x11, 0, z, 0, 0},
        {"tile description", &kTileDescriptionStyle, 1, &kColourStyleBlack, 12, 255, 0x11, 0, z, 0, 0},
        {"small caption", &kSmallCaptionStyle, 0, &kColourStyleBlack, 14, 255, 0x11, 0, z, 1, 0},
        {"small highlighted", &kSmallCaptionHighlightedStyle, 0, &kColourStyleBlack, 14, 255, 0x11, 0, z, 1, 0},
        {"small pressed", &kSmallCaptionPressedStyle, 0, &kColourStyleBlack, 14, 255, 0x11, 0, pressed, 1, 0},
        {"small disabled", &kSmallCaptionDisabledStyle, 0, &kColourStyleBlack, 14, 127, 0x11, 0, z, 1, 0},
        {"small fifth", &kSmallCaptionFifthStyle, 0, &kColourStyleBlack, 14, 255, 0x11, 0, z, 1, 0},
        {"white caption", &kWhiteCaptionStyle, 0, &kColourStyleWhite, 12, 255, 0x41, 0, z, 1, 0},
        {"white highlighted", &kWhiteCaptionHighlightedStyle, 0, &kColourStyleWhite, 12, 255, 0x41, 0, z, 1, 0},
        {"white pressed", &kWhiteCaptionPressedStyle, 0, &kColourStyleWhite, 12, 255, 0x41, 0, pressed, 1, 0},
        {"red caption", &kRedCaptionStyle, 1, &kColourStyleRed, 12, 255, 0x11, 0, z, 1, 0},
        {"large caption", &kLargeCaptionStyle, 1, &kColourStyleBlack, 14, 255, 0x11, 0, z, 1, 0},
        {"large highlighted", &kLargeCaptionHighlightedStyle, 1, &kColourStyleBlack, 14, 255, 0x11, 0, z, 1, 0},
        {"large pressed", &kLargeCaptionPressedStyle, 1, &kColourStyleBlack, 14, 255, 0x11, 0, pressed, 1, 0},
        {"large disabled", &kLargeCaptionDisabledStyle, 1, &kColourStyleBlack, 14, 127, 0x11, 0, z, 1, 0},
        {"large fifth", &kLargeCaptionFifthStyle, 1, &kColourStyleBlack, 14, 255, 0x11, 0, z, 1, 0},
        {"entry", &kEntryTextStyle, 1, &kColourStyleBlack, 16, 255, 0x11, 0, z, 0, 0},
        {"panel title", &kPanelTitleStyle, 0, &kColourStyleBlack, 15, 255, 0x11, 0, {5, 11, 4, 5}, 0, 0},
        {"page title", &kPageTitleStyle, 0, &kColourStyleBlack, 15, 255, 0x11, 0, {5, 0, 4, 5}, 0, 0},
        {"menu title", &kMenuTitleStyle, 0, &kColourStyleBlack, 15, 255, 0x11, 0, {5, 0, 4, 5}, 0, 0},
        {"setup title", &kSetupTitleStyle, 0, &kColourStyleBlack, 15, 255, 0x11, 0, {5, 0, 4, 5}, 0, 0},
        {"white title", &kWhiteTitleStyle, 0, &kColourStyleWhite, 15, 255, 0x11, 0, {6, 0, 3, 7}, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const TextStyle& s = *r.style;
        EXPECT_EQ(r.font, FontIndex(s.pFont));
        // Colours are compared by address. A style that points at another object of the same
        // colour fails, since it would no longer follow the named constant.
        EXPECT_EQ(r.text, s.pTextColour);
        EXPECT_EQ(&kColourStyleNone, s.pBackground);
        EXPECT_EQ(r.lineHeight, s.iLineHeight);
        EXPECT_EQ(r.alpha, s.uAlpha);
        EXPECT_EQ(r.alignment, s.iAlignment);
        EXPECT_EQ(r.spacing, s.sSpacing);
        EXPECT_TRUE(SameMargins(r.margins, s.margins)) << Show(s.margins);
        EXPECT_EQ(r.flag, s.bFlag);
        EXPECT_EQ(r.underline, s.bUnderline);
    }
}

TEST(UiStyles, CopiesEqualTheirSourcesButAreObjectsOfTheirOwn) {
    // In each pair the copy comes first and its source second. Every field is compared below, so a
    // change to a source that misses its copy shows up here.
    const std::pair<const TextStyle*, const TextStyle*> copies[] = {
        {&kThinkingPanelStyle, &kSecondTextViewStyle},      {&kSpareTextViewStyle, &kSecondTextViewStyle},
        {&kTileDescriptionStyle, &kValueStyle},             {&kSmallCaptionHighlightedStyle, &kSmallCaptionStyle},
        {&kSmallCaptionFifthStyle, &kSmallCaptionStyle},    {&kWhiteCaptionHighlightedStyle, &kWhiteCaptionStyle},
        {&kLargeCaptionHighlightedStyle, &kLargeCaptionStyle}, {&kLargeCaptionFifthStyle, &kLargeCaptionStyle},
        {&kMenuTitleStyle, &kPageTitleStyle},
    };
    for (const auto& c : copies) {
        const TextStyle &a = *c.first, &b = *c.second;
        // The skin tests tell styles apart by address. If a copy shared its source's object, they
        // could no longer tell whether a slot holds the right one.
        EXPECT_NE(&a, &b);
        EXPECT_EQ(a.pFont, b.pFont);
        EXPECT_EQ(a.pTextColour, b.pTextColour);
        EXPECT_EQ(a.pBackground, b.pBackground);
        EXPECT_EQ(a.uAlpha, b.uAlpha);
        EXPECT_EQ(a.iAlignment, b.iAlignment);
        EXPECT_EQ(a.sSpacing, b.sSpacing);
        EXPECT_EQ(a.iLineHeight, b.iLineHeight);
        EXPECT_TRUE(SameMargins(a.margins, b.margins));
        EXPECT_EQ(a.bFlag, b.bFlag);
        EXPECT_EQ(a.bUnderline, b.bUnderline);
    }
}

// ---- Button skins

namespace {

// A short name for a whole set of caption styles, since many skins share the same set.
enum Family { kNone, kSmall, kLarge, kLargeFlat, kMainMenu, kAttention, kWhite };

// The entries follow the skin's slots: normal, highlighted, pressed, disabled and a fifth one.
// Callers read kButtonSkinSlots entries without looking at the size, so every case has to return
// that many.
std::vector<const TextStyle*> StylesOf(Family f) {
    switch (f) {
    case kSmall:
        return {&kSmallCaptionStyle, &kSmallCaptionHighlightedStyle, &kSmallCaptionPressedStyle,
                &kSmallCaptionDisabledStyle, &kSmallCaptionFifthStyle};
    case kLarge:
        return {&kLargeCaptionStyle, &kLargeCaptionHighlightedStyle, &kLargeCaptionPressedStyle,
                &kLargeCaptionDisabledStyle, &kLargeCaptionFifthStyle};
    case kLargeFlat:
        // The pressed slot holds the normal style, so these captions stay where they are under the
        // pen; the disabled one still fades.
        return {&kLargeCaptionStyle, &kLargeCaptionStyle, &kLargeCaptionStyle, &kLargeCaptionDisabledStyle,
                &kLargeCaptionFifthStyle};
    case kMainMenu:
        // Mixed on purpose of the table: white in the first three slots, the small black styles in
        // the last two.
        return {&kWhiteCaptionStyle, &kWhiteCaptionHighlightedStyle, &kWhiteCaptionPressedStyle,
                &kSmallCaptionDisabledStyle, &kSmallCaptionFifthStyle};
    case kAttention:
        // Highlighting keeps the caption red, but pressing turns it to the small black pressed
        // style.
        return {&kRedCaptionStyle, &kRedCaptionStyle, &kSmallCaptionPressedStyle, &kSmallCaptionDisabledStyle,
                &kSmallCaptionFifthStyle};
    case kWhite:
        // The same object five times, so the caption looks alike in every state.
        return std::vector<const TextStyle*>(5, &kWhiteCaptionStyle);
    case kNone:
    default:
        // Null in all five slots: skins with this family have no caption style at all.
        return std::vector<const TextStyle*>(5, nullptr);
    }
}

struct SkinRow {
    const char* name;
    ButtonSkin* skin;
    int image;  // -1: none
    // The mask has a bit for each state with a picture of its own: 1 normal, 2 highlighted, 4
    // pressed, 8 disabled, 16 the fifth. So 13 is 1 + 4 + 8, three cells. Direction 2 stacks the
    // cells from top to bottom; 1 sets them side by side.
    int mask, direction;
    // Right and bottom give the width and height of the strips cut from a cell; left and top are
    // what must remain of it. Their sums are the smallest button the skin can draw.
    Margins pieces;
    bool key;
    Margins insets, outer;
    Family styles;
    // When true, slot 0 holds sample 16 and slot 2 sample 15; otherwise the skin is silent.
    bool clicks;
    int alignment;
};

// The list is built on the first call and lives to the end of the program, so references to its
// rows stay good. Rows must stand in the order of g_uiButtonSkins, because the values test walks
// both with one index.
const std::vector<SkinRow>& SkinRows() {
    static const std::vector<SkinRow> rows = {
        {"switch on", &g_switchOnSkin, 7, 13, 2, {18, 0, 19, 0}, false, {18, 0, 0, 3}, {0, 5, 0, 6}, kLargeFlat, true, 0x10},
        {"switch off", &g_switchOffSkin, 6, 13, 2, {18, 0, 19, 0}, false, {18, 0, 0, 3}, {0, 5, 0, 6}, kLargeFlat, true, 0x10},
        {"choice selected", &g_choiceSelectedSkin, 42, 13, 2, {18, 0, 19, 0}, false, {17, 0, 0, 3}, {0, 3, 0, 4}, kLargeFlat, true, 0x10},
        {"choice normal", &g_choiceNormalSkin, 41, 13, 2, {18, 0, 19, 0}, false, {17, 0, 0, 3}, {0, 3, 0, 4}, kLargeFlat, true, 0x10},
        {"back button", &g_backButtonSkin, 2, 13, 2, {4, 15, 4, 13}, false, {5, 18, 3, 12}, {0, 12, 0, 8}, kSmall, true, 0x12},
        {"main menu", &g_mainMenuButtonSkin, 3, 5, 2, {8, 13, 6, 14}, false, {8, 11, 5, 11}, {0, 7, 0, 8}, kMainMenu, true, 0x42},
        {"start button", &g_startButtonSkin, 2, 13, 2, {4, 15, 4, 13}, false, {5, 18, 3, 12}, {0, 12, 0, 8}, kSmall, true, 0x42},
        {"toolbar", &g_toolbarButtonSkin, 4, 15, 2, {5, 13, 4, 7}, false, {5, 11, 2, 9}, {0, 5, 0, 7}, kLarge, true, 0x10},
        {"drop-down", &g_dropDownButtonSkin, 2, 13, 2, {4, 25, 4, 13}, false, {5, 28, 3, 12}, {0, 12, 0, 8}, kLargeFlat, true, 0x10},
        {"profile row", &g_profileRowSkin, 4, 15, 2, {6, 13, 6, 14}, false, {6, 11, 6, 13}, {0, 5, 0, 7}, kSmall, true, 0x10},
        {"normal tab", &g_normalTabSkin, 5, 13, 2, {4, 15, 4, 13}, false, {5, 18, 1, 7}, {0, 12, 0, 8}, kLarge, true, 0x10},
        {"attention tab", &g_attentionTabSkin, 5, 15, 2, {5, 16, 4, 13}, false, {5, 16, 2, 10}, {0, 5, 0, 8}, kAttention, true, 0x10},
        {"icon selected", &g_iconSelectedSkin, 132, 1, 2, {36, 0, 36, 0}, true, {2, 2, 2, 2}, {0, 0, 0, 0}, kNone, false, 0x10},
        {"icon normal", &g_iconNormalSkin, 131, 1, 2, {36, 0, 36, 0}, true, {2, 2, 2, 2}, {0, 0, 0, 0}, kNone, false, 0x10},
        {"panel button", &g_panelButtonSkin, 25, 13, 2, {15, 0, 19, 0}, false, {4, 7, 4, 11}, {0, 2, 0, 6}, kSmall, false, 0x22},
        {"empty", &g_emptySkin, -1, 0, 1, {0, 0, 0, 0}, false, {0, 0, 0, 0}, {0, 0, 0, 0}, kNone, false, 0x11},
        {"entry", &g_entrySkin, 46, 27, 2, {6, 6, 6, 6}, false, {6, 6, 6, 6}, {1, 1, 1, 1}, kSmall, false, 0x10},
        {"panel close", &g_panelCloseButtonSkin, 8, 15, 2, {18, 0, 19, 0}, false, {22, 0, 1, 3}, {0, 3, 0, 4}, kLargeFlat, true, 0x10},
        {"commentary selected", &g_commentarySelectedSkin, 9, 13, 2, {4, 15, 4, 13}, false, {17, 19, 2, 11}, {0, 7, 0, 8}, kLarge, true, 0x12},
        {"commentary normal", &g_commentaryNormalSkin, 9, 13, 2, {4, 15, 4, 13}, false, {17, 19, 2, 11}, {0, 7, 0, 8}, kLarge, true, 0x12},
        {"tab selected", &g_tabSelectedSkin, 44, 1, 2, {15, 2, 4, 4}, false, {5, 5, 3, 2}, {0, 0, 0, 0}, kWhite, true, 0x12},
        {"tab normal", &g_tabNormalSkin, 43, 1, 2, {15, 2, 4, 4}, false, {5, 5, 3, 2}, {0, 0, 0, 0}, kWhite, true, 0x12},
        {"key", &g_keySkin, 24, 13, 2, {5, 10, 5, 10}, false, {5, 10, 5, 10}, {0, 5, 0, 5}, kSmall, true, 0x22},
        {"slider track", &g_sliderTrackSkin, 10, 1, 2, {15, 0, 13, 0}, false, {0, 0, 0, 0}, {0, 0, 0, 0}, kNone, false, 0x11},
        {"slider right", &g_sliderRightArrowSkin, 14, 13, 2, {7, 8, 7, 12}, false, {0, 0, 0, 0}, {0, 2, 0, 6}, kNone, true, 0x11},
        {"slider left", &g_sliderLeftArrowSkin, 12, 13, 2, {7, 8, 7, 12}, false, {0, 0, 0, 0}, {0, 2, 0, 6}, kNone, true, 0x11},
        {"slider thumb", &g_sliderThumbSkin, 11, 13, 2, {7, 8, 7, 12}, false, {0, 0, 0, 0}, {0, 2, 0, 6}, kNone, true, 0x11},
        {"scroll track", &g_scrollTrackSkin, 47, 1, 1, {17, 0, 15, 0}, false, {0, 0, 0, 0}, {0, 0, 0, 0}, kNone, false, 0x11},
        {"scroll up", &g_scrollUpArrowSkin, 50, 13, 1, {19, 0, 16, 0}, false, {0, 0, 0, 0}, {0, 6, 0, 3}, kNone, false, 0x11},
        {"scroll down", &g_scrollDownArrowSkin, 48, 13, 1, {19, 0, 16, 0}, false, {0, 0, 0, 0}, {0, 6, 0, 3}, kNone, false, 0x11},
        {"scroll thumb", &g_scrollThumbSkin, 49, 13, 1, {12, 7, 9, 7}, false, {0, 0, 0, 0}, {0, 6, 0, 3}, kNone, true, 0x11},
        {"replay right", &g_replayRightArrowSkin, 15, 13, 2, {15, 0, 19, 0}, false, {0, 0, 0, 0}, {0, 2, 0, 6}, kNone, true, 0x11},
        {"replay left", &g_replayLeftArrowSkin, 13, 13, 2, {15, 0, 19, 0}, false, {0, 0, 0, 0}, {0, 2, 0, 6}, kNone, true, 0x11},
    };
    return rows;
}

}  // namespace

TEST(UiSkins, ButtonSkinsHaveTheirValues) {
    // Must hold before the loop, which uses the row number as an index into g_uiButtonSkins.
    ASSERT_EQ(size_t(kUiButtonSkinCount), SkinRows().size());
    for (size_t i = 0; i < SkinRows().size(); ++i) {
        const SkinRow& r = SkinRows()[i];
        SCOPED_TRACE(r.name);
        const ButtonSkin& s = *r.skin;
        EXPECT_EQ(r.skin, g_uiButtonSkins[i]);
        EXPECT_EQ(r.image, ImageIndex(s.pStrip));
        // ImageIndex gives -1 for a foreign picture as well as for none, so a row without a
        // picture also needs this check.
        if (r.image < 0) {
            EXPECT_EQ(nullptr, s.pStrip);
        }
        EXPECT_EQ(r.mask, s.iImageStateMask);
        EXPECT_EQ(r.direction, s.iStripDirection);
        EXPECT_TRUE(SameMargins(r.pieces, s.pieceMargins)) << Show(s.pieceMargins);
        EXPECT_EQ(&kColourStyleNone, s.pKeyColour);
        EXPECT_EQ(r.key ? 1 : 0, s.bUseKey);
        EXPECT_TRUE(SameMargins(r.insets, s.captionInsets)) << Show(s.captionInsets);
        EXPECT_TRUE(SameMargins(r.outer, s.outerMargins)) << Show(s.outerMargins);
        const std::vector<const TextStyle*> styles = StylesOf(r.styles);
        // Styles are compared by address, which tells a copy such as the highlighted small style
        // from its equal source.
        for (int k = 0; k < kButtonSkinSlots; ++k) EXPECT_EQ(styles[k], s.apStyles[k]) << "slot " << k;
        // A null sample is turned into -1 here, so a silent skin and one with a wrong sample give
        // different results.
        EXPECT_EQ(r.clicks ? 16 : -1, s.apSamples[0] ? SoundIndex(s.apSamples[0]) : -1);
        EXPECT_EQ(r.clicks ? 15 : -1, s.apSamples[2] ? SoundIndex(s.apSamples[2]) : -1);
        // Slots 1, 3 and 4 stay silent in every skin, whether it clicks or not.
        EXPECT_EQ(nullptr, s.apSamples[1]);
        EXPECT_EQ(nullptr, s.apSamples[3]);
        EXPECT_EQ(nullptr, s.apSamples[4]);
        EXPECT_EQ(r.alignment, s.iCaptionAlignment);
    }
}

// Built bottom row first: the registry holds them in the reverse of the
// table's order.
TEST(UiSkins, RegisterInTheirBuildingOrder) {
    // Holds, for each skin in table order, its position in the registry.
    std::vector<int> at;
    for (ButtonSkin* skin : g_uiButtonSkins) {
        int found = -1;
        for (int i = 0; i < g_buttonSkinCount; ++i)
            if (g_buttonSkins[i] == skin) found = i;
        // Stops before a -1 is stored, which would otherwise look like a very early position.
        ASSERT_GE(found, 0);
        at.push_back(found);
    }
    // Positions must fall strictly, though not by one: 9, 7, 4 passes and 9, 9 or 4, 7 fails.
    // Other skins may therefore be registered in between.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i], at[i - 1]) << i;
}

TEST(UiSkins, FrameSkinsHaveTheirValues) {
    using namespace ui_image;
    struct Row {
        const char* name;
        FrameSkin* skin;
        // A pointer to a whole array of eight picture numbers. The length is part of the type, so
        // a table of another size will not compile here.
        const int32_t (*pieces)[8];
        // -1 means that no picture lies behind the content and the background colour decides.
        int background;
        const Colour* colour;
        const Colour* second;
        Margins insets, outer;
        const TextStyle* title;
        int anchor, options;
    } rows[] = {
        {"page", &g_pageFrameSkin, &kPanelFrame, -1, &kColourPanelBlue, &kColourNone, {0, 3, 0, 4}, {0, 3, 0, 4}, &kPageTitleStyle, 0x4, 0x16},
        {"menu", &g_menuFrameSkin, &kPanelFrame, -1, &kColourPanelBlue, &kColourNone, {0, 3, 0, 4}, {0, 3, 0, 4}, &kMenuTitleStyle, 0x4, 0x16},
        {"setup", &g_setupFrameSkin, &kPanelFrame, -1, &kColourPanelBlue, &kColourNone, {0, 3, 0, 4}, {0, 3, 0, 4}, &kSetupTitleStyle, 0x4, 0x16},
        {"browser", &g_browserFrameSkin, &kPanelFrame, -1, &kColourPanelBlue, &kColourNone, {5, 10, 21, 12}, {0, 3, 0, 4}, &kPanelTitleStyle, 0x4, 0x16},
        {"side panel", &g_sidePanelFrameSkin, &kPanelFrame, -1, &kColourPanelBlue, &kColourNone, {5, 10, 21, 12}, {0, 3, 0, 4}, &kPanelTitleStyle, 0x4, 0x16},
        {"inner panel", &g_innerPanelFrameSkin, &kInnerFrame, -1, &kColourStyleNone, &kColourNone, {6, 8, 23, 8}, {0, 0, 0, 0}, &kWhiteTitleStyle, 0x1, 0x1e},
        {"spare", &g_spareFrameSkin, &kInnerFrame, -1, &kColourPanelBlue, &kColourStyleNone, {0, 0, 0, 0}, {0, 0, 0, 0}, &kWhiteTitleStyle, 0x1, 0x1e},
        {"row", &g_rowFrameSkin, &kRowFrame, -1, &kColourStyleNone, &kColourStyleNone, {4, 4, 4, 4}, {0, 0, 0, 0}, &kWhiteTitleStyle, 0x1, 0x0},
        {"tab page", &g_tabPageFrameSkin, &kTabPageFrame, -1, &kColourStyleNone, &kColourStyleNone, {6, 6, 6, 9}, {0, 0, 0, 0}, &kWhiteTitleStyle, 0x1, 0x16},
        {"move list", &g_moveListFrameSkin, &kInnerFrame, 80, &kColourStyleNone, &kColourStyleNone, {6, 7, 23, 9}, {0, 0, 0, 0}, &kWhiteTitleStyle, 0x1, 0x1e},
        {"highlighted player", &g_highlightedPlayerPanelFrameSkin, &kPanelFrame, -1, &kColourPanelBlue, &kColourStyleNone, {8, 11, 3, 11}, {0, 3, 0, 4}, nullptr, 0x10, 0x1d},
        {"player", &g_playerPanelFrameSkin, &kPlayerFrame, -1, &kColourPanelDarkBlue, &kColourStyleNone, {8, 11, 3, 11}, {0, 3, 0, 4}, nullptr, 0x10, 0x1d},
        {"drop list", &g_dropListFrameSkin, &kDropListFrame, -1, &kColourPanelPaleBlue, &kColourNone, {6, 13, 9, 12}, {0, 3, 0, 4}, &kWhiteTitleStyle, 0x1, 0x6},
    };
    ASSERT_EQ(size_t(kUiFrameSkinCount), sizeof rows / sizeof rows[0]);
    for (size_t i = 0; i < kUiFrameSkinCount; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        const FrameSkin& s = *r.skin;
        EXPECT_EQ(r.skin, g_uiFrameSkins[i]);
        // The piece numbers are in the order of the skin's own piece slots, the same order that
        // DrawFrame below relies on.
        for (int k = 0; k < kFramePieceCount; ++k) EXPECT_EQ((*r.pieces)[k], ImageIndex(s.apPieces[k])) << k;
        EXPECT_EQ(r.background, s.pBackground ? ImageIndex(s.pBackground) : -1);
        EXPECT_EQ(r.colour, s.pBackgroundColour);
        EXPECT_EQ(r.second, s.pSecondColour);
        EXPECT_TRUE(SameMargins(r.insets, s.contentInsets)) << Show(s.contentInsets);
        EXPECT_TRUE(SameMargins(r.outer, s.outerMargins)) << Show(s.outerMargins);
        EXPECT_EQ(r.title, s.pTitleStyle);
        EXPECT_EQ(r.anchor, s.iAnchorAlignment);
        EXPECT_EQ(r.options, s.uOptions);
    }
}

TEST(UiSkins, ScrollBarLooksHaveTheirValues) {
    struct Row {
        const ScrollBarLook* look;
        // Track, then previous arrow, next arrow and thumb: for an upright bar, previous is the up
        // arrow; for a slider, the left one.
        ButtonSkin *track, *prev, *next, *thumb;
        Margins margins;
        // 2 is upright and 1 is lying. The margins of -1 fall on the axis the bar runs along: top
        // and bottom for 2, left and right for 1.
        int orientation;
    } rows[] = {
        {&g_scrollBarLook, &g_scrollTrackSkin, &g_scrollUpArrowSkin, &g_scrollDownArrowSkin, &g_scrollThumbSkin,
         {0, 0, -1, -1}, 2},
        {&g_sliderLook, &g_sliderTrackSkin, &g_sliderLeftArrowSkin, &g_sliderRightArrowSkin, &g_sliderThumbSkin,
         {-1, -1, 0, 0}, 1},
        {&g_replaySliderLook, &g_sliderTrackSkin, &g_replayLeftArrowSkin, &g_replayRightArrowSkin,
         &g_sliderThumbSkin, {-1, -1, 0, 0}, 1},
        {&g_arrowPairLook, &g_emptySkin, &g_backButtonSkin, &g_backButtonSkin, &g_emptySkin, {0, 0, 0, 0}, 1},
    };
    for (size_t i = 0; i < kUiScrollBarLookCount; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(i);
        // Ties the row to its place in the list, so reordering the looks is noticed as well as
        // changing them.
        EXPECT_EQ(r.look, g_uiScrollBarLooks[i]);
        EXPECT_EQ(r.track, r.look->pTrackSkin);
        EXPECT_EQ(r.prev, r.look->pPrevArrowSkin);
        EXPECT_EQ(r.next, r.look->pNextArrowSkin);
        EXPECT_EQ(r.thumb, r.look->pThumbSkin);
        EXPECT_TRUE(SameMargins(r.margins, r.look->thumbMargins));
        EXPECT_EQ(r.orientation, r.look->iOrientation);
    }
}

TEST(UiLayout, ValuesFollowFromTheScreenAndThePageTitle) {
    EXPECT_TRUE(SameMargins(Margins{5, 7, 0, 2}, g_screenMargins));
    EXPECT_EQ(320, g_screenSize.iX);
    EXPECT_EQ(240, g_screenSize.iY);
    // The width is the screen's less its side margins: 320 - 5 - 7 = 308.
    const Rect& m = g_menuContentRect;
    EXPECT_EQ(5, m.iX);
    EXPECT_EQ(21, m.iY);
    EXPECT_EQ(308, m.iWidth);
    EXPECT_EQ(210, m.iHeight);
    // The copies are separate objects, so each one is compared with the menu's rectangle by value.
    for (int i = 0; i < kLayoutCopies; ++i) {
        EXPECT_EQ(320, g_pageScreenSizes[i].iX);
        EXPECT_EQ(240, g_pageScreenSizes[i].iY);
        EXPECT_EQ(m.iX, g_pageContentRects[i].iX);
        EXPECT_EQ(m.iY, g_pageContentRects[i].iY);
        EXPECT_EQ(m.iWidth, g_pageContentRects[i].iWidth);
        EXPECT_EQ(m.iHeight, g_pageContentRects[i].iHeight);
    }
    EXPECT_EQ(308, g_contentWidth.iX);
    EXPECT_EQ(0, g_contentWidth.iY);
    EXPECT_EQ(296, g_sliderLength.iWidth);
    EXPECT_EQ(195, g_profileEditorPanelSize.iX);
    EXPECT_EQ(100, g_profileEditorPanelSize.iY);
    EXPECT_EQ(270, g_menuTileSize.iX);
    EXPECT_EQ(200, g_menuTileSize.iY);
    EXPECT_EQ(25, g_textEntryOffset.iX);
    EXPECT_EQ(30, g_textEntryOffset.iY);
    // The metrics it is built from are the objects' own.
    EXPECT_EQ(kPageTitleStyle.iLineHeight, kPageTitleLineHeight);
    EXPECT_TRUE(SameMargins(kPageTitleStyle.margins, kPageTitleMargins));
    EXPECT_TRUE(SameMargins(g_pageFrameSkin.contentInsets, kPageFrameInsets));
    // A taller title line takes its height from the content.
    const Rect taller = MenuContentRect(g_screenSize, g_screenMargins, 20, kPageTitleMargins, kPageFrameInsets);
    EXPECT_EQ(205, taller.iHeight);
    EXPECT_EQ(nullptr, g_uiList.pFirst);
    EXPECT_EQ(0, g_uiList.iCount);
}

// ---- With the built pack: the pictures behind the skins

namespace {

int s_packFailures = 0;
// Counts failures and goes on, so a test can ask afterwards whether anything went wrong while
// pictures were loading.
void CountPackFailure(const char16_t*) { ++s_packFailures; }

// Gives the number of cells in a strip from its state mask: 13 is 1101 in binary, so 3. The mask
// must not be negative, as the loop ends when shifting has brought it to zero.
int Bits(int mask) {
    int n = 0;
    for (; mask; mask >>= 1) n += mask & 1;
    return n;
}

// Gives the raw 16-bit pixel, to be compared with Colour::ToRgb565. There is no range check, so x
// and y must lie on the canvas.
uint16_t PixelAt(const Canvas& c, int32_t x, int32_t y) {
    return *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y));
}

// Opens the pack once for all its tests, which therefore share the global skins, pictures and
// fonts. Whatever one test loads is still loaded for the next.
class UiSkinsInPack : public ::testing::Test {
protected:
    // The scratch buffer and the failure handler are put in place before the pack is opened, so
    // both are ready for anything the opening or a later load needs.
    static void SetUpTestSuite() {
        scratch_ = new std::vector<uint8_t>(kScratchBufferSize);
        savedScratch_ = g_pScratchBuffer;
        g_pScratchBuffer = scratch_->data();
        SetPackFailureHandler(&CountPackFailure);
        s_packFailures = 0;
        const std::string narrow = std::string(BW_BINARY_DIR) + "/boardwise.RB";
        // Widens byte by byte, which is correct for a build path in plain ASCII.
        const std::u16string path(narrow.begin(), narrow.end());
        opened_ = OpenResourcePackFrom(path.c_str());
        // Without a pack there is nothing to build from. SetUp then fails each test with a message
        // instead of letting it run on empty skins.
        if (opened_) {
            BuildButtonSkins();
            AttachFontImages();
        }
    }
    static void TearDownTestSuite() {
        CloseResourcePack();
        // The fonts are global and outlast this suite, so their links to glyph pictures are taken
        // away along with the pack.
        for (int32_t i = 0; i < kPackFontCount; ++i) (*g_pFonts)[i].SetGlyphSheet(nullptr);
        SetPackFailureHandler(nullptr);
        // The old pointer goes back before the vector is deleted, so the global is not left
        // pointing at freed memory.
        g_pScratchBuffer = savedScratch_;
        delete scratch_;
    }
    // Runs before every test of the suite; a failed ASSERT here keeps the body from running.
    void SetUp() override { ASSERT_TRUE(opened_) << "the built pack boardwise.RB in " << BW_BINARY_DIR; }

    static std::vector<uint8_t>* scratch_;
    static uint8_t* savedScratch_;
    static bool opened_;
};
// Static, because the suite's set-up and tear-down are static functions and have no test object to
// keep things in.
std::vector<uint8_t>* UiSkinsInPack::scratch_ = nullptr;
uint8_t* UiSkinsInPack::savedScratch_ = nullptr;
bool UiSkinsInPack::opened_ = false;

}  // namespace

// Every strip loads, holds one cell per masked state, and each cell is at
// least the skin's smallest button; the grids are cut accordingly.
TEST_F(UiSkinsInPack, EveryButtonSkinFindsAStripThatFitsIt) {
    for (const SkinRow& r : SkinRows()) {
        SCOPED_TRACE(r.name);
        ButtonSkin& s = *r.skin;
        // The empty skin has no strip, and the next step would follow a null pointer.
        if (r.image < 0) continue;
        Image& strip = *s.pStrip;
        strip.EnsureLoaded();
        ASSERT_TRUE(strip.IsLoaded());
        EXPECT_EQ(0, s_packFailures);
        // For a keyed skin the expected format is 2. For the others the format is compared with
        // itself, so this passes and the check after it does the work.
        EXPECT_EQ(r.key ? 2 : strip.GetFormat(), strip.GetFormat()) << "keyed skins need a format without alpha";
        EXPECT_TRUE(strip.GetFormat() == 2 || strip.GetFormat() == 3) << strip.GetFormat();
        const int n = Bits(s.iImageStateMask);
        const Point size = strip.GetSize();
        // The length of the strip in the direction in which its cells follow one another.
        const int along = s.iStripDirection == 2 ? size.iY : size.iX;
        // The length must divide evenly by the number of cells, or the cuts would run through the
        // pictures. It is an ASSERT because the cell size below comes from the same division.
        ASSERT_EQ(0, along % n) << size.iX << "x" << size.iY << " in " << n << " cells";
        const int cw = s.iStripDirection == 2 ? size.iX : size.iX / n;
        const int ch = s.iStripDirection == 2 ? size.iY / n : size.iY;
        // A cell smaller than its margins would leave nothing for the body once the strips are cut
        // off. For the back button that means at least 4 + 15 by 4 + 13, or 19 by 17 pixels.
        EXPECT_GE(cw, s.pieceMargins.iLeft + s.pieceMargins.iRight);
        EXPECT_GE(ch, s.pieceMargins.iTop + s.pieceMargins.iBottom);
        // Strictly greater, so that some visible face remains between the outer margins.
        EXPECT_GT(cw, s.outerMargins.iLeft + s.outerMargins.iRight);
        EXPECT_GT(ch, s.outerMargins.iTop + s.outerMargins.iBottom);
        // Checked before cells are fetched by number, so the loop below asks for cells that exist.
        ASSERT_EQ(n, s.GetGrid(kPieceBody).GetCellCount());
        for (int k = 0; k < n; ++k) {
            Image* body = s.GetGrid(kPieceBody).GetCell(k);
            Image* corner = s.GetGrid(kPieceCorner).GetCell(k);
            ASSERT_NE(nullptr, body);
            ASSERT_NE(nullptr, corner);
            // The body is the cell without its right and bottom strips, and the corner is where
            // the strips meet. For the back button, with margins of 15 and 13, the corner is 15 by
            // 13 and the body is that much narrower and lower than the cell.
            EXPECT_EQ(cw - s.pieceMargins.iRight, body->GetSize().iX);
            EXPECT_EQ(ch - s.pieceMargins.iBottom, body->GetSize().iY);
            EXPECT_EQ(s.pieceMargins.iRight, corner->GetSize().iX);
            EXPECT_EQ(s.pieceMargins.iBottom, corner->GetSize().iY);
        }
    }
}

// A skin without strips (right and bottom piece margins 0) never grows its
// picture: its cell is exactly its smallest button. Only the tracks are long
// pictures, cut to the length they are given.
TEST_F(UiSkinsInPack, SkinsWithoutStripsHaveCellsOfTheirSmallestSize) {
    for (const SkinRow& r : SkinRows()) {
        ButtonSkin& s = *r.skin;
        // A skin with even one strip can stretch, so it does not belong here; neither does one
        // without a picture.
        if (s.pStrip == nullptr || s.pieceMargins.iRight != 0 || s.pieceMargins.iBottom != 0) continue;
        SCOPED_TRACE(r.name);
        const int n = Bits(s.iImageStateMask);
        const Point size = s.pStrip->GetSize();
        const int cw = s.iStripDirection == 2 ? size.iX : size.iX / n;
        const int ch = s.iStripDirection == 2 ? size.iY / n : size.iY;
        if (&s == &g_sliderTrackSkin) {
            // 296 is the width of g_sliderLength, so the picture covers the longest slider the
            // layout asks for. Across the bar it must match exactly.
            EXPECT_GE(cw, 296);
            EXPECT_EQ(s.pieceMargins.iTop, ch);
        } else if (&s == &g_scrollTrackSkin) {
            // The upright counterpart: the width is exact, 17, and the height has to be long
            // enough to cut from.
            EXPECT_EQ(s.pieceMargins.iLeft, cw);
            EXPECT_GE(ch, 200);
        } else {
            // For example, a switch with margins {18, 0, 19, 0} needs cells of exactly 18 by 19.
            EXPECT_EQ(s.pieceMargins.iLeft, cw);
            EXPECT_EQ(s.pieceMargins.iTop, ch);
        }
    }
}

// Frames are drawn unscaled: the edges run the whole screen.
TEST_F(UiSkinsInPack, EveryFrameSkinFindsItsPieces) {
    for (FrameSkin* skin : g_uiFrameSkins) {
        for (int k = 0; k < kFramePieceCount; ++k) {
            Image& piece = *skin->apPieces[k];
            piece.EnsureLoaded();
            ASSERT_TRUE(piece.IsLoaded()) << ImageIndex(&piece);
            // A picture of a single pixel would count as loaded and still draw no frame, so the
            // area has to be larger than 1.
            EXPECT_GT(piece.GetSize().iX * piece.GetSize().iY, 1) << ImageIndex(&piece);
        }
        // 320 by 240 is the full screen. As the edges are not stretched, a shorter one would leave
        // a gap in a window that fills the screen.
        EXPECT_GE(skin->apPieces[kFrameTop]->GetSize().iX, 320);
        EXPECT_GE(skin->apPieces[kFrameBottom]->GetSize().iX, 320);
        EXPECT_GE(skin->apPieces[kFrameLeft]->GetSize().iY, 240);
        EXPECT_GE(skin->apPieces[kFrameRight]->GetSize().iY, 240);
    }
    // White titles sit on the title bar: the content starts below it.
    for (FrameSkin* skin : {&g_innerPanelFrameSkin, &g_moveListFrameSkin})
        EXPECT_GE(skin->contentInsets.iTop, skin->apPieces[kFrameTop]->GetSize().iY);
    // The paper behind the move list has to cover the whole screen for the same reason.
    Image& paper = *g_moveListFrameSkin.pBackground;
    paper.EnsureLoaded();
    EXPECT_GE(paper.GetSize().iX, 320);
    EXPECT_GE(paper.GetSize().iY, 240);
}

namespace {

// The popup's piece layout, drawn the way the popup draws it.
void DrawFrame(Canvas& c, FrameSkin& s, const Rect& r) {
    Point sz[kFramePieceCount];
    for (int i = 0; i < kFramePieceCount; ++i) sz[i] = s.apPieces[i]->GetSize();
    const int32_t W = r.iWidth, H = r.iHeight;
    // In order: top left, top right, bottom left and bottom right corner, then the top, left,
    // right and bottom edge. With W = 200 and two top corners of 10 pixels, the top edge would
    // start at 10 and be 180 wide.
    const Rect pieces[kFramePieceCount] = {
        {0, 0, sz[0].iX, sz[0].iY},
        {W - sz[1].iX, 0, sz[1].iX, sz[1].iY},
        {0, H - sz[2].iY, sz[2].iX, sz[2].iY},
        {W - sz[3].iX, H - sz[3].iY, sz[3].iX, sz[3].iY},
        {sz[0].iX, 0, W - sz[0].iX - sz[1].iX, sz[4].iY},
        {0, sz[0].iY, sz[5].iX, H - sz[0].iY - sz[2].iY},
        {W - sz[6].iX, sz[1].iY, sz[6].iX, H - sz[1].iY - sz[3].iY},
        {sz[2].iX, H - sz[7].iY, W - sz[2].iX - sz[3].iX, sz[7].iY},
    };
    // The background is bounded by the edges and not by the corners, so it reaches under any part
    // of a corner that is larger than the edges beside it.
    const Rect back{r.iX + sz[5].iX, r.iY + sz[4].iY, W - sz[5].iX - sz[6].iX, H - sz[4].iY - sz[7].iY};
    // Colour and key colour are changed below; saving the state keeps them from leaking into
    // whatever the caller draws next.
    c.PushState();
    // A picture takes precedence over a colour. If there is no picture and the colour equals "no
    // colour", nothing is filled and the frame stays open, as with the inner panel.
    if (s.pBackground != nullptr) {
        c.DrawImage(*s.pBackground, back);
    } else if (!s.pBackgroundColour->Equals(kColourNone)) {
        c.SetColour(*s.pBackgroundColour);
        c.FillRect(back);
    }
    // Turns the key colour off for the pieces, which are laid over the background, so they have to
    // come after it.
    c.SetKeyColour(kColourNone);
    for (int i = 0; i < kFramePieceCount; ++i)
        c.DrawImage(*s.apPieces[i], Rect{r.iX + pieces[i].iX, r.iY + pieces[i].iY, pieces[i].iWidth,
                                          pieces[i].iHeight});
    c.PopState();
}

// Keeps any drawing state the widget sets from reaching the next one, so the order of widgets
// affects nothing but what overlaps.
void DrawWidget(Canvas& c, Widget& w) {
    c.PushState();
    w.Draw(c);
    c.PopState();
}

}  // namespace

TEST_F(UiSkinsInPack, SkinnedButtonsAndFramesDrawAsAPicture) {
    // A brown that none of the named screen colours uses, so a pixel of it shows that nothing was
    // drawn there.
    const Colour backdrop(96, 72, 48);
    Canvas canvas(320, 240);
    canvas.SetColour(backdrop);
    canvas.FillRect(Rect{0, 0, 320, 240});
    // The canvas holds 16-bit pixels, so the backdrop has to be compared in that form too.
    const uint16_t back565 = backdrop.ToRgb565();

    DrawFrame(canvas, g_browserFrameSkin, Rect{4, 4, 200, 150});
    // Inside the rim the panel colour shows.
    EXPECT_EQ(kColourPanelBlue.ToRgb565(), PixelAt(canvas, 4 + 100, 4 + 75));
    // Outside the window's rounded corner the backdrop shows.
    EXPECT_EQ(back565, PixelAt(canvas, 4, 4));

    struct Placed {
        ButtonSkin* skin;
        const char16_t* caption;
        Point at;
        int32_t state;
    } buttons[] = {
        {&g_backButtonSkin, u"Back", {12, 30}, kButtonNormal},
        {&g_startButtonSkin, u"Start", {70, 30}, kButtonNormal},
        {&g_backButtonSkin, u"Pressed", {130, 30}, kButtonPressed},
        {&g_switchOnSkin, u"Sound on", {12, 62}, kButtonNormal},
        {&g_switchOffSkin, u"Music off", {100, 62}, kButtonNormal},
        {&g_choiceSelectedSkin, u"White", {12, 84}, kButtonNormal},
        {&g_choiceNormalSkin, u"Black", {100, 84}, kButtonNormal},
        {&g_dropDownButtonSkin, u"Level 3", {12, 106}, kButtonNormal},
        {&g_backButtonSkin, u"Disabled", {110, 106}, kButtonDisabled},
        {&g_mainMenuButtonSkin, u"Play a game", {214, 8}, kButtonNormal},
        {&g_mainMenuButtonSkin, u"Options", {214, 36}, kButtonPressed},
        {&g_toolbarButtonSkin, u"Undo", {214, 66}, kButtonNormal},
        {&g_toolbarButtonSkin, u"Hint", {262, 66}, kButtonHighlighted},
        {&g_normalTabSkin, u"Moves", {214, 96}, kButtonNormal},
        {&g_attentionTabSkin, u"Coach", {266, 96}, kButtonNormal},
        {&g_commentarySelectedSkin, u"Comments", {214, 124}, kButtonNormal},
        {&g_keySkin, u"A", {214, 156}, kButtonNormal},
        {&g_keySkin, u"B", {240, 156}, kButtonPressed},
        {&g_panelCloseButtonSkin, u"", {272, 156}, kButtonNormal},
        {&g_panelButtonSkin, u"", {214, 190}, kButtonNormal},
        {&g_tabSelectedSkin, u"Game", {12, 160}, kButtonNormal},
        {&g_tabNormalSkin, u"Clock", {60, 160}, kButtonNormal},
    };
    // Owns the buttons until the test ends, so none is destroyed while later ones are still being
    // made and drawn.
    std::vector<std::unique_ptr<Button>> made;
    for (const Placed& p : buttons) {
        made.emplace_back(new Button(nullptr, String(p.caption), p.skin));
        // State and position are set before drawing, as the picture is taken from whatever the
        // button holds at that moment. No size is set, so each shows the size it gives itself.
        made.back()->SetState(p.state);
        made.back()->SetPosition(p.at);
        DrawWidget(canvas, *made.back());
    }
    // The pressed back button sits darker than the normal one.
    EXPECT_NE(PixelAt(canvas, 12 + 3, 30 + 5), PixelAt(canvas, 130 + 3, 30 + 5));

    // A tab page under its tabs, and an inner panel with its title bar.
    DrawFrame(canvas, g_tabPageFrameSkin, Rect{12, 177, 180, 26});
    // Lays a patch of panel blue under the inner panel. The panel is open, so the check after it
    // finds this blue only if the frame has filled nothing in.
    canvas.SetColour(kColourPanelBlue);
    canvas.FillRect(Rect{4, 208, 200, 30});
    DrawFrame(canvas, g_innerPanelFrameSkin, Rect{8, 208, 120, 30});
    // The inner panel is open inside: the colour beneath shows.
    EXPECT_EQ(kColourPanelBlue.ToRgb565(), PixelAt(canvas, 8 + 60, 208 + 26));

    // A slider: left arrow, track, thumb, right arrow.
    Button left(nullptr, &g_sliderLeftArrowSkin), track(nullptr, &g_sliderTrackSkin),
        thumb(nullptr, &g_sliderThumbSkin), right(nullptr, &g_sliderRightArrowSkin);
    left.SetPosition(Point{140, 212});
    // The parts meet without a gap: the track runs from 153 for 44 pixels to 197, where the right
    // arrow starts.
    track.SetPosition(Point{153, 212});
    track.SetWidth(44);
    thumb.SetPosition(Point{165, 212});
    thumb.SetWidth(16);
    right.SetPosition(Point{197, 212});
    // The track goes first, because the thumb lies on top of it.
    for (Button* b : {&track, &left, &thumb, &right}) DrawWidget(canvas, *b);

    // A scroll bar standing at the right edge.
    Button up(nullptr, &g_scrollUpArrowSkin), strack(nullptr, &g_scrollTrackSkin),
        sthumb(nullptr, &g_scrollThumbSkin), down(nullptr, &g_scrollDownArrowSkin);
    up.SetPosition(Point{300, 150});
    // As with the slider, the track starts at 163 and its 50 pixels end at 213, the top of the
    // down arrow.
    strack.SetPosition(Point{300, 163});
    strack.SetHeight(50);
    sthumb.SetPosition(Point{300, 170});
    sthumb.SetHeight(20);
    down.SetPosition(Point{300, 213});
    for (Button* b : {&strack, &up, &sthumb, &down}) DrawWidget(canvas, *b);

    // The icon frames let the picture beneath through their middle; the empty
    // skin draws nothing at all, caption included.
    Button icon(nullptr, &g_iconSelectedSkin);
    icon.SetPosition(Point{250, 190});
    DrawWidget(canvas, icon);
    // The icon frame is 36 by 36, so an offset of 18 is its middle, and an offset of 1 is on its
    // rim.
    EXPECT_EQ(back565, PixelAt(canvas, 250 + 18, 190 + 18));
    EXPECT_NE(back565, PixelAt(canvas, 250 + 1, 190 + 1));
    // Copies the 40 by 20 pixels that the empty button is about to cover, so the two copies can be
    // compared whole and not at a few sample points.
    std::vector<uint16_t> before;
    for (int32_t y = 130; y < 150; ++y)
        for (int32_t x = 150; x < 190; ++x) before.push_back(PixelAt(canvas, x, y));
    Button empty(nullptr, String(u"Nothing"), &g_emptySkin);
    // Exactly the area that was copied; a button placed elsewhere would make the comparison mean
    // nothing.
    empty.SetRect(Rect{150, 130, 40, 20});
    DrawWidget(canvas, empty);
    std::vector<uint16_t> after;
    for (int32_t y = 130; y < 150; ++y)
        for (int32_t x = 150; x < 190; ++x) after.push_back(PixelAt(canvas, x, y));
    EXPECT_EQ(before, after);

    const std::string path = std::string(BW_BINARY_DIR) + "/ui_skins_picture.png";
    // Writing the file is part of the test, so a build folder that cannot be written to makes it
    // fail.
    EXPECT_TRUE(testpng::WriteCanvas(canvas, path)) << path;
}

// The tab skins hold one picture (mask 1): every state shows it, while the
// style and the click sound still follow the state. Skins with a picture per
// state switch pictures, and a state outside the mask borrows the first.
TEST_F(UiSkinsInPack, PicturesFollowTheMaskStylesAndSoundsTheState) {
    Button tab(nullptr, String(u"Game"), &g_tabNormalSkin);
    // The picture is remembered by address: the later checks ask for the very same cell, not one
    // that looks like it.
    Image* picture = tab.GetPiece(kPieceBody);
    ASSERT_NE(nullptr, picture);
    for (int32_t state : {kButtonHighlighted, kButtonPressed, kButtonDisabled}) {
        tab.SetState(state);
        EXPECT_EQ(picture, tab.GetPiece(kPieceBody)) << state;
        EXPECT_EQ(&kWhiteCaptionStyle, tab.GetCurrentStyle()) << state;
    }
    // Sounds are looked up by slot number, so the state has to go through ButtonStateIndex first.
    EXPECT_EQ(g_pSounds->Get(kClickPressedSound), g_tabNormalSkin.GetSample(ButtonStateIndex(kButtonPressed)));
    EXPECT_EQ(g_pSounds->Get(kClickNormalSound), g_tabNormalSkin.GetSample(ButtonStateIndex(kButtonNormal)));
    EXPECT_EQ(nullptr, g_tabNormalSkin.GetSample(ButtonStateIndex(kButtonHighlighted)));

    // A state's cell is the number of mask bits set below its own. Under 13, pressed (4) has just
    // normal below it and gets cell 1; disabled (8) has two and gets cell 2.
    Button back(nullptr, String(u"Back"), &g_backButtonSkin);  // mask 13: normal, pressed, disabled
    back.SetState(kButtonPressed);
    EXPECT_EQ(g_backButtonSkin.GetGrid(kPieceBody).GetCell(1), back.GetPiece(kPieceBody));
    EXPECT_EQ(&kSmallCaptionPressedStyle, back.GetCurrentStyle());
    back.SetState(kButtonDisabled);
    EXPECT_EQ(g_backButtonSkin.GetGrid(kPieceBody).GetCell(2), back.GetPiece(kPieceBody));
    // Highlighted (2) is not in mask 13, so the picture falls back to cell 0, while the caption
    // style still comes from the highlighted slot.
    back.SetState(kButtonHighlighted);
    EXPECT_EQ(g_backButtonSkin.GetGrid(kPieceBody).GetCell(0), back.GetPiece(kPieceBody));
    EXPECT_EQ(&kSmallCaptionHighlightedStyle, back.GetCurrentStyle());

    Button coach(nullptr, String(u"Coach"), &g_attentionTabSkin);  // mask 15: its own highlighted picture
    // With all four bits set, highlighted has a cell of its own, number 1, which moves pressed to
    // 2 and disabled to 3.
    coach.SetState(kButtonHighlighted);
    EXPECT_EQ(g_attentionTabSkin.GetGrid(kPieceBody).GetCell(1), coach.GetPiece(kPieceBody));
    EXPECT_EQ(&kRedCaptionStyle, coach.GetCurrentStyle());
}

// Pressed captions sit one pixel right of and below the normal ones; the
// disabled ones are drawn at half strength.
TEST_F(UiSkinsInPack, PressedCaptionsShiftAndDisabledOnesFade) {
    const TextStyle* const styles[kButtonSkinSlots] = {&kLargeCaptionStyle, &kLargeCaptionHighlightedStyle,
                                                       &kLargeCaptionPressedStyle, &kLargeCaptionDisabledStyle,
                                                       &kLargeCaptionFifthStyle};
    SoundSampleRef* const silent[kButtonSkinSlots] = {};
    // A skin without a picture, so the caption is all that is drawn and any difference between two
    // renders comes from its style.
    ButtonSkin bare(nullptr, 0, 1, Margins{0, 0, 0, 0}, &kColourStyleNone, 0, Margins{2, 2, 2, 2},
                    Margins{0, 0, 0, 0}, styles, silent, 0x11);
    // Draws the caption in one state on a fresh white canvas and returns the pixels row by row, so
    // the pixel at x, y has index y * 60 + x.
    auto render = [&](int32_t state) {
        Canvas c(60, 30);
        c.SetColour(kColourStyleWhite);
        c.FillRect(Rect{0, 0, 60, 30});
        Button b(nullptr, String(u"Hm"), &bare);
        b.SetState(state);
        // The same place every time, so a shift between renders is due to the style alone.
        b.SetPosition(Point{5, 5});
        DrawWidget(c, b);
        std::vector<uint16_t> px;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 60; ++x) px.push_back(PixelAt(c, x, y));
        return px;
    };
    const std::vector<uint16_t> normal = render(kButtonNormal), pressed = render(kButtonPressed),
                                disabled = render(kButtonDisabled);
    const uint16_t white = kColourStyleWhite.ToRgb565();
    int inked = 0;
    // Stops one short of the edge in both directions, because the pressed render is read one pixel
    // further right and down; y = 28 reads row 29, the last.
    for (int32_t y = 0; y + 1 < 30; ++y)
        for (int32_t x = 0; x + 1 < 60; ++x) {
            const uint16_t n = normal[y * 60 + x];
            EXPECT_EQ(n, pressed[(y + 1) * 60 + x + 1]) << x << "," << y;
            // Fading must not move the caption: where the normal one leaves paper, the disabled
            // one has to as well.
            if (n == white) {
                EXPECT_EQ(white, disabled[y * 60 + x]);
                continue;
            }
            // Counts the pixels that really carry ink. Two blank renders would pass all the
            // comparisons above, so the count is checked at the end.
            ++inked;
            // Green carries the most bits: half strength lies between ink and paper.
            const int g = (n >> 5) & 0x3F, gd = (disabled[y * 60 + x] >> 5) & 0x3F;
            // A higher green is closer to the white paper. Solid black has 0 of 63; at alpha 127
            // over white it comes to about 32.
            EXPECT_GT(gd, g) << x << "," << y;
        }
    EXPECT_GT(inked, 20);
}

// The frames and the state pictures side by side, for a person to look at
// (ui_frames_picture.png); the open frames let the colour beneath through.
TEST_F(UiSkinsInPack, FramesAndStatesDrawAsAPicture) {
    Canvas canvas(320, 240);
    canvas.SetColour(Colour(96, 72, 48));
    canvas.FillRect(Rect{0, 0, 320, 240});
    DrawFrame(canvas, g_pageFrameSkin, Rect{2, 2, 150, 110});
    // Drawn after the page frame and inside it, so it lies on top, as an open list does.
    DrawFrame(canvas, g_dropListFrameSkin, Rect{14, 14, 80, 60});
    DrawFrame(canvas, g_rowFrameSkin, Rect{98, 14, 48, 30});
    DrawFrame(canvas, g_highlightedPlayerPanelFrameSkin, Rect{156, 2, 78, 40});
    DrawFrame(canvas, g_playerPanelFrameSkin, Rect{238, 2, 78, 40});
    DrawFrame(canvas, g_moveListFrameSkin, Rect{156, 46, 78, 90});
    DrawFrame(canvas, g_innerPanelFrameSkin, Rect{238, 46, 78, 90});
    // The inner panel's middle still shows the backdrop, so its frame filled nothing.
    EXPECT_EQ(PixelAt(canvas, 238 + 40, 46 + 60), Colour(96, 72, 48).ToRgb565());
    // The move list has a picture for a background. Two points at different places agree, so the
    // paper has no pattern there that would disturb the text.
    EXPECT_EQ(PixelAt(canvas, 156 + 40, 46 + 60), PixelAt(canvas, 156 + 30, 46 + 70)) << "plain paper";
    EXPECT_EQ(kColourPanelPaleBlue.ToRgb565(), PixelAt(canvas, 14 + 40, 14 + 30));
    EXPECT_EQ(kColourPanelDarkBlue.ToRgb565(), PixelAt(canvas, 238 + 40, 2 + 20));

    std::vector<std::unique_ptr<Button>> made;
    // Makes, keeps and draws one button. A width of 0 leaves the button at its own width; anything
    // above it is set before drawing.
    auto place = [&](ButtonSkin* skin, const char16_t* caption, Point at, int32_t state, int32_t width) {
        made.emplace_back(new Button(nullptr, String(caption), skin));
        made.back()->SetState(state);
        made.back()->SetPosition(at);
        if (width > 0) made.back()->SetWidth(width);
        DrawWidget(canvas, *made.back());
    };
    const int32_t states[] = {kButtonNormal, kButtonHighlighted, kButtonPressed, kButtonDisabled};
    // One column per state, 52 pixels apart, except for the attention tabs, which go down the
    // right side in steps of 24.
    for (int i = 0; i < 4; ++i) {
        place(&g_toolbarButtonSkin, u"Tool", Point{4 + 52 * i, 118}, states[i], 0);
        place(&g_normalTabSkin, u"Tab", Point{4 + 52 * i, 146}, states[i], 0);
        place(&g_attentionTabSkin, u"Tab", Point{214, 140 + 24 * i}, states[i], 0);
        // The entry skin's mask is 27, or 16 + 8 + 2 + 1, which has no pressed picture. The third
        // column therefore shows state 16, its fourth cell, instead of borrowing the normal one
        // again.
        place(&g_entrySkin, u"Name", Point{4 + 52 * i, 176}, i == 2 ? 16 : states[i], 44);
        place(&g_profileRowSkin, u"Row", Point{4 + 52 * i, 204}, states[i], 0);
    }
    place(&g_commentaryNormalSkin, u"Coach", Point{262, 140}, kButtonNormal, 0);
    // The last two have no caption, so they show the pressed and disabled pictures on their own.
    place(&g_choiceNormalSkin, u"", Point{262, 170}, kButtonPressed, 0);
    place(&g_switchOnSkin, u"", Point{284, 170}, kButtonDisabled, 0);

    const std::string path = std::string(BW_BINARY_DIR) + "/ui_frames_picture.png";
    EXPECT_TRUE(testpng::WriteCanvas(canvas, path)) << path;
}

// A button shows only the top of its body and its bottom and right strips:
// the face's bottom rim must lie in the bottom strip and its right rim in the
// right strip, or some buttons would show no edge there.
TEST_F(UiSkinsInPack, FaceRimsLieInTheStrips) {
    for (const SkinRow& r : SkinRows()) {
        ButtonSkin& s = *r.skin;
        // AlphaPixel needs a picture with an alpha channel, which is format 3. The null test comes
        // first because the empty skin has no strip to ask.
        if (s.pStrip == nullptr || s.pStrip->GetFormat() != 3) continue;
        SCOPED_TRACE(r.name);
        Image& strip = *s.pStrip;
        strip.EnsureLoaded();
        const int n = Bits(s.iImageStateMask);
        const Point size = strip.GetSize();
        const int cw = s.iStripDirection == 2 ? size.iX : size.iX / n;
        const int ch = s.iStripDirection == 2 ? size.iY / n : size.iY;
        const int R = s.pieceMargins.iRight, B = s.pieceMargins.iBottom;
        for (int k = 0; k < n; ++k) {
            // The top left corner of cell k in the strip. In a stacked strip cell 2 starts at y =
            // 2 * ch and x = 0; side by side it is the other way round.
            const int ox = s.iStripDirection == 2 ? 0 : k * cw, oy = s.iStripDirection == 2 ? k * ch : 0;
            // Skins without a bottom strip are drawn as one whole picture, so there is no strip
            // for the rim to lie in.
            if (B > 0) {
                bool rim = false;
                // Follows one column, six pixels from the left, down through the strip's rows. One
                // fully opaque pixel is enough; a half-transparent one, such as a shadow, does not
                // count.
                for (int y = ch - B; y < ch; ++y) rim = rim || *strip.AlphaPixel(ox + 6, oy + y) == 255;
                EXPECT_TRUE(rim) << "no bottom rim in the bottom strip of cell " << k;
            }
            if (R > 0) {
                bool rim = false;
                // The same search along row 5 of the cell, across the columns of the right strip.
                for (int x = cw - R; x < cw; ++x) rim = rim || *strip.AlphaPixel(ox + x, oy + 5) == 255;
                EXPECT_TRUE(rim) << "no right rim in the right strip of cell " << k;
            }
        }
    }
}

// The popup window itself in the browser frame: its background is the panel
// colour, its frame the skin's, its title in the panel title style inside
// the top rim.
TEST_F(UiSkinsInPack, APopupInTheBrowserFrameDrawsItsFrameAndTitle) {
    Canvas canvas(320, 240);
    const Colour backdrop(96, 72, 48);
    canvas.SetColour(backdrop);
    canvas.FillRect(Rect{0, 0, 320, 240});
    // An empty list for the popup's content. It is declared before the popup, which is given its
    // address, and so is destroyed after it.
    ChildList body{};
    PopupWindow popup(nullptr, String(u"Options"), &g_browserFrameSkin, &body);
    popup.SetMinimumSize(160, 90);
    popup.SetPosition(Point{40, 30});
    popup.ShowImmediately(true);
    DrawWidget(canvas, popup);
    // The size is read back, since the popup was given just a minimum; the sample points below are
    // worked out from the real rectangle.
    const Rect r = popup.GetRect();
    EXPECT_EQ(40, r.iX);
    EXPECT_EQ(30, r.iY);
    // The fill, right of the title and below it.
    EXPECT_EQ(kColourPanelBlue.ToRgb565(), PixelAt(canvas, r.iX + r.iWidth - 20, r.iY + r.iHeight / 2));
    // The title: dark glyph pixels in the title line, left of the middle.
    int ink = 0;
    // Rows 4 to 18 are the title line: a top margin of 4 and a line height of 15. The panel blue
    // has a green of about 55 of 63, far above the limit of 20. The backdrop's is about 18 and
    // would count as ink, so the search has to stay inside the window.
    for (int32_t y = r.iY + 4; y < r.iY + 19; ++y)
        for (int32_t x = r.iX + 5; x < r.iX + 60; ++x) ink += ((PixelAt(canvas, x, y) >> 5) & 0x3F) < 20;
    EXPECT_GT(ink, 20);
    // The shadow lies in the outer margin, outside the visible window.
    const uint16_t shadow = PixelAt(canvas, r.iX + r.iWidth + 1, r.iY + r.iHeight / 2);
    // Something must be drawn just right of the rectangle, even though the popup reports that
    // place as outside itself.
    EXPECT_NE(backdrop.ToRgb565(), shadow);
    // Compares the red part alone: the shadow has to darken the backdrop, not merely differ from
    // it.
    EXPECT_LT((shadow >> 11) & 0x1F, (backdrop.ToRgb565() >> 11) & 0x1F);
    const std::string path = std::string(BW_BINARY_DIR) + "/ui_popup_picture.png";
    EXPECT_TRUE(testpng::WriteCanvas(canvas, path)) << path;
}
