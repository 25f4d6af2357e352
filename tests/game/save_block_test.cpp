/*
 * Checks the 41500-byte save block down to single bytes: its defaults, the swap between host order
 * and big-endian file order, the repair of damaged values, and the way through the container and
 * the disk. Offsets are written as plain numbers beside the struct's own fields, so a field that
 * moves makes a test fail. Data runs from raw bytes through the conversion to host order and then
 * to ValidateSaveBlock, which works on host values and so has to come second. The global block
 * with its descriptor, the save file writer and the program path are shared between tests, so a
 * test that replaces the writer or the path puts it back at its end.
 */
#include "game/save_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "framework/resources/savedata.h"
#include "framework/util/byteorder.h"
#include "framework/util/system.h"
#include "game/board_model.h"
#include "game/profile_manager.h"
#include "game_test_util.h"
#include "support/text_util.h"

namespace {

// The eight profiles fill the rest of the block after the shared header: 2076 + 8 * 4928 = 41500,
// the size the descriptor has to report.
constexpr size_t kProfile0 = 2076;
constexpr size_t kProfileBytes = 4928;
constexpr size_t kSaved0 = kProfile0 + 368;  // profile 0, saved game 0

std::unique_ptr<SaveBlock> NewDefaultBlock() {
    // SetDefault leaves the values in host order, so a caller that wants file bytes has to run
    // ConvertSaveBlockToFileOrder on the result.
    std::unique_ptr<SaveBlock> b(new SaveBlock);
    b->SetDefault();
    return b;
}

// A view into the block, not a copy: a write through it changes the block, and it is valid only as
// long as the block lives.
uint8_t* Bytes(SaveBlock* b) { return reinterpret_cast<uint8_t*>(b); }

// Offsets (inside the block) of bytes that are stored as written.
std::vector<size_t> AsWrittenOffsets() {
    // These lie in the header, before the first profile. An offset belongs in this list only if
    // neither conversion moves its byte; listing half of a swapped 16-bit field would fail on
    // nearly any random content.
    std::vector<size_t> out = {2, 3, 4, 5, 6, 15, 18, 2062, 2063, 2068, 2069, 2072, 2073};
    for (size_t p = 0; p < 8; ++p) {
        size_t base = kProfile0 + p * kProfileBytes;
        for (size_t i = 0; i < 80; ++i) out.push_back(base + i);           // names, stamp
        out.push_back(base + 82);                                          // icon pad
        out.push_back(base + 88 + 50);                                     // country
        // The preferences start 184 bytes into the profile. Bytes 12 and 13 are left out because
        // they hold the animation time, a swapped 16-bit value.
        size_t prefs = base + 184;
        for (size_t i : {8, 9, 10, 11, 14, 15}) out.push_back(prefs + i);
        // Each panel takes 12 bytes from offset 16 on, so panel 1 has its as-written bytes at 16 +
        // 12 + 8 = 36 and at 37 of the preferences.
        for (size_t k = 0; k < 6; ++k) {
            out.push_back(prefs + 16 + k * 12 + 8);
            out.push_back(prefs + 16 + k * 12 + 9);
        }
        out.push_back(base + 272 + 6);                                     // totals spare
        for (size_t m = 0; m < 6; ++m) out.push_back(base + 4364 + m * 32 + 30);
        out.push_back(base + 4564 + 4);                                    // beaten flags
        out.push_back(base + 4564 + 7);
        out.push_back(base + 4912);
        for (size_t g = 0; g < 3; ++g) {
            // Saved games are 1332 bytes each and end at 368 + 3 * 1332 = 4364, exactly where the
            // six 32-byte mode settings begin. A change of record size shifts the offsets of
            // everything behind it.
            size_t game = base + 368 + g * 1332;
            // Only the low 16 bits of the en-passant square, at 256 and 257, are swapped. The
            // upper half stays where it is.
            out.push_back(game + 256 + 2);                                 // en-passant high half
            out.push_back(game + 788 + 30);                                // settings offset 30
            size_t opp = game + 820;
            // Three blocks with the same layout, 32 bytes apart, sit inside the opponent record,
            // so one list of inner offsets serves them all.
            for (size_t blk : {8u, 40u, 72u}) {
                for (size_t i : {14, 15, 24, 25, 28, 29}) out.push_back(opp + blk + i);
            }
            out.push_back(opp + 118);
            out.push_back(opp + 119);
            out.push_back(game + 940 + 10);                                // date spare
            out.push_back(game + 952 + 5);                                 // opponent name
            out.push_back(game + 1016 + 58);                               // clock pad
        }
    }
    return out;
}

}  // namespace

