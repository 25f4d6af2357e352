/*
 * Exercises ProfileManager on the global save block: creating, finding, renaming and deleting
 * profiles, their partners, preferences and audio options, and the saved games of each mode. A
 * test usually creates profiles, selects one by name, changes it through the manager, and then
 * checks the result through a getter or directly in g_pSaveBlock. The block, the file writer and
 * the hooks are global state, so the fixture sets them up before each test and removes the writer
 * and hooks afterwards. Profiles fill the slots in order of creation, which is why the tests can
 * name slots by number.
 */
#include "game/profile_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/resources/savedata.h"
#include "game/board_model.h"
#include "game/clock.h"
#include "game/opponent.h"
#include "game_test_util.h"

namespace {

int g_writes = 0;
// Stands in for the save file writer: it counts the calls and reports success, so no file is
// involved.
bool CountingWriter() {
    ++g_writes;
    return true;
}

class ProfileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gametest::UseHeadless());
        CreateSaveBlock();
        // The tests read and write record fields as plain integers, so the block must be in host
        // order before the manager or a test uses it.
        SaveBlockToHostOrder();
        SetSaveFileWriter(CountingWriter);
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        g_writes = 0;
        manager.reset(new ProfileManager());
    }
    // The writer and hooks are global and would otherwise stay installed for the next test.
    void TearDown() override {
        SetSaveFileWriter(nullptr);
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
    }
    // The second name is empty by default. Empty second names do not collide, so many profiles can
    // be created this way.
    int32_t Create(const char16_t* name, const char16_t* second = u"") {
        return manager->CreateProfile(String(name), 1, String(u"Nowhere"), String(second));
    }
    std::unique_ptr<ProfileManager> manager;
};

}  // namespace

TEST_F(ProfileManagerTest, FirstStartCreatesTheDefaultProfileAndWrites) {
    manager->SelectLastProfile();
    EXPECT_EQ(manager->GetCurrentSlot(), 0);
    EXPECT_EQ(g_pSaveBlock->iLastProfile, 0);
    EXPECT_EQ(manager->GetName(), u"Player");
    EXPECT_EQ(g_pSaveBlock->profiles[0].iRating, 1200);
    EXPECT_EQ(manager->GetIconId(), 0);
    EXPECT_EQ(std::strlen(g_pSaveBlock->profiles[0].szCreated), 14u);
    EXPECT_EQ(manager->Ladder().iSlot, 0);
    // Creating and selecting the default profile together cost one write.
    EXPECT_EQ(g_writes, 1);
    // The block must be back in host order once the write is done, because its fields go on being
    // read directly.
    EXPECT_FALSE(g_SaveBlockDescriptor.bInFileOrder);

    // The next start selects it again.
    ProfileManager again;
    again.SelectLastProfile();
    EXPECT_EQ(again.GetCurrentSlot(), 0);
    // A second manager on the same block finds the stored profile, so slot 1 stays empty instead
    // of receiving another default.
    EXPECT_EQ(g_pSaveBlock->profiles[1].szName[0], 0);
}

// The codes depend on the order of the tests: an empty name is reported first, then a full table,
// then a name already in use. Ann takes slot 0 and P1 to P7 take slots 1 to 7, which fills the
// table.
TEST_F(ProfileManagerTest, CreationCodes) {
    EXPECT_EQ(Create(u""), kProfileEmptyName);
    EXPECT_EQ(Create(u"Ann", u"ann@home"), kProfileOk);
    EXPECT_EQ(Create(u"Ann"), kProfileNameInUse);
    EXPECT_EQ(Create(u"Bob", u"ann@home"), kProfileSecondNameInUse);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(Create(String(u"P%d", i).GetBuffer()), kProfileOk);
    EXPECT_FALSE(manager->HasFreeSlot());
    EXPECT_EQ(manager->FindFreeSlot(), -1);
    EXPECT_EQ(Create(u"Ninth"), kProfileNoFreeSlot);
    EXPECT_EQ(Create(u""), kProfileEmptyName);  // tested before the free slot
    // Ann exists, but the full table is noticed before the name is compared.
    EXPECT_EQ(Create(u"Ann"), kProfileNoFreeSlot);
    EXPECT_EQ(manager->FindProfile(String(u"P3")), 3);
    EXPECT_EQ(manager->FindProfileBySecondName(String(u"ann@home")), 0);
    // P1 to P7 have an empty second name, yet searching for one finds nobody.
    EXPECT_EQ(manager->FindProfileBySecondName(String(u"")), -1);
    const ProfileRecord& p = g_pSaveBlock->profiles[0];
    EXPECT_EQ(p.iRating, 1200);
    EXPECT_EQ(p.prefs.iBoardStyle, 2);
    EXPECT_EQ(p.prefs.iAnimationMs, 200);
    EXPECT_EQ(p.modeSettings[4].iCoachLevel, 3);
    EXPECT_FALSE(p.savedGames[1].IsUsed());
}

