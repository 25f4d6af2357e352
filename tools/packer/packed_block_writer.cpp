/*
 * Compresses bytes into a block with a 12-byte header, and unpacks such a block after checking the
 * header against the real sizes.
 */
#include "tools/packer/packed_block_writer.h"

#include <zlib.h>

#include "tools/packer/byte_writer.h"

namespace packer {

std::vector<uint8_t> MakePackedBlock(const std::vector<uint8_t>& plain) {
    uLongf capacity = compressBound(plain.size());
    std::vector<uint8_t> packed(capacity);
    int rc = compress2(packed.data(), &capacity, plain.data(), plain.size(), Z_BEST_COMPRESSION);
    if (rc != Z_OK)
        throw PackError("zlib could not compress a block of " + std::to_string(plain.size()) + " bytes");
    // compress2 has replaced the capacity with the actual compressed length.
    packed.resize(capacity);
    ByteWriter out;
    out.U32(static_cast<uint32_t>(packed.size()));
    out.U32(static_cast<uint32_t>(plain.size()));
    out.U32(kPackedBlockMagic);
    out.Bytes(packed);
    return out.Data();
}

std::vector<uint8_t> InflatePackedBlock(const std::vector<uint8_t>& block) {
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(block[at]) | (static_cast<uint32_t>(block[at + 1]) << 8) |
               (static_cast<uint32_t>(block[at + 2]) << 16) | (static_cast<uint32_t>(block[at + 3]) << 24);
    };
    // The length test must come first, since u32 reads without bounds checks. Adding in 64 bits
    // keeps a huge stated size from wrapping round to a match.
    if (block.size() < kPackedBlockHeaderBytes || u32(8) != kPackedBlockMagic ||
        u32(0) + static_cast<uint64_t>(kPackedBlockHeaderBytes) != block.size())
        throw PackError("malformed packed block");
    uLongf size = u32(4);
    // A plain size of 0 still gets one byte, so zlib has a real buffer; the resize below drops it.
    std::vector<uint8_t> plain(size ? size : 1);
    if (uncompress(plain.data(), &size, block.data() + kPackedBlockHeaderBytes, u32(0)) != Z_OK ||
        size != u32(4))
        throw PackError("packed block does not inflate to its stated size");
    plain.resize(size);
    return plain;
}

}  // namespace packer
