#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "screens/ui_images.h"
#include "tools/packer/assets.h"
#include "tools/packer/packed_block_writer.h"
#include "tools/packer/section_writers.h"
#include "tools/packer/ui_art.h"

using namespace packer;

namespace {

uint16_t Pixel565(const ImageRecord& im, int x, int y) {
    const size_t i = size_t(y) * im.width + x;
    return static_cast<uint16_t>(im.planes[2 * i] | im.planes[2 * i + 1] << 8);
}

// 255 for format 2.
uint8_t AlphaAt(const ImageRecord& im, int x, int y) {
    if (im.format != 3) return 255;
    return im.planes[size_t(2) * im.width * im.height + size_t(y) * im.width + x];
}

const PackContent& Art() {
    static const PackContent c = [] {
        PackContent p = MakePlaceholderContent();
        AddUiArt(p);
        return p;
    }();
    return c;
}

bool IsPlaceholder(const ImageRecord& im) {
    const ImageRecord p = PlaceholderImage();
    return im.width == p.width && im.height == p.height && im.format == p.format && im.planes == p.planes;
}

}  // namespace

TEST(UiArt, DrawsExactlyItsOwnImagesAndLeavesTheFontsAlone) {
    const std::vector<int> mine = UiArtImageIndices();
    const std::set<int> set(mine.begin(), mine.end());
    EXPECT_EQ(mine.size(), set.size());
    for (int font : {0, 27, 28}) EXPECT_EQ(0u, set.count(font)) << font;
    for (int i = 0; i < kImageCount; ++i) {
        if (set.count(i))
            EXPECT_FALSE(IsPlaceholder(Art().images[i])) << "image " << i << " not drawn";
        else
            EXPECT_TRUE(IsPlaceholder(Art().images[i])) << "image " << i << " drawn but not listed";
    }
}

TEST(UiArt, ImagesAreWellFormedAndFitTheScratchBuffer) {
    for (int i : UiArtImageIndices()) {
        const ImageRecord& im = Art().images[i];
        ASSERT_TRUE(im.format == 2 || im.format == 3) << i;
        EXPECT_EQ(ImagePlaneBytes(im), im.planes.size()) << i;
        EXPECT_LE(im.width, 320) << i;
        EXPECT_LE(im.height, 480) << i;
        EXPECT_LE(MakePackedBlock(im.planes).size(), kScratchBufferBytes) << i;
        // A format 3 image has at least one pixel that is not opaque (else
        // it would be format 2), and its holes carry no colour.
        if (im.format == 3) {
            bool seeThrough = false;
            for (int y = 0; y < im.height; ++y)
                for (int x = 0; x < im.width; ++x) {
                    if (AlphaAt(im, x, y) == 255) continue;
                    seeThrough = true;
                    if (AlphaAt(im, x, y) == 0) {
                        ASSERT_EQ(0, Pixel565(im, x, y)) << i << " at " << x << "," << y;
                    }
                }
            EXPECT_TRUE(seeThrough) << i;
        }
    }
    // The whole image section still writes (counts, sizes, scratch limit).
    ByteWriter out;
    EXPECT_NO_THROW(WriteImageSection(out, Art().images));
}

// Frames are drawn unscaled: edges must be as long as the screen, and the
// pieces of one corner row or column must agree in thickness.
TEST(UiArt, FramePiecesSpanTheScreenAndLineUp) {
    using namespace ui_image;
    for (const auto* frame : {&kPanelFrame, &kPlayerFrame, &kDropListFrame, &kInnerFrame, &kRowFrame,
                              &kTabPageFrame}) {
        const auto& p = *frame;
        const auto& img = Art().images;
        SCOPED_TRACE(p[0]);
        EXPECT_GE(img[p[4]].width, 320);
        EXPECT_GE(img[p[7]].width, 320);
        EXPECT_GE(img[p[5]].height, 240);
        EXPECT_GE(img[p[6]].height, 240);
        EXPECT_EQ(img[p[0]].height, img[p[1]].height);  // top row
        EXPECT_EQ(img[p[0]].height, img[p[4]].height);
        EXPECT_EQ(img[p[2]].height, img[p[3]].height);  // bottom row
        EXPECT_EQ(img[p[2]].height, img[p[7]].height);
        EXPECT_EQ(img[p[0]].width, img[p[5]].width);  // left column
        EXPECT_EQ(img[p[0]].width, img[p[2]].width);
        EXPECT_EQ(img[p[1]].width, img[p[6]].width);  // right column
        EXPECT_EQ(img[p[1]].width, img[p[3]].width);
    }
}