TEST_F(ProfileManagerTest, LongTextsAreCutAtTheirFields) {
    const char16_t* longName = u"A name far longer than thirty-one bytes, surely";
    ASSERT_EQ(manager->CreateProfile(String(longName), 2, String(u"C"), String(u"second")), kProfileOk);
    const ProfileRecord& p = g_pSaveBlock->profiles[0];
    EXPECT_EQ(std::strlen(p.szName), 31u);
    EXPECT_STREQ(p.szSecondName, "second");  // the neighbour is intact
    // The name finds its profile as it was stored.
    EXPECT_EQ(Create(longName), kProfileNameInUse);
    manager->SelectProfile(String(longName));
    ASSERT_EQ(manager->GetCurrentSlot(), 0);
    String country(u"x");
    // The country grows to 1 + 8 * 16 = 129 characters, well past the 95 that fit.
    for (int i = 0; i < 8; ++i) country += u"0123456789abcdef";
    manager->SetCountry(country);
    EXPECT_EQ(std::strlen(p.szCountry), 95u);
    EXPECT_EQ(p.prefs.iBoardStyle, 2);  // the field after the country
    EXPECT_EQ(manager->SetSecondName(String(u"0123456789012345678901234567890123456789")), kProfileOk);
    EXPECT_EQ(std::strlen(p.szSecondName), 31u);
    EXPECT_EQ(p.szCreated[0], '2');
}

TEST_F(ProfileManagerTest, RenameAndSecondName) {
    Create(u"Ann", u"a@x");
    Create(u"Bob", u"b@x");
    manager->SelectProfile(String(u"Ann"));
    // A profile's own name does not count as taken, so renaming it to itself succeeds. The same
    // holds for its second name further down.
    EXPECT_EQ(manager->RenameProfile(String(u"Ann")), kProfileOk);
    EXPECT_EQ(manager->GetName(), u"Ann");
    EXPECT_EQ(manager->RenameProfile(String(u"")), kProfileEmptyName);
    EXPECT_EQ(manager->RenameProfile(String(u"Bob")), kProfileNameInUse);
    EXPECT_EQ(manager->RenameProfile(String(u"Anna")), kProfileOk);
    EXPECT_EQ(manager->GetName(), u"Anna");
    EXPECT_EQ(manager->SetSecondName(String(u"a@x")), kProfileOk);
    EXPECT_EQ(manager->SetSecondName(String(u"b@x")), kProfileSecondNameInUse);
    EXPECT_EQ(manager->SetSecondName(String(u"c@x")), kProfileOk);
    EXPECT_EQ(manager->GetSecondName(), u"c@x");
    manager->SetIconId(12);
    EXPECT_EQ(manager->GetIconId(), 12);
    // Selecting an unknown name keeps the current selection rather than clearing it.
    manager->SelectProfile(String(u"Nobody"));
    EXPECT_EQ(manager->GetCurrentSlot(), 0);
}

