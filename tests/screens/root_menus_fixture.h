// The real application root over the built pack and the headless device,
// with the options a new player has (popup animation on): taps go in through
// the root at the place a widget is drawn, time moves by ticks, and frames
// are rendered and written as PNG pictures beside the test binary.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/util/system.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/device/device.h"
#include "port/sound/sound_headless.h"
#include "screens/app_root.h"
#include "screens/main_menu.h"
#include "screens/page_switcher.h"
#include "support/png_writer.h"
#include "support/root_fixture.h"
#include "support/text_util.h"
#include "support/widget_tree.h"

namespace rootmenus {

using testtext::CePath;
using testtext::Narrow;
using testtext::Wide;

// Where a widget is drawn on the screen, and its middle.
using testsupport::AbsoluteRect;
using testsupport::Centre;

// True when the rectangle lies wholly on the 320 x 240 view.
inline bool OnView(const Rect& r) {
    return r.iX >= 0 && r.iY >= 0 && r.iX + r.iWidth <= 320 && r.iY + r.iHeight <= 240;
}

class RootMenusTest : public testsupport::RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(0, mkdir((dir_ + "/historic games").c_str(), 0700));
        ASSERT_EQ(0, mkdir((dir_ + "/replays").c_str(), 0700));
    }
    void TearDown() override {
        g_pRootWidget = g_pPenTarget = nullptr;
        root_.reset();
        RootFixture::TearDown();
    }

    // The root on the menu page, popup animation on as for a new player.
    void MakeRootOnMenus(GameStateFactory states = nullptr) {
        root_.reset(new AppRoot(nullptr, states));
        g_bAnimatePopups = 1;
        g_pRootWidget = g_pPenTarget = root_.get();
        g_pPageSwitcher->Select(kPageMenus);
        g_pPageSwitcher->Update();
        ASSERT_EQ(g_pPageSwitcher->CurrentPage(), static_cast<Widget*>(root_->GetMenuScreen()));
        Settle();
    }
    MenuScreen& Menu() { return *root_->GetMenuScreen(); }

    // Enough ticks for every popup to finish opening or closing.
    void Settle(int32_t ms = 1500) {
        for (int32_t t = 0; t < ms; t += 20) {
            time_ += 20;
            root_->OnTick(time_);
        }
    }
    void Tap(Point p) {
        g_pPenTarget = root_.get();
        g_pPenTarget->OnPenDown(p);
        g_pPenTarget->OnPenUp(p);
        g_pPenTarget = root_.get();
        Settle();
    }
    // A tap at the drawn centre of a widget, which must lie on the view.
    void Tap(const Widget* w) {
        const Rect r = AbsoluteRect(w);
        EXPECT_TRUE(OnView(r)) << r.iX << "," << r.iY << " " << r.iWidth << "x" << r.iHeight;
        Tap(Centre(w));
    }
    void OpenMenuEntry(int32_t id) { Tap(Menu().MenuButton(id)); }

    // Renders the whole view and writes it as BW_BINARY_DIR/<name>.png.
    Canvas& Render(const std::string& name) {
        FillCanvasWith(canvas_, 0x1234);
        FillCanvasWith(screen_, 0x1234);
        RequestFullRedraw();
        RenderFrame(canvas_, screen_);
        const std::string path = std::string(BW_BINARY_DIR) + "/" + name + ".png";
        EXPECT_TRUE(testpng::WriteCanvas(screen_, path)) << path;
        return screen_;
    }

    std::string HistoricFolder() const { return dir_ + "/historic games"; }
    std::string ReplaysFolder() const { return dir_ + "/replays"; }
    void WriteFile(const std::string& path, const std::string& text) {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }

    std::unique_ptr<AppRoot> root_;
    int32_t time_ = 1000;
    Canvas canvas_{320, 240};
    Canvas screen_{320, 240};
};

}  // namespace rootmenus
