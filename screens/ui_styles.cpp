/*
 * Builds each fixed text style once, during static initialisation, and keeps it in an external
 * constant for the screens to point at. A small helper fills the optional fields, and MakeStyle
 * joins them with a font, a colour and a line height. The finished style points at its colours
 * instead of copying them. In the button caption families the highlighted and fifth entries copy
 * the normal one, while the pressed and disabled entries differ from it by margins or by alpha.
 */
#include "screens/ui_styles.h"

#include "framework/resources/asset_catalogue.h"
#include "screens/ui_colours.h"

namespace {

// The optional part of a style. Each helper below starts from these defaults and sets only what
// differs, so a changed default reaches all styles that leave that field alone.
struct StyleFields {
    uint8_t alpha = 255;
    int32_t alignment = 0x11;
    int16_t spacing = 0;
    Margins margins{0, 0, 0, 0};
    uint8_t flag = 0;
    uint8_t underline = 0;
};

// The font table is a static whose address is fixed before any dynamic
// initialiser runs, so the styles may point into it from the start.
TextStyle MakeStyle(int32_t font, const Colour& text, int32_t lineHeight, StyleFields f = StyleFields()) {
    // The address of text is stored, so the argument must be a colour that outlives the style; a
    // temporary would bind to the reference and leave a dangling pointer. Values go to TextStyle's
    // members by position, so the order here must follow the order there.
    return TextStyle{g_pFonts->Get(font), &text,     &kColourStyleNone, f.alpha, f.alignment, f.spacing,
                     lineHeight,          f.margins, f.flag,            f.underline};
}

StyleFields Alpha(uint8_t alpha, uint8_t flag = 0) {
    StyleFields f;
    f.alpha = alpha;
    f.flag = flag;
    return f;
}

StyleFields Flag(uint8_t flag) {
    StyleFields f;
    f.flag = flag;
    return f;
}

// Takes flag and alignment too because MakeStyle accepts a single StyleFields: a shifted caption
// has to bring its other settings along in the same call.
StyleFields Offset(const Margins& m, uint8_t flag = 0, int32_t alignment = 0x11) {
    StyleFields f;
    f.margins = m;
    f.flag = flag;
    f.alignment = alignment;
    return f;
}

StyleFields Underlined() {
    StyleFields f;
    f.underline = 1;
    return f;
}

StyleFields Spaced(int16_t spacing) {
    StyleFields f;
    f.spacing = spacing;
    return f;
}

StyleFields RightAligned() {
    StyleFields f;
    f.alignment = 0x41;
    f.flag = 1;
    return f;
}

const Margins kPressedShift{1, 0, 1, 0};

}  // namespace

// Built in this order; a copy is taken from a style defined above it.
const TextStyle kValueStyle = MakeStyle(kMediumFont, kColourStyleBlack, 12);
const TextStyle kSecondTextViewStyle = MakeStyle(kSmallFont, kColourStyleBlack, 12);
const TextStyle kFirstTextViewStyle = MakeStyle(kMediumFont, kColourStyleBlack, 12, Underlined());
const TextStyle kIntroTextStyle = MakeStyle(kMediumFont, kColourStyleRed, 12);
const TextStyle kSpacedCaptionStyle = MakeStyle(kMediumFont, kColourStyleBlack, 16, Spaced(5));
const TextStyle kFadedCaptionStyle = MakeStyle(kMediumFont, kColourStyleBlack, 16, Alpha(127));
const TextStyle kMoveListTextStyle = MakeStyle(kMoveFont, kColourStyleBlack, 15);
const TextStyle kCurrentMoveStyle = MakeStyle(kMoveFont, kColourStyleRed, 15);
const TextStyle kNormalMoveStyle = MakeStyle(kMoveFont, kColourStyleBlack, 15, Alpha(127));
const TextStyle kVersionTextStyle = MakeStyle(kMediumFont, kColourStyleWhite, 16);
// This and the next style are objects of their own with the values of kSecondTextViewStyle, so
// editing that definition changes all three.
const TextStyle kThinkingPanelStyle = kSecondTextViewStyle;
const TextStyle kSpareTextViewStyle = kSecondTextViewStyle;
const TextStyle kSetupLabelStyle = MakeStyle(kSmallFont, kColourStyleBlack, 14);
const TextStyle kTileCaptionStyle = MakeStyle(kSmallFont, kColourDarkRed, 13);
const TextStyle kTileDescriptionStyle = kValueStyle;
const TextStyle kSmallCaptionStyle = MakeStyle(kSmallFont, kColourStyleBlack, 14, Flag(1));
const TextStyle kSmallCaptionHighlightedStyle = kSmallCaptionStyle;
const TextStyle kSmallCaptionPressedStyle = MakeStyle(kSmallFont, kColourStyleBlack, 14, Offset(kPressedShift, 1));
const TextStyle kSmallCaptionDisabledStyle = MakeStyle(kSmallFont, kColourStyleBlack, 14, Alpha(127, 1));
const TextStyle kSmallCaptionFifthStyle = kSmallCaptionStyle;
const TextStyle kWhiteCaptionStyle = MakeStyle(kSmallFont, kColourStyleWhite, 12, RightAligned());
const TextStyle kWhiteCaptionHighlightedStyle = kWhiteCaptionStyle;
// Repeats the flag 1 and alignment 0x41 of RightAligned(), so that only the margins change when
// the button goes down.
const TextStyle kWhiteCaptionPressedStyle =
    MakeStyle(kSmallFont, kColourStyleWhite, 12, Offset(kPressedShift, 1, 0x41));
const TextStyle kRedCaptionStyle = MakeStyle(kMediumFont, kColourStyleRed, 12, Flag(1));
const TextStyle kLargeCaptionStyle = MakeStyle(kMediumFont, kColourStyleBlack, 14, Flag(1));
const TextStyle kLargeCaptionHighlightedStyle = kLargeCaptionStyle;
const TextStyle kLargeCaptionPressedStyle = MakeStyle(kMediumFont, kColourStyleBlack, 14, Offset(kPressedShift, 1));
const TextStyle kLargeCaptionDisabledStyle = MakeStyle(kMediumFont, kColourStyleBlack, 14, Alpha(127, 1));
const TextStyle kLargeCaptionFifthStyle = kLargeCaptionStyle;
const TextStyle kEntryTextStyle = MakeStyle(kMediumFont, kColourStyleBlack, 16);
const TextStyle kPanelTitleStyle = MakeStyle(kSmallFont, kColourStyleBlack, 15, Offset(Margins{5, 11, 4, 5}));
// Takes its metrics from the header constants so that the layout values built from them stay in
// step with the title.
const TextStyle kPageTitleStyle =
    MakeStyle(kSmallFont, kColourStyleBlack, kPageTitleLineHeight, Offset(kPageTitleMargins));
const TextStyle kMenuTitleStyle = kPageTitleStyle;
// Equal to the page title today, 15 and {5, 0, 4, 5}, but written as literals: a change to the
// header constants does not reach it.
const TextStyle kSetupTitleStyle = MakeStyle(kSmallFont, kColourStyleBlack, 15, Offset(Margins{5, 0, 4, 5}));
const TextStyle kWhiteTitleStyle = MakeStyle(kSmallFont, kColourStyleWhite, 15, Offset(Margins{6, 0, 3, 7}));