TEST(SaveBlockTest, CreatedBlockHoldsTheDefaultsInFileOrder) {
    CreateSaveBlock();
    ASSERT_NE(g_pSaveBlock, nullptr);
    SaveBlockPayload d = GetSaveBlockDescriptor();
    EXPECT_EQ(d.pData, g_pSaveBlock);
    EXPECT_EQ(d.uSize, 41500u);
    EXPECT_EQ(g_SaveBlockDescriptor.pData, g_pSaveBlock);
    // A new block is already in file order, which is why the checks below read big-endian values
    // straight from memory instead of going through the struct's fields.
    EXPECT_TRUE(g_SaveBlockDescriptor.bInFileOrder);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(g_pSaveBlock);
    // 0xFFFF is -1 as a signed 16-bit value: no last profile.
    EXPECT_EQ(ReadBigEndian16(b + 0), 0xFFFF);
    // The export area is defined (zero) from the start.
    for (size_t i = 4; i < 2068; ++i) ASSERT_EQ(b[i], 0) << i;
    EXPECT_EQ(b[2068], 1);
    EXPECT_EQ(ReadBigEndian16(b + 2070), 200);
    EXPECT_EQ(ReadBigEndian16(b + 2074), 200);
    for (size_t p = 0; p < 8; ++p) {
        const uint8_t* prof = b + kProfile0 + p * kProfileBytes;
        // An empty first name byte marks the slot as free.
        EXPECT_EQ(prof[0], 0);
        EXPECT_EQ(ReadBigEndian16(prof + 80), 0xFFFF);
        EXPECT_EQ(ReadBigEndian32(prof + 184), 2u);     // board style
        EXPECT_EQ(ReadBigEndian16(prof + 184 + 12), 200);
        EXPECT_EQ(ReadBigEndian32(prof + 4364 + 4), 3u);  // coach level
        EXPECT_EQ(ReadBigEndian16(prof + 4364 + 16), 1);
        for (size_t g = 0; g < 3; ++g) {
            const uint8_t* game = prof + 368 + g * 1332;
            // This is the side field. Its default of -1 is neither 0 nor 1, and that makes IsUsed
            // report the slot as empty.
            EXPECT_EQ(ReadBigEndian16(game + 786), 0xFFFF);
            // 0x40 is 64, one past the last square index 63, and stands for no en-passant square.
            EXPECT_EQ(ReadBigEndian16(game + 256), 0x40);
            EXPECT_EQ(ReadBigEndian16(game + 260), 1);
        }
    }
}

TEST(SaveBlockTest, HostFileHostIsTheIdentityAndAsWrittenBytesStay) {
    std::unique_ptr<SaveBlock> block(new SaveBlock);
    std::mt19937 rng(7);
    // Every byte gets a pseudo-random value, so a byte that moves, or fails to move, is very
    // likely to show. The fixed seed makes each run see the same content.
    for (size_t i = 0; i < sizeof(SaveBlock); ++i) Bytes(block.get())[i] = static_cast<uint8_t>(rng());
    std::vector<uint8_t> before(Bytes(block.get()), Bytes(block.get()) + sizeof(SaveBlock));

    ConvertSaveBlockToFileOrder(block.get());
    for (size_t offset : AsWrittenOffsets()) {
        ASSERT_EQ(Bytes(block.get())[offset], before[offset]) << "offset " << offset;
    }
    // A few converted fields, swapped.
    EXPECT_EQ(Bytes(block.get())[0], before[1]);
    EXPECT_EQ(Bytes(block.get())[16], before[17]);
    EXPECT_EQ(Bytes(block.get())[kProfile0 + 84], before[kProfile0 + 87]);
    EXPECT_EQ(Bytes(block.get())[kSaved0 + 784], before[kSaved0 + 785]);
    // Offsets 28 and 29 of the saved game's settings are a swapped pair, while offset 30 right
    // behind them stays as written.
    EXPECT_EQ(Bytes(block.get())[kSaved0 + 788 + 28], before[kSaved0 + 788 + 29]);
    EXPECT_EQ(Bytes(block.get())[kSaved0 + 1076], before[kSaved0 + 1079]);
    ConvertSaveBlockToHostOrder(block.get());
    // Swapping twice must give back each byte, including padding and spare bytes, so the whole
    // block is compared and not just its fields.
    EXPECT_EQ(std::memcmp(Bytes(block.get()), before.data(), sizeof(SaveBlock)), 0);
}

TEST(SaveBlockTest, GlobalConversionsKeepTheDescriptorFlag) {
    CreateSaveBlock();
    // CreateSaveBlock leaves the block in file order. The fields can be read by name only after
    // this call, which also clears the descriptor's flag.
    SaveBlockToHostOrder();
    EXPECT_FALSE(g_SaveBlockDescriptor.bInFileOrder);
    EXPECT_EQ(g_pSaveBlock->iLastProfile, -1);
    EXPECT_EQ(g_pSaveBlock->audio.uMusicVolume, 200);
    // The writer's hook converts the copy it is given, not the live block.
    std::unique_ptr<SaveBlock> copy(new SaveBlock(*g_pSaveBlock));
    g_SaveBlockDescriptor.pfnToFileOrder(copy.get(), sizeof(SaveBlock));
    // The copy now holds the volume in big-endian form, while the live block, read as a plain
    // field on the next line, still has it in host order.
    EXPECT_EQ(ReadBigEndian16(&copy->audio.uMusicVolume), 200);
    EXPECT_EQ(g_pSaveBlock->audio.uMusicVolume, 200);
    SaveBlockToFileOrder();
    EXPECT_TRUE(g_SaveBlockDescriptor.bInFileOrder);
    // The hook and the in-place conversion must agree byte for byte, or the file would depend on
    // which of the two paths wrote it.
    EXPECT_EQ(std::memcmp(copy.get(), g_pSaveBlock, sizeof(SaveBlock)), 0);
}

