// Unpacking a pack image's pixels through the scratch buffer.
#include <cstring>

#include "framework/graphics/image.h"
#include "framework/resources/pack.h"
#include "framework/resources/packed_block.h"
#include "framework/resources/stream.h"

namespace {
InputStream* g_pImagePack = nullptr;
}

InputStream* GetImagePackStream() {
    return g_pImagePack != nullptr ? g_pImagePack : g_pResourcePack;
}

// Null goes back to the open resource pack.
void SetImagePackStream(InputStream* stream) { g_pImagePack = stream; }

// Changes the planes only after every check has passed, so a false return leaves them as they
// were. The unpacked buffer belongs to this method, which deletes it on success and on a short
// result.
bool Image::LoadFromStream(InputStream& pack, uint8_t* scratch, uint32_t scratchSize) {
    const bool wantColour = uFormat == kImageFormatColour || uFormat == kImageFormatColourAlpha;
    const bool wantAlpha = uFormat == kImageFormatColourAlpha || uFormat == kImageFormatMask;
    const int32_t w = geometry.iWidth;
    const int32_t h = geometry.iHeight;
    // The scratch size is tested here so that the subtraction in the block size check cannot wrap
    // below zero.
    if ((!wantColour && !wantAlpha) || w <= 0 || h <= 0 || scratch == nullptr ||
        scratchSize < kPackedBlockHeaderSize) {
        return false;
    }
    pack.Seek(uiPackPosition);
    uint8_t header[kPackedBlockHeaderSize];
    if (!pack.Peek(header, kPackedBlockHeaderSize)) return false;
    PackedBlockHeader block;
    if (!ParsePackedBlockHeader(header, sizeof header, &block)) return false;
    // The whole block, header included, must fit the scratch buffer.
    if (block.uiPackedSize > scratchSize - kPackedBlockHeaderSize) return false;
    // The header was only peeked at, so this read takes it in again: UnpackBlock gets header and
    // packed bytes in one run.
    const uint32_t length = block.uiPackedSize + kPackedBlockHeaderSize;
    if (!pack.Read(scratch, length)) return false;
    uint32_t unpackedLength = 0;
    uint8_t* unpacked = UnpackBlock(scratch, length, &unpackedLength);
    if (unpacked == nullptr) return false;

    // The colour plane comes first, then alpha. A 10 x 4 image with both needs 80 + 40 = 120
    // bytes; extra bytes are ignored, fewer fail.
    const size_t area = static_cast<size_t>(w) * h;
    const size_t colourBytes = wantColour ? area * 2 : 0;
    const size_t alphaBytes = wantAlpha ? area : 0;
    if (unpackedLength < colourBytes + alphaBytes) {
        delete[] unpacked;
        return false;
    }
    FreePlanes();
    colour.iPixelStep = 2;
    colour.iRowStride = 2 * w;
    alpha.iPixelStep = 1;
    if (wantColour) {
        // Stored little-endian, as the host holds it.
        colour.pPixels = new uint8_t[colourBytes + 2];
        std::memcpy(colour.pPixels, unpacked, colourBytes);
    }
    if (wantAlpha) {
        alpha.iRowStride = w;
        alpha.pPixels = new uint8_t[alphaBytes + 1];
        // Without a colour plane colourBytes is 0, so a mask is read from the start.
        std::memcpy(alpha.pPixels, unpacked + colourBytes, alphaBytes);
    }
    delete[] unpacked;
    return true;
}
