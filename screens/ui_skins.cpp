/*
 * Builds the screens' static looks from pack pictures, margins, caption styles and click sounds.
 * Button skins draw on shared five-slot tables of styles and sounds, frame skins come out of one
 * helper that looks up their eight border pieces, and scroll-bar looks tie four button skins
 * together by address. Objects in one file are initialised from top to bottom, so the tables must
 * stay above the skins that take them. The arrays at the end list all of it for code that walks
 * the skins.
 */
#include "screens/ui_skins.h"

#include "framework/resources/asset_catalogue.h"
#include "screens/ui_colours.h"
#include "screens/ui_images.h"
#include "screens/ui_styles.h"

namespace {

using namespace ui_image;

// The pack's tables are statics whose addresses are fixed before any dynamic
// initialiser runs, so the skins may point into them from the start.
Image* Img(int32_t index) { return g_pImages->Get(index); }

// One caption style per button state. The slots run normal, highlighted, pressed, disabled and a
// fifth, and the sound table below is indexed the same way.
struct Styles {
    const TextStyle* a[kButtonSkinSlots];
};
struct Sounds {
    SoundSampleRef* a[kButtonSkinSlots];
};

// For skins that show no caption, such as arrows, thumbs, tracks and icons.
const Styles kNoStyles = {{nullptr, nullptr, nullptr, nullptr, nullptr}};
const Styles kSmallFamily = {{&kSmallCaptionStyle, &kSmallCaptionHighlightedStyle, &kSmallCaptionPressedStyle,
                              &kSmallCaptionDisabledStyle, &kSmallCaptionFifthStyle}};
const Styles kLargeFamily = {{&kLargeCaptionStyle, &kLargeCaptionHighlightedStyle, &kLargeCaptionPressedStyle,
                              &kLargeCaptionDisabledStyle, &kLargeCaptionFifthStyle}};
// The large caption style in the first three states.
const Styles kLargeFlat = {{&kLargeCaptionStyle, &kLargeCaptionStyle, &kLargeCaptionStyle,
                            &kLargeCaptionDisabledStyle, &kLargeCaptionFifthStyle}};
// White captions for the first three states; the disabled and fifth slots are borrowed from the
// small family, so a change to those small styles shows in the main menu too.
const Styles kMainMenuStyles = {{&kWhiteCaptionStyle, &kWhiteCaptionHighlightedStyle, &kWhiteCaptionPressedStyle,
                                 &kSmallCaptionDisabledStyle, &kSmallCaptionFifthStyle}};
// Red while normal or highlighted, then the small family's styles from the pressed state on.
const Styles kAttentionStyles = {{&kRedCaptionStyle, &kRedCaptionStyle, &kSmallCaptionPressedStyle,
                                  &kSmallCaptionDisabledStyle, &kSmallCaptionFifthStyle}};
// The same style in all five slots, so a page tab's caption does not change with its state.
const Styles kWhiteStyles = {{&kWhiteCaptionStyle, &kWhiteCaptionStyle, &kWhiteCaptionStyle, &kWhiteCaptionStyle,
                              &kWhiteCaptionStyle}};

// A full table of nulls, so silent skins still hand over an array with all five slots.
const Sounds kNoSounds = {{nullptr, nullptr, nullptr, nullptr, nullptr}};
// Slot 0 is the normal state, slot 2 the pressed one.
const Sounds kClicks = {{g_pSounds->Get(kClickNormalSound), nullptr, g_pSounds->Get(kClickPressedSound), nullptr,
                         nullptr}};

constexpr uint8_t kNoKey = 0;
// Passed by the two icon skins alone; the other button skins name the same key colour but pass
// kNoKey.
constexpr uint8_t kUseKey = 1;

// Fills a frame skin field by field and returns it by value. The array reference makes the
// compiler reject a piece list that is not exactly eight long. The order of the list is the order
// of the slots: for kPanelFrame, image 74 goes to slot 0 (top-left) and image 68 to slot 7
// (bottom).
FrameSkin Frame(const int32_t (&pieces)[8], Image* background, const Colour* colour, const Colour* second,
                const Margins& insets, const Margins& outer, const TextStyle* title, int32_t anchor,
                uint8_t options) {
    FrameSkin skin;
    for (int32_t i = 0; i < kFramePieceCount; ++i) skin.apPieces[i] = Img(pieces[i]);
    skin.pBackground = background;
    skin.pBackgroundColour = colour;
    skin.pSecondColour = second;
    skin.contentInsets = insets;
    skin.outerMargins = outer;
    skin.pTitleStyle = title;
    skin.iAnchorAlignment = anchor;
    skin.uOptions = options;
    return skin;
}

constexpr Margins kNone{0, 0, 0, 0};
// Outer margins of the frames made from the panel, player and drop-list pieces. Frames made from
// the inner, row and tab-page pieces pass kNone instead.
constexpr Margins kPanelShadow{0, 3, 0, 4};

}  // namespace

