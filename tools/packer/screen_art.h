// The screens' own pictures, drawn in code in the skins' wood, slate and
// ivory: the title and the pieces of the intro and main menu, the menu
// tiles, the strength scale and bar, the championship ladder and its marker,
// the coach's speech-bubble pointer, the turn marker, the text cursor and the
// move-list panel's step buttons.
#pragma once

#include <string>
#include <vector>

#include "tools/packer/pack_content.h"

namespace packer {

// Picture sizes the screens' layout values are set for.
constexpr int kStrengthScaleWidth = 296;  // the slider's length
constexpr int kStrengthScaleHeight = 14;
constexpr int kStrengthBarX = 4;  // the bar's place on the scale
constexpr int kStrengthBarY = 4;
constexpr int kStrengthBarWidth = 288;
constexpr int kStrengthBarHeight = 6;

constexpr int kLadderWidth = 30;
constexpr int kLadderRoundHeight = 8;   // one round's step
constexpr int kLadderFinalHeight = 10;  // a club final's step
constexpr int kLadderClubs = 3;
constexpr int kLadderHeight = kLadderClubs * (6 * kLadderRoundHeight + kLadderFinalHeight);

// The image indices AddScreenArt fills, ascending.
std::vector<int> ScreenArtImageIndices();

// Draws them into c.images; the pieces come from DejaVu in fontFolder.
void AddScreenArt(PackContent& c, const std::string& fontFolder);

}  // namespace packer
