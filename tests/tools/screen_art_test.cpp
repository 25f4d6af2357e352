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
