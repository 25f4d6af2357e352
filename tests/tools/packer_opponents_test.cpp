/*
 * Builds the opponents part of a resource pack from the real text files and checks what the game
 * would get from it. Built starts from placeholder content and lets AddOpponents fill the
 * opponents blob and the text slots; the tests then read records out of the blob in one of two
 * ways. Record goes through the game's own loader, while Unvaried copies the raw bytes, for tests
 * that need the authored numbers exactly. The blob holds 49 records, of which the first 45 are the
 * rated opponents with names and biographies. Other tests compare the ratings with the calibration
 * file and check that bad input is refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>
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

// Each test gets its own content, so changes in one cannot reach another. A mistake in the text
// files throws a PackError here and fails the test that called it.
packer::PackContent Built() {
    packer::PackContent c = packer::MakePlaceholderContent();
    packer::AddOpponents(c, kAssets);
    return c;
}

// Loads through LoadFromBytes, whose random variation can touch the values; use Unvaried where
// exact numbers matter. A failed load marks the test as failed but still returns the record, as a
// function with a result cannot use ASSERT.
OpponentRecord Record(const packer::PackContent& c, int index) {
    const std::vector<uint8_t>& blob = c.blobs[packer::kBlobOpponents];
    LoadedOpponent loaded;
    EXPECT_TRUE(LoadedOpponent::LoadFromBytes(&loaded, blob.data(), static_cast<uint32_t>(blob.size()), index));
    return loaded.record;
}

TEST(PackerOpponents, EveryRecordReadsBackThroughTheGame) {
    packer::PackContent c = Built();
    // 49 records of 120 bytes, 5880 in all. Unvaried steps through the blob with the same record
    // size.
    ASSERT_EQ(c.blobs[packer::kBlobOpponents].size(), 49u * 120u);
    OpponentRecord first = Record(c, 0), last = Record(c, 44);
    EXPECT_EQ(first.iRating, 400);
    EXPECT_EQ(last.iRating, 1995);
    EXPECT_EQ(first.iBookKind, 0);
    EXPECT_EQ(Record(c, 10).iBookKind, 2);   // the small book for the weaker players
    EXPECT_EQ(last.iBookKind, 1);            // the broad one for the strongest
    EXPECT_EQ(last.middle.bFlag, 1);         // ponders
    EXPECT_EQ(first.middle.bFlag, 0);
    EXPECT_NE(first.iAnalysis, 0);
    // Index 45 is the first of the four records behind the rated opponents.
    EXPECT_EQ(Record(c, 45).iAnalysis, 0);
}

TEST(PackerOpponents, StrengthRisesWithTheIndex) {
    packer::PackContent c = Built();
    // Compares each opponent with the one before it. Ratings must rise strictly, while the node
    // budget and depth may stay level but not fall, and the randomness may stay level but not
    // rise.
    for (int i = 1; i < 45; ++i) {
        OpponentRecord a = Record(c, i - 1), b = Record(c, i);
        EXPECT_LT(a.iRating, b.iRating) << i;
        const PersonalityBlock* pa[] = {&a.upper, &a.middle, &a.lower};
        const PersonalityBlock* pb[] = {&b.upper, &b.middle, &b.lower};
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(pa[k]->iNodeBudgetHundreds, pb[k]->iNodeBudgetHundreds) << i << " block " << k;
            EXPECT_LE(pa[k]->iDepth, pb[k]->iDepth) << i << " block " << k;
            EXPECT_GE(pa[k]->iRootRandomness, pb[k]->iRootRandomness) << i << " block " << k;
        }
    }
}

// Loaded without the random variation, so the authored values show.
OpponentRecord Unvaried(const packer::PackContent& c, int index) {
    OpponentRecord r;
    // Record 28, for example, starts at byte 3360. The index is not checked, so it must stay below
    // 49. Copying avoids reading the record in place from a byte buffer that need not be aligned
    // for it.
    std::memcpy(&r, c.blobs[packer::kBlobOpponents].data() + index * 120, 120);
    // Must come before any field is read, because the blob keeps its numbers in the pack's byte
    // order.
    r.ToHostOrder();
    return r;
}

TEST(PackerOpponents, TheBlocksDifferByTheScore) {
    packer::PackContent c = Built();
    for (int i = 0; i < 45; ++i) {
        OpponentRecord r = Unvaried(c, i);
        // The thresholds must be strictly ordered, or the middle block would have no range of
        // scores of its own.
        EXPECT_GT(r.iUpperScore, r.iMiddleScore) << i;
        EXPECT_GT(r.iMiddleScore, r.iLowerScore) << i;
        // Ahead the opponent plays more carefully, behind it looks for chances.
        EXPECT_LT(r.upper.iRootRandomness, r.middle.iRootRandomness) << i;
        EXPECT_GT(r.lower.iRootRandomness, r.middle.iRootRandomness) << i;
        PersonalityBlock ahead, level, behind;
        // The score is given from white's side and the last argument says whether the opponent is
        // white. The same 300 therefore selects the upper block for white and the lower block for
        // black.
        ChoosePersonality(r, &ahead, 0, 300, 1);     // white, 3 pawns up
        ChoosePersonality(r, &level, 0, 0, 1);
        ChoosePersonality(r, &behind, 0, 300, 0);    // black, 3 pawns down
        // Compares whole blocks byte for byte, so at the start of a game the chosen block must be
        // an exact copy, with nothing blended in from a neighbour.
        EXPECT_EQ(0, std::memcmp(&ahead, &r.upper, sizeof ahead)) << i;
        EXPECT_EQ(0, std::memcmp(&level, &r.middle, sizeof level)) << i;
        EXPECT_EQ(0, std::memcmp(&behind, &r.lower, sizeof behind)) << i;
    }
    // The tiring player drifts to his behind block as the game grows long.
    OpponentRecord victor = Unvaried(c, 28);
    // Without a ramp the check below would not be testing the drift at all.
    EXPECT_GT(victor.iRampMoves, 0);
    PersonalityBlock late;
    // The score is level, which gave the middle block at 0 in the loop above, so only the length
    // of the game, 200, can bring in the lower block's randomness.
    ChoosePersonality(victor, &late, 200, 0, 1);
    EXPECT_EQ(late.iRootRandomness, victor.lower.iRootRandomness);
}

TEST(PackerOpponents, EveryRecordWithADepthSendsItToTheEngine) {
    packer::PackContent c = Built();
    for (int i = 0; i < 49; ++i) {
        OpponentRecord r = Unvaried(c, i);
        for (const PersonalityBlock* b : {&r.upper, &r.middle, &r.lower}) {
            // A block without a depth sets no limit, so its time fields are not tested.
            if (b->iDepth == 0) continue;
            // A fixed time per move would set the engine's depth limit to 64.
            EXPECT_GT(b->iMoves, 0) << i;
            EXPECT_GT(b->iSeconds, 0) << i;
        }
    }
    // Shows that a depth does reach the records, so the loop above has at least one block to test.
    EXPECT_EQ(Unvaried(c, 0).middle.iDepth, 1);
}

TEST(PackerOpponents, StylesFollowTheBiographies) {
    packer::PackContent c = Built();
    // Equal combinations collapse into one entry, so the size counts distinct styles; at least 25
    // are wanted among the 45 opponents.
    std::set<std::vector<int>> styles;
    for (int i = 0; i < 45; ++i) {
        // Binding a reference to a member of the returned record keeps the whole temporary alive
        // until the end of the loop body.
        const PersonalityBlock& m = Unvaried(c, i).middle;
        styles.insert({m.iKnightValue, m.iBishopValue, m.iRookValue, m.iQueenValue, m.iKingSafety});
        EXPECT_GE(m.iKnightValue, 250) << i;
        EXPECT_LE(m.iQueenValue, 1000) << i;
    }
    EXPECT_GE(styles.size(), 25u);
    const PersonalityBlock felix = Unvaried(c, 12).middle;      // "grabs any pawn"
    const PersonalityBlock walter = Unvaried(c, 14).middle;     // steady
    const PersonalityBlock ignatius = Unvaried(c, 36).middle;   // "sacrifices freely"
    const PersonalityBlock bertram = Unvaried(c, 26).middle;    // "a love of bishops"
    const PersonalityBlock rosa = Unvaried(c, 25).middle;       // throws pawns at your king
    // A lower piece value makes the opponent readier to part with that piece, so these checks
    // compare each character with the steady one instead of fixing exact numbers.
    EXPECT_LT(felix.iKnightValue + felix.iRookValue, walter.iKnightValue + walter.iRookValue);
    EXPECT_LT(ignatius.iRookValue, walter.iRookValue);
    EXPECT_GT(ignatius.iKingSafety, walter.iKingSafety);
    EXPECT_GT(bertram.iBishopValue, bertram.iKnightValue + 30);
    EXPECT_GT(rosa.iKingSafety, walter.iKingSafety);
}

// The measured strengths (assets/opponents/calibration.txt, written from the
// calibration tool's runs) must belong to the ratings the pack shows now:
// every opponent is either measured within 100 of its shown rating, or named
// on the file's "outside" or "unmeasured" line.
TEST(PackerOpponents, CalibrationFileMatchesTheShownRatings) {
    packer::PackContent c = Built();
    std::ifstream in(kAssets + "/calibration.txt");
    ASSERT_TRUE(in.good());
    std::set<int> within, far, outside, unmeasured;
    std::string line;
    // Reads numbers until the first word that is not one, so "3 7 x 9" gives only 3 and 7. An
    // empty list adds nothing.
    auto readList = [](const std::string& rest, std::set<int>* into) {
        std::istringstream words(rest);
        for (int i; words >> i;)
            into->insert(i);
    };
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The two list lines are taken out first, as they would fail the six-field check below.
        // The 8 and the 11 are the lengths of the prefixes, colon included.
        if (line.compare(0, 8, "outside:") == 0) {
            readList(line.substr(8), &outside);
            continue;
        }
        if (line.compare(0, 11, "unmeasured:") == 0) {
            readList(line.substr(11), &unmeasured);
            continue;
        }
        // opponent | shown | measured | low-high | games | yardstick
        int index = -1, shown = 0, measured = 0, low = 0, high = 0, games = 0;
        // Six conversions are complete once games is read, so the yardstick text after it is free.
        ASSERT_EQ(6, std::sscanf(line.c_str(), "%d | %d | %d | %d..%d | %d |", &index, &shown, &measured, &low,
                                 &high, &games))
            << line;
        ASSERT_TRUE(index >= 0 && index < 45) << line;
        EXPECT_EQ(shown, Record(c, index).iRating) << "re-measure opponent " << index << " after a rating change";
        EXPECT_LE(low, measured) << line;
        EXPECT_LE(measured, high) << line;
        EXPECT_GT(games, 0) << line;
        // Has to run before the insert below, which would make the count 1 for every line.
        EXPECT_EQ(0u, within.count(index) + far.count(index)) << "opponent " << index << " listed twice";
        // The distance without its sign. Shown 400 and measured 500 is still within; measured 501
        // goes to far and must then be on the outside line.
        int off = measured > shown ? measured - shown : shown - measured;
        (off <= 100 ? within : far).insert(index);
    }
    EXPECT_EQ(far, outside) << "the outside line names exactly the opponents measured more than 100 away";
    for (int i = 0; i < 45; ++i) {
        // Exactly one is wanted: 0 means the opponent was forgotten, and 2 that it is both
        // measured and listed as unmeasured.
        size_t named = within.count(i) + far.count(i) + unmeasured.count(i);
        EXPECT_EQ(1u, named) << "opponent " << i << " must be measured, or listed as unmeasured";
    }
}

TEST(PackerOpponents, TextsGoToTheirNumbers) {
    packer::PackContent c = Built();
    EXPECT_EQ(c.texts[573], "Pip Hollins");         // name of opponent 0
    EXPECT_EQ(c.texts[573 + 44], "Augustin Tollvine");
    // Club numbers do not follow one another evenly, so each slot is checked by itself.
    EXPECT_EQ(c.texts[263], "Riverside");           // club 0, short and long
    EXPECT_EQ(c.texts[264], "Riverside Chess Circle");
    EXPECT_EQ(c.texts[266], "Tollvine");            // club 2
    EXPECT_EQ(c.texts[273], "Oakbridge Chess Club"); // club 1, long
    // The ranges must not overlap: biographies fill 467 to 511, names 573 to 617 and game-over
    // texts 618 to 662.
    for (int i = 0; i < 45; ++i) {
        EXPECT_FALSE(c.texts[467 + i].empty()) << "biography " << i;
        EXPECT_FALSE(c.texts[618 + i].empty()) << "game-over text " << i;
    }
    // The win remarks end at 572, just before the first name, and the loss remarks run from 663 to
    // 722.
    for (int r = 0; r < 60; ++r) {
        EXPECT_FALSE(c.texts[513 + r].empty()) << "win remark " << r;
        EXPECT_FALSE(c.texts[663 + r].empty()) << "loss remark " << r;
    }
}

TEST(PackerOpponents, MistakesNameTheFileAndLine) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("bw_opponents_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* f : {"opponents.txt", "remarks.txt", "personalities.txt"})
        fs::copy_file(kAssets + "/" + f, dir / f, fs::copy_options::overwrite_existing);
    {
        // The inner block closes the file, so the added line is on disk before AddOpponents reads
        // it.
        std::ofstream out(dir / "personalities.txt", std::ios::app);
        out << "12 | 3 20 152 | 300 300 500 950 4 0 | 300 300 500 950 4 | 300 300 500 950 4 | again\n";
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
    // Slot 573 belongs to opponent 0's name. AddOpponents must throw there instead of overwriting
    // the text.
    taken.texts[573] = "Someone";
    EXPECT_THROW(packer::AddOpponents(taken, kAssets), packer::PackError);
    // Reached even when a check above fails, since none of them ends the test early.
    fs::remove_all(dir);
}

}  // namespace
