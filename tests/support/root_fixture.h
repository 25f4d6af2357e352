// The ground the real application root stands on, as the shell lays it
// before the root is made: the built pack over the headless device (see
// PackFixture), the headless mixer, and a save block with its defaults.
// The test makes the root itself and lets it go before TearDown.
#pragma once

#include <memory>

#include "framework/sound/sound.h"
#include "game/save_block.h"
#include "port/sound/sound_headless.h"
#include "support/pack_fixture.h"

namespace testsupport {

class RootFixture : public PackFixture {
protected:
    void SetUp() override {
        PackFixture::SetUp();
        if (HasFatalFailure()) return;
        CreateSaveBlock();
    }

    // The pack's samples are real only with a mixer standing.
    void BeforePackOpens() override {
        SoundSelectHeadless();
        sound_.reset(new SoundSystemRef());
    }
    void AfterPackCloses() override { sound_.reset(); }

private:
    std::unique_ptr<SoundSystemRef> sound_;
};

}  // namespace testsupport
