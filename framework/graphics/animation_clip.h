// Frame-by-frame animations stored as a data blob: frame 0 is a base image,
// every later frame a packed RGB565 rectangle pasted over the picture before.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"

class Image;
class PackEntry;

constexpr int32_t kClipHeaderWords = 10;
constexpr int32_t kClipFrameHeaderWords = 12;
constexpr int32_t kClipFrameHeaderBytes = kClipFrameHeaderWords * 4;
// Header word 4: frames keyed by their own key colour.
constexpr int32_t kClipKeyMode = 20;

struct ClipFrame {
    int32_t aiWords[kClipFrameHeaderWords];  // 2..5 rectangle, 6 data length, 7 key
    const uint8_t* pData;                    // a whole packed block; null = no change
};

class AnimationClip {
public:
    AnimationClip(PackEntry* blob, Image* base);
    virtual ~AnimationClip();

    void Parse(PackEntry* blob, Image* base);
    // The same over blob bytes that stay alive as long as the clip.
    void Parse(const uint8_t* data, uint32_t size, Image* base);
    // The new frame index, or -1 (released, or a frame that does not unpack).
    int32_t NextFrame();
    // 0, or -1 for a frame outside the clip or a released clip.
    int32_t SeekFrame(int32_t n);
    Image* GetImage() const { return pWorking; }
    int32_t GetCurrentFrame() const { return iCurrentFrame; }
    int32_t GetFrameCount() const { return aiHeader[5]; }
    const ClipFrame* GetFrame(int32_t n) const;
    void Release();

private:
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;
    void FreeFrames();

    int32_t aiHeader[kClipHeaderWords];
    ClipFrame* pFrames;
    int32_t iCurrentFrame;
    Image* pWorking;
    Image* pBase;
};