// Built bottom row first, so the registry holds them in that order; the
// switch skin (on) is the last one built and the first one destroyed.
ButtonSkin g_replayLeftArrowSkin(Img(kReplayLeft), 13, 2, {15, 0, 19, 0}, &kColourStyleNone, kNoKey, kNone,
                                 {0, 2, 0, 6}, kNoStyles.a, kClicks.a, 0x11);
// Matches the left replay arrow in all but the picture, so the two ends of the bar stay
// symmetrical; change their margins together.
ButtonSkin g_replayRightArrowSkin(Img(kReplayRight), 13, 2, {15, 0, 19, 0}, &kColourStyleNone, kNoKey, kNone,
                                  {0, 2, 0, 6}, kNoStyles.a, kClicks.a, 0x11);
// The thumb clicks, while the scroll arrows and the track below are silent.
ButtonSkin g_scrollThumbSkin(Img(kScrollThumb), 13, 1, {12, 7, 9, 7}, &kColourStyleNone, kNoKey, kNone,
                             {0, 6, 0, 3}, kNoStyles.a, kClicks.a, 0x11);
ButtonSkin g_scrollDownArrowSkin(Img(kScrollDown), 13, 1, {19, 0, 16, 0}, &kColourStyleNone, kNoKey, kNone,
                                 {0, 6, 0, 3}, kNoStyles.a, kNoSounds.a, 0x11);
// Differs from the down arrow only in its picture.
ButtonSkin g_scrollUpArrowSkin(Img(kScrollUp), 13, 1, {19, 0, 16, 0}, &kColourStyleNone, kNoKey, kNone,
                               {0, 6, 0, 3}, kNoStyles.a, kNoSounds.a, 0x11);
// Has no outer margins, unlike the arrows and the thumb that share the bar with it.
ButtonSkin g_scrollTrackSkin(Img(kScrollTrack), 1, 1, {17, 0, 15, 0}, &kColourStyleNone, kNoKey, kNone, kNone,
                             kNoStyles.a, kNoSounds.a, 0x11);
// The slider's thumb and both its arrows share the same margins and sounds and differ only in
// their pictures.
ButtonSkin g_sliderThumbSkin(Img(kSliderThumb), 13, 2, {7, 8, 7, 12}, &kColourStyleNone, kNoKey, kNone,
                             {0, 2, 0, 6}, kNoStyles.a, kClicks.a, 0x11);
ButtonSkin g_sliderLeftArrowSkin(Img(kSliderLeft), 13, 2, {7, 8, 7, 12}, &kColourStyleNone, kNoKey, kNone,
                                 {0, 2, 0, 6}, kNoStyles.a, kClicks.a, 0x11);
ButtonSkin g_sliderRightArrowSkin(Img(kSliderRight), 13, 2, {7, 8, 7, 12}, &kColourStyleNone, kNoKey, kNone,
                                  {0, 2, 0, 6}, kNoStyles.a, kClicks.a, 0x11);
