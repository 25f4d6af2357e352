// Assembling the pack's content from assets/. Sections whose content
// arrives with later work hold the smallest valid items of their format
// until then (1x1 images, one-frame silent samples, empty strips and fonts,
// header-only clip and books, empty blobs).
#pragma once

#include <string>

#include "tools/packer/pack_content.h"

namespace packer {

// The stand-in content: every section at its fixed count.
PackContent MakePlaceholderContent();
// A 1x1 magenta (transparent) image of format 2.
ImageRecord PlaceholderImage();
// The clip header alone: one frame, the base picture.
std::vector<uint8_t> PlaceholderClip();
// A book header with no records.
std::vector<uint8_t> EmptyBook(const char* created);

// The content for the assets folder `dir`: texts/english.txt (required) and
// texts/formats.txt (optional), over the stand-in content.
PackContent LoadAssets(const std::string& dir);

}  // namespace packer
