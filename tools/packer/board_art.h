// The pictures of the board view, drawn in code: for every piece set its
// board picture, its piece frames (from DejaVu Sans's chess glyphs) and its
// coordinate decorations, and for every board theme the square overlays.
#pragma once

#include <string>
#include <vector>

#include "tools/packer/pack_content.h"
#include "tools/packer/ui_art.h"

namespace packer {

// The image indices and strip indices AddBoardArt fills, ascending.
std::vector<int> BoardArtImageIndices();
std::vector<int> BoardArtStripIndices();

// Draws them into c.images and c.strips. The chess glyphs come from
// DejaVuSans.ttf and the labels from DejaVuSans-Bold.ttf in fontFolder;
// throws std::runtime_error when a font cannot be read.
void AddBoardArt(PackContent& c, const std::string& fontFolder);

// One piece (type 1 pawn .. 6 king) as the boards draw it, at the largest
// glyph size that fits w x h, centred and standing on the bottom row; for
// the menus' pictures.
Raster DrawPiecePicture(const std::string& fontFolder, int type, bool white, int w, int h);

}  // namespace packer
