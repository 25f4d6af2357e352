// The splash picture: drawn in the landscape view, stored turned into the
// portrait frame as a packed block the display can unpack, and written as
// source that registers it. The view is kept as splash.ppm in the build
// folder when a check fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/resources/packed_block.h"
#include "tools/packer/font_raster/font_raster.h"
#include "tools/packer/splash.h"

namespace {

using namespace packer;

// Each 565 channel is widened to 0..255 before the weights 3, 6 and 1 are applied, so the
// thresholds below read as 8-bit levels: white 0xFFFF gives 255, pure green 0x07E0 gives 153.
int Luma(uint16_t v) {
    const int r = (v >> 11) * 255 / 31, g = ((v >> 5) & 63) * 255 / 63, b = (v & 31) * 255 / 31;
    return (r * 3 + g * 6 + b) / 10;
}

// Best effort: when the file can't be opened it returns quietly and the test result stands as it
// is. The header states the view's fixed size, so the vector must hold exactly that many pixels.
void WritePpm(const std::vector<uint16_t>& view, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", kSplashViewWidth, kSplashViewHeight);
    for (uint16_t v : view) {
        const unsigned char rgb[3] = {static_cast<unsigned char>((v >> 11) * 255 / 31),
                                      static_cast<unsigned char>(((v >> 5) & 63) * 255 / 63),
                                      static_cast<unsigned char>((v & 31) * 255 / 31)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

TEST(Splash, ViewPixelsLandWhereTheDisplayTurnsThem) {
    std::vector<uint16_t> view(kSplashViewWidth * kSplashViewHeight, 0);
    struct Case {
        int x, y, column, row;
    };
    // View pixel (x, y) belongs at column y, row 319 - x of the frame, so (10, 20) goes to column
    // 20, row 309. The corners catch a turn the wrong way or a mirrored picture.
    const Case cases[] = {{0, 0, 0, 319}, {319, 239, 239, 0}, {319, 0, 0, 0}, {0, 239, 239, 319}, {10, 20, 20, 309}};
    // Each marker is distinct and differs from the zero ground, so two swapped points fail as
    // surely as a lost one.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        view[cases[i].y * kSplashViewWidth + cases[i].x] = static_cast<uint16_t>(0x1000 + i);
    const std::vector<uint8_t> frame = SplashFrameBytes(view);
    ASSERT_EQ(frame.size(), 240u * 320u * 2u);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        // The frame is row-major with two bytes a pixel, low byte first. For column 20, row 309
        // that is (309 * 240 + 20) * 2 = 148360.
        const size_t at = (static_cast<size_t>(c.row) * kSplashFrameWidth + c.column) * 2;
        EXPECT_EQ(frame[at] | frame[at + 1] << 8, 0x1000 + static_cast<int>(i)) << c.x << "," << c.y;
    }
}

TEST(Splash, PictureShowsABoardAndTheTitle) {
    const std::vector<uint16_t> view = DrawSplashView(kDejaVuFolder);
    ASSERT_EQ(view.size(), static_cast<size_t>(kSplashViewWidth * kSplashViewHeight));
    auto at = [&](int x, int y) { return view[static_cast<size_t>(y) * kSplashViewWidth + x]; };

    // The board: 12-pixel squares from (112, 26), light where rank and file
    // add up even, each clearly apart from its neighbour.
    for (int r = 0; r < 8; ++r)
        for (int f = 0; f < 8; ++f) {
            // The sample is the centre of the square, (118, 32) for the first one. The limits 170
            // and 130 keep neighbours more than 40 levels apart.
            const int l = Luma(at(112 + f * 12 + 6, 26 + r * 12 + 6));
            if ((r + f) % 2 == 0)
                EXPECT_GT(l, 170) << "light square " << r << "," << f;
            else
                EXPECT_LT(l, 130) << "dark square " << r << "," << f;
        }
    // The title: bright ink over a wide band below the board, on a dark ground.
    int left = kSplashViewWidth, right = -1, bright = 0;
    // The board ends at row 26 + 96 = 122, so its light squares can't be counted as title ink.
    // With no bright pixel at all, right - left stays -1 - 320 and the width check fails too.
    for (int y = 135; y < 182; ++y)
        for (int x = 0; x < kSplashViewWidth; ++x)
            if (Luma(at(x, y)) > 200) {
                ++bright;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(bright, 400);
    EXPECT_GT(right - left, 200) << "the name spans most of the width";
    EXPECT_GT(left, 5);
    EXPECT_LT(right, kSplashViewWidth - 5);
    EXPECT_LT(Luma(at(5, 5)), 80);
    EXPECT_LT(Luma(at(300, 120)), 80);
    // This has to follow the checks, since it looks at the failures recorded so far. A view of the
    // wrong size has already ended the test at the ASSERT above, so WritePpm gets a full one.
    if (::testing::Test::HasFailure()) WritePpm(view, std::string(BW_BINARY_DIR) + "/splash.ppm");
}

TEST(Splash, BlockUnpacksToThePortraitFrameAndItsSourceRegistersIt) {
    const std::vector<uint8_t> block = MakeSplashBlock(kDejaVuFolder);
    uint32_t length = 0;
    // The unpacked pixels come back in an array the test owns and frees with delete[] once they
    // are compared.
    uint8_t* pixels = UnpackBlock(block.data(), static_cast<uint32_t>(block.size()), &length);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(length, 240u * 320u * 2u);
    // The picture is drawn a second time here, so the comparison also needs DrawSplashView to give
    // the same pixels on every call.
    const std::vector<uint8_t> expected = SplashFrameBytes(DrawSplashView(kDejaVuFolder));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pixels));
    delete[] pixels;

    // These are plain text searches: a change of spacing or spelling in the generated source fails
    // them even if it still compiles.
    const std::string source = SplashSource(block);
    EXPECT_NE(source.find("kSplashBlock[" + std::to_string(block.size()) + "]"), std::string::npos);
    EXPECT_NE(source.find("bool RegisterSplashResource()"), std::string::npos);
    EXPECT_NE(source.find("PortRegisterResource(20000, kSplashBlock, sizeof kSplashBlock)"), std::string::npos);
    // The bytes are the block's, in order.
    const size_t open = source.find("= {\n");
    ASSERT_NE(open, std::string::npos);
    std::vector<uint8_t> parsed;
    unsigned value = 0;
    bool inNumber = false;
    // Starts past the four characters of the opening match and stops at the first closing brace. A
    // number is stored when the character after it is read, so the last one needs a comma or line
    // break before the brace. "12, 7,\n" gives 12 and 7.
    for (size_t i = open + 4; i < source.size() && source[i] != '}'; ++i) {
        const char c = source[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<unsigned>(c - '0');
            inNumber = true;
        } else if (inNumber) {
            parsed.push_back(static_cast<uint8_t>(value));
            value = 0;
            inNumber = false;
        }
    }
    EXPECT_EQ(parsed, block);
}

}  // namespace
