// The full-screen backdrop behind the menu and game pages: a calm picture in
// the screens' slate blues that covers every pixel the widgets leave.
#pragma once

#include "tools/packer/pack_content.h"

namespace packer {

constexpr int kBackdropImage = 123;
constexpr int kBackdropWidth = 320;
constexpr int kBackdropHeight = 240;

// The backdrop as an opaque 16-bit picture.
ImageRecord DrawBackdrop();
// Puts it into c.images.
void AddBackdropArt(PackContent& c);

}  // namespace packer
