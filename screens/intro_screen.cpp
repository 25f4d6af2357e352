/*
 * Plays the intro and hands over to the menus. Each tick advances the clip and a timeline; the
 * timeline's end event or a tap past the skip threshold leads to OnIntroEnd, which changes the
 * state and unloads the clip. The layout points, images and data blobs must be loaded before the
 * screen is built, because its parts fetch them without a null check. The two functions at the end
 * release ranges of pictures by index.
 */
#include "screens/intro_screen.h"

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/data_blobs.h"
#include "framework/resources/layout.h"
#include "framework/resources/text_table.h"
#include "screens/game_state_machine.h"
#include "screens/ui_styles.h"

namespace {

// Points are stored as x, y pairs: point 14 is read from values 28 and 29.
Point LayoutPoint(int32_t index) {
    return Point{g_pLayoutPoints->aValues[2 * index], g_pLayoutPoints->aValues[2 * index + 1]};
}

Image* PackImage(int32_t index) { return g_pImages->Get(index); }

class IntroChildren {
public:
    IntroChildren(Widget* backdrop, Widget* background, Widget* first, Widget* second, Widget* caption)
        : list{backdrop, background, first, second, caption} {}
    const ChildList* Get() const { return &list; }

private:
    ChildList list;
};

// Both ends are included, and indexes without an image are skipped.
void UnloadImages(int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i)
        if (Image* image = PackImage(i)) image->Unload();
}

// Texts stay loaded; the walk is kept for the day they can be let go.
void UnloadTexts() {
    if (g_pTexts == nullptr) return;
    for (int32_t i = 4; i <= 1791; ++i) (*g_pTexts)[i].Unload();
}

}  // namespace

IntroScreenParts::IntroScreenParts()
    : backdrop(nullptr, kScreenRect, kColourBlack, kColourBlack),
      background(nullptr, Point{0, 0}, PackImage(kIntroBackgroundImage)),
      firstTitle(nullptr, LayoutPoint(kIntroFirstTitlePoint), PackImage(kIntroFirstTitleImage)),
      secondTitle(nullptr, LayoutPoint(kIntroSecondTitlePoint), PackImage(kIntroSecondTitleImage)),
      caption(nullptr, String(), &kIntroTextStyle),
      clipWidget(nullptr, Point{0, 0}, PackImage(kIntroClipBaseImage)),
      animation(&clipWidget, g_pDataBlobs->Get(kDataBlobIntroClip)) {}

IntroScreenParts::~IntroScreenParts() {}

IntroScreen::IntroScreen(Widget* owner)
    : IntroScreenParts(),
      WidgetContainer(owner, kScreenRect,
                      IntroChildren(&backdrop, &background, &firstTitle, &secondTitle, &caption).Get()),
      endCallback(this, &IntroScreen::OnEndEvent),
      iSkipThreshold(0) {
    animation.SetFrameRate(kIntroFrameRate);
    timeline.SetFrameRate(kIntroFrameRate);
    timeline.AddEndEvent(0);
    timeline.SetEndCallback(&endCallback);
    // Pages are ticked with the frame's delta, not the absolute time.
    TimelineTimeIsDelta = 1;
    AnimationTimeIsDelta = 1;
}

IntroScreen::~IntroScreen() {
    // The callback object is a member of this class and is destroyed before the timeline, which
    // sits in a base, so the timeline must let go of it here.
    timeline.SetEndCallback(nullptr);
    timeline.ClearEvents();
}

void IntroScreen::Start() { timeline.Start(); }

void IntroScreen::OnIntroEnd() {
    if (g_pGameStateMachine != nullptr) g_pGameStateMachine->SetState(kGameStateMenus, nullptr);
    animation.Unload();
}

void IntroScreen::OnEndEvent(int32_t /*frame*/) { OnIntroEnd(); }

void IntroScreen::OnPenDown(Point /*p*/) {
    // Strictly later than the threshold: with the initial 0, a tap during frame 0 does nothing.
    if (timeline.GetCurrentFrame() > iSkipThreshold) OnIntroEnd();
}

void IntroScreen::OnTick(int32_t elapsedMs) {
    // A negative time would turn into a huge unsigned step, so it counts as 0.
    const uint32_t delta = elapsedMs > 0 ? static_cast<uint32_t>(elapsedMs) : 0;
    // The clip goes first, because the timeline's update can end the intro and unload the clip.
    animation.Update(delta);
    timeline.Update(delta);
}

void IntroScreen::OnVisibilityChanged() {}

void IntroScreen::Draw(Canvas& canvas) { WidgetContainer::Draw(canvas); }

void UnloadMenuImages() {
    // This range includes the intro's background and title pictures (123, 129, 133) and the
    // strength page's pictures (139, 140), but not the clip's base picture, 22.
    UnloadImages(123, 144);
    UnloadTexts();
}

void UnloadGameImages() {
    UnloadImages(89, 122);
    UnloadTexts();
}
