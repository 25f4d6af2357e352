// The menus' sprite sheets as the packer draws them: the sizes the game cuts,
// ink in every cell, a face of its own for every opponent, the scratch-buffer
// limit, and both sheets written as PNG for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "framework/graphics/image.h"
#include "screens/portraits.h"
#include "tools/packer/assets.h"
#include "tools/packer/board_art.h"
#include "tools/packer/packed_block_writer.h"
#include "tools/packer/portrait_art.h"
#include "tools/packer/section_writers.h"
#include "tools/packer/ui_art.h"
#include "support/png_writer.h"

namespace {

using packer::ImageRecord;

// Drawn at the first call and then shared by the tests; the reference stays valid until the
// program ends.
const ImageRecord& Icons() {
    static const ImageRecord im = packer::DrawProfileIconSheet();
    return im;
}

const ImageRecord& Portraits() {
    static const ImageRecord im = packer::DrawPortraitSheet();
    return im;
}

// Fits images of two bytes per pixel, lowest byte first, with rows stored one after another. In a
// sheet 100 wide, pixel (1, 2) is number 201 and lies in bytes 402 and 403. Coordinates are not
// checked.
uint16_t At(const ImageRecord& im, int x, int y) {
    const size_t i = size_t(y) * im.width + x;
    return static_cast<uint16_t>(im.planes[2 * i] | im.planes[2 * i + 1] << 8);
}

struct Cell {
    int x, y, w, h;
};

// Cells are numbered along the rows: with 4 columns, cell 5 is column 1 of row 1. The division
// drops a remainder, so the sheet's size has to be a multiple of the grid, which
// GameGridCutsEveryCellAtItsSize checks.
Cell CellOf(const ImageRecord& im, int columns, int rows, int n) {
    const int w = im.width / columns, h = im.height / rows;
    return {(n % columns) * w, (n / columns) * h, w, h};
}

// Goes row by row, so pixels of two equally large cells can be compared by index.
std::vector<uint16_t> CellPixels(const ImageRecord& im, const Cell& c) {
    std::vector<uint16_t> out;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x) out.push_back(At(im, x, y));
    return out;
}

// Takes red, green or blue out of a 5-6-5 value and scales it to eight bits by shifting. The
// highest results are 248, 252 and 248, so white comes out slightly below 255.
int Channel(uint16_t v, int which) {
    return which == 0 ? (v >> 11) << 3 : which == 1 ? ((v >> 5) & 63) << 2 : (v & 31) << 3;
}

// Sum of the three channel differences, from 0 for equal colours to 748 between black and white.
// The tests call two pixels different above 60, so slight shading does not count.
int Distance(uint16_t a, uint16_t b) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(Channel(a, k) - Channel(b, k));
    return d;
}

// Pixels of the cell's middle that stand clearly apart from the cell's own
// backdrop colour at that row (its left edge, inside the rim).
int InkedPixels(const ImageRecord& im, const Cell& c) {
    int n = 0;
    for (int y = c.y + 3; y < c.y + c.h - 3; ++y) {
        // Taken afresh for each row, so a backdrop that changes from top to bottom is not counted
        // as ink.
        const uint16_t backdrop = At(im, c.x + 2, y);
        for (int x = c.x + 4; x < c.x + c.w - 4; ++x)
            if (Distance(At(im, x, y), backdrop) > 60) ++n;
    }
    return n;
}

// The picture enlarged by scale, so that small cells can be seen.
bool WritePng(const ImageRecord& im, int scale, const std::string& path) {
    const int w = im.width * scale, h = im.height * scale;
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division repeats each source pixel scale times in both directions: at scale
            // 3, output columns 0, 1 and 2 all show column 0.
            const uint16_t v = At(im, x / scale, y / scale);
            for (int k = 0; k < 3; ++k) rgb.push_back(static_cast<uint8_t>(Channel(v, k)));
        }
    return testpng::WriteRgb(path, w, h, rgb);
}