// Serves both the plain slider and the replay slider, so a change here shows in both.
ButtonSkin g_sliderTrackSkin(Img(kSliderTrack), 1, 2, {15, 0, 13, 0}, &kColourStyleNone, kNoKey, kNone, kNone,
                             kNoStyles.a, kNoSounds.a, 0x11);
ButtonSkin g_keySkin(Img(kKey), 13, 2, {5, 10, 5, 10}, &kColourStyleNone, kNoKey, {5, 10, 5, 10}, {0, 5, 0, 5},
                     kSmallFamily.a, kClicks.a, 0x22);
ButtonSkin g_tabNormalSkin(Img(kPageTabNormal), 1, 2, {15, 2, 4, 4}, &kColourStyleNone, kNoKey, {5, 5, 3, 2},
                           kNone, kWhiteStyles.a, kClicks.a, 0x12);
// Same margins as the normal tab with another picture, so switching between the two skins leaves
// the caption's insets unchanged.
ButtonSkin g_tabSelectedSkin(Img(kPageTabSelected), 1, 2, {15, 2, 4, 4}, &kColourStyleNone, kNoKey,
                             {5, 5, 3, 2}, kNone, kWhiteStyles.a, kClicks.a, 0x12);
ButtonSkin g_commentaryNormalSkin(Img(kCommentary), 13, 2, {4, 15, 4, 13}, &kColourStyleNone, kNoKey,
                                  {17, 19, 2, 11}, {0, 7, 0, 8}, kLargeFamily.a, kClicks.a, 0x12);
// Takes the same arguments as the normal commentary skin, picture included; a change meant for
// both has to be made twice.
ButtonSkin g_commentarySelectedSkin(Img(kCommentary), 13, 2, {4, 15, 4, 13}, &kColourStyleNone, kNoKey,
                                    {17, 19, 2, 11}, {0, 7, 0, 8}, kLargeFamily.a, kClicks.a, 0x12);
// Uses the flat large family, so the caption keeps one style while normal, highlighted or pressed.
ButtonSkin g_panelCloseButtonSkin(Img(kPanelClose), 15, 2, {18, 0, 19, 0}, &kColourStyleNone, kNoKey,
                                  {22, 0, 1, 3}, {0, 3, 0, 4}, kLargeFlat.a, kClicks.a, 0x10);
ButtonSkin g_entrySkin(Img(kEntry), 27, 2, {6, 6, 6, 6}, &kColourStyleNone, kNoKey, {6, 6, 6, 6}, {1, 1, 1, 1},
                       kSmallFamily.a, kNoSounds.a, 0x10);
// Has no picture, caption style or sound. It fills places where a look needs a skin but nothing
// should be drawn, as in g_arrowPairLook.
ButtonSkin g_emptySkin(nullptr, 0, 1, kNone, &kColourStyleNone, kNoKey, kNone, kNone, kNoStyles.a, kNoSounds.a,
                       0x11);
// Has captions but no click sounds, unlike the other captioned buttons apart from the entry skin.
ButtonSkin g_panelButtonSkin(Img(kPanelButton), 13, 2, {15, 0, 19, 0}, &kColourStyleNone, kNoKey, {4, 7, 4, 11},
                             {0, 2, 0, 6}, kSmallFamily.a, kNoSounds.a, 0x22);
ButtonSkin g_iconNormalSkin(Img(kIconNormal), 1, 2, {36, 0, 36, 0}, &kColourStyleNone, kUseKey, {2, 2, 2, 2},
                            kNone, kNoStyles.a, kNoSounds.a, 0x10);
ButtonSkin g_iconSelectedSkin(Img(kIconSelected), 1, 2, {36, 0, 36, 0}, &kColourStyleNone, kUseKey,
                              {2, 2, 2, 2}, kNone, kNoStyles.a, kNoSounds.a, 0x10);
