/*
 * Decides when bitmap pixels are in memory and who frees them. ReadHeader and the two view
 * builders only record where an image gets its planes, while Create and CopyFrom make them at
 * once. EnsureLoaded later fetches missing planes from the pack, by a deep copy or as a shared
 * view, depending on bFromPack, pSource and bOwnsPixels. Grid cells and strip frames reach their
 * source's pixels through byte offsets worked out beforehand. Unload refuses a locked image, so
 * ImageStrip::Unload lifts the lock first and then makes its frames drop their pointers.
 */
#include "framework/graphics/image.h"

#include <cstring>

#include "framework/resources/stream.h"

// While this is null, LoadFromPack leaves an image without pixels, because LoadFromStream returns
// false on a null scratch pointer.
uint8_t* g_pScratchBuffer = nullptr;

namespace {
// Null means no call. EnsureLoaded runs it after a pack load whether or not that load brought in
// pixels.
void (*g_pfnImageLoadHook)() = nullptr;

// Copies one plane row by row, each side moving by its own steps.
void CopyPlane(uint8_t* dest, int32_t destStride, const Surface& src, int32_t width,
               int32_t height, int32_t bytesPerPixel) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = src.PixelAddress(0, y);
        uint8_t* d = dest + static_cast<ptrdiff_t>(y) * destStride;
        // Adjacent source pixels can be copied a row at a time. With a wider or negative step, say
        // 480 bytes between neighbours, the row has to be gathered pixel by pixel.
        if (src.iPixelStep == bytesPerPixel) {
            std::memcpy(d, s, static_cast<size_t>(width) * bytesPerPixel);
        } else {
            for (int32_t x = 0; x < width; ++x) {
                std::memcpy(d + static_cast<ptrdiff_t>(x) * bytesPerPixel,
                            s + static_cast<ptrdiff_t>(x) * src.iPixelStep, bytesPerPixel);
            }
        }
    }
}
}  // namespace

void SetImageLoadHook(void (*hook)()) { g_pfnImageLoadHook = hook; }

// With no pack record and no source, EnsureLoaded does nothing on a fresh image. Both planes point
// at this object's own geometry, so one size serves both, and the pointers hold only while the
// object stays where it is.
Image::Image()
    : pSource(nullptr),
      bFromPack(0),
      uFormat(kImageFormatColour),
      iLogicalWidth(0),
      iLogicalHeight(0),
      iFrameOffsetX(0),
      iFrameOffsetY(0),
      bOwnsPixels(0),
      iColourOffset(0),
      iAlphaOffset(0),
      bLocked(0),
      uiPackPosition(0),
      iStripSourceX(0),
      iStripSourceY(0),
      bStripFrame(0) {
    geometry.iBytesPerPixel = 2;
    colour.iPixelStep = 2;
    alpha.iPixelStep = 1;
    colour.pGeometry = &geometry;
    alpha.pGeometry = &geometry;
}

Image::~Image() {
    bLocked = 0;
    FreePlanes();
}

// Frees the planes only if this image owns them; a view merely lets go of its source's memory. The
// ownership flag is kept, so EnsureLoaded can bring the pixels back in the same way.
void Image::FreePlanes() {
    if (bOwnsPixels) {
        delete[] colour.pPixels;
        delete[] alpha.pPixels;
    }
    colour.pPixels = nullptr;
    alpha.pPixels = nullptr;
}

void Image::ReadHeader(InputStream& stream) {
    // Must come before bOwnsPixels is set: on a former view, the new flag would make FreePlanes
    // delete the source's pixels.
    FreePlanes();
    bFromPack = 1;
    bOwnsPixels = 1;
    const uint16_t width = stream.ReadUInt16();
    const uint16_t height = stream.ReadUInt16();
    uFormat = stream.ReadUInt16();
    iLogicalWidth = geometry.iWidth = width;
    iLogicalHeight = geometry.iHeight = height;
    // The strides are settled here, before there are any pixels, because ImageStrip::Bind computes
    // its offsets from them without loading the sheet.
    colour.iRowStride = 2 * width;
    // Taken before the three words below, since LoadFromStream seeks back here and parses the
    // block header for itself.
    uiPackPosition = stream.Tell();
    const uint32_t packed = stream.ReadUInt32();
    stream.ReadUInt32();
    stream.ReadUInt32();
    if (uFormat == kImageFormatNone || uFormat == kImageFormatColourAlpha ||
        uFormat == kImageFormatMask) {
        alpha.iRowStride = width;
    }
    // Capped because Skip gets a signed count, which a larger length would turn negative.
    stream.Skip(packed > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(packed));
}

