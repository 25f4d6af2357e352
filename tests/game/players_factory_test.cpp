// The player factory and the network and viewer kinds.
#include <gtest/gtest.h>

#include <memory>

#include "framework/resources/text_table.h"
#include "game/game_session.h"
#include "game/players.h"
#include "test_texts.h"

TEST(PlayersFactory, EachTypeBuildsItsKindAndOthersNone) {
    GameSettings settings;
    GameSession session(&settings);
    for (int32_t type : {kPlayerComputer, kPlayerHuman, kPlayerNetwork, kPlayerViewer}) {
        // The returned player belongs to the caller, so it goes straight into a unique_ptr that
        // frees it at the end of each pass.
        std::unique_ptr<Player> p(CreatePlayer(type, 1, &session));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->iType, type);
        EXPECT_EQ(p->bSide, 1);
        EXPECT_EQ(p->pSession, &session);
    }
    // Types outside the four known values, below or above them, give null rather than a default
    // kind, so a caller has to test the result.
    for (int32_t type : {0, 5, -1, 99}) EXPECT_EQ(CreatePlayer(type, 0, &session), nullptr);
}

TEST(PlayersFactory, ViewerNamesAndRating) {
    LoadGameTexts();
    GameSettings settings;
    GameSession session(&settings);
    // The first argument is the side, 1 for White and 0 for Black. With no name set, the side
    // picks the text: 741 for White, 740 for Black.
    ViewerPlayer white(1, &session), black(0, &session);
    EXPECT_TRUE(white.GetName() == g_pTexts->Get(741));
    EXPECT_TRUE(black.GetName() == g_pTexts->Get(740));
    EXPECT_FALSE(white.GetName().IsEmpty());
    EXPECT_TRUE(white.GetDescription() == g_pTexts->Get(456));
    white.SetName(String(u"Morphy, Paul"));
    EXPECT_TRUE(white.GetName() == u"Morphy, Paul");
    EXPECT_EQ(white.GetRating(), 0);
    EXPECT_EQ(white.GetPortrait().iSheet, PortraitCell::kOpponentPortraits);
    EXPECT_EQ(white.GetPortrait().iCell, 0);
}

// Portraits end at index 44 and profile icons at 29. The first index past the end gives kNone, or
// an empty name.
TEST(PlayersFactory, LookupsStayInsideTheirTables) {
    EXPECT_EQ(GetOpponentPortrait(44).iCell, 44);
    EXPECT_EQ(GetOpponentPortrait(45).iSheet, PortraitCell::kNone);
    EXPECT_EQ(GetProfileIcon(29).iCell, 29);
    EXPECT_EQ(GetProfileIcon(30).iSheet, PortraitCell::kNone);
    EXPECT_EQ(GetProfileIcon(-1).iSheet, PortraitCell::kNone);
    EXPECT_TRUE(GetOpponentName(45).IsEmpty());
}
