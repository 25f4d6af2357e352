// PackedBlock: a zlib stream behind a 12-byte little-endian header
// {compressed size c, uncompressed size u, magic}. Images, animation frames,
// sounds and the splash pictures are stored this way.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kPackedBlockMagic = 0x19741227;
constexpr uint32_t kPackedBlockHeaderSize = 12;

// Deflate never expands data by more than about 1032:1, so a header that
// claims more than this per compressed byte is damaged; refusing it keeps a
// broken pack from asking for gigabytes.
constexpr uint32_t kPackedBlockMaxRatio = 1040;

struct PackedBlockHeader {
    uint32_t uiPackedSize;    // c
    uint32_t uiUnpackedSize;  // u
    uint32_t uiMagic;
};

// Reads the header from the first 12 bytes (false when fewer are given).
bool ParsePackedBlockHeader(const void* data, size_t length, PackedBlockHeader* header);

// Unpacks a whole block (header included). Returns a new[] buffer that the
// caller releases with delete[], and its length through unpackedLength; or
// null and 0 when the block is too short, has the wrong magic, a compressed
// size other than length - 12, an impossible uncompressed size, or data that
// zlib refuses. Every check comes before the allocation.
uint8_t* UnpackBlock(const void* data, uint32_t length, uint32_t* unpackedLength);

// Buffers UnpackBlock has allocated so far (a diagnostic counter; tests use
// it to see that a rejected block cost no allocation).
uint32_t UnpackBlockAllocationCount();
