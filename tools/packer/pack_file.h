// Writing the pack file: into a temporary beside it, then renamed over it,
// so a failed build never leaves half a pack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

void WritePackFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace packer
