// Plays an animation clip frame by frame into an image widget.
#pragma once

#include <cstdint>

class AnimationClip;
class Callback;
class Image;
class ImageWidget;
class PackEntry;

// Set: Update receives the milliseconds since the previous call. Clear: it
// receives an absolute tick and uses the difference to the previous one.
extern uint8_t AnimationTimeIsDelta;

class SpriteAnimation;

// What the frame callback is handed (its argument is this record's address).
struct SpriteAnimationFrame {
    int32_t iFrame;
    bool bIsLast;
    SpriteAnimation* pAnimation;
};

class SpriteAnimation {
public:
    // The clip is built over the widget's image, whose pixels are then let
    // go: the clip works on a copy of its own.
    SpriteAnimation(ImageWidget* widget, PackEntry* clipSource);
    // The same over clip bytes that stay alive as long as the animation.
    SpriteAnimation(ImageWidget* widget, const uint8_t* clipData, uint32_t clipSize);
    // Gives the widget its own image back: declare the widget first, so it
    // outlives the animation.
    virtual ~SpriteAnimation();

    void Start();
    void Stop();
    void Update(uint32_t time);
    // Frees the clip's frames and picture; the widget goes back to the image
    // it had, so it never shows a picture that is gone.
    void Unload();
    void SetWidgetVisible(bool visible);

    void SetFrameRate(int32_t fps) { iFrameRate = fps; }
    int32_t GetFrameRate() const { return iFrameRate; }
    void SetLooping(bool loop) { bLoop = loop ? 1 : 0; }
    // Not owned: whoever hands it in keeps and deletes it.
    void SetFrameCallback(Callback* callback) { pFrameCallback = callback; }
    bool IsPlaying() const { return bPlaying != 0; }
    int32_t GetFrameDuration() const { return iFrameDuration; }
    ImageWidget* GetWidget() const { return pWidget; }
    AnimationClip* GetClip() const { return pClip; }

private:
    SpriteAnimation(const SpriteAnimation&) = delete;
    SpriteAnimation& operator=(const SpriteAnimation&) = delete;
    void ReleaseBasePixels();
    void NextFrame();

    Callback* pFrameCallback;
    uint8_t bLoop;
    ImageWidget* pWidget;
    uint8_t bPlaying;
    int32_t iFrameRate;
    int32_t iFrameDuration;
    uint32_t uiLastTick;
    uint32_t uiAccumulated;
    AnimationClip* pClip;
    Image* pBaseImage;
};