// Cut from the same strip as the normal tab, but with margins of its own and red captions.
ButtonSkin g_attentionTabSkin(Img(kTab), 15, 2, {5, 16, 4, 13}, &kColourStyleNone, kNoKey, {5, 16, 2, 10},
                              {0, 5, 0, 8}, kAttentionStyles.a, kClicks.a, 0x10);
ButtonSkin g_normalTabSkin(Img(kTab), 13, 2, {4, 15, 4, 13}, &kColourStyleNone, kNoKey, {5, 18, 1, 7},
                           {0, 12, 0, 8}, kLargeFamily.a, kClicks.a, 0x10);
// Shares its strip with the toolbar button, so a new picture there changes the profile rows as
// well. The margins are separate, and captions here are small where the toolbar's are large.
ButtonSkin g_profileRowSkin(Img(kToolbarButton), 15, 2, {6, 13, 6, 14}, &kColourStyleNone, kNoKey,
                            {6, 11, 6, 13}, {0, 5, 0, 7}, kSmallFamily.a, kClicks.a, 0x10);
// Uses the start and back buttons' strip with wider second margins: 25 against their 15, and 28
// against 18 for the content. Both grow by the same 10, so the content's distance from that border
// piece stays 3.
ButtonSkin g_dropDownButtonSkin(Img(kButton), 13, 2, {4, 25, 4, 13}, &kColourStyleNone, kNoKey, {5, 28, 3, 12},
                                {0, 12, 0, 8}, kLargeFlat.a, kClicks.a, 0x10);
ButtonSkin g_toolbarButtonSkin(Img(kToolbarButton), 15, 2, {5, 13, 4, 7}, &kColourStyleNone, kNoKey,
                               {5, 11, 2, 9}, {0, 5, 0, 7}, kLargeFamily.a, kClicks.a, 0x10);
ButtonSkin g_startButtonSkin(Img(kButton), 13, 2, {4, 15, 4, 13}, &kColourStyleNone, kNoKey, {5, 18, 3, 12},
                             {0, 12, 0, 8}, kSmallFamily.a, kClicks.a, 0x42);
ButtonSkin g_mainMenuButtonSkin(Img(kMainMenuButton), 5, 2, {8, 13, 6, 14}, &kColourStyleNone, kNoKey,
                                {8, 11, 5, 11}, {0, 7, 0, 8}, kMainMenuStyles.a, kClicks.a, 0x42);
// Equal to the start button's skin except for the last argument, 0x12 here and 0x42 there.
ButtonSkin g_backButtonSkin(Img(kButton), 13, 2, {4, 15, 4, 13}, &kColourStyleNone, kNoKey, {5, 18, 3, 12},
                            {0, 12, 0, 8}, kSmallFamily.a, kClicks.a, 0x12);
ButtonSkin g_choiceNormalSkin(Img(kChoiceNormal), 13, 2, {18, 0, 19, 0}, &kColourStyleNone, kNoKey,
                              {17, 0, 0, 3}, {0, 3, 0, 4}, kLargeFlat.a, kClicks.a, 0x10);
// Only the picture differs from the normal choice, so a selected choice keeps its caption insets.
ButtonSkin g_choiceSelectedSkin(Img(kChoiceSelected), 13, 2, {18, 0, 19, 0}, &kColourStyleNone, kNoKey,
                                {17, 0, 0, 3}, {0, 3, 0, 4}, kLargeFlat.a, kClicks.a, 0x10);
ButtonSkin g_switchOffSkin(Img(kSwitchOff), 13, 2, {18, 0, 19, 0}, &kColourStyleNone, kNoKey, {18, 0, 0, 3},
                           {0, 5, 0, 6}, kLargeFlat.a, kClicks.a, 0x10);
