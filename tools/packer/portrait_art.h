// The menus' two sprite sheets, drawn in code: the 30 profile icons (chess
// pieces, animals and emblems) and the 45 club opponents' head-and-shoulders
// portraits, each from a small table of traits that fits its biography.
#pragma once

#include <vector>

#include "tools/packer/pack_content.h"

namespace packer {

// Sheet images and their grids: five cells to a row, cell n at column
// n mod 5 of row n / 5.
constexpr int kProfileIconSheetImage = 18;
constexpr int kPortraitSheetImage = 30;
constexpr int kSheetColumns = 5;
constexpr int kProfileIconRows = 6;
constexpr int kPortraitRows = 9;
constexpr int kProfileIconSize = 32;  // fills the 36-pixel icon frame inside its rim
constexpr int kPortraitWidth = 40;
constexpr int kPortraitHeight = 48;

// The image indices AddPortraitArt fills, ascending.
std::vector<int> PortraitArtImageIndices();

ImageRecord DrawProfileIconSheet();
ImageRecord DrawPortraitSheet();

// Draws both sheets into c.images (other images untouched).
void AddPortraitArt(PackContent& c);

}  // namespace packer
