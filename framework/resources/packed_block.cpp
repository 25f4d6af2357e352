/*
 * Checks the header of a zlib-compressed block and unpacks it into a new buffer. UnpackBlock
 * returns null on any mismatch or zlib error; otherwise the caller owns the buffer and must
 * release it with delete[].
 */
#include "framework/resources/packed_block.h"

#include <new>

#include <zlib.h>

namespace {

uint32_t s_allocations = 0;

uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool ParsePackedBlockHeader(const void* data, size_t length, PackedBlockHeader* header) {
    if (!data || length < kPackedBlockHeaderSize)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    header->uiPackedSize = LoadU32(p);
    header->uiUnpackedSize = LoadU32(p + 4);
    header->uiMagic = LoadU32(p + 8);
    return true;
}

uint8_t* UnpackBlock(const void* data, uint32_t length, uint32_t* unpackedLength) {
    // Cleared up front, so every failing return reports a length of 0.
    if (unpackedLength)
        *unpackedLength = 0;
    PackedBlockHeader header;
    if (!ParsePackedBlockHeader(data, length, &header))
        return nullptr;
    if (header.uiMagic != kPackedBlockMagic)
        return nullptr;
    // The length must match exactly; both a cut block and one with trailing bytes are refused.
    if (static_cast<uint64_t>(header.uiPackedSize) + kPackedBlockHeaderSize != length)
        return nullptr;
    // Bounds the claimed size before memory is allocated for it; the extra 64 bytes leave room for
    // very small blocks.
    if (static_cast<uint64_t>(header.uiUnpackedSize) >
        static_cast<uint64_t>(header.uiPackedSize) * kPackedBlockMaxRatio + 64)
        return nullptr;

    // At least one byte, so an empty block still yields a buffer to release.
    uint8_t* buffer = new (std::nothrow) uint8_t[header.uiUnpackedSize ? header.uiUnpackedSize : 1];
    if (!buffer)
        return nullptr;
    ++s_allocations;
    // On entry this is the buffer's capacity, which uncompress will not exceed; on success it
    // holds the bytes written, possibly fewer than the header claims.
    uLongf produced = header.uiUnpackedSize;
    int rc = uncompress(buffer, &produced,
                        static_cast<const Bytef*>(data) + kPackedBlockHeaderSize, header.uiPackedSize);
    if (rc != Z_OK) {
        delete[] buffer;
        return nullptr;
    }
    if (unpackedLength)
        *unpackedLength = static_cast<uint32_t>(produced);
    return buffer;
}

// Counts buffers obtained, including those freed again after a zlib error.
uint32_t UnpackBlockAllocationCount() { return s_allocations; }