// Only the picture differs from the off skin; keep the margins of the pair equal, or the caption
// shifts when the switch is flipped.
ButtonSkin g_switchOnSkin(Img(kSwitchOn), 13, 2, {18, 0, 19, 0}, &kColourStyleNone, kNoKey, {18, 0, 0, 3},
                          {0, 5, 0, 6}, kLargeFlat.a, kClicks.a, 0x10);

FrameSkin g_dropListFrameSkin = Frame(kDropListFrame, nullptr, &kColourPanelPaleBlue, &kColourNone,
                                      {6, 13, 9, 12}, kPanelShadow, &kWhiteTitleStyle, 0x1, 0x6);
// Has no title style, like the highlighted version below; the other frames all name one.
FrameSkin g_playerPanelFrameSkin = Frame(kPlayerFrame, nullptr, &kColourPanelDarkBlue, &kColourStyleNone,
                                         {8, 11, 3, 11}, kPanelShadow, nullptr, 0x10, 0x1d);
// Swaps in the panel pieces and a lighter fill, (202, 221, 230) against (170, 189, 200). The
// insets match the plain player panel's, so its content stays put when the highlight changes.
FrameSkin g_highlightedPlayerPanelFrameSkin = Frame(kPanelFrame, nullptr, &kColourPanelBlue, &kColourStyleNone,
                                                    {8, 11, 3, 11}, kPanelShadow, nullptr, 0x10, 0x1d);
// The one frame with a background picture; the others pass null and leave the inside to their
// colours.
FrameSkin g_moveListFrameSkin = Frame(kInnerFrame, Img(kMoveListBackground), &kColourStyleNone, &kColourStyleNone,
                                      {6, 7, 23, 9}, kNone, &kWhiteTitleStyle, 0x1, 0x1e);
FrameSkin g_tabPageFrameSkin = Frame(kTabPageFrame, nullptr, &kColourStyleNone, &kColourStyleNone, {6, 6, 6, 9},
                                     kNone, &kWhiteTitleStyle, 0x1, 0x16);
FrameSkin g_rowFrameSkin = Frame(kRowFrame, nullptr, &kColourStyleNone, &kColourStyleNone, {4, 4, 4, 4}, kNone,
                                 &kWhiteTitleStyle, 0x1, 0x0);
// Built from the inner pieces like the inner panel's frame, but with a blue fill and no insets.
FrameSkin g_spareFrameSkin = Frame(kInnerFrame, nullptr, &kColourPanelBlue, &kColourStyleNone, kNone, kNone,
                                   &kWhiteTitleStyle, 0x1, 0x1e);
FrameSkin g_innerPanelFrameSkin = Frame(kInnerFrame, nullptr, &kColourStyleNone, &kColourNone, {6, 8, 23, 8},
                                        kNone, &kWhiteTitleStyle, 0x1, 0x1e);
// The side panel and browser frames take equal arguments but are separate objects, so either can
// be restyled alone.
FrameSkin g_sidePanelFrameSkin = Frame(kPanelFrame, nullptr, &kColourPanelBlue, &kColourNone, {5, 10, 21, 12},
                                       kPanelShadow, &kPanelTitleStyle, 0x4, 0x16);
FrameSkin g_browserFrameSkin = Frame(kPanelFrame, nullptr, &kColourPanelBlue, &kColourNone, {5, 10, 21, 12},
                                     kPanelShadow, &kPanelTitleStyle, 0x4, 0x16);
// The setup, menu and page frames differ only in title style. They take their insets from
// kPageFrameInsets because the menu content rectangle is worked out from the same constant;
// different insets written here would leave that rectangle out of step with the frame.
FrameSkin g_setupFrameSkin = Frame(kPanelFrame, nullptr, &kColourPanelBlue, &kColourNone, kPageFrameInsets,
                                   kPanelShadow, &kSetupTitleStyle, 0x4, 0x16);
FrameSkin g_menuFrameSkin = Frame(kPanelFrame, nullptr, &kColourPanelBlue, &kColourNone, kPageFrameInsets,
                                  kPanelShadow, &kMenuTitleStyle, 0x4, 0x16);