// The pack image as the game holds it, for cutting with the game's grid.
void ToGameImage(const ImageRecord& im, Image& out) {
    out.Create(im.width, im.height, kImageFormatColour);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) *out.ColourPixel(x, y) = At(im, x, y);
}

// The sheet is a function pointer and not a reference, so nothing is drawn while the static table
// is being set up; the first test that needs a sheet draws it.
struct SheetCase {
    const char* name;
    const ImageRecord& (*sheet)();
    int columns, rows, cellW, cellH;
};

const SheetCase kSheets[] = {
    {"icons", &Icons, kProfileIconColumns, kProfileIconRows, packer::kProfileIconSize, packer::kProfileIconSize},
    {"portraits", &Portraits, kPortraitColumns, kPortraitRows, packer::kPortraitWidth, packer::kPortraitHeight},
};

TEST(PortraitArt, SheetsAreTheImagesTheGameCutsAndNoOneElses) {
    EXPECT_EQ(packer::PortraitArtImageIndices(), (std::vector<int>{kProfileIconImage, kPortraitImage}));
    // Gathers the image numbers that are already taken. A number in two lists would mean that one
    // drawing replaces the other in the pack.
    std::set<int> others = {0, 27, 28};  // the fonts' glyph sheets
    for (int i : packer::UiArtImageIndices()) others.insert(i);
    for (int i : packer::BoardArtImageIndices()) others.insert(i);
    for (int i : packer::PortraitArtImageIndices()) EXPECT_EQ(others.count(i), 0u) << "image " << i;

    packer::PackContent c = packer::MakePlaceholderContent();
    packer::AddPortraitArt(c);
    const ImageRecord blank = packer::PlaceholderImage();
    for (int i = 0; i < packer::kImageCount; ++i) {
        const bool mine = i == kProfileIconImage || i == kPortraitImage;
        // An image counts as untouched if size and pixels equal the placeholder's.
        const bool placeholder = c.images[i].width == blank.width && c.images[i].height == blank.height &&
                                 c.images[i].planes == blank.planes;
        // Comparing the two flags checks both directions: the two sheets must have changed and the
        // other images must not.
        EXPECT_EQ(placeholder, !mine) << "image " << i;
    }
    EXPECT_EQ(c.images[kProfileIconImage].planes, Icons().planes);
    EXPECT_EQ(c.images[kPortraitImage].planes, Portraits().planes);
}

TEST(PortraitArt, GameGridCutsEveryCellAtItsSize) {
    for (const SheetCase& s : kSheets) {
        SCOPED_TRACE(s.name);
        const ImageRecord& im = s.sheet();
        // The column and row counts are the ones the game cuts with and the cell sizes are the
        // packer's, so this line and the next tie the two sides together.
        ASSERT_EQ(im.width, s.columns * s.cellW);
        ASSERT_EQ(im.height, s.rows * s.cellH);
        Image image;
        ToGameImage(im, image);
        ImageGrid grid;
        // The grid is given a pointer to the image, so the image has to stay alive until the grid
        // is released.
        grid.Build(&image, s.columns, s.rows);
        ASSERT_EQ(grid.GetCellCount(), s.columns * s.rows);
        for (int n = 0; n < grid.GetCellCount(); ++n) {
            ASSERT_NE(grid.GetCell(n), nullptr) << n;
            EXPECT_EQ(grid.GetCell(n)->GetSize(), (Point{s.cellW, s.cellH})) << n;
        }
        grid.Release();
    }
}