// The partner is stored as a slot number in mode 1's settings, where 0 stands for no partner. The
// manager reports that as -1, so callers need not know the stored form. Host fills slot 0 here,
// and the real partner sits in slot 2.
TEST_F(ProfileManagerTest, PartnerSlotZeroMeansNone) {
    Create(u"Host");
    Create(u"Guest");
    Create(u"Other");
    manager->SelectProfile(String(u"Guest"));
    manager->SetPartner(String(u"Other"));
    EXPECT_EQ(manager->GetPartnerSlot(), 2);
    EXPECT_EQ(manager->GetPartnerSummary().name, u"Other");

    // An unknown name resets the stored partner to 0 instead of keeping the earlier one.
    manager->SetPartner(String(u"Nobody"));
    EXPECT_EQ(g_pSaveBlock->profiles[1].modeSettings[1].iPartner, 0);
    EXPECT_EQ(manager->GetPartnerSlot(), -1);
    EXPECT_TRUE(manager->GetPartnerSummary().name.IsEmpty());

    // An empty or out-of-range slot counts as no partner.
    g_pSaveBlock->profiles[1].modeSettings[1].iPartner = 5;
    EXPECT_EQ(manager->GetPartnerSlot(), -1);
    g_pSaveBlock->profiles[1].modeSettings[1].iPartner = -1;
    EXPECT_EQ(manager->GetPartnerSlot(), -1);
    g_pSaveBlock->profiles[1].modeSettings[1].iPartner = 99;
    EXPECT_EQ(manager->GetPartnerSlot(), -1);
    EXPECT_TRUE(manager->GetPartnerSummary().name.IsEmpty());
}

TEST_F(ProfileManagerTest, DeletingAPartnerClearsTheReference) {
    Create(u"Host");
    Create(u"Guest");
    Create(u"Other");
    manager->SelectProfile(String(u"Host"));
    manager->SetPartner(String(u"Other"));
    manager->SelectProfile(String(u"Guest"));
    manager->SetPartner(String(u"Other"));
    manager->DeleteProfile(String(u"Other"));
    EXPECT_FALSE(g_pSaveBlock->profiles[2].IsUsed());
    EXPECT_EQ(g_pSaveBlock->profiles[2].iIconId, -1);
    // Both profiles lose the reference, not just the selected one. A number left behind would
    // point at whichever profile took slot 2 next.
    EXPECT_EQ(g_pSaveBlock->profiles[0].modeSettings[1].iPartner, 0);
    EXPECT_EQ(g_pSaveBlock->profiles[1].modeSettings[1].iPartner, 0);
    manager->DeleteProfile(String(u"Nobody"));
    EXPECT_TRUE(g_pSaveBlock->profiles[0].IsUsed());
}

TEST_F(ProfileManagerTest, ListAndSummaries) {
    Create(u"A");
    Create(u"B");
    Create(u"C");
    // This leaves a gap at slot 1. The list closes it, so C is entry 1 there while its record
    // remains in slot 2.
    manager->DeleteProfile(String(u"B"));
    manager->SelectProfile(String(u"C"));
    // The totals are spread over three modes to show that a summary adds them up: won 2 + 1 = 3,
    // lost 4.
    g_pSaveBlock->profiles[0].totals[0].iWon = 2;
    g_pSaveBlock->profiles[0].totals[3].iWon = 1;
    g_pSaveBlock->profiles[0].totals[5].iLost = 4;
    ProfileSummaryArray all;
    manager->ListProfiles(&all, false);
    ASSERT_EQ(all.Count(), 2);
    EXPECT_EQ(all[0].name, u"A");
    EXPECT_EQ(all[0].totals.iWon, 3);
    EXPECT_EQ(all[0].totals.iLost, 4);
    EXPECT_EQ(all[0].created.GetLength(), 14);
    EXPECT_EQ(all[1].name, u"C");
    ProfileSummaryArray others;
    // Passing true leaves out the selected profile, here C.
    manager->ListProfiles(&others, true);
    ASSERT_EQ(others.Count(), 1);
    EXPECT_EQ(others[0].name, u"A");
    ProfileSummary s = manager->GetCurrentSummary();
    EXPECT_EQ(s.country, u"Nowhere");
    EXPECT_EQ(s.iRating, 1200);
    // The summary of the current profile leaves the creation stamp empty, unlike the entries made
    // by ListProfiles.
    EXPECT_TRUE(s.created.IsEmpty());
    manager->SetRating(2, 1250);
    manager->SetRating(2, 1230);
    EXPECT_EQ(g_pSaveBlock->profiles[2].iRating, 1230);
    // The steps are +50 and -20, and the stored change is their net, 30, not the last step alone.
    EXPECT_EQ(g_pSaveBlock->profiles[2].iRatingChange, 30);
}