// Picks the way to load from the flags: a pack image unpacks itself, an owning image with a source
// copies it again, and a view binds to it. Any of these can end without pixels, so callers must
// still check IsLoaded.
void Image::EnsureLoaded() {
    if (IsLoaded()) return;
    if (bFromPack) {
        LoadFromPack();
        if (g_pfnImageLoadHook != nullptr) g_pfnImageLoadHook();
    } else if (pSource != nullptr) {
        if (bOwnsPixels) {
            CopyFrom(pSource);
        } else {
            BindView(pSource);
        }
    }
}

void Image::LoadFromPack() {
    InputStream* pack = GetImagePackStream();
    if (pack == nullptr) return;
    LoadFromStream(*pack, g_pScratchBuffer, kScratchBufferSize);
}

// Returns whether pixels remain. A locked image keeps its planes, and so does one that has neither
// a pack record nor a source.
bool Image::Unload() {
    if (!IsLoaded() || bLocked) return IsLoaded();
    // Pixels made in memory have nowhere to come back from: they stay.
    if (!bFromPack && pSource == nullptr) return true;
    FreePlanes();
    return false;
}

// Cuts every tie to an earlier pack record or source, so EnsureLoaded will not replace these
// pixels and Unload will not drop them. Negative sizes count as zero.
void Image::Create(int32_t width, int32_t height, uint16_t format) {
    FreePlanes();
    pSource = nullptr;
    bFromPack = 0;
    bOwnsPixels = 1;
    bStripFrame = 0;
    uFormat = format;
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    iLogicalWidth = geometry.iWidth = width;
    iLogicalHeight = geometry.iHeight = height;
    iFrameOffsetX = iFrameOffsetY = 0;
    colour.iPixelStep = 2;
    colour.iRowStride = 2 * width;
    alpha.iPixelStep = 1;
    alpha.iRowStride = width;
    const size_t area = static_cast<size_t>(width) * height;
    // A format outside the three tested here gets no planes, and the image then counts as
    // unloaded.
    if (format == kImageFormatColour || format == kImageFormatColourAlpha) {
        colour.pPixels = new uint8_t[area * 2 + 2]();
    }
    if (format == kImageFormatColourAlpha || format == kImageFormatMask) {
        alpha.pPixels = new uint8_t[area + 1]();
    }
}

// Makes tightly packed planes whatever steps the other image uses, so copying a strip frame takes
// just its own rectangle and not the rows of the whole sheet.
void Image::CopyFrom(Image* other) {
    if (other == nullptr || other == this) return;
    other->EnsureLoaded();
    // The pixels are replaced whatever the lock says.
    FreePlanes();
    // Kept so that EnsureLoaded can repeat the copy after an Unload. The other image must
    // therefore outlive this one's need to reload.
    pSource = other;
    bOwnsPixels = 1;
    bFromPack = 0;
    bStripFrame = other->bStripFrame;
    iLogicalWidth = other->iLogicalWidth;
    iLogicalHeight = other->iLogicalHeight;
    iFrameOffsetX = other->iFrameOffsetX;
    iFrameOffsetY = other->iFrameOffsetY;
    iStripSourceX = other->iStripSourceX;
    iStripSourceY = other->iStripSourceY;
    geometry.iWidth = other->geometry.iWidth;
    geometry.iHeight = other->geometry.iHeight;
    const int32_t w = geometry.iWidth;
    const int32_t h = geometry.iHeight;
    const bool hasColour = other->colour.pPixels != nullptr;
    const bool hasAlpha = other->alpha.pPixels != nullptr;
    uFormat = other->uFormat;
    // The format follows the planes that are really there. A colour and alpha source holding only
    // its alpha plane is copied as a mask; one with no planes passes on its own format.
    if (hasColour) uFormat = hasAlpha ? kImageFormatColourAlpha : kImageFormatColour;
    else if (hasAlpha) uFormat = kImageFormatMask;
    colour.iPixelStep = 2;
    colour.iRowStride = 2 * w;
    if (colour.iRowStride & 1) colour.iRowStride += 1;
    alpha.iPixelStep = 1;
    alpha.iRowStride = w;
    if (w <= 0 || h <= 0) return;
    if (hasColour) {
        colour.pPixels = new uint8_t[static_cast<size_t>(colour.iRowStride) * h + 2];
        CopyPlane(colour.pPixels, colour.iRowStride, other->colour, w, h, 2);
    }
    if (hasAlpha) {
        alpha.pPixels = new uint8_t[static_cast<size_t>(w) * h + 1];
        CopyPlane(alpha.pPixels, alpha.iRowStride, other->alpha, w, h, 1);
    }
}