// The normal tab cuts image 5 into three cells, the attention tab into four.
// Either way each cell starts on the face's top rim and ends on its shadow,
// with the face's bottom rim 8 rows (the outer margin) above the cell's end.
TEST(UiArt, SharedTabStripLinesUpForBothCuts) {
    const ImageRecord& tab = Art().images[ui_image::kTab];
    for (int cells : {3, 4}) {
        SCOPED_TRACE(cells);
        ASSERT_EQ(0, tab.height % cells);
        const int ch = tab.height / cells;
        for (int k = 0; k < cells; ++k) {
            const int top = k * ch, end = top + ch;
            EXPECT_EQ(255, AlphaAt(tab, 20, top)) << "top rim of cell " << k;
            EXPECT_EQ(255, AlphaAt(tab, 20, end - 9)) << "bottom rim of cell " << k;
            EXPECT_LT(AlphaAt(tab, 20, end - 1), 255) << "shadow row of cell " << k;
        }
    }
}

TEST(UiArt, BlendCompositesOverWhatIsThere) {
    struct Case {
        Rgba under;
        Rgba colour;
        float coverage;
        Rgba want;
    } cases[] = {
        {Rgba{}, Rgba{200, 100, 50, 255}, 1.0f, Rgba{200, 100, 50, 255}},   // over nothing
        {Rgba{}, Rgba{200, 100, 50, 255}, 0.5f, Rgba{200, 100, 50, 128}},   // keeps its colour
        {Rgba{0, 0, 0, 255}, Rgba{200, 100, 50, 255}, 0.5f, Rgba{100, 50, 25, 255}},
        {Rgba{10, 20, 30, 255}, Rgba{0, 0, 0, 80}, 0.0f, Rgba{10, 20, 30, 255}},  // no coverage
        {Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 0}, 1.0f, Rgba{255, 255, 255, 255}},
    };
    for (const Case& k : cases) {
        Raster r(1, 1);
        r.At(0, 0) = k.under;
        r.Blend(0, 0, k.colour, k.coverage);
        const Rgba got = r.At(0, 0);
        EXPECT_NEAR(k.want.r, got.r, 1);
        EXPECT_NEAR(k.want.g, got.g, 1);
        EXPECT_NEAR(k.want.b, got.b, 1);
        EXPECT_NEAR(k.want.a, got.a, 1);
    }
    Raster r(2, 2);
    r.Blend(-1, 0, Rgba{1, 2, 3, 255}, 1.0f);  // outside: ignored
    r.Blend(2, 2, Rgba{1, 2, 3, 255}, 1.0f);
    EXPECT_EQ(0, r.At(1, 1).a);
}

TEST(UiArt, ToImageChoosesTheFormatAndKeysHoles) {
    Raster r(2, 1);
    r.At(0, 0) = Rgba{255, 0, 255, 255};  // a drawn pixel that happens to be magenta
    r.At(1, 0) = Rgba{10, 20, 30, 0};
    const ImageRecord keyed = r.ToImage(true);
    EXPECT_EQ(2, keyed.format);
    EXPECT_NE(0xF81F, Pixel565(keyed, 0, 0)) << "a drawn pixel must not turn transparent";
    EXPECT_EQ(0xF81F, Pixel565(keyed, 1, 0));
    const ImageRecord alpha = r.ToImage();
    EXPECT_EQ(3, alpha.format);
    EXPECT_EQ(255, AlphaAt(alpha, 0, 0));
    EXPECT_EQ(0, AlphaAt(alpha, 1, 0));
    r.At(1, 0).a = 255;
    EXPECT_EQ(2, r.ToImage().format);
}

TEST(UiArt, IconFramesAreKeyedInside) {
    for (int i : {ui_image::kIconNormal, ui_image::kIconSelected}) {
        const ImageRecord& im = Art().images[i];
        EXPECT_EQ(2, im.format);
        EXPECT_EQ(36, im.width);
        EXPECT_EQ(36, im.height);
        EXPECT_EQ(0xF81F, Pixel565(im, 18, 18)) << i;
        EXPECT_NE(0xF81F, Pixel565(im, 0, 0)) << i;
    }
}
