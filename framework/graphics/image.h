// Bitmaps: an RGB565 colour plane and an optional 8-bit alpha plane. Pack
// images are described at start-up and unpacked on first use; views (grid
// cells, strip frames) share their source's pixels; deep copies own theirs.
#pragma once

#include <cstdint>

#include "framework/graphics/surface.h"
#include "framework/util/geometry.h"

class InputStream;

// The one buffer that packed images and clip frames are read into; the main
// loop allocates it (kScratchBufferSize bytes) and publishes it here.
constexpr uint32_t kScratchBufferSize = 800000;
extern uint8_t* g_pScratchBuffer;

// The stream pack images load from: the one set here (tests), else the open
// resource pack. And a hook run after every load from the pack (the platform
// layer refreshes its wall-clock reference there, so a long load is not taken
// for a switch-off).
InputStream* GetImagePackStream();
void SetImagePackStream(InputStream* stream);
void SetImageLoadHook(void (*hook)());

enum ImageFormat : uint16_t {
    kImageFormatNone = 1,     // no pixels
    kImageFormatColour = 2,   // RGB565
    kImageFormatColourAlpha = 3,
    kImageFormatMask = 4,     // 8-bit coverage only, drawn in the canvas colour
};

class Image {
public:
    Image();
    virtual ~Image();

    // Reads a pack image record's header and skips its packed pixels.
    void ReadHeader(InputStream& stream);
    bool IsLoaded() const { return colour.pPixels != nullptr || alpha.pPixels != nullptr; }
    void EnsureLoaded();
    // Unpacks the pixels from the pack stream. A block that does not fit the
    // scratch buffer, does not unpack, or unpacks short of the planes leaves
    // the image unloaded.
    void LoadFromPack();
    bool LoadFromStream(InputStream& pack, uint8_t* scratch, uint32_t scratchSize);
    // False once unloaded; a locked or unloaded image answers IsLoaded. An
    // image made by Create is never unloaded (it could not be reloaded).
    bool Unload();
    Point GetSize() const { return Point{iLogicalWidth, iLogicalHeight}; }
    // A deep copy of the planes other has, with its flags and frame box.
    void CopyFrom(Image* other);
    // Shares source's pixels at this view's offsets, locking the source so it
    // cannot be unloaded under the view.
    void BindView(Image* source);

    // Builds an in-memory image with planes of its own (zeroed); the
    // destructor frees them.
    void Create(int32_t width, int32_t height, uint16_t format);

    const Surface& GetColourPlane() const { return colour; }
    const Surface& GetAlphaPlane() const { return alpha; }
    Surface& GetColourPlane() { return colour; }
    Surface& GetAlphaPlane() { return alpha; }
    uint16_t* ColourPixel(int32_t x, int32_t y) const {
        return reinterpret_cast<uint16_t*>(colour.PixelAddress(x, y));
    }
    uint8_t* AlphaPixel(int32_t x, int32_t y) const { return alpha.PixelAddress(x, y); }
    int32_t GetPixelWidth() const { return geometry.iWidth; }
    int32_t GetPixelHeight() const { return geometry.iHeight; }
    int32_t GetFrameOffsetX() const { return iFrameOffsetX; }
    int32_t GetFrameOffsetY() const { return iFrameOffsetY; }
    uint16_t GetFormat() const { return uFormat; }
    bool IsStripFrame() const { return bStripFrame != 0; }
    bool IsFromPack() const { return bFromPack != 0; }
    bool OwnsPixels() const { return bOwnsPixels != 0; }
    bool IsLocked() const { return bLocked != 0; }
    void SetLocked(bool locked) { bLocked = locked ? 1 : 0; }
    Image* GetSource() const { return pSource; }
    uint32_t GetPackPosition() const { return uiPackPosition; }
    int32_t GetColourOffset() const { return iColourOffset; }
    int32_t GetAlphaOffset() const { return iAlphaOffset; }
    // Drops the pixel pointers without freeing (views whose source went).
    void ForgetPixels() {
        colour.pPixels = nullptr;
        alpha.pPixels = nullptr;
    }

private:
    friend class ImageGrid;
    friend class ImageStrip;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    void FreePlanes();

    Surface colour;
    Surface alpha;
    Image* pSource;
    uint8_t bFromPack;
    uint16_t uFormat;
    int32_t iLogicalWidth;
    int32_t iLogicalHeight;
    int32_t iFrameOffsetX;
    int32_t iFrameOffsetY;
    uint8_t bOwnsPixels;
    int32_t iColourOffset;
    int32_t iAlphaOffset;
    uint8_t bLocked;
    uint32_t uiPackPosition;
    int32_t iStripSourceX;
    int32_t iStripSourceY;
    uint8_t bStripFrame;
    SurfaceGeometry geometry;
};

// Cuts one image into equal cells (views); locks the source.
class ImageGrid {
public:
    ImageGrid();
    ~ImageGrid();
    void SetMargins(const Margins& m) { margins = m; }
    void Build(Image* image, int32_t columns, int32_t rows);
    // Column + columns * row; null outside the grid.
    Image* GetCell(int32_t index);
    int32_t GetCellCount() const { return iCellCount; }
    void Release();

private:
    ImageGrid(const ImageGrid&) = delete;
    ImageGrid& operator=(const ImageGrid&) = delete;

    Image* pSource;
    Image* pCells;
    int32_t iCellCount;
    int32_t iColumns;
    int32_t iRows;
    Margins margins;
};

// 16 bytes in the pack and in memory.
struct StripFrameRecord {
    uint16_t uLogicalWidth;
    uint16_t uLogicalHeight;
    uint16_t uOffsetX;
    uint16_t uOffsetY;
    uint16_t uPixelWidth;
    uint16_t uPixelHeight;
    uint16_t uSourceX;
    uint16_t uSourceY;
};
static_assert(sizeof(StripFrameRecord) == 16, "strip frame record is stored");
static_assert(offsetof(StripFrameRecord, uSourceY) == 14, "strip frame record is stored");

// Frames packed into one sheet, each a view with its own frame box.
class ImageStrip {
public:
    ImageStrip();
    ~ImageStrip();
    void Read(InputStream& stream);
    // Frames whose pixel rectangle does not lie inside the sheet stay empty.
    void Bind(Image* sheet);
    Image* GetFrame(int32_t i);
    int32_t GetFrameCount() const { return iFrameCount; }
    Image* GetSourceImage() const { return pSource; }
    const StripFrameRecord* GetRecord(int32_t i) const;
    void Unload();

private:
    ImageStrip(const ImageStrip&) = delete;
    ImageStrip& operator=(const ImageStrip&) = delete;
    void Free();

    Image* pSource;
    Image* pFrames;
    StripFrameRecord* pRecords;
    int32_t iFrameCount;
};
