// Shared set-up of the side-panel and coach-panel suites: the headless
// device, the built pack (skins, fonts, texts, portrait sheets), a profile
// whose preferences the panels write, a live session of two humans, the
// shared message box, and a 320x240 screen container to hang widgets in.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/resources/text_table.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/game_session.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/device/device.h"
#include "screens/portraits.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"
#include "support/pack_fixture.h"

namespace sidepanels {

inline std::u16string Wide(const std::string& s) {
    std::u16string w;
    for (unsigned char c : s) w += static_cast<char16_t>(c);
    return w;
}

inline std::u16string U(const String& s) {
    std::u16string out;
    for (const char16_t* p = s.GetBuffer(); p != nullptr && *p; ++p) out += *p;
    return out;
}

inline String T(int32_t index) { return g_pTexts->Get(index); }

// The screen's own background, so that what moves away is painted over.
constexpr uint16_t kBackdrop = 0x1234;
inline Colour BackdropColour() { return Colour(16, 68, 160); }

// Where a widget's visible rectangle lies in root coordinates.
inline Rect OnScreen(const Widget& w) {
    const Rect r = w.GetRect();
    const Point o = w.GetParent() != nullptr ? w.GetParent()->GetContentOrigin() : Point{0, 0};
    return Rect{o.iX + r.iX, o.iY + r.iY, r.iWidth, r.iHeight};
}

inline Point Centre(const Rect& r) { return Point{r.iX + r.iWidth / 2, r.iY + r.iHeight / 2}; }

class SidePanelFixture : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    SidePanelFixture() : PackFixture(testsupport::kAnimationOff) {}

    void SetUp() override {
        PackFixture::SetUp();
        if (HasFatalFailure()) return;
        HeadlessResetClock();
        BuildMenuSheets();

        CreateSaveBlock();
        SaveBlockToHostOrder();
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        manager_.reset(new ProfileManager());
        ASSERT_EQ(manager_->CreateProfile(String(u"Ada"), 3, String(), String()), kProfileOk);
        manager_->SelectProfile(String(u"Ada"));
        ASSERT_GE(manager_->GetCurrentSlot(), 0);
        g_pProfileManager = manager_.get();

        settings_.iWhiteType = kPlayerHuman;
        settings_.iBlackType = kPlayerHuman;
        session_.reset(new GameSession(&settings_));
        session_->boardModel.ResetToStartPosition();
        session_->CreatePlayers();
        g_pGameSession = session_.get();

        box_.reset(new MessageBoxWindow(nullptr, &g_browserFrameSkin, &kValueStyle, &g_backButtonSkin,
                                        &g_startButtonSkin));
        box_->ShowImmediately(false);
        g_pMessageBox = box_.get();
    }
    void TearDown() override {
        root_.reset();
        g_pMessageBox = nullptr;
        box_.reset();
        g_pGameSession = nullptr;
        session_.reset();
        g_pProfileManager = nullptr;
        manager_.reset();
        ReleaseMenuSheets();
        g_bAnimatePopups = 1;
        PackFixture::TearDown();
    }

    // A full-screen root holding a background and the widgets, in drawing
    // order.
    void Hang(std::initializer_list<Widget*> widgets) {
        std::vector<Widget*> all{&background_};
        all.insert(all.end(), widgets.begin(), widgets.end());
        ChildList kids;
        kids.InitFromArray(all.data(), static_cast<int32_t>(all.size()));
        root_.reset(new ProbeContainer("root", kScreenRect, &kids));
        g_pRootWidget = g_pPenTarget = root_.get();
    }
    // A tap as the input layer delivers it: to the pen's target, which is
    // the root unless a widget captured the pen.
    void Tap(Point p) {
        g_pPenTarget->OnPenDown(p);
        g_pPenTarget->OnPenUp(p);
    }
    void Tap(const Widget& w) { Tap(Centre(OnScreen(w))); }
    // Frames of frame time, as the root ticks its visible children.
    void Run(int32_t ms, int32_t frame = 15) {
        for (int32_t t = 0; t < ms; t += frame) root_->OnTick(frame);
    }
    PanelState StoredState(int32_t record) { return manager_->GetPreferences().panels[record]; }

    std::unique_ptr<ProfileManager> manager_;
    GameSettings settings_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<MessageBoxWindow> box_;
    SolidPanel background_{nullptr, kScreenRect, kColourNone, BackdropColour()};
    std::unique_ptr<ProbeContainer> root_;
};

}  // namespace sidepanels
