// The fixed text styles of the screens. Constant from static construction to
// exit; labels, text boxes, button skins and frame titles point at them.
#pragma once

#include "framework/widgets/text_style.h"

// Font indices of the three game fonts.
constexpr int32_t kSmallFont = 0;
constexpr int32_t kMediumFont = 1;
constexpr int32_t kMoveFont = 2;

// The page title's metrics, shared with the layout values built from them.
constexpr int32_t kPageTitleLineHeight = 15;
constexpr Margins kPageTitleMargins{5, 0, 4, 5};

extern const TextStyle kValueStyle;
extern const TextStyle kSecondTextViewStyle;
extern const TextStyle kFirstTextViewStyle;
extern const TextStyle kIntroTextStyle;
extern const TextStyle kSpacedCaptionStyle;
extern const TextStyle kFadedCaptionStyle;
extern const TextStyle kMoveListTextStyle;
extern const TextStyle kCurrentMoveStyle;
extern const TextStyle kNormalMoveStyle;
extern const TextStyle kVersionTextStyle;
extern const TextStyle kThinkingPanelStyle;
extern const TextStyle kSpareTextViewStyle;
extern const TextStyle kSetupLabelStyle;
extern const TextStyle kTileCaptionStyle;
extern const TextStyle kTileDescriptionStyle;
extern const TextStyle kSmallCaptionStyle;
extern const TextStyle kSmallCaptionHighlightedStyle;
extern const TextStyle kSmallCaptionPressedStyle;
extern const TextStyle kSmallCaptionDisabledStyle;
extern const TextStyle kSmallCaptionFifthStyle;
extern const TextStyle kWhiteCaptionStyle;
extern const TextStyle kWhiteCaptionHighlightedStyle;
extern const TextStyle kWhiteCaptionPressedStyle;
extern const TextStyle kRedCaptionStyle;
extern const TextStyle kLargeCaptionStyle;
extern const TextStyle kLargeCaptionHighlightedStyle;
extern const TextStyle kLargeCaptionPressedStyle;
extern const TextStyle kLargeCaptionDisabledStyle;
extern const TextStyle kLargeCaptionFifthStyle;
extern const TextStyle kEntryTextStyle;
extern const TextStyle kPanelTitleStyle;
extern const TextStyle kPageTitleStyle;
extern const TextStyle kMenuTitleStyle;
extern const TextStyle kSetupTitleStyle;
extern const TextStyle kWhiteTitleStyle;