TEST(PortraitArt, SheetsAreWellFormedOpaqueAndFitTheScratchBuffer) {
    for (const SheetCase& s : kSheets) {
        SCOPED_TRACE(s.name);
        const ImageRecord& im = s.sheet();
        EXPECT_EQ(im.format, 2);
        EXPECT_EQ(packer::ImagePlaneBytes(im), im.planes.size());
        // It is the compressed block, header included, that must fit the buffer, so the sheet is
        // packed here as the section writer would do it.
        EXPECT_LE(packer::MakePackedBlock(im.planes).size(), packer::kScratchBufferBytes);
        // Drawn edge to edge: no pixel is the colour key, so no cell shows a hole.
        int keyed = 0;
        // Each comparison adds 0 or 1. 0xF81F is full red and blue without green, the value the
        // sheets must avoid.
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) keyed += At(im, x, y) == 0xF81F;
        EXPECT_EQ(keyed, 0);
    }
}

TEST(PortraitArt, EveryCellHasInk) {
    for (const SheetCase& s : kSheets) {
        SCOPED_TRACE(s.name);
        const ImageRecord& im = s.sheet();
        // The same margins that InkedPixels leaves out, 4 at each side and 3 at top and bottom, so
        // this is the highest count it can return. A 32 x 32 cell would give 24 * 26 = 624 and
        // need at least 125 inked pixels.
        const int area = (s.cellW - 8) * (s.cellH - 6);
        for (int n = 0; n < s.columns * s.rows; ++n) {
            const int ink = InkedPixels(im, CellOf(im, s.columns, s.rows, n));
            EXPECT_GT(ink, area / 5) << "cell " << n;
            EXPECT_LT(ink, area) << "cell " << n;  // something of the backdrop shows
        }
    }
}

// Every opponent is told apart by the figure, not just by the backdrop: the
// middle of any two portraits differs in many pixels.
TEST(PortraitArt, NoTwoCellsAlike) {
    for (const SheetCase& s : kSheets) {
        SCOPED_TRACE(s.name);
        const ImageRecord& im = s.sheet();
        const int count = s.columns * s.rows;
        std::vector<std::vector<uint16_t>> middles;
        for (int n = 0; n < count; ++n) {
            Cell c = CellOf(im, s.columns, s.rows, n);
            // Cuts off 6 pixels at each side and 3 at top and bottom, so that rims which differ
            // can't make two equal figures pass.
            middles.push_back(CellPixels(im, {c.x + 6, c.y + 3, c.w - 12, c.h - 6}));
        }
        for (int a = 0; a < count; ++a)
            for (int b = a + 1; b < count; ++b) {
                int differ = 0;
                for (size_t k = 0; k < middles[a].size(); ++k) differ += Distance(middles[a][k], middles[b][k]) > 60;
                EXPECT_GT(differ, 25) << "cells " << a << " and " << b;
            }
    }
}

TEST(PortraitArt, DrawingIsTheSameEveryTime) {
    // Draws anew and compares with the shared copy from earlier, so a drawing that depended on
    // leftover state or unseeded chance would show.
    EXPECT_EQ(packer::DrawPortraitSheet().planes, Portraits().planes);
    EXPECT_EQ(packer::DrawProfileIconSheet().planes, Icons().planes);
}

TEST(PortraitArt, SheetsWrittenForAPersonToLookAt) {
    // The files go to the build directory and are left there. The test itself checks just that
    // writing them succeeds.
    const std::string dir = BW_BINARY_DIR;
    EXPECT_TRUE(WritePng(Icons(), 3, dir + "/portrait_art_profile_icons.png"));
    EXPECT_TRUE(WritePng(Portraits(), 3, dir + "/portrait_art_opponents.png"));
}

}  // namespace

namespace {

TEST(PortraitArt, LoadAssetsPutsBothSheetsIntoThePack) {
    // The full way from the assets folder: LoadAssets must add the sheets by itself, without the
    // AddPortraitArt call that the first test makes.
    const packer::PackContent c = packer::LoadAssets(std::string(BW_TEST_DATA) + "/pack/assets");
    EXPECT_EQ(c.images[kProfileIconImage].planes, Icons().planes);
    EXPECT_EQ(c.images[kPortraitImage].planes, Portraits().planes);
}

}  // namespace
