// PackedBlock: {u32 compressed size, u32 uncompressed size, u32 magic}, then
// the zlib stream (zlib's compress format).
#pragma once

#include <cstdint>
#include <vector>

namespace packer {

constexpr uint32_t kPackedBlockMagic = 0x19741227;
constexpr uint32_t kPackedBlockHeaderBytes = 12;

// The whole block, header included.
std::vector<uint8_t> MakePackedBlock(const std::vector<uint8_t>& plain);
// Inflates a block made by MakePackedBlock (for the packer's own checks);
// throws PackError when it is not a well-formed block.
std::vector<uint8_t> InflatePackedBlock(const std::vector<uint8_t>& block);

}  // namespace packer
