// The screen tests' common ground: the built pack opened over the headless
// device, button skins and font pictures ready, in a temporary working
// folder that is also the program folder (state log, save file and replays
// land there and go with it). Popup animation is on, as a new player has
// it; a test that needs popups to open and close at once says so by
// constructing the fixture with kAnimationOff.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/util/system.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets_probe.h"
#include "port/device/device.h"
#include "support/text_util.h"

namespace testsupport {

enum Animation : bool { kAnimationOff = false, kAnimationOn = true };

inline void IgnorePackFailure(const char16_t*) {}

class PackFixture : public ::testing::Test {
protected:
    explicit PackFixture(Animation animation = kAnimationOn) : animate_(animation) {}

    void SetUp() override {
        ASSERT_NE(nullptr, getcwd(oldCwd_, sizeof oldCwd_));
        char tmpl[] = "/tmp/bw_screens_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir_ = tmpl;
        ASSERT_EQ(0, chdir(dir_.c_str()));
        DeviceSelectHeadless();
        ResetWidgetGlobals();
        animateBefore_ = g_bAnimatePopups;
        g_bAnimatePopups = animate_ ? 1 : 0;
        programPath_ = testtext::CePath(dir_ + "/boardwise.exe");
        SetProgramPathOverride(programPath_.c_str());
        ResetDataPaths();
        BeforePackOpens();
        SetPackFailureHandler(&IgnorePackFailure);
        scratchBefore_ = g_pScratchBuffer;
        scratch_.assign(kScratchBufferSize, 0);
        g_pScratchBuffer = scratch_.data();
        packPath_ = testtext::Wide(std::string(BW_BINARY_DIR) + "/boardwise.RB");
        ASSERT_TRUE(OpenResourcePackFrom(packPath_.c_str()));
        packOpen_ = true;
        BuildButtonSkins();
        AttachFontImages();
    }

    void TearDown() override {
        if (packOpen_) {
            // Piece sets bind the pack's strips, which locks their pictures;
            // let them go so that later tests find every picture unloadable.
            for (int32_t i = 0; i < kPackStripCount; ++i) (*g_pImageStrips)[i].Unload();
            CloseResourcePack();
            for (int32_t i = 0; i < kPackImageCount; ++i) (*g_pImages)[i].Unload();
            packOpen_ = false;
        }
        AfterPackCloses();
        g_pScratchBuffer = scratchBefore_;
        SetPackFailureHandler(nullptr);
        SetProgramPathOverride(nullptr);
        ResetDataPaths();
        ResetWidgetGlobals();
        g_bAnimatePopups = animateBefore_;
        if (!dir_.empty()) {
            ASSERT_EQ(0, chdir(oldCwd_));
            const std::string cmd = "rm -rf '" + dir_ + "'";
            ASSERT_EQ(0, std::system(cmd.c_str()));
            dir_.clear();
        }
    }

    // What must come before the pack is read (a mixer, so that the pack's
    // samples are real) and go after it is closed.
    virtual void BeforePackOpens() {}
    virtual void AfterPackCloses() {}

    const std::u16string& PackPath() const { return packPath_; }

    std::string dir_;  // the working and program folder

private:
    bool animate_;
    uint8_t animateBefore_ = 1;
    bool packOpen_ = false;
    char oldCwd_[PATH_MAX] = {};
    std::u16string programPath_;
    std::u16string packPath_;
    std::vector<uint8_t> scratch_;
    uint8_t* scratchBefore_ = nullptr;
};

}  // namespace testsupport
