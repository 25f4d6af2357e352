// Pack image indices of the skin pictures. Shared by the skins and by the
// packer code that draws them.
#pragma once

#include <cstdint>

namespace ui_image {

// Button strips.
constexpr int32_t kButton = 2;          // back, start and drop-down buttons
constexpr int32_t kMainMenuButton = 3;
constexpr int32_t kToolbarButton = 4;   // also the profile rows
constexpr int32_t kTab = 5;             // normal and attention tabs
constexpr int32_t kSwitchOff = 6;
constexpr int32_t kSwitchOn = 7;
constexpr int32_t kPanelClose = 8;
constexpr int32_t kCommentary = 9;
constexpr int32_t kSliderTrack = 10;
constexpr int32_t kSliderThumb = 11;
constexpr int32_t kSliderLeft = 12;
constexpr int32_t kReplayLeft = 13;
constexpr int32_t kSliderRight = 14;
constexpr int32_t kReplayRight = 15;
constexpr int32_t kKey = 24;
constexpr int32_t kPanelButton = 25;
constexpr int32_t kChoiceNormal = 41;
constexpr int32_t kChoiceSelected = 42;
constexpr int32_t kPageTabNormal = 43;
constexpr int32_t kPageTabSelected = 44;
constexpr int32_t kEntry = 46;
constexpr int32_t kScrollTrack = 47;
constexpr int32_t kScrollDown = 48;
constexpr int32_t kScrollThumb = 49;
constexpr int32_t kScrollUp = 50;
constexpr int32_t kIconNormal = 131;
constexpr int32_t kIconSelected = 132;

// Frame pieces in skin order: top-left, top-right, bottom-left, bottom-right,
// top, left, right, bottom.
constexpr int32_t kPanelFrame[8] = {74, 75, 69, 70, 73, 71, 72, 68};
constexpr int32_t kPlayerFrame[8] = {66, 67, 61, 62, 65, 63, 64, 60};
constexpr int32_t kDropListFrame[8] = {39, 40, 34, 35, 38, 36, 37, 33};
constexpr int32_t kInnerFrame[8] = {83, 84, 77, 78, 82, 79, 81, 76};
constexpr int32_t kRowFrame[8] = {86, 87, 77, 78, 85, 79, 81, 76};
constexpr int32_t kTabPageFrame[8] = {88, 87, 77, 78, 85, 79, 81, 76};
constexpr int32_t kMoveListBackground = 80;

}  // namespace ui_image
