// The static looks of the screens: button skins, frame skins and scroll-bar
// looks. Built before the main loop; the button skins' state grids are cut by
// BuildButtonSkins once the pack is read.
#pragma once

#include "framework/widgets/button.h"
#include "framework/widgets/frame_skin.h"
#include "framework/widgets/scroll_bar.h"

// Click sounds of the skins (sound-table entries).
constexpr int32_t kClickPressedSound = 15;
constexpr int32_t kClickNormalSound = 16;

// The page frame's content insets, which the menu content rectangle uses.
constexpr Margins kPageFrameInsets{0, 3, 0, 4};

constexpr int32_t kUiButtonSkinCount = 33;
constexpr int32_t kUiFrameSkinCount = 13;
constexpr int32_t kUiScrollBarLookCount = 4;

extern ButtonSkin g_switchOnSkin;
extern ButtonSkin g_switchOffSkin;
extern ButtonSkin g_choiceSelectedSkin;
extern ButtonSkin g_choiceNormalSkin;
extern ButtonSkin g_backButtonSkin;
extern ButtonSkin g_mainMenuButtonSkin;
extern ButtonSkin g_startButtonSkin;
extern ButtonSkin g_toolbarButtonSkin;
extern ButtonSkin g_dropDownButtonSkin;
extern ButtonSkin g_profileRowSkin;
extern ButtonSkin g_normalTabSkin;
extern ButtonSkin g_attentionTabSkin;
extern ButtonSkin g_iconSelectedSkin;
extern ButtonSkin g_iconNormalSkin;
extern ButtonSkin g_panelButtonSkin;
extern ButtonSkin g_emptySkin;
extern ButtonSkin g_entrySkin;
extern ButtonSkin g_panelCloseButtonSkin;
extern ButtonSkin g_commentarySelectedSkin;
extern ButtonSkin g_commentaryNormalSkin;
extern ButtonSkin g_tabSelectedSkin;
extern ButtonSkin g_tabNormalSkin;
extern ButtonSkin g_keySkin;
extern ButtonSkin g_sliderTrackSkin;
extern ButtonSkin g_sliderRightArrowSkin;
extern ButtonSkin g_sliderLeftArrowSkin;
extern ButtonSkin g_sliderThumbSkin;
extern ButtonSkin g_scrollTrackSkin;
extern ButtonSkin g_scrollUpArrowSkin;
extern ButtonSkin g_scrollDownArrowSkin;
extern ButtonSkin g_scrollThumbSkin;
extern ButtonSkin g_replayRightArrowSkin;
extern ButtonSkin g_replayLeftArrowSkin;

extern FrameSkin g_pageFrameSkin;
extern FrameSkin g_menuFrameSkin;
extern FrameSkin g_setupFrameSkin;
extern FrameSkin g_browserFrameSkin;
extern FrameSkin g_sidePanelFrameSkin;
extern FrameSkin g_innerPanelFrameSkin;
extern FrameSkin g_spareFrameSkin;
extern FrameSkin g_rowFrameSkin;
extern FrameSkin g_tabPageFrameSkin;
extern FrameSkin g_moveListFrameSkin;
extern FrameSkin g_highlightedPlayerPanelFrameSkin;
extern FrameSkin g_playerPanelFrameSkin;
extern FrameSkin g_dropListFrameSkin;

extern const ScrollBarLook g_scrollBarLook;
extern const ScrollBarLook g_sliderLook;
extern const ScrollBarLook g_replaySliderLook;
extern const ScrollBarLook g_arrowPairLook;

// Every skin and look of this file, in table order (for checks that walk
// them all).
extern ButtonSkin* const g_uiButtonSkins[kUiButtonSkinCount];
extern FrameSkin* const g_uiFrameSkins[kUiFrameSkinCount];
extern const ScrollBarLook* const g_uiScrollBarLooks[kUiScrollBarLookCount];