// Borrows the planes at this view's offsets, which ImageGrid::Build or ImageStrip::Bind have set.
// If the source cannot load, the pointers stay null and a later EnsureLoaded tries again.
void Image::BindView(Image* source) {
    if (source == nullptr || source == this) return;
    source->EnsureLoaded();
    source->bLocked = 1;
    pSource = source;
    colour.pPixels = source->colour.pPixels ? source->colour.pPixels + iColourOffset : nullptr;
    alpha.pPixels = source->alpha.pPixels ? source->alpha.pPixels + iAlphaOffset : nullptr;
}

// ---------------------------------------------------------------------------

ImageGrid::ImageGrid()
    : pSource(nullptr), pCells(nullptr), iCellCount(0), iColumns(0), iRows(0), margins{0, 0, 0, 0} {}

ImageGrid::~ImageGrid() { Release(); }

void ImageGrid::Release() {
    delete[] pCells;
    pCells = nullptr;
    iCellCount = 0;
    pSource = nullptr;
}

// Discards the earlier cells, so pointers obtained from GetCell end here. A null image or a count
// of zero or less leaves an empty grid.
void ImageGrid::Build(Image* image, int32_t columns, int32_t rows) {
    Release();
    pSource = image;
    iColumns = columns;
    iRows = rows;
    if (image == nullptr || columns <= 0 || rows <= 0) return;
    iCellCount = columns * rows;
    pCells = new Image[iCellCount];
    // Whole-number division: an image 100 wide in 3 columns has a pitch of 33, and its last pixel
    // column belongs to no cell. Margins are then taken off inside each pitch.
    const int32_t pitchW = image->iLogicalWidth / columns;
    const int32_t pitchH = image->iLogicalHeight / rows;
    const int32_t cellW = pitchW - (margins.iLeft + margins.iRight);
    const int32_t cellH = pitchH - (margins.iTop + margins.iBottom);
    // Loaded now because the presence of an alpha plane is read from its pointer.
    image->EnsureLoaded();
    const bool hasAlpha = image->alpha.pPixels != nullptr;
    for (int32_t j = 0; j < rows; ++j) {
        for (int32_t i = 0; i < columns; ++i) {
            Image& cell = pCells[i + columns * j];
            const int32_t x = margins.iLeft + i * pitchW;
            const int32_t y = j * pitchH + margins.iTop;
            cell.pSource = image;
            cell.uFormat = image->uFormat;
            // A cell that would reach outside its image stays empty.
            const bool inside = cellW > 0 && cellH > 0 && x >= 0 && y >= 0 &&
                                x + cellW <= image->geometry.iWidth &&
                                y + cellH <= image->geometry.iHeight;
            cell.iLogicalWidth = cell.geometry.iWidth = inside ? cellW : 0;
            cell.iLogicalHeight = cell.geometry.iHeight = inside ? cellH : 0;
            cell.colour.iPixelStep = image->colour.iPixelStep;
            cell.colour.iRowStride = image->colour.iRowStride;
            // Byte offset of the cell's first pixel. For a 64 x 32 image in 4 columns and 2 rows
            // with margins of 1, cell 5 is column 1, row 1: x and y are 17, and with stride 128
            // and step 2 the offset is 128 * 17 + 2 * 17 = 2210.
            cell.iColourOffset = inside ? cell.colour.iRowStride * y + cell.colour.iPixelStep * x : 0;
            if (hasAlpha) {
                cell.alpha.iPixelStep = image->alpha.iPixelStep;
                cell.alpha.iRowStride = image->alpha.iRowStride;
                cell.iAlphaOffset = inside ? cell.alpha.iRowStride * y + cell.alpha.iPixelStep * x : 0;
            } else {
                cell.iAlphaOffset = 0;
            }
            cell.ForgetPixels();
        }
    }
    // Unload has to precede the lock, which would make it refuse. The pixels return when a cell is
    // first loaded.
    image->Unload();
    image->bLocked = 1;
}

Image* ImageGrid::GetCell(int32_t index) {
    if (index < 0 || index >= iCellCount) return nullptr;
    return &pCells[index];
}

// ---------------------------------------------------------------------------

ImageStrip::ImageStrip() : pSource(nullptr), pFrames(nullptr), pRecords(nullptr), iFrameCount(0) {}