FrameSkin g_pageFrameSkin = Frame(kPanelFrame, nullptr, &kColourPanelBlue, &kColourNone, kPageFrameInsets,
                                  kPanelShadow, &kPageTitleStyle, 0x4, 0x16);

// Arguments run first arrow, track, second arrow, thumb, margins, direction. With the empty skin
// as track and thumb, only two back-button arrows are left to see.
const ScrollBarLook g_arrowPairLook(&g_backButtonSkin, &g_emptySkin, &g_backButtonSkin, &g_emptySkin, kNone,
                                    kLayoutHorizontal);
// Borrows the slider's track and thumb and brings only its own arrows.
const ScrollBarLook g_replaySliderLook(&g_replayLeftArrowSkin, &g_sliderTrackSkin, &g_replayRightArrowSkin,
                                       &g_sliderThumbSkin, {-1, -1, 0, 0}, kLayoutHorizontal);
const ScrollBarLook g_sliderLook(&g_sliderLeftArrowSkin, &g_sliderTrackSkin, &g_sliderRightArrowSkin,
                                 &g_sliderThumbSkin, {-1, -1, 0, 0}, kLayoutHorizontal);
// The one vertical look; its -1 margins sit in the last two places, where the sliders have them in
// the first two.
const ScrollBarLook g_scrollBarLook(&g_scrollUpArrowSkin, &g_scrollTrackSkin, &g_scrollDownArrowSkin,
                                    &g_scrollThumbSkin, {0, 0, -1, -1}, kLayoutVertical);

// The exact reverse of the build order, from the switch skin to the left replay arrow. A new skin
// needs an entry here and a higher count in the header: too many entries do not compile, but too
// few leave null pointers at the end for code that walks the table.
ButtonSkin* const g_uiButtonSkins[kUiButtonSkinCount] = {
    &g_switchOnSkin,        &g_switchOffSkin,         &g_choiceSelectedSkin,    &g_choiceNormalSkin,
    &g_backButtonSkin,      &g_mainMenuButtonSkin,    &g_startButtonSkin,       &g_toolbarButtonSkin,
    &g_dropDownButtonSkin,  &g_profileRowSkin,        &g_normalTabSkin,         &g_attentionTabSkin,
    &g_iconSelectedSkin,    &g_iconNormalSkin,        &g_panelButtonSkin,       &g_emptySkin,
    &g_entrySkin,           &g_panelCloseButtonSkin,  &g_commentarySelectedSkin, &g_commentaryNormalSkin,
    &g_tabSelectedSkin,     &g_tabNormalSkin,         &g_keySkin,               &g_sliderTrackSkin,
    &g_sliderRightArrowSkin, &g_sliderLeftArrowSkin,  &g_sliderThumbSkin,       &g_scrollTrackSkin,
    &g_scrollUpArrowSkin,   &g_scrollDownArrowSkin,   &g_scrollThumbSkin,       &g_replayRightArrowSkin,
    &g_replayLeftArrowSkin,
};
// Also the reverse of the order above, from the page frame back to the drop list.
FrameSkin* const g_uiFrameSkins[kUiFrameSkinCount] = {
    &g_pageFrameSkin,    &g_menuFrameSkin,    &g_setupFrameSkin,     &g_browserFrameSkin,
    &g_sidePanelFrameSkin, &g_innerPanelFrameSkin, &g_spareFrameSkin, &g_rowFrameSkin,
    &g_tabPageFrameSkin, &g_moveListFrameSkin, &g_highlightedPlayerPanelFrameSkin, &g_playerPanelFrameSkin,
    &g_dropListFrameSkin,
};
// Holds addresses only, so the looks themselves are not copied.
const ScrollBarLook* const g_uiScrollBarLooks[kUiScrollBarLookCount] = {
    &g_scrollBarLook, &g_sliderLook, &g_replaySliderLook, &g_arrowPairLook};
