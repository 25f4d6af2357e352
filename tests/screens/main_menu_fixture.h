// A main menu over the built pack, with a profile manager holding one
// profile, game settings, a message box and a state machine whose states
// record their entering; taps go through a root container.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/layout.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/game_settings.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/device/device.h"
#include "screens/portraits.h"
#include "screens/state_log.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"
#include "support/png_writer.h"
#include "screens/main_menu.h"
#include "support/pack_fixture.h"
#include "support/text_util.h"
#include "support/widget_tree.h"

namespace menutest {

using testtext::Narrow;
using testtext::Wide;
using testsupport::Centre;

// The table is read through g_pTexts at call time, so that pointer must be set before a test asks
// for a text.
inline std::string T(int32_t index) { return Narrow(g_pTexts->Get(index)); }

// Points at the running fixture's entered_ and owns nothing. It is null before SetUp and after
// TearDown, and EnteredState::Enter tests for that before writing.
inline std::vector<int32_t>* s_entered = nullptr;

// Enter appends the state's own number to the log, so a test can compare a run of state changes
// with a list of constants. Tick and Leave do nothing but return 1, and leaving a state therefore
// adds nothing to the log.
class EnteredState : public GameState {
public:
    explicit EnteredState(int32_t number) : GameState(number) {}
    int32_t Tick() override { return 1; }
    int32_t Enter(GameState*, void*) override {
        if (s_entered != nullptr) s_entered->push_back(GetNumber());
        return 1;
    }
    int32_t Leave(GameState*) override { return 1; }
};

inline GameState* MakeEnteredState(int32_t number) { return new EnteredState(number); }

// A plain function has no access to the fixture, so its count lives at namespace scope. SetUp puts
// it back to 0, or counts would carry over from one test to the next.
inline int32_t s_quitAsked = 0;
inline void CountQuit() { ++s_quitAsked; }

// The objects are built from the bottom up: profile manager, settings, state machine, message box,
// menu, then the root over the last two. The code under test finds several of them through global
// pointers, so each pointer is set as soon as its object exists.
class MainMenuTest : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    MainMenuTest() : PackFixture(testsupport::kAnimationOff) {}

    void SetUp() override {
        PackFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // asked for here before anything is built on the pack.
        if (HasFatalFailure()) return;
        BuildMenuSheets();

        CreateSaveBlock();
        SaveBlockToHostOrder();
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        manager_.reset(new ProfileManager());
        ASSERT_EQ(manager_->CreateProfile(String(u"Ada"), 0, String(), String()), kProfileOk);
        manager_->SelectProfile(String(u"Ada"));
        g_pProfileManager = manager_.get();
        settings_.reset(new GameSettings());
        g_pGameSettings = settings_.get();

        // Set before the machine is built, so no state can be entered while the log has nowhere to
        // go.
        s_entered = &entered_;
        machine_.reset(new GameStateMachine(&MakeEnteredState));
        g_pGameStateMachine = machine_.get();
        machine_->SetState(kGameStateMenus);
        // Drops whatever the move into kGameStateMenus logged, so a test starts from an empty log.
        entered_.clear();

        box_.reset(new MessageBoxWindow(nullptr, &g_browserFrameSkin, &kValueStyle, &g_backButtonSkin,
                                        &g_backButtonSkin));
        box_->ShowImmediately(false);
        g_pMessageBox = box_.get();
        menu_.reset(new MenuScreen(nullptr));
        menu_->FillScreenTable();
        // The list holds plain pointers; menu_ and box_ still own the two widgets.
        kids_.reset(new ChildList{menu_.get(), box_.get()});
        root_.reset(new ProbeContainer("root", Rect{0, 0, 320, 240}, kids_.get()));
        g_pRootWidget = g_pPenTarget = root_.get();
        s_quitAsked = 0;
    }
    // Takes things down in the reverse order of SetUp: the root goes before its list, the list
    // before the widgets in it, and the menu while the box, machine and settings still exist. The
    // static quit handler is cleared first so that it does not reach the next test.
    void TearDown() override {
        MenuScreen::SetQuitHandler(nullptr);
        root_.reset();
        kids_.reset();
        menu_.reset();
        g_pMessageBox = nullptr;
        box_.reset();
        g_pGameStateMachine = nullptr;
        machine_.reset();
        s_entered = nullptr;
        g_pGameSettings = nullptr;
        settings_.reset();
        g_pProfileManager = nullptr;
        manager_.reset();
        ReleaseMenuSheets();
        PackFixture::TearDown();
    }

    // Plays a whole tap. The pen-down goes to the root, and a widget may make itself g_pPenTarget
    // while handling it, so the pen-up goes to whatever the target is by then. The target is set
    // to the root before and after, which keeps taps independent of each other.
    void Tap(Point p) {
        g_pPenTarget = root_.get();
        root_->OnPenDown(p);
        g_pPenTarget->OnPenUp(p);
        g_pPenTarget = root_.get();
    }
    // Taps a place, not the widget itself: if something else covers the centre, that takes the
    // tap.
    void Tap(Widget* w) { Tap(Centre(w)); }
    // Ids come back in ascending order, so the result compares directly with a literal list; with
    // the new-game menu alone open it is {2}.
    std::vector<int32_t> OpenScreens() {
        std::vector<int32_t> open;
        for (int32_t id = 1; id <= kMenuEntryCount; ++id)
            if (menu_->ScreenOf(id)->IsVisible()) open.push_back(id);
        return open;
    }

    std::unique_ptr<ProfileManager> manager_;
    std::unique_ptr<GameSettings> settings_;
    std::vector<int32_t> entered_;
    std::unique_ptr<GameStateMachine> machine_;
    std::unique_ptr<MessageBoxWindow> box_;
    std::unique_ptr<MenuScreen> menu_;
    std::unique_ptr<ChildList> kids_;
    std::unique_ptr<ProbeContainer> root_;
};

}  // namespace menutest
