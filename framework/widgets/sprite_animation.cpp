#include "framework/widgets/sprite_animation.h"

#include "framework/graphics/animation_clip.h"
#include "framework/graphics/image.h"
#include "framework/widgets/callback.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/render_frame.h"

uint8_t AnimationTimeIsDelta = 0;

SpriteAnimation::SpriteAnimation(ImageWidget* widget, PackEntry* clipSource)
    : pFrameCallback(nullptr),
      bLoop(0),
      pWidget(widget),
      bPlaying(0),
      iFrameRate(24),
      iFrameDuration(0),
      uiLastTick(0),
      uiAccumulated(0),
      pClip(nullptr),
      pBaseImage(widget != nullptr ? widget->GetImage() : nullptr) {
    pClip = new AnimationClip(clipSource, pBaseImage);
    ReleaseBasePixels();
}

SpriteAnimation::SpriteAnimation(ImageWidget* widget, const uint8_t* clipData, uint32_t clipSize)
    : pFrameCallback(nullptr),
      bLoop(0),
      pWidget(widget),
      bPlaying(0),
      iFrameRate(24),
      iFrameDuration(0),
      uiLastTick(0),
      uiAccumulated(0),
      pClip(nullptr),
      pBaseImage(widget != nullptr ? widget->GetImage() : nullptr) {
    pClip = new AnimationClip(nullptr, nullptr);
    pClip->Parse(clipData, clipSize, pBaseImage);
    ReleaseBasePixels();
}

// The widget must not keep showing the clip's picture once it is gone.
SpriteAnimation::~SpriteAnimation() {
    Unload();
    delete pClip;
}

// Pack pictures come back from the pack when next needed.
void SpriteAnimation::ReleaseBasePixels() {
    if (pBaseImage != nullptr) pBaseImage->Unload();
}

void SpriteAnimation::Start() {
    if (bPlaying) return;
    uiAccumulated = 0;
    uiLastTick = 0;
    // No rate: the picture stands still. Above 1000 a frame would last no
    // time and the update loop never end, so a frame lasts at least 1 ms.
    iFrameDuration = iFrameRate > 0 ? static_cast<int32_t>(1000.0 / iFrameRate) : 0;
    if (iFrameRate > 0 && iFrameDuration < 1) iFrameDuration = 1;
    bPlaying = 1;
}

void SpriteAnimation::Stop() { bPlaying = 0; }

void SpriteAnimation::Update(uint32_t time) {
    if (!bPlaying) return;
    if (AnimationTimeIsDelta) {
        uiAccumulated += time;
    } else if (uiLastTick != 0) {
        // Unsigned: a tick count that wrapped still gives the right difference.
        uiAccumulated += time - uiLastTick;
    }
    const uint32_t duration = static_cast<uint32_t>(iFrameDuration);
    if (duration == 0) {
        uiLastTick = time;
        return;
    }
    // A stop (the last frame of a single run, or the callback) ends the
    // step, so one long step does not report frames past the last.
    while (bPlaying && uiAccumulated >= duration) {
        NextFrame();
        uiAccumulated -= duration;
    }
    uiLastTick = time;
}

void SpriteAnimation::NextFrame() {
    if (pClip == nullptr || pClip->GetImage() == nullptr) return;
    int32_t i = pClip->GetCurrentFrame();
    const int32_t last = pClip->GetFrameCount() - 1;
    if (bLoop && i >= last) {
        pClip->SeekFrame(0);
    } else {
        pClip->NextFrame();
        // A frame that would not unpack still counts as passed.
        i = pClip->GetCurrentFrame();
        bPlaying = bLoop || i < last;
    }
    if (pWidget != nullptr) {
        pWidget->SetImage(pClip->GetImage());
        // The clip draws into the same image every frame.
        InvalidateWidget(pWidget);
    }
    if (pFrameCallback != nullptr) {
        SpriteAnimationFrame info{i, i >= last, this};
        pFrameCallback->Invoke(reinterpret_cast<intptr_t>(&info));
    }
}

void SpriteAnimation::Unload() {
    if (pClip == nullptr) return;
    if (pWidget != nullptr && pClip->GetImage() != nullptr && pWidget->GetImage() == pClip->GetImage()) {
        pWidget->SetImage(pBaseImage);
    }
    pClip->Release();
}

void SpriteAnimation::SetWidgetVisible(bool visible) {
    if (pWidget != nullptr) pWidget->SetVisible(visible);
}