// One profile with one saved game, written byte by byte as a file holds it.
TEST(SaveBlockTest, HandBuiltFixtureReadsBackFieldByField) {
    auto block = NewDefaultBlock();
    // Starting from converted defaults keeps every field that is not set below valid; the later
    // demand for zero repairs rests on that.
    ConvertSaveBlockToFileOrder(block.get());
    uint8_t* b = Bytes(block.get());
    WriteBigEndian16(b + 0, 0);  // last profile: slot 0
    uint8_t* prof = b + kProfile0;
    std::memcpy(prof, "Ada", 4);
    std::memcpy(prof + 32, "Lovelace", 9);
    std::memcpy(prof + 64, "20260101120000", 15);
    WriteBigEndian16(prof + 80, 7);
    WriteBigEndian32(prof + 84, 1432);
    std::memcpy(prof + 88, "England", 8);
    WriteBigEndian32(prof + 184, 1);          // board style
    WriteBigEndian32(prof + 188, 2);          // notation
    prof[184 + 8] = 1;                        // piece variant, as written
    WriteBigEndian16(prof + 184 + 12, 350);
    // Negative values are stored as two's complement: -20 becomes 0xFFFFFFEC. The position is 184
    // for the preferences, 16 for the first panel and 12 more for panel 1.
    WriteBigEndian32(prof + 184 + 16 + 12, static_cast<uint32_t>(-20));  // panel 1 x
    WriteBigEndian16(prof + 272 + 8, 5);      // totals[1].won
    WriteBigEndian16(prof + 272 + 12, 2);     // totals[1].tied
    WriteBigEndian32(prof + 4364 + 32 * 2, 9);       // mode 2 clock
    WriteBigEndian16(prof + 4364 + 32 * 2 + 12, 17); // mode 2 opponent
    WriteBigEndian32(prof + 4556, static_cast<uint32_t>(-40));
    WriteBigEndian32(prof + 4560, 3);
    WriteBigEndian16(prof + 4564, 8);         // ladder level
    WriteBigEndian16(prof + 4564 + 2, 3);
    prof[4564 + 4 + 1] = 1;
    // Level totals start 8 bytes into the championship record and take 8 bytes each, so level 8
    // begins at 8 + 8 * 8 = 72, with its losses 2 bytes further on.
    WriteBigEndian16(prof + 4564 + 8 + 8 * 8 + 2, 4);  // level 8 lost

    uint8_t* game = prof + 368 + 2 * 1332;    // the exhibition slot
    // The first 16 entries give white's two ranks from square 0 up. The other 48 are zero and are
    // not used as codes.
    const int32_t start[64] = {0x14, 0x12, 0x13, 0x15, 0x16, 0x13, 0x12, 0x14, 0x11, 0x11, 0x11, 0x11,
                               0x11, 0x11, 0x11, 0x11};
    for (int i = 0; i < 64; ++i) {
        int32_t code = i < 16 ? start[i] : (i >= 48 && i < 56 ? 0x21 : 0);
        // Black's back rank repeats white's with 0x10 added: square 60 takes start[4], so 0x16
        // becomes 0x26.
        if (i >= 56) code = start[i - 56] + 0x10;
        WriteBigEndian32(game + 4 * i, static_cast<uint32_t>(code));
        // A saved game holds two boards: the position before the first move at offset 0 and the
        // position now shown at 1076. They start equal here, and the next two writes play e2e4 on
        // the shown one.
        WriteBigEndian32(game + 1076 + 4 * i, static_cast<uint32_t>(code));
    }
    WriteBigEndian32(game + 1076 + 4 * 12, 0);
    WriteBigEndian32(game + 1076 + 4 * 28, 0x11);
    WriteBigEndian16(game + 256, 0x40);
    WriteBigEndian16(game + 260, 1);
    for (int i = 0; i < 4; ++i) WriteBigEndian16(game + 262 + 2 * i, 1);
    // The origin square sits in the top six bits and the target in the next six: e2 is 12, e4 is
    // 28, and 12 * 1024 + 28 * 16 = 12736 = 0x31C0.
    WriteBigEndian16(game + 272, 0x31C0);     // e2e4
    WriteBigEndian16(game + 784, 1);
    WriteBigEndian16(game + 786, 0);          // black to move
    WriteBigEndian32(game + 788, 4);
    WriteBigEndian16(game + 788 + 12, 17);
    WriteBigEndian32(game + 820 + 4, 1650);   // opponent rating
    WriteBigEndian16(game + 820 + 8, 310);    // upper knight
    WriteBigEndian16(game + 820 + 112, 1);    // book "t"
    game[820 + 118] = 1;                      // analysis, as written
    WriteBigEndian16(game + 940, 2026);
    WriteBigEndian16(game + 942, 3);
    WriteBigEndian16(game + 944, 14);
    WriteBigEndian16(game + 946, 9);
    WriteBigEndian16(game + 948, 26);
    std::memcpy(game + 952, "Mme Roux", 9);
    WriteBigEndian32(game + 1016 + 4, 4);     // clock control
    // Saved as paused on purpose, to contrast with the end of the test, where the restored clock
    // is running.
    WriteBigEndian16(game + 1016 + 2, 1);     // paused
    WriteBigEndian32(game + 1016 + 32 + 4, 812);  // white seconds left

    ConvertSaveBlockToHostOrder(block.get());
    // The result counts as clean only at 0: any repair here would mean that a value above landed
    // at the wrong offset or in the wrong byte order.
    EXPECT_EQ(ValidateSaveBlock(block.get()), 0);
    const ProfileRecord& p = block->profiles[0];
    EXPECT_EQ(block->iLastProfile, 0);
    EXPECT_STREQ(p.szName, "Ada");
    EXPECT_STREQ(p.szSecondName, "Lovelace");
    EXPECT_STREQ(p.szCreated, "20260101120000");
    EXPECT_EQ(p.iIconId, 7);
    EXPECT_EQ(p.iRating, 1432);
    EXPECT_STREQ(p.szCountry, "England");
    EXPECT_EQ(p.prefs.iBoardStyle, 1);
    EXPECT_EQ(p.prefs.iNotation, 2);
    // The variant is stored as written, without a swap, so the test asks for nonzero and not for
    // an exact number.
    EXPECT_NE(p.prefs.iPieceVariant, 0);
    EXPECT_EQ(p.prefs.iAnimationMs, 350);
    EXPECT_EQ(p.prefs.panels[1].iX, -20);
    EXPECT_EQ(p.totals[1].iWon, 5);
    EXPECT_EQ(p.totals[1].iTied, 2);
    EXPECT_EQ(p.modeSettings[2].iClock, 9);
    EXPECT_EQ(p.modeSettings[2].iOpponent, 17);
    EXPECT_EQ(p.iRatingChange, -40);
    EXPECT_EQ(p.iRatedGames, 3);
    EXPECT_EQ(p.championship.iLevel, 8);
    EXPECT_EQ(p.championship.iChosenSlot, 3);
    EXPECT_EQ(p.championship.abBeaten[1], 1);
    EXPECT_EQ(p.championship.levelTotals[8].iLost, 4);

    const SavedGameRecord& g = p.savedGames[2];
    EXPECT_TRUE(g.IsUsed());
    EXPECT_FALSE(p.savedGames[0].IsUsed());
    EXPECT_EQ(g.startSquares[4], 0x16);
    EXPECT_EQ(g.startSquares[60], 0x26);
    EXPECT_EQ(g.squares[28], 0x11);
    EXPECT_EQ(g.startState.uEnPassant, kNoSquare);
    EXPECT_EQ(g.uMoveCount, 1);
    EXPECT_EQ(g.moves[0], 0x31C0);
    EXPECT_EQ(g.iSide, 0);
    EXPECT_EQ(g.modeSettings.iClock, 4);
    EXPECT_EQ(g.opponent.iRating, 1650);
    EXPECT_EQ(g.opponent.upper.iKnightValue, 310);
    EXPECT_EQ(g.opponent.iBookKind, 1);
    EXPECT_NE(g.opponent.iAnalysis, 0);
    EXPECT_EQ(g.date.iYear, 2026);
    EXPECT_EQ(g.date.iMinute, 26);
    EXPECT_STREQ(g.szOpponent, "Mme Roux");
    EXPECT_EQ(g.clock.iControl, 4);
    EXPECT_EQ(g.clock.white.iSecondsLeft, 812);

    // And it plays on.
    GameSnapshot snap;
    snap.TakeFromSavedGame(g);
    BoardModel model;
    // Loading has to accept the stored start position together with the move list. One stored move
    // then gives a visible length of 1 with black to move.
    ASSERT_TRUE(model.LoadSnapshot(snap));
    EXPECT_EQ(model.VisibleLength(), 1);
    EXPECT_TRUE(model.IsBlackToMove());
    ChessClock clock;
    clock.Restore(g.clock);
    // The file said paused, yet Restore hands back a running clock, so a resumed game does not
    // begin in a pause.
    EXPECT_EQ(clock.bPaused, 0);
}

