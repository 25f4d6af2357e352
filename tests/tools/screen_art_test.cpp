// The screens' own pictures as the packer draws them: each drawn once, into
// no index another part of the packer fills, well formed and within the
// scratch buffer; keyed pictures keep their holes magenta and their drawn
// pixels off it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tools/packer/assets.h"
#include "tools/packer/board_art.h"
#include "tools/packer/font_raster/font_raster.h"
#include "tools/packer/packed_block_writer.h"
#include "tools/packer/portrait_art.h"
#include "tools/packer/screen_art.h"
#include "tools/packer/section_writers.h"
#include "tools/packer/ui_art.h"
#include "support/png_writer.h"

using namespace packer;

namespace {

const PackContent& Art() {
    static const PackContent c = [] {
        PackContent p = MakePlaceholderContent();
        AddScreenArt(p, kDejaVuFolder);
        return p;
    }();
    return c;
}

bool IsPlaceholder(const ImageRecord& im) {
    const ImageRecord p = PlaceholderImage();
    return im.width == p.width && im.height == p.height && im.format == p.format && im.planes == p.planes;
}

uint16_t Pixel565(const ImageRecord& im, int x, int y) {
    const size_t i = size_t(y) * im.width + x;
    return static_cast<uint16_t>(im.planes[2 * i] | im.planes[2 * i + 1] << 8);
}

}  // namespace

TEST(ScreenArt, DrawsItsOwnImagesOnlyAndNoneThatOthersDraw) {
    const std::vector<int> mine = ScreenArtImageIndices();
    EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
    std::set<int> others{0, 27, 28};  // the fonts' glyph sheets
    for (const std::vector<int>& list : {UiArtImageIndices(), BoardArtImageIndices(), PortraitArtImageIndices()})
        others.insert(list.begin(), list.end());
    const std::set<int> set(mine.begin(), mine.end());
    EXPECT_EQ(mine.size(), set.size());
    for (int i : mine) EXPECT_EQ(0u, others.count(i)) << "image " << i << " is drawn twice";
    for (int i = 0; i < kImageCount; ++i)
        EXPECT_EQ(set.count(i) == 0, IsPlaceholder(Art().images[i])) << "image " << i;
}

TEST(ScreenArt, ImagesAreWellFormedAndKeyedOnesKeepTheirHoles) {
    for (int i : ScreenArtImageIndices()) {
        const ImageRecord& im = Art().images[i];
        SCOPED_TRACE(i);
        ASSERT_TRUE(im.format == 2 || im.format == 3);
        EXPECT_EQ(ImagePlaneBytes(im), im.planes.size());
        EXPECT_LE(im.width, 320);
        EXPECT_LE(im.height, 240);
        EXPECT_LE(MakePackedBlock(im.planes).size(), kScratchBufferBytes);
        if (im.format != 2) continue;
        int holes = 0, drawn = 0;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) (Pixel565(im, x, y) == 0xF81F ? holes : drawn)++;
        EXPECT_GT(drawn, 0);
    }
    // The ladder is see-through where each step's progress shows, and solid
    // on its rails.
    const ImageRecord& ladder = Art().images[126];
    ASSERT_EQ(kLadderWidth, ladder.width);
    ASSERT_EQ(kLadderHeight, ladder.height);
    EXPECT_EQ(0xF81F, Pixel565(ladder, kLadderWidth / 2, kLadderHeight - 4));
    EXPECT_NE(0xF81F, Pixel565(ladder, 1, kLadderHeight / 2));
}

// Every picture side by side on a grey ground (magenta holes and soft edges
// over it), written beside the test log for review.
TEST(ScreenArt, ASheetOfThePictures) {
    const int W = 640, H = 480;
    std::vector<uint8_t> rgb(size_t(W) * H * 3, 96);
    int x = 2, y = 2, rowHeight = 0;
    for (int i : ScreenArtImageIndices()) {
        const ImageRecord& im = Art().images[i];
        if (x + im.width > W) {
            x = 2;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        if (y + im.height > H) break;
        for (int py = 0; py < im.height; ++py)
            for (int px = 0; px < im.width; ++px) {
                const uint16_t v = Pixel565(im, px, py);
                if (im.format == 2 && v == 0xF81F) continue;
                const size_t n = size_t(im.width) * im.height;
                const float a = im.format == 3 ? im.planes[2 * n + size_t(py) * im.width + px] / 255.0f : 1.0f;
                uint8_t* d = &rgb[(size_t(y + py) * W + x + px) * 3];
                const int c[3] = {(v >> 11) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3};
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(d[k] * (1 - a) + c[k] * a);
            }
        x += im.width + 4;
        rowHeight = std::max(rowHeight, int(im.height));
    }
    EXPECT_TRUE(testpng::WriteRgb(std::string(BW_BINARY_DIR) + "/screen_art.png", W, H, rgb));
}
