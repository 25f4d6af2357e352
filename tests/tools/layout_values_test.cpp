#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/resources/layout.h"
#include "packer_test_util.h"
#include "tools/packer/assets.h"
#include "tools/packer/layout_values.h"
#include "tools/packer/pack_error.h"
#include "tools/packer/section_writers.h"

using namespace packer;

namespace {

// Every index once, value = 7 * index - 300, with comments and blank lines.
std::string FullText() {
    std::string s = "# layout\n\n";
    for (int i = 0; i < kLayoutValues; ++i)
        s += std::to_string(i) + " = " + std::to_string(7 * i - 300) + (i % 2 ? "   # odd\n" : "\n");
    return s;
}

std::string AssetsFolder() { return std::string(BW_TEST_DATA) + "/../../assets"; }

}  // namespace

TEST(LayoutValues, EveryIndexReadsBack) {
    const std::vector<int32_t> v = ParseLayoutValues(FullText(), "t");
    ASSERT_EQ(size_t(kLayoutValues), v.size());
    for (int i = 0; i < kLayoutValues; ++i) EXPECT_EQ(7 * i - 300, v[i]) << i;
}

TEST(LayoutValues, TheOrderOfLinesDoesNotMatter) {
    std::string s;
    for (int i = kLayoutValues - 1; i >= 0; --i) s += "\t" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    const std::vector<int32_t> v = ParseLayoutValues(s, "t");
    for (int i = 0; i < kLayoutValues; ++i) EXPECT_EQ(i, v[i]);
}

TEST(LayoutValues, MistakesAreRefusedWithTheirLine) {
    struct Case {
        std::string extra;  // replaces the line of index 5
        std::string message;
    } cases[] = {
        {"5 = ", "t:8: expected"},
        {"5 12", "t:8: expected"},
        {"five = 1", "t:8: expected"},
        {"5 = 1x", "t:8: expected"},
        {"5 = 4294967296", "does not fit 32 bits"},
        {"5 = -2147483649", "does not fit 32 bits"},
        {"180 = 1", "index 180 is outside"},
        {"-1 = 1", "index -1 is outside"},
        {"4 = 1", "t:8: index 4 already given on line 7"},
        {"# nothing", "index 5 is missing"},
    };
    for (const Case& k : cases) {
        std::string text = FullText();
        const std::string line = "5 = " + std::to_string(7 * 5 - 300) + "   # odd";
        const size_t at = text.find(line);
        ASSERT_NE(std::string::npos, at);
        text.replace(at, line.size(), k.extra);
        try {
            ParseLayoutValues(text, "t");
            ADD_FAILURE() << "accepted: " << k.extra;
        } catch (const PackError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(k.message)) << k.extra << ": " << e.what();
        }
    }
}

TEST(LayoutValues, ExtremesOfThirtyTwoBitsAreKept) {
    std::string text = FullText();
    const std::string a = "0 = -300\n";
    text.replace(text.find(a), a.size(), "0 = -2147483648\n");
    const std::string b = "1 = -293   # odd\n";
    text.replace(text.find(b), b.size(), "1 = 2147483647\n");
    const std::vector<int32_t> v = ParseLayoutValues(text, "t");
    EXPECT_EQ(INT32_MIN, v[0]);
    EXPECT_EQ(INT32_MAX, v[1]);
}

// The shipped file, through the packer and the game's pack reader: the 180
// values reach the layout area, points first, rectangles behind them.
class ShippedLayout : public packtest::PackTest {};

TEST_F(ShippedLayout, ReadsBackThroughThePack) {
    PackContent c = MakePlaceholderContent();
    c.texts.assign(kTextCount, "x");
    LoadLayoutValues(c, AssetsFolder() + "/layout/values.txt");
    ASSERT_EQ(size_t(kLayoutValues), c.layout.size());
    const std::string path = WritePack("layout.RB", BuildPack(c));
    const std::u16string wide = packtest::Wide(path);
    ASSERT_TRUE(OpenResourcePackFrom(wide.c_str()));
    for (int i = 0; i < kLayoutValues; ++i) EXPECT_EQ(c.layout[i], GetLayoutValue(i)) << i;
    // The board view's rectangle (3) holds the flat board and, from the
    // view's origin, the perspective board with its h-file (right edge 282).
    const Rect board = g_pLayoutRects->aRects[3];
    EXPECT_EQ(0, board.iX);
    EXPECT_EQ(-2, board.iY);
    EXPECT_EQ(296, board.iWidth);
    EXPECT_EQ(233, board.iHeight);
    EXPECT_GT(board.iWidth / 8, 0);
    // The menu screens' row is the whole screen: a screen laid out in it
    // covers the view, with nothing of the menu beneath showing at its edges.
    EXPECT_EQ(0, GetLayoutValue(120));
    EXPECT_EQ(0, GetLayoutValue(121));
    EXPECT_EQ(320, GetLayoutValue(122));
    EXPECT_EQ(240, GetLayoutValue(123));
}

// LoadAssets takes the layout folder when there is one.
TEST(ShippedLayoutFile, LoadAssetsTakesTheLayoutFolder) {
    namespace fs = std::filesystem;
    const fs::path dir = packtest::TempPath("layout_assets");
    fs::create_directories(dir / "texts");
    fs::copy_file(packtest::FixtureAssets() + "/texts/english.txt", dir / "texts/english.txt");
    fs::create_directories(dir / "layout");
    fs::copy_file(AssetsFolder() + "/layout/values.txt", dir / "layout/values.txt");
    const PackContent with = LoadAssets(dir.string());
    fs::remove_all(dir);
    EXPECT_EQ(296, with.layout[74]);
    EXPECT_EQ(320, with.layout[122]);
}