TEST(SaveBlockTest, ValidationRepairsEachIndexField) {
    // Each case breaks one thing in an otherwise valid block and states what the repair must leave
    // behind. The lambdas capture nothing, since they have to convert to plain function pointers.
    struct Case {
        const char* what;
        void (*damage)(SaveBlock*);
        bool (*check)(const SaveBlock&);
    };
    // Damage to a saved game ends in one of two ways. A bad side, count, piece, castle flag,
    // en-passant square or clock control drops the whole game; a bad setting, book value, date or
    // name is mended and the game stays. Many values sit just past a limit: the move list has room
    // for (784 - 272) / 2 = 256 moves, so 257 is one too many. The en-passant value 0x10040 looks
    // like no square in its low half, so the check has to cover the full field.
    const Case cases[] = {
        {"last profile out of range", [](SaveBlock* b) { b->iLastProfile = 42; },
         [](const SaveBlock& b) { return b.iLastProfile == 1; }},
        {"last profile empty slot", [](SaveBlock* b) { b->iLastProfile = 5; },
         [](const SaveBlock& b) { return b.iLastProfile == 1; }},
        {"last profile none while profiles exist", [](SaveBlock* b) { b->iLastProfile = -1; },
         [](const SaveBlock& b) { return b.iLastProfile == 1; }},
        {"icon", [](SaveBlock* b) { b->profiles[1].iIconId = 300; },
         [](const SaveBlock& b) { return b.profiles[1].iIconId == 0; }},
        {"board style", [](SaveBlock* b) { b->profiles[1].prefs.iBoardStyle = -1; },
         [](const SaveBlock& b) { return b.profiles[1].prefs.iBoardStyle == 2; }},
        {"notation", [](SaveBlock* b) { b->profiles[1].prefs.iNotation = 4; },
         [](const SaveBlock& b) { return b.profiles[1].prefs.iNotation == 0; }},
        {"mode clock", [](SaveBlock* b) { b->profiles[1].modeSettings[0].iClock = 21; },
         [](const SaveBlock& b) { return b.profiles[1].modeSettings[0].iClock == 0; }},
        {"mode opponent", [](SaveBlock* b) { b->profiles[1].modeSettings[3].iOpponent = 45; },
         [](const SaveBlock& b) { return b.profiles[1].modeSettings[3].iOpponent == 0; }},
        {"partner -1", [](SaveBlock* b) { b->profiles[1].modeSettings[1].iPartner = -1; },
         [](const SaveBlock& b) { return b.profiles[1].modeSettings[1].iPartner == 0; }},
        {"partner 8", [](SaveBlock* b) { b->profiles[1].modeSettings[1].iPartner = 8; },
         [](const SaveBlock& b) { return b.profiles[1].modeSettings[1].iPartner == 0; }},
        {"commentary", [](SaveBlock* b) { b->profiles[1].modeSettings[2].iCommentary = -5; },
         [](const SaveBlock& b) { return b.profiles[1].modeSettings[2].iCommentary == 0; }},
        {"ladder level", [](SaveBlock* b) { b->profiles[1].championship.iLevel = 21; },
         [](const SaveBlock& b) { return b.profiles[1].championship.iLevel == 0; }},
        {"ladder slot", [](SaveBlock* b) { b->profiles[1].championship.iChosenSlot = 4; },
         [](const SaveBlock& b) { return b.profiles[1].championship.iChosenSlot == 0; }},
        {"unterminated name", [](SaveBlock* b) { std::memset(b->profiles[1].szName, 'x', 32); },
         [](const SaveBlock& b) { return std::strlen(b.profiles[1].szName) == 31; }},
        {"unterminated country", [](SaveBlock* b) { std::memset(b->profiles[1].szCountry, 'y', 96); },
         [](const SaveBlock& b) { return std::strlen(b.profiles[1].szCountry) == 95; }},
        {"saved game side", [](SaveBlock* b) { b->profiles[1].savedGames[0].iSide = 2; },
         [](const SaveBlock& b) { return !b.profiles[1].savedGames[0].IsUsed(); }},
        {"saved game count", [](SaveBlock* b) { b->profiles[1].savedGames[0].uMoveCount = 257; },
         [](const SaveBlock& b) { return !b.profiles[1].savedGames[0].IsUsed(); }},
        {"saved game piece", [](SaveBlock* b) { b->profiles[1].savedGames[0].startSquares[9] = 0x17; },
         [](const SaveBlock& b) { return !b.profiles[1].savedGames[0].IsUsed(); }},
        {"saved game shown piece", [](SaveBlock* b) { b->profiles[1].savedGames[0].squares[9] = -1; },
         [](const SaveBlock& b) { return !b.profiles[1].savedGames[0].IsUsed(); }},
        {"saved game clock", [](SaveBlock* b) { b->profiles[1].savedGames[0].clock.iControl = 42; },
         [](const SaveBlock& b) { return !b.profiles[1].savedGames[0].IsUsed(); }},
        {"saved game castle flag", [](SaveBlock* b) { b->profiles[1].savedGames[0].startState.bBlackKingSide = 9; },
         [](const SaveBlock& b) { return !b.profiles[1].savedGames[0].IsUsed(); }},
        {"saved game en passant", [](SaveBlock* b) { b->profiles[1].savedGames[0].startState.uEnPassant = 0x10040; },
         [](const SaveBlock& b) { return !b.profiles[1].savedGames[0].IsUsed(); }},
        {"saved game settings", [](SaveBlock* b) { b->profiles[1].savedGames[0].modeSettings.iClock = 500; },
         [](const SaveBlock& b) {
             return b.profiles[1].savedGames[0].IsUsed() && b.profiles[1].savedGames[0].modeSettings.iClock == 0;
         }},
        {"saved game book", [](SaveBlock* b) { b->profiles[1].savedGames[0].opponent.iBookKind = 3; },
         [](const SaveBlock& b) {
             return b.profiles[1].savedGames[0].IsUsed() && b.profiles[1].savedGames[0].opponent.iBookKind == 0;
         }},
        {"coach level", [](SaveBlock* b) { b->profiles[1].modeSettings[0].iCoachLevel = 1000; },
         [](const SaveBlock& b) { return b.profiles[1].modeSettings[0].iCoachLevel == 3; }},
        {"side switch", [](SaveBlock* b) { b->profiles[1].modeSettings[2].bHumanPlaysWhite = 7; },
         [](const SaveBlock& b) { return b.profiles[1].modeSettings[2].bHumanPlaysWhite == 1; }},
        {"saved game date", [](SaveBlock* b) { b->profiles[1].savedGames[0].date.iMonth = 13; },
         [](const SaveBlock& b) {
             return b.profiles[1].savedGames[0].IsUsed() && b.profiles[1].savedGames[0].date.iMonth == 1;
         }},
        {"saved game book depth", [](SaveBlock* b) { b->profiles[1].savedGames[0].opponent.iBookDepth = -4; },
         [](const SaveBlock& b) {
             return b.profiles[1].savedGames[0].IsUsed() && b.profiles[1].savedGames[0].opponent.iBookDepth == 0;
         }},
        {"saved game opponent name", [](SaveBlock* b) { std::memset(b->profiles[1].savedGames[0].szOpponent, 'z', 64); },
         [](const SaveBlock& b) { return std::strlen(b.profiles[1].savedGames[0].szOpponent) == 63; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh block per case keeps one case's damage from hiding or causing a repair in the
        // next.
        auto block = NewDefaultBlock();
        ProfileManager manager(block.get());
        // The stub reports success without touching a disk, so saves that go through the writer
        // leave no file behind.
        SetSaveFileWriter([] { return true; });
        ASSERT_EQ(manager.CreateProfile(String(u"One"), 3, String(u"Here"), String()), 0);
        ASSERT_EQ(manager.CreateProfile(String(u"Two"), 4, String(), String()), 0);
        // Slot 1 ends up as the only used slot. All three last-profile cases must therefore arrive
        // at 1, and a repair that simply fell back to slot 0 would fail.
        block->iLastProfile = 1;
        block->profiles[0].szName[0] = 0;  // slot 0 free again: "Two" stays in slot 1
        SavedGameRecord& g = block->profiles[1].savedGames[0];
        {
            BoardModel model;
            ASSERT_TRUE(gametest::Play(model, {"e2e4", "c7c5"}));
            GameSnapshot snap;
            snap.TakeFromBoard(model);
            snap.WriteToSavedGame(g);
            // The shown squares are filled separately from the snapshot; the shown-piece case
            // damages this array, not startSquares.
            CopySquaresFromBoard(g.squares, model);
        }
        auto reference = NewDefaultBlock();
        *reference = *block;
        // The copy is taken before the damage and must need no repair. That ties the count below
        // to the damage alone.
        EXPECT_EQ(ValidateSaveBlock(reference.get()), 0);

        c.damage(block.get());
        EXPECT_GT(ValidateSaveBlock(block.get()), 0);
        EXPECT_TRUE(c.check(*block));
        EXPECT_EQ(ValidateSaveBlock(block.get()), 0);  // a repaired block stays as it is
        // 1200 is the rating the new profile started with; mending one field must not reset the
        // rest of its profile.
        EXPECT_EQ(block->profiles[1].iRating, 1200);
        EXPECT_EQ(std::memcmp(&block->audio, &reference->audio, sizeof(AudioOptions)), 0);
    }
    // The writer is global, so a stub left in place would keep later tests from writing a real
    // file.
    SetSaveFileWriter(nullptr);
}

namespace {

// A block in file order with four profiles and saved games.
std::vector<uint8_t> ValidFileBlock() {
    auto block = NewDefaultBlock();
    ProfileManager manager(block.get());
    const char16_t* names[] = {u"Anna", u"Boris", u"Chloe", u"Dev"};
    for (int i = 0; i < 4; ++i) manager.CreateProfile(String(names[i]), i, String(u"Land"), String());
    block->iLastProfile = 2;
    for (int p = 0; p < 4; ++p) {
        for (int s = 0; s < 3; ++s) {
            BoardModel model;
            gametest::Play(model, {"d2d4", "g8f6", "c2c4", "e7e6"});
            GameSnapshot snap;
            snap.TakeFromBoard(model);
            SavedGameRecord& g = block->profiles[p].savedGames[s];
            snap.WriteToSavedGame(g);
            CopySquaresFromBoard(g.squares, model);
            ChessClock clock;
            clock.Start(s, false, true);
            g.clock = clock.State();
        }
    }
    // The conversion works in place, so the block is no longer usable by field name after this and
    // only its bytes are returned.
    ConvertSaveBlockToFileOrder(block.get());
    return std::vector<uint8_t>(Bytes(block.get()), Bytes(block.get()) + sizeof(SaveBlock));
}

}  // namespace

TEST(SaveBlockTest, FuzzedFieldsLoadWithoutACrashAndKeepValidProfiles) {
    ASSERT_TRUE(gametest::UseHeadless());
    SetSaveFileWriter([] { return true; });
    const std::vector<uint8_t> valid = ValidFileBlock();
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = valid;
        // Damage only inside profiles 1 and 3 (and the shared header).
        int damaged[2] = {1, 3};
        // Between 1 and 40 bytes are overwritten per round. A hit may write the value that was
        // already there.
        int hits = 1 + static_cast<int>(rng() % 40);
        for (int h = 0; h < hits; ++h) {
            size_t base = kProfile0 + damaged[rng() % 2] * kProfileBytes;
            // About one hit in eight lands in the shared header, below 2076, and can spoil the
            // last-profile index; the others stay within the chosen profile's 4928 bytes.
            size_t offset = (rng() % 8 == 0) ? rng() % kProfile0 : base + rng() % kProfileBytes;
            bytes[offset] = static_cast<uint8_t>(rng());
        }
        std::unique_ptr<SaveBlock> block(new SaveBlock);
        std::memcpy(block.get(), bytes.data(), sizeof(SaveBlock));
        ConvertSaveBlockToHostOrder(block.get());
        ValidateSaveBlock(block.get());

        // Profiles 0 and 2 come through whole.
        for (int p : {0, 2}) {
            std::unique_ptr<SaveBlock> ref(new SaveBlock);
            std::memcpy(ref.get(), valid.data(), sizeof(SaveBlock));
            ConvertSaveBlockToHostOrder(ref.get());
            // The reference is converted but not validated, so this also shows that validation
            // leaves a good profile untouched to the last byte.
            ASSERT_EQ(std::memcmp(&block->profiles[p], &ref->profiles[p], sizeof(ProfileRecord)), 0) << round;
        }

        // Everything that reads the block copes.
        ProfileManager manager(block.get());
        manager.SelectLastProfile();
        // Whatever the header held, a usable slot must come out of the selection.
        ASSERT_GE(manager.GetCurrentSlot(), 0);
        ProfileSummaryArray list;
        manager.ListProfiles(&list, false);
        // Only the two undamaged profiles are certain to be listed, as a hit on the first name
        // byte can empty slot 1 or 3.
        EXPECT_GE(list.Count(), 2);
        manager.GetPartnerSummary();
        EXPECT_GE(manager.GetPieceSet(), 0);
        for (int p = 0; p < kProfileSlots; ++p) {
            for (int s = 0; s < kSavedGameSlots; ++s) {
                const SavedGameRecord& g = block->profiles[p].savedGames[s];
                if (!g.IsUsed()) continue;
                GameSnapshot snap;
                snap.TakeFromSavedGame(g);
                BoardModel model;
                // The result is ignored: a damaged move list may be refused, and the test asks
                // only that loading it does not crash.
                model.LoadSnapshot(snap);
                ChessClock clock;
                clock.Restore(g.clock);
                clock.Tick();
                // A null control would mean that a bad control index got past validation, which
                // has to drop such a game.
                ASSERT_NE(clock.GetControl(), nullptr);
            }
        }
    }
    SetSaveFileWriter(nullptr);
}

TEST(SaveBlockTest, ThroughTheContainerAndBack) {
    const std::vector<uint8_t> valid = ValidFileBlock();
    std::vector<uint8_t> container;
    ASSERT_TRUE(PackSaveContainer(kSaveContainerVersion, kSaveContainerMode, valid.data(),
                                  static_cast<uint32_t>(valid.size()), &container));
    std::vector<uint8_t> payload;
    ASSERT_TRUE(UnpackSaveContainer(container.data(), container.size(), &payload));
    // The container must hand back the payload in file order exactly as it went in; the byte swap
    // is a separate step outside it.
    ASSERT_EQ(payload, valid);
}

TEST(SaveBlockTest, NarrowedTextsAreCutAtTheirField) {
    struct Case {
        size_t size;
        const char16_t* text;
        const char* expected;
    };
    // The size includes the terminator, so 8 leaves room for 7 characters: "exactly" fits and
    // "eight ch" loses its h. U+00E9 becomes the single byte 0xE9, while the euro sign has no such
    // byte and turns into a question mark. A size of 1 leaves just the terminator.
    const Case cases[] = {{8, u"short", "short"},
                          {8, u"exactly", "exactly"},
                          {8, u"eight ch", "eight c"},
                          {8, u"much longer than the field", "much lo"},
                          {8, u"caf\u00e9\u20ac", "caf\xe9?"},
                          {1, u"x", ""}};
    for (const Case& c : cases) {
        char field[12];
        // The filler shows writes past the field: with size 8, bytes 8 to 11 must still be '#'
        // afterwards.
        std::memset(field, '#', sizeof field);
        NarrowToField(field, c.size, c.text);
        EXPECT_STREQ(field, c.expected);
        for (size_t i = c.size; i < sizeof field; ++i) EXPECT_EQ(field[i], '#');
    }
}

using testtext::CePath;

// The whole road: the running block written to the file, a new run reading
// it back; then a file with a damaged saved game.
TEST(SaveBlockTest, FileRoundTripAndADamagedFile) {
    ASSERT_TRUE(gametest::UseHeadless());
    char pattern[] = "/tmp/bw_saveblock_XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // The program path decides where the save file goes, so this has to come before the first load
    // or save, or the test would work in another folder.
    SetProgramPathOverride(CePath(folder + "/boardwise.exe").c_str());
    ResetDataPaths();
    SetSaveFileWriter(nullptr);

    CreateSaveBlock();
    EXPECT_FALSE(LoadSaveData());  // no file yet: the defaults, in host order
    EXPECT_FALSE(g_SaveBlockDescriptor.bInFileOrder);
    {
        ProfileManager manager;
        manager.SelectLastProfile();  // creates the default profile and writes
        ASSERT_EQ(manager.CreateProfile(String(u"Zoe"), 5, String(u"Malta"), String()), 0);
        manager.SelectProfile(String(u"Zoe"));
        BoardModel model;
        ASSERT_TRUE(gametest::Play(model, {"e2e4", "e7e5"}));
        GameSnapshot snap;
        snap.TakeFromBoard(model);
        snap.WriteToSavedGame(*manager.GetSavedGame(0));
        CopySquaresFromBoard(manager.GetSavedGame(0)->squares, model);
        ASSERT_TRUE(WriteSaveFile());  // the quit path: the host-order block through the hook
    }
    // Writing converts a copy, so the running block stays in host order and the game could go on
    // after a save.
    EXPECT_FALSE(g_SaveBlockDescriptor.bInFileOrder);

    // Going back to the defaults stands in for a new run: whatever is found below can only have
    // come from the file.
    CreateSaveBlock();
    ResetDataPaths();
    EXPECT_TRUE(LoadSaveData());
    EXPECT_EQ(g_pSaveBlock->iLastProfile, 1);
    EXPECT_STREQ(g_pSaveBlock->profiles[1].szName, "Zoe");
    EXPECT_EQ(g_pSaveBlock->profiles[1].iIconId, 5);
    ASSERT_TRUE(g_pSaveBlock->profiles[1].savedGames[0].IsUsed());
    EXPECT_EQ(g_pSaveBlock->profiles[1].savedGames[0].uMoveCount, 2);

    // Damage the saved game and one mode setting, store it, read it again.
    g_pSaveBlock->profiles[1].savedGames[0].squares[20] = 0x99;
    g_pSaveBlock->profiles[1].modeSettings[0].iOpponent = 1000;
    // The write succeeds although the block holds bad values; what matters is that the load
    // afterwards yields a mended block.
    ASSERT_TRUE(WriteSaveFile());
    CreateSaveBlock();
    ResetDataPaths();
    EXPECT_TRUE(LoadSaveData());
    EXPECT_STREQ(g_pSaveBlock->profiles[0].szName, "Player");
    EXPECT_STREQ(g_pSaveBlock->profiles[1].szName, "Zoe");
    EXPECT_STREQ(g_pSaveBlock->profiles[1].szCountry, "Malta");
    // Only the damaged game is gone and the opponent index is back at 0, while both profiles keep
    // their names and Zoe her country.
    EXPECT_FALSE(g_pSaveBlock->profiles[1].savedGames[0].IsUsed());
    EXPECT_EQ(g_pSaveBlock->profiles[1].modeSettings[0].iOpponent, 0);

    // Puts the shared path and block back before the folder is deleted, so that later tests do not
    // look for a file in it.
    SetProgramPathOverride(nullptr);
    ResetDataPaths();
    CreateSaveBlock();
    std::string cmd = "rm -rf '" + folder + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}