TEST_F(ProfileManagerTest, PieceSetsAndApplyHooks) {
    // The hooks are plain function pointers, so the lambdas cannot capture; static variables let
    // them pass their arguments out.
    static int32_t s_pieceSet, s_sound, s_music, s_panels;
    SetProfileManagerHooks({[](const ProfilePreferences&, int32_t set) { s_pieceSet = set; },
                            [](int32_t sound, int32_t music) { s_sound = sound; s_music = music; },
                            [](bool on) { s_panels = on ? 1 : 0; }, nullptr});
    Create(u"A");
    manager->SelectProfile(String(u"A"));
    EXPECT_EQ(g_writes, 1);
    EXPECT_EQ(s_pieceSet, 0);
    struct Case {
        int32_t style, variant, set;
    };
    // Styles 2, 1 and 0 start at sets 0, 2 and 4, and a nonzero variant adds 1: style 0 with
    // variant 7 gives 4 + 1 = 5. An unknown style gives -1.
    const Case cases[] = {{2, 0, 0}, {2, 1, 1}, {1, 0, 2}, {1, 1, 3}, {0, 0, 4}, {0, 7, 5}, {3, 0, -1}};
    for (const Case& c : cases) {
        ProfilePreferences prefs = manager->GetPreferences();
        prefs.iBoardStyle = c.style;
        prefs.iPieceVariant = static_cast<int16_t>(c.variant);
        manager->SetPreferences(prefs);
        EXPECT_EQ(manager->GetPieceSet(), c.set);
    }
    manager->ApplyPreferences();
    // The last case left style 3 in the preferences, so the hook receives -1 and has to cope with
    // it.
    EXPECT_EQ(s_pieceSet, -1);

    AudioOptions options = manager->GetAudioOptions();
    options.bMusicOn = 0;
    options.uSoundVolume = 90;
    options.bAnimatePanels = 0;
    manager->SetAudioOptions(options);
    // Set to 1 first, so the 0 below can only come from the hook.
    s_panels = 1;
    manager->ApplyAudioOptions();
    EXPECT_EQ(s_sound, 90);
    // Switched-off music reaches the hook as volume 0, while the sound volume passes through as
    // 90.
    EXPECT_EQ(s_music, 0);
    EXPECT_EQ(s_panels, 0);
}

TEST_F(ProfileManagerTest, ModeSettingsAndSlots) {
    Create(u"A");
    manager->SelectProfile(String(u"A"));
    ModeSettings m = manager->GetModeSettings(3);
    EXPECT_EQ(m.iCoachLevel, 3);
    m.iClock = 7;
    manager->SetModeSettings(3, m);
    EXPECT_EQ(manager->GetModeSettings(3).iClock, 7);
    // The write to mode 6 is dropped, and reading it back gives settings with clock 0 rather than
    // the 7 held in m.
    manager->SetModeSettings(6, m);  // no such stored mode
    EXPECT_EQ(manager->GetModeSettings(6).iClock, 0);
    EXPECT_TRUE(ProfileManager::HasSaveSlot(2));
    EXPECT_FALSE(ProfileManager::HasSaveSlot(3));
    // A mode without a save slot gives null, so callers must check the pointer before reading the
    // record.
    EXPECT_EQ(manager->GetSavedGame(3), nullptr);
    EXPECT_EQ(manager->GetSavedGame(-1), nullptr);
    EXPECT_FALSE(manager->IsSavedGameUsed(7));
}

namespace {

// The running game that the save hook writes.
struct RunningGame {
    BoardModel model;
    ChessClock clock;
    LoadedOpponent opponent;
    int32_t opponentIndex = 17;
};
// The save hook receives only a record and a mode, so the running game has to reach it through
// this global.
RunningGame* g_game = nullptr;

// Called by SaveCurrentGame to fill the record of a mode. g_pProfileManager and g_game must both
// be set by then. The opponent's name is deliberately longer than the 63 characters the record
// keeps.
void FillFromRunningGame(SavedGameRecord* record, int32_t mode) {
    ModeSettings settings = g_pProfileManager->GetModeSettings(mode);
    FillSavedGame(record, g_game->model, g_game->clock, mode, settings, &g_game->opponent, g_game->opponentIndex,
                  String(u"Mlle Dupont, the longest-named opponent of the whole club, or nearly"));
}

}  // namespace

