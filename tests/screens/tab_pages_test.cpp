// The tabbed setup screens opened as a player opens them: the real root,
// popup animation on, taps at the places the buttons are drawn. However the
// opening animation ends, only the first tab's page shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/resources/savedata.h"
#include "framework/resources/text_table.h"
#include "framework/widgets/button.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"
#include "port/sound/sound_headless.h"
#include "screens/app_root.h"
#include "screens/championship_screen.h"
#include "screens/chess_club_menu.h"
#include "screens/game_states.h"
#include "screens/main_menu.h"
#include "screens/new_game_menu.h"
#include "screens/tab_page.h"
#include "support/root_fixture.h"
#include "support/widget_tree.h"

namespace {

using testsupport::Centre;
using testsupport::ShownWidgets;

// The shown widget saying pack text `text` that a tap at its centre reaches.
Widget* Saying(int32_t text) {
    const std::u16string wanted = g_pTexts->Get(text).GetBuffer();
    for (Widget* w : ShownWidgets()) {
        const String* s = nullptr;
        if (auto* b = dynamic_cast<Button*>(w)) s = &b->GetCaption();
        if (auto* l = dynamic_cast<Label*>(w)) s = &l->GetText();
        if (s == nullptr || s->GetBuffer() == nullptr || wanted != s->GetBuffer()) continue;
        if (testsupport::TapReaches(w)) return w;
    }
    return nullptr;
}

struct Road {
    const char* name;
    std::vector<int32_t> taps;  // pack texts, in the order a player taps them
    bool championship;
};

class TabPagesTest : public testsupport::RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        if (HasFatalFailure()) return;
        root_.reset(new AppRoot(nullptr, CreateGameState));
        g_pRootWidget = g_pPenTarget = root_.get();
        // From the intro into the menus.
        Ticks(100);
        Tap(Point{160, 120});
        Ticks(300);
    }
    void TearDown() override {
        root_.reset();
        RootFixture::TearDown();
    }
    void Ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            time_ += 16;
            root_->OnTick(time_);
        }
    }
    void Tap(Point p) {
        g_pPenTarget = root_.get();
        root_->OnPenDown(p);
        Ticks(1);
        g_pPenTarget->OnPenUp(p);
        g_pPenTarget = root_.get();
        Ticks(120);  // every animation on the way comes to rest
    }

    int32_t time_ = 1000;
    std::unique_ptr<AppRoot> root_;
};

TEST_F(TabPagesTest, EachSetupScreenOpensOnItsFirstPageAlone) {
    ASSERT_EQ(1, g_bAnimatePopups);
    const Road roads[] = {
        {"against the computer", {kTextMenuNewGame, kTextNewGameLocalTile, kTextVsComputerTile}, false},
        {"against a friend", {kTextMenuNewGame, kTextNewGameLocalTile, kTextVsHumanTile}, false},
        {"exhibition", {kTextMenuNewGame, kTextNewGameClubTile, kTextExhibitionTile}, false},
        {"championship", {kTextMenuNewGame, kTextNewGameClubTile, kTextChampionshipTile}, true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        for (int32_t text : road.taps) {
            Widget* w = Saying(text);
            ASSERT_NE(nullptr, w) << "text #" << text;
            Tap(Centre(w));
        }
        std::vector<TabPage*> pages;
        ChampionshipScreen* championship = nullptr;
        for (Widget* w : ShownWidgets()) {
            if (auto* page = dynamic_cast<TabPage*>(w)) pages.push_back(page);
            if (auto* c = dynamic_cast<ChampionshipScreen*>(w)) championship = c;
        }
        ASSERT_EQ(1u, pages.size());
        // The first page is a plain tab page; the others are the side-and-
        // clock and commentary pages (or, on the ladder, the statistics).
        EXPECT_EQ(typeid(TabPage), typeid(*pages[0]));
        if (road.championship) {
            ASSERT_NE(nullptr, championship);
            EXPECT_EQ(&championship->RoundPage(), pages[0]);
        }
        // Back to the main menu for the next road.
        for (int32_t i = 0; i < 3; ++i)
            if (Widget* back = Saying(195)) Tap(Centre(back));
        ASSERT_NE(nullptr, Saying(kTextMenuNewGame));
    }
}

}  // namespace
