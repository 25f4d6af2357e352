#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "game/opponent.h"
#include "tools/packer/assets.h"
#include "tools/packer/opponents.h"
#include "tools/packer/pack_error.h"

namespace {

const std::string kAssets = std::string(BW_TEST_DATA) + "/../../assets/opponents";

packer::PackContent Built() {
    packer::PackContent c = packer::MakePlaceholderContent();
    packer::AddOpponents(c, kAssets);
    return c;
}

OpponentRecord Record(const packer::PackContent& c, int index) {
    const std::vector<uint8_t>& blob = c.blobs[packer::kBlobOpponents];
    LoadedOpponent loaded;
    EXPECT_TRUE(LoadedOpponent::LoadFromBytes(&loaded, blob.data(), static_cast<uint32_t>(blob.size()), index));
    return loaded.record;
}

TEST(PackerOpponents, EveryRecordReadsBackThroughTheGame) {
    packer::PackContent c = Built();
    ASSERT_EQ(c.blobs[packer::kBlobOpponents].size(), 49u * 120u);
    OpponentRecord first = Record(c, 0), last = Record(c, 44);
    EXPECT_EQ(first.iRating, 400);
    EXPECT_EQ(last.iRating, 2300);
    EXPECT_EQ(first.iBookKind, 0);
    EXPECT_EQ(Record(c, 10).iBookKind, 2);   // the small book for the weaker players
    EXPECT_EQ(last.iBookKind, 1);            // the broad one for the strongest
    EXPECT_EQ(last.middle.bFlag, 1);         // ponders
    EXPECT_EQ(first.middle.bFlag, 0);
    EXPECT_NE(first.iAnalysis, 0);
    EXPECT_EQ(Record(c, 45).iAnalysis, 0);
}

TEST(PackerOpponents, StrengthRisesWithTheIndex) {
    packer::PackContent c = Built();
    for (int i = 1; i < 45; ++i) {
        OpponentRecord a = Record(c, i - 1), b = Record(c, i);
        EXPECT_LT(a.iRating, b.iRating) << i;
        EXPECT_LE(a.middle.iNodeBudgetHundreds, b.middle.iNodeBudgetHundreds) << i;
        EXPECT_LE(a.middle.iDepth, b.middle.iDepth) << i;
        EXPECT_GE(a.middle.iRootRandomness, b.middle.iRootRandomness) << i;
    }
}

TEST(PackerOpponents, TextsGoToTheirNumbers) {
    packer::PackContent c = Built();
    EXPECT_EQ(c.texts[573], "Pip Hollins");         // name of opponent 0
    EXPECT_EQ(c.texts[573 + 44], "Augustin Tollvine");
    EXPECT_EQ(c.texts[263], "Riverside");           // club 0, short and long
    EXPECT_EQ(c.texts[264], "Riverside Chess Circle");
    EXPECT_EQ(c.texts[266], "Tollvine");            // club 2
    EXPECT_EQ(c.texts[273], "Oakbridge Chess Club"); // club 1, long
    for (int i = 0; i < 45; ++i) {
        EXPECT_FALSE(c.texts[467 + i].empty()) << "biography " << i;
        EXPECT_FALSE(c.texts[618 + i].empty()) << "game-over text " << i;
    }
    for (int r = 0; r < 60; ++r) {
        EXPECT_FALSE(c.texts[513 + r].empty()) << "win remark " << r;
        EXPECT_FALSE(c.texts[663 + r].empty()) << "loss remark " << r;
    }
}

TEST(PackerOpponents, MistakesNameTheFileAndLine) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("bw_opponents_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* f : {"opponents.txt", "remarks.txt", "personalities.txt"})
        fs::copy_file(kAssets + "/" + f, dir / f, fs::copy_options::overwrite_existing);
    {
        std::ofstream out(dir / "personalities.txt", std::ios::app);
        out << "12 3 20 152\n";   // too few columns, and index 12 again
    }
    packer::PackContent c = packer::MakePlaceholderContent();
    try {
        packer::AddOpponents(c, dir.string());
        ADD_FAILURE() << "a short line was accepted";
    } catch (const packer::PackError& e) {
        EXPECT_NE(std::string(e.what()).find("personalities.txt:"), std::string::npos) << e.what();
    }
    // A text the texts file already holds is refused.
    packer::PackContent taken = packer::MakePlaceholderContent();
    taken.texts[573] = "Someone";
    EXPECT_THROW(packer::AddOpponents(taken, kAssets), packer::PackError);
    fs::remove_all(dir);
}

}  // namespace