ImageStrip::~ImageStrip() { Free(); }

void ImageStrip::Free() {
    delete[] pFrames;
    delete[] pRecords;
    pFrames = nullptr;
    pRecords = nullptr;
    iFrameCount = 0;
}

// Fills the records only. The frames have no source until Bind runs, and a count of zero leaves
// both arrays null.
void ImageStrip::Read(InputStream& stream) {
    Free();
    iFrameCount = stream.ReadUInt16();
    if (iFrameCount == 0) return;
    pFrames = new Image[iFrameCount];
    pRecords = new StripFrameRecord[iFrameCount];
    for (int32_t i = 0; i < iFrameCount; ++i) {
        StripFrameRecord& r = pRecords[i];
        r.uLogicalWidth = stream.ReadUInt16();
        r.uLogicalHeight = stream.ReadUInt16();
        r.uOffsetX = stream.ReadUInt16();
        r.uOffsetY = stream.ReadUInt16();
        r.uPixelWidth = stream.ReadUInt16();
        r.uPixelHeight = stream.ReadUInt16();
        r.uSourceX = stream.ReadUInt16();
        r.uSourceY = stream.ReadUInt16();
    }
}

// Needs the sheet's size, format and strides but not its pixels, so its header must have been read
// first. Bind again after another Read, which makes new frames.
void ImageStrip::Bind(Image* sheet) {
    pSource = sheet;
    if (sheet == nullptr) return;
    // Judged by format, not by pointer as in ImageGrid::Build, because the sheet may not be loaded
    // yet.
    const bool alphaPlane =
        sheet->uFormat == kImageFormatColourAlpha || sheet->uFormat == kImageFormatMask;
    for (int32_t i = 0; i < iFrameCount; ++i) {
        const StripFrameRecord& r = pRecords[i];
        Image& f = pFrames[i];
        f.pSource = sheet;
        f.uFormat = sheet->uFormat;
        f.iLogicalWidth = r.uLogicalWidth;
        f.iLogicalHeight = r.uLogicalHeight;
        f.iFrameOffsetX = r.uOffsetX;
        f.iFrameOffsetY = r.uOffsetY;
        // A pixel rectangle outside the sheet would read beyond it: such a
        // frame keeps its box but has no pixels.
        const bool inside = r.uSourceX + r.uPixelWidth <= sheet->geometry.iWidth &&
                            r.uSourceY + r.uPixelHeight <= sheet->geometry.iHeight;
        f.geometry.iWidth = inside ? r.uPixelWidth : 0;
        f.geometry.iHeight = inside ? r.uPixelHeight : 0;
        f.iStripSourceX = r.uSourceX;
        f.iStripSourceY = r.uSourceY;
        f.colour.iPixelStep = sheet->colour.iPixelStep;
        f.colour.iRowStride = sheet->colour.iRowStride;
        // For a frame at (4, 3) on a sheet 64 pixels wide, this is 128 * 3 + 2 * 4 = 392 bytes;
        // its alpha offset is 64 * 3 + 4 = 196.
        f.iColourOffset = inside ? f.colour.iRowStride * r.uSourceY + f.colour.iPixelStep * r.uSourceX : 0;
        if (alphaPlane) {
            f.alpha.iPixelStep = sheet->alpha.iPixelStep;
            f.alpha.iRowStride = sheet->alpha.iRowStride;
            f.iAlphaOffset = inside ? f.alpha.iRowStride * r.uSourceY + f.alpha.iPixelStep * r.uSourceX : 0;
        } else {
            f.iAlphaOffset = 0;
        }
        // Pointers from an earlier binding would make IsLoaded true and keep EnsureLoaded from
        // using the new offsets.
        f.ForgetPixels();
        f.bStripFrame = 1;
    }
    sheet->bLocked = 1;
}

Image* ImageStrip::GetFrame(int32_t i) {
    if (i < 0 || i >= iFrameCount) return nullptr;
    return &pFrames[i];
}

const StripFrameRecord* ImageStrip::GetRecord(int32_t i) const {
    if (i < 0 || i >= iFrameCount) return nullptr;
    return &pRecords[i];
}

// Frees the sheet's pixels but keeps the binding: the next EnsureLoaded on a frame reloads the
// sheet and locks it again.
void ImageStrip::Unload() {
    if (pSource == nullptr) return;
    pSource->bLocked = 0;
    pSource->Unload();
    // Without this the frames would still look loaded while pointing into freed planes.
    for (int32_t i = 0; i < iFrameCount; ++i) pFrames[i].ForgetPixels();
}
