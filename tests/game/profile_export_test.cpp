/*
 * Checks how WriteProfileExport turns the profiles of a save block into one form-encoded text
 * inside the block's export area. Each test fills slots directly, runs the writer with a manager
 * built on the same block, and then reads the text or compares raw bytes. Slot 0, the default
 * profile, is left out of the text. The area is filled with 0x5A beforehand, which separates the
 * bytes the writer rebuilds from the spare ones it must leave alone.
 */
#include "game/profile_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/util/key_value_text.h"
#include "game/profile_manager.h"
#include "game/save_block.h"

namespace {

class ProfileExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        block_.reset(new SaveBlock);
        block_->SetDefault();
        // Earlier content: the spare bytes stay, the rest is rebuilt.
        memset(&block_->exportBlock, 0x5A, sizeof block_->exportBlock);
        manager_.reset(new ProfileManager(block_.get()));
    }

    // Fills one slot without going through the manager. The totals go to modes 0, 1, 2 and so on,
    // and later modes keep what SetEmpty gave them. The list must not be longer than the record's
    // totals array.
    void AddProfile(int slot, const char* name, const char* country, int icon, int rating,
                    std::initializer_list<GameTotals> totals) {
        ProfileRecord& p = block_->profiles[slot];
        p.SetEmpty();
        strncpy(p.szName, name, sizeof p.szName - 1);
        strncpy(p.szCountry, country, sizeof p.szCountry - 1);
        p.iIconId = static_cast<int16_t>(icon);
        p.iRating = rating;
        int mode = 0;
        for (const GameTotals& t : totals) p.totals[mode++] = t;
    }

    std::string ExportText() {
        const ProfileExportBlock& e = block_->exportBlock;
        // The length is bounded by the field size because a full text has no terminator.
        return std::string(e.text, strnlen(e.text, sizeof e.text));
    }

    std::unique_ptr<SaveBlock> block_;
    std::unique_ptr<ProfileManager> manager_;
    KeyValueText text_;
};

TEST_F(ProfileExportTest, OnlyTheDefaultProfileGivesAnEmptyText) {
    AddProfile(0, "Player", "", 0, 1200, {});
    // The leftover entry shows that the writer empties the text object even when there is no
    // profile to export.
    text_.AddInt(u"stale", 1);
    WriteProfileExport(block_.get(), manager_.get(), &text_);
    EXPECT_EQ("", ExportText());
    EXPECT_TRUE(text_.GetText().IsEmpty());
}

TEST_F(ProfileExportTest, BlockBytesForAFixtureProfileSet) {
    AddProfile(0, "Player", "Nowhere", 1, 1200, {{9, 9, 9, 0}});
    // The totals are summed over the modes: won 3 + 2 + 0 + 1 = 6, lost 1 + 0 + 0 + 1 = 2, tied 0
    // + 1 + 0 + 1 = 2. The name and country bring in the two encodings, "&" as %26 and a space as
    // "+".
    AddProfile(2, "Ann & Co", "New Zealand", 7, 1450, {{3, 1, 0, 0}, {2, 0, 1, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}});
    AddProfile(5, "Bob", "Chile", 29, 980, {{0, 4, 2, 0}});
    WriteProfileExport(block_.get(), manager_.get(), &text_);

    const std::string expected =
        "profile_name=Ann+%26+Co&profile_country=New+Zealand&profile_iconid=7&profile_rating=1450"
        "&profile_gameswon=6&profile_gameslost=2&profile_gamestied=2"
        "@@@profile_name=Bob&profile_country=Chile&profile_iconid=29&profile_rating=980"
        "&profile_gameswon=0&profile_gameslost=4&profile_gamestied=2";

    ProfileExportBlock want;
    memset(&want, 0, sizeof want);
    want.uKind = 2;
    want.uZero = 0;
    memcpy(want.szTag, "puppy", 5);
    // This is the size of the whole text field, not the length of the text written into it.
    want.uTextLength = 2048;
    memcpy(want.text, expected.data(), expected.size());
    want.aSpare[0] = want.aSpare[1] = 0x5A;
    EXPECT_EQ(expected, ExportText());
    EXPECT_EQ(0, memcmp(&want, &block_->exportBlock, sizeof want));
    // The block around the area is untouched.
    EXPECT_EQ(-1, block_->iLastProfile);

    // Stored big-endian with the block.
    ConvertSaveBlockToFileOrder(block_.get());
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(block_.get());
    // 2048 is 0x0800, so in file order the high byte 0x08 comes first.
    EXPECT_EQ(0x08, raw[16]);
    EXPECT_EQ(0x00, raw[17]);
    EXPECT_EQ(2, raw[4]);
    EXPECT_EQ(0, memcmp(raw + 6, "puppy", 6));
}

TEST_F(ProfileExportTest, ALongTextFillsTheWholeField) {
    std::string longName(31, 'n');
    // One profile takes at least 13 + 31 + 17 + 3 * 95 = 346 characters for name and country
    // alone, so six exported profiles already exceed 2048.
    std::string longCountry(95, '&');  // every character encodes to three
    for (int slot = 0; slot < kProfileSlots; ++slot) {
        longName[0] = static_cast<char>('A' + slot);
        AddProfile(slot, longName.c_str(), longCountry.c_str(), slot, 1200 + slot, {});
    }
    WriteProfileExport(block_.get(), manager_.get(), &text_);
    const ProfileExportBlock& e = block_->exportBlock;
    EXPECT_EQ(2048u, strnlen(e.text, sizeof e.text));  // no room left for a terminator
    // The first exported name starts with B, the letter given to slot 1, as slot 0 is skipped here
    // too.
    EXPECT_EQ(0, memcmp(e.text, "profile_name=Bnnn", 17));
    // The spare bytes keep their fill, so the cut text did not run past its field.
    EXPECT_EQ(0x5A, e.aSpare[0]);
    EXPECT_EQ(0x5A, e.aSpare[1]);
}

}  // namespace
