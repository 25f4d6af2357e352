// The pack's layout values from assets/layout/values.txt: one "index = value"
// line per value, '#' starting a comment, every index from 0 to 179 given
// exactly once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/pack_content.h"

namespace packer {

// The kLayoutValues values of the text; name is used in error messages.
// Throws PackError on a malformed line, an index out of range or given
// twice, a value outside 32 bits, or a missing index.
std::vector<int32_t> ParseLayoutValues(const std::string& text, const std::string& name);

// Fills c.layout from the file at path.
void LoadLayoutValues(PackContent& c, const std::string& path);

}  // namespace packer