TEST_F(ProfileManagerTest, SavedGamesOfEachMode) {
    RunningGame game;
    g_game = &game;
    g_pProfileManager = manager.get();
    std::memset(&game.opponent, 0, sizeof game.opponent);
    game.opponent.record.iRating = 1555;
    SetProfileManagerHooks({nullptr, nullptr, nullptr, FillFromRunningGame});
    Create(u"A");
    manager->SelectProfile(String(u"A"));
    game.clock.Start(2, false, true);
    ASSERT_TRUE(gametest::Play(game.model, {"e2e4", "e7e5", "g1f3"}));
    game.clock.MoveMade(true);
    game.clock.bPaused = 1;

    EXPECT_EQ(manager->SaveCurrentGame(2), 1);  // exhibition
    EXPECT_EQ(manager->SaveCurrentGame(1), 1);  // vs human
    // Mode 4 reports success as well, although nothing is stored for it.
    EXPECT_EQ(manager->SaveCurrentGame(4), 1);  // ignored
    const SavedGameRecord* exhibition = manager->GetSavedGame(2);
    const SavedGameRecord* vsHuman = manager->GetSavedGame(1);
    ASSERT_TRUE(exhibition->IsUsed());
    EXPECT_EQ(exhibition->opponent.iRating, 1555);
    // Mode 2 keeps the opponent's record and index. The same hook data saved under mode 1 leaves
    // both at zero, since the opponent there is a person.
    EXPECT_EQ(exhibition->modeSettings.iOpponent, 17);
    EXPECT_EQ(vsHuman->opponent.iRating, 0);
    EXPECT_EQ(vsHuman->modeSettings.iOpponent, 0);
    EXPECT_EQ(exhibition->uMoveCount, 3);
    EXPECT_EQ(exhibition->iSide, 0);
    EXPECT_EQ(std::strlen(exhibition->szOpponent), 63u);
    EXPECT_EQ(exhibition->date.iYear, 2026);
    EXPECT_EQ(exhibition->squares[MakeSquare(2, 5)], 0x12);
    EXPECT_EQ(exhibition->clock.iControl, 2);
    EXPECT_FALSE(manager->IsSavedGameUsed(0));

    SavedGameEntryArray entries;
    manager->ListSavedGames(2, &entries);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries[0].iSavedGameSlot, 2);
    // Three half-moves were played, so Black is to move.
    EXPECT_EQ(entries[0].bWhiteToMove, 0);
    EXPECT_EQ(entries[0].opponentName.GetLength(), 63);
    // The array still holds the entry from mode 2. Listing an unused mode must empty it rather
    // than add to it.
    manager->ListSavedGames(0, &entries);
    EXPECT_EQ(entries.Count(), 0);

    // Continued: the same position, and the clock runs although it was
    // saved paused.
    GameSnapshot snap;
    snap.TakeFromSavedGame(*exhibition);
    BoardModel model;
    ASSERT_TRUE(model.LoadSnapshot(snap));
    for (uint32_t s = 0; s < 64; ++s) EXPECT_EQ(model.GetPiece(s), game.model.GetPiece(s));
    ChessClock clock;
    clock.Restore(exhibition->clock);
    // Black is on move, so it is Black's time that runs: 3000 ms take three seconds off.
    int32_t before = clock.black.iSecondsLeft;
    HeadlessAdvanceTime(3000);
    clock.Tick();
    EXPECT_EQ(clock.black.iSecondsLeft, before - 3);

    manager->ClearSavedGame(2);
    EXPECT_FALSE(manager->IsSavedGameUsed(2));
    // Both globals point at objects that end with this test, so they are cleared before those go
    // away.
    g_pProfileManager = nullptr;
    g_game = nullptr;
}
