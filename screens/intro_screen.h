// The first page shown (page 2): title pictures over black and the intro
// clip, ended by a timeline that switches to the menus.
#pragma once

#include <cstdint>

#include "framework/widgets/callback.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/sprite_animation.h"
#include "framework/widgets/timeline.h"
#include "framework/widgets/widget.h"

constexpr int32_t kIntroBackgroundImage = 123;
constexpr int32_t kIntroFirstTitleImage = 129;
constexpr int32_t kIntroSecondTitleImage = 133;
constexpr int32_t kIntroClipBaseImage = 22;
constexpr int32_t kIntroFirstTitlePoint = 14;
constexpr int32_t kIntroSecondTitlePoint = 20;
constexpr int32_t kIntroFrameRate = 24;

// The widgets exist before the container that lists them is built.
struct IntroScreenParts {
    IntroScreenParts();
    ~IntroScreenParts();

    SolidPanel backdrop;
    ImageWidget background;
    ImageWidget firstTitle;
    ImageWidget secondTitle;
    Label caption;
    // Not a child: the clip plays into it.
    ImageWidget clipWidget;
    // After its widget, so that it gives the widget its picture back first.
    SpriteAnimation animation;
    Timeline timeline;
};

class IntroScreen : private IntroScreenParts, public WidgetContainer {
public:
    explicit IntroScreen(Widget* owner);
    ~IntroScreen() override;

    void Start();
    void OnIntroEnd();

    void OnPenDown(Point p) override;
    void OnTick(int32_t elapsedMs) override;
    void OnVisibilityChanged() override;
    void Draw(Canvas& canvas) override;

    int32_t GetSkipThreshold() const { return iSkipThreshold; }
    void SetSkipThreshold(int32_t frame) { iSkipThreshold = frame; }
    const Timeline& GetTimeline() const { return timeline; }
    const SpriteAnimation& GetAnimation() const { return animation; }
    ImageWidget* GetClipWidget() { return &clipWidget; }

private:
    void OnEndEvent(int32_t frame);

    MemberCallback<IntroScreen, void, int32_t> endCallback;
    // A tap after this frame skips the intro.
    int32_t iSkipThreshold;
};

// Free the pictures of the part of the game not in use; they come back from
// the pack when next drawn.
void UnloadMenuImages();
void UnloadGameImages();
