/*
 * Plays an animation by unpacking one rectangle per frame and drawing it onto a working copy of a
 * base image. Parse reads the headers and keeps pointers into the blob; NextFrame unpacks and
 * draws a single step; SeekFrame repeats steps until it reaches the wanted frame. Since each step
 * builds on the picture before, going back means starting again from the base. The clip owns the
 * frame list and the working image, but borrows the blob and the base, which must outlive their
 * use.
 */
#include "framework/graphics/animation_clip.h"

#include <cstring>

#include "framework/graphics/blitter.h"
#include "framework/graphics/image.h"
#include "framework/resources/data_blobs.h"
#include "framework/resources/packed_block.h"

namespace {

// Reads a little-endian word byte by byte, so the data needs no alignment.
int32_t Word(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Frame rectangles beyond this are refused (no picture is that large, and
// width * height * 2 must not overflow).
constexpr int32_t kMaxFrameSide = 4096;

}  // namespace

// The pointers must be null before Parse, which deletes whatever they hold.
AnimationClip::AnimationClip(PackEntry* blob, Image* base)
    : pFrames(nullptr), iCurrentFrame(0), pWorking(nullptr), pBase(nullptr) {
    std::memset(aiHeader, 0, sizeof aiHeader);
    Parse(blob, base);
}

AnimationClip::~AnimationClip() {
    FreeFrames();
    delete pWorking;
}

void AnimationClip::FreeFrames() {
    delete[] pFrames;
    pFrames = nullptr;
}

// A null blob becomes size 0, which gives a clip of one frame showing the base.
void AnimationClip::Parse(PackEntry* blob, Image* base) {
    const uint8_t* data = blob != nullptr ? blob->GetData() : nullptr;
    Parse(data, data != nullptr ? blob->GetSize() : 0, base);
}

// Every header is checked against the blob: the clip ends at the first frame
// whose header or data would reach past the blob's end.
void AnimationClip::Parse(const uint8_t* data, uint32_t size, Image* base) {
    pBase = base;
    FreeFrames();
    delete pWorking;
    pWorking = nullptr;
    iCurrentFrame = 0;
    std::memset(aiHeader, 0, sizeof aiHeader);
    if (data != nullptr && size >= kClipHeaderWords * 4) {
        for (int32_t i = 0; i < kClipHeaderWords; ++i) aiHeader[i] = Word(data + 4 * i);
    }
    int32_t count = aiHeader[5];
    if (count < 1) count = 1;
    // Each frame after the first needs at least its header.
    const uint32_t room = size >= kClipHeaderWords * 4 ? size - kClipHeaderWords * 4 : 0;
    // Limits the list before it is allocated, whatever count the header claims: 100 bytes after
    // the clip header have room for two frame headers, so at most 3 frames with the base.
    const int64_t most = static_cast<int64_t>(room / kClipFrameHeaderBytes) + 1;
    if (count > most) count = static_cast<int32_t>(most);

    if (count >= 2) {
        pFrames = new ClipFrame[count - 1]();
        uint32_t at = kClipHeaderWords * 4;
        int32_t valid = 1;
        for (int32_t f = 1; f < count; ++f) {
            if (static_cast<uint64_t>(at) + kClipFrameHeaderBytes > size) break;
            ClipFrame& frame = pFrames[f - 1];
            for (int32_t i = 0; i < kClipFrameHeaderWords; ++i) frame.aiWords[i] = Word(data + at + 4 * i);
            at += kClipFrameHeaderBytes;
            const int32_t n = frame.aiWords[6];
            // A frame without data stays valid with a null pData and later changes nothing.
            if (n > 0) {
                if (static_cast<uint64_t>(at) + static_cast<uint32_t>(n) > size) {
                    std::memset(&frame, 0, sizeof frame);
                    break;
                }
                frame.pData = data + at;
                at += static_cast<uint32_t>(n);
                // Frame data is padded to four bytes: after 10 bytes of data, 2 more are skipped.
                if (n % 4 != 0) at += 4 - n % 4;
            }
            valid = f + 1;
        }
        count = valid;
    }
    // Stores the count that was really readable, because GetFrame, NextFrame and SeekFrame take
    // their range from this word.
    aiHeader[5] = count;
    if (count < 2) FreeFrames();
    pWorking = new Image;
    pWorking->CopyFrom(base);
}

// Frame 0 is the base and has no ClipFrame, so frame n sits at index n - 1.
const ClipFrame* AnimationClip::GetFrame(int32_t n) const {
    if (pFrames == nullptr || n < 1 || n >= aiHeader[5]) return nullptr;
    return &pFrames[n - 1];
}

int32_t AnimationClip::NextFrame() {
    if (pFrames == nullptr || pWorking == nullptr) return -1;
    // The index advances before anything can fail, so a frame that does not unpack is passed over
    // by the next call. Beyond the last frame the index is returned without drawing.
    ++iCurrentFrame;
    if (iCurrentFrame >= aiHeader[5]) return iCurrentFrame;
    const ClipFrame& frame = pFrames[iCurrentFrame - 1];
    const Rect r{frame.aiWords[2], frame.aiWords[3], frame.aiWords[4], frame.aiWords[5]};
    // A frame without data or area changes nothing.
    if (frame.pData == nullptr || r.iWidth <= 0 || r.iHeight <= 0) return iCurrentFrame;
    if (r.iWidth > kMaxFrameSide || r.iHeight > kMaxFrameSide) return -1;
    uint32_t length = 0;
    uint8_t* pixels = UnpackBlock(frame.pData, static_cast<uint32_t>(frame.aiWords[6]), &length);
    if (pixels == nullptr) return -1;
    // Two bytes per pixel are needed. With sides capped at 4096 the product is at most 33554432,
    // which fits in 32 bits.
    if (length < static_cast<uint32_t>(r.iWidth) * static_cast<uint32_t>(r.iHeight) * 2) {
        delete[] pixels;
        return -1;
    }
    SurfaceGeometry geometry;
    geometry.iWidth = r.iWidth;
    geometry.iHeight = r.iHeight;
    Surface source;
    source.SetGeometry(&geometry);
    source.SetPixels(pixels, 2, 2 * r.iWidth);

    BlitContext context;
    context.pDestination = &pWorking->GetColourPlane();
    context.rDestination = r;
    const Rect whole{0, 0, r.iWidth, r.iHeight};
    if (aiHeader[1] == 0) {
        Blit(context, source);
    } else if (aiHeader[4] == kClipKeyMode) {
        // The key word holds red, green and blue from bit 16 down: 0xFF00FF becomes 255, 0, 255,
        // which packs to the RGB565 key 0xF81F.
        const uint32_t key = static_cast<uint32_t>(frame.aiWords[7]);
        context.SetColourKey(static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
                             static_cast<uint8_t>(key));
        BlitKeyed(context, source, whole);
    } else {
        BlitRect(context, source, whole);
    }
    // The source surface reads this buffer during the blit, so it is freed only afterwards.
    delete[] pixels;
    return iCurrentFrame;
}

int32_t AnimationClip::SeekFrame(int32_t n) {
    if (pWorking == nullptr || n < 0 || n >= aiHeader[5]) return -1;
    // Frames can't be undone, so a step back restores the base and replays from frame 0.
    if (n < iCurrentFrame) {
        pWorking->CopyFrom(pBase);
        iCurrentFrame = 0;
    }
    while (iCurrentFrame < n) {
        // A frame that fails to unpack does not end the seek, since the index has moved on; a clip
        // without frames does.
        if (NextFrame() < 0 && pFrames == nullptr) return -1;
    }
    return 0;
}

// The header stays, so GetFrameCount still answers, while NextFrame and SeekFrame return -1 until
// the next Parse.
void AnimationClip::Release() {
    iCurrentFrame = 0;
    FreeFrames();
    delete pWorking;
    pWorking = nullptr;
}
