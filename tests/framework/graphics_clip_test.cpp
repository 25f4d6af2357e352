/*
 * Builds clip blobs in memory and plays them through AnimationClip over a 4 x 4 picture filled
 * with 0x0101. PackBlock compresses pixels, ClipBlob wraps them in headers, and Parse turns the
 * bytes into frames that NextFrame and SeekFrame paint onto the clip's own picture, which Px reads
 * back. Frame 0 is the base itself, so a blob with n stored frames carries a count of n + 1. The
 * blob has to outlive the clip, because parsed frames point into its bytes. The last test takes
 * the same bytes through a pack file and the global pack pointer.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/animation_clip.h"
#include "framework/graphics/image.h"
#include "framework/resources/data_blobs.h"
#include "framework/resources/pack.h"

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Lays out a packed block: compressed size, raw size, a fixed word, then the zlib stream. Pixels
// go in low byte first, so 0x1234 becomes 34 12.
std::vector<uint8_t> PackBlock(const std::vector<uint16_t>& pixels) {
    std::vector<uint8_t> raw;
    for (uint16_t p : pixels) {
        raw.push_back(static_cast<uint8_t>(p));
        raw.push_back(static_cast<uint8_t>(p >> 8));
    }
    // compress takes the buffer's capacity in size and overwrites it with the length used, so z is
    // sized for the worst case first and trimmed afterwards.
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, raw.data(), raw.size());
    z.resize(size);
    std::vector<uint8_t> out;
    Put32(out, static_cast<uint32_t>(z.size()));
    Put32(out, static_cast<uint32_t>(raw.size()));
    Put32(out, 0x19741227);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

// One stored frame: its target rectangle, row-by-row RGB565 pixels and key colour.
struct FrameSpec {
    Rect r;
    std::vector<uint16_t> pixels;  // empty: no data
    uint32_t key = 0;
    int32_t lengthOverride = 0;    // non-zero: stored data length
};

// A clip blob: ten header words, then per frame a 48-byte header, its data
// and filler up to a multiple of 4.
std::vector<uint8_t> ClipBlob(int32_t rectMode, int32_t keyMode, int32_t count, const std::vector<FrameSpec>& frames) {
    std::vector<uint8_t> out;
    // Word 1 is the rect mode, word 4 the key mode and word 5 the frame count including the base.
    // The count is written as given, so a test can make it disagree with the frames that follow.
    const int32_t words[10] = {0x11, rectMode, 0, 0, keyMode, count, 0, 0, 0, 0};
    for (int32_t w : words) Put32(out, static_cast<uint32_t>(w));
    for (const FrameSpec& f : frames) {
        const std::vector<uint8_t> data = f.pixels.empty() ? std::vector<uint8_t>() : PackBlock(f.pixels);
        // The override changes only the stored length; the real data still follows, which lets a
        // header lie about its size.
        const int32_t n = f.lengthOverride ? f.lengthOverride : static_cast<int32_t>(data.size());
        // Words 2 to 5 hold the rectangle, word 6 the data length and word 7 the key colour.
        const int32_t header[12] = {0, 0, f.r.iX, f.r.iY, f.r.iWidth, f.r.iHeight, n, static_cast<int32_t>(f.key), 0, 0, 0, 0};
        for (int32_t w : header) Put32(out, static_cast<uint32_t>(w));
        out.insert(out.end(), data.begin(), data.end());
        while (out.size() % 4) out.push_back(0xCC);
    }
    return out;
}

std::vector<uint16_t> Solid(int32_t n, uint16_t v) { return std::vector<uint16_t>(n, v); }

void MakeBase(Image& base) {
    base.Create(4, 4, kImageFormatColour);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) *base.ColourPixel(x, y) = 0x0101;
}

uint16_t Px(const AnimationClip& clip, int32_t x, int32_t y) { return *clip.GetImage()->ColourPixel(x, y); }

// Frame i paints pixel (i - 1, 0) with value i (whole-copy mode).
std::vector<FrameSpec> Steps(int32_t n) {
    std::vector<FrameSpec> frames;
    // Each frame touches a different pixel, so the picture tells exactly which frames were
    // applied. On the 4 x 4 base, frame 5 falls at x = 4, just outside.
    for (int32_t i = 1; i <= n; ++i) frames.push_back({Rect{i - 1, 0, 1, 1}, Solid(1, static_cast<uint16_t>(i))});
    return frames;
}

}  // namespace

// With nothing but the base there is no frame to advance to, so NextFrame gives -1, while seeking
// to frame 0 still succeeds.
TEST(GraphicsClip, OneFrameClipShowsOnlyTheBase) {
    Image base;
    MakeBase(base);
    const auto blob = ClipBlob(0, 0, 1, {});
    AnimationClip clip(nullptr, nullptr);
    clip.Parse(blob.data(), static_cast<uint32_t>(blob.size()), &base);
    EXPECT_EQ(clip.GetFrameCount(), 1);
    EXPECT_EQ(clip.NextFrame(), -1);
    EXPECT_EQ(Px(clip, 0, 0), 0x0101);
    EXPECT_EQ(clip.SeekFrame(0), 0);
    EXPECT_EQ(clip.SeekFrame(1), -1);
}

TEST(GraphicsClip, FramesPatchInOrderAndSeekingBackReplays) {
    Image base;
    MakeBase(base);
    const auto blob = ClipBlob(0, 0, 6, Steps(5));
    AnimationClip clip(nullptr, nullptr);
    clip.Parse(blob.data(), static_cast<uint32_t>(blob.size()), &base);
    ASSERT_EQ(clip.GetFrameCount(), 6);
    // The clip paints on a copy. Seeking back depends on the base staying unpainted, which the
    // last check of this test confirms.
    EXPECT_NE(clip.GetImage(), &base);
    EXPECT_EQ(clip.NextFrame(), 1);
    EXPECT_EQ(Px(clip, 0, 0), 1);
    // NextFrame returns the new frame's number, but SeekFrame returns 0 for success. Going from 1
    // to 5 has to apply 2, 3 and 4 on the way, hence the 4 at (3, 0).
    EXPECT_EQ(clip.SeekFrame(5), 0);
    EXPECT_EQ(clip.GetCurrentFrame(), 5);
    EXPECT_EQ(Px(clip, 3, 0), 4);
    EXPECT_EQ(Px(clip, 0, 1), 0x0101);  // frame 5 at (4, 0) lies outside: clipped away
    // Back to 3: rebuilt from the base, frames 1 to 3 applied, 4 not.
    *clip.GetImage()->ColourPixel(3, 3) = 0xDEAD;
    EXPECT_EQ(clip.SeekFrame(3), 0);
    EXPECT_EQ(clip.GetCurrentFrame(), 3);
    EXPECT_EQ(Px(clip, 2, 0), 3);
    EXPECT_EQ(Px(clip, 3, 0), 0x0101);
    // No frame covers (3, 3), so the 0xDEAD written by hand disappears only if the whole picture
    // is restored from the base.
    EXPECT_EQ(Px(clip, 3, 3), 0x0101);
    // A refused seek must leave the current frame alone.
    EXPECT_EQ(clip.SeekFrame(6), -1);
    EXPECT_EQ(clip.SeekFrame(-1), -1);
    EXPECT_EQ(clip.GetCurrentFrame(), 3);
    // Past the end nothing is drawn and the picture stays.
    clip.SeekFrame(5);
    // Stepping off the end gives 6, the frame count, and not -1.
    EXPECT_EQ(clip.NextFrame(), 6);
    EXPECT_EQ(Px(clip, 3, 0), 4);
    EXPECT_EQ(*base.ColourPixel(0, 0), 0x0101);
}

TEST(GraphicsClip, KeyModeLeavesMagentaTransparent) {
    Image base;
    MakeBase(base);
    // Key word 0x00FF00FF: red 255, green 0, blue 255.
    const std::vector<uint16_t> pixels = {0xF81F, 0x1234, 0x5678, 0xF81F};
    // The key reduces to RGB565 as 31 << 11 | 0 << 5 | 31 = 0xF81F, which matches the first and
    // last pixel of the 2 x 2 patch. Those two must let the base show through.
    const auto keyed = ClipBlob(1, 20, 2, {{Rect{1, 1, 2, 2}, pixels, 0x00FF00FF}});
    AnimationClip clip(nullptr, nullptr);
    clip.Parse(keyed.data(), static_cast<uint32_t>(keyed.size()), &base);
    EXPECT_EQ(clip.NextFrame(), 1);
    EXPECT_EQ(Px(clip, 1, 1), 0x0101);
    EXPECT_EQ(Px(clip, 2, 1), 0x1234);
    EXPECT_EQ(Px(clip, 1, 2), 0x5678);
    EXPECT_EQ(Px(clip, 2, 2), 0x0101);
    // Rect mode without key mode 20 copies plainly.
    const auto plain = ClipBlob(1, 19, 2, {{Rect{1, 1, 2, 2}, pixels, 0x00FF00FF}});
    // Parsing into a clip already at frame 1 has to start over at frame 0; otherwise the next step
    // would run off the end and paint nothing.
    clip.Parse(plain.data(), static_cast<uint32_t>(plain.size()), &base);
    clip.NextFrame();
    EXPECT_EQ(Px(clip, 1, 1), 0xF81F);
}

TEST(GraphicsClip, FillerKeepsHeadersOnFourByteBoundaries) {
    Image base;
    MakeBase(base);
    auto frames = Steps(3);
    const auto blob = ClipBlob(0, 0, 4, frames);
    // At least one frame's packed data is not a multiple of 4 here.
    bool odd = false;
    for (const auto& f : frames) odd |= PackBlock(f.pixels).size() % 4 != 0;
    // Guards the premise: if all packed sizes were multiples of 4, no filler would be written and
    // the test would prove nothing.
    ASSERT_TRUE(odd);
    AnimationClip clip(nullptr, nullptr);
    clip.Parse(blob.data(), static_cast<uint32_t>(blob.size()), &base);
    ASSERT_EQ(clip.GetFrameCount(), 4);
    for (int32_t i = 1; i < 4; ++i) {
        // Word 2 is the rectangle's x, i - 1 for frame i. A parser that forgot the filler would
        // read the following headers shifted.
        EXPECT_EQ(clip.GetFrame(i)->aiWords[2], i - 1);
        EXPECT_EQ((clip.GetFrame(i)->pData - blob.data()) % 4, 0);
    }
    EXPECT_EQ(clip.SeekFrame(3), 0);
    EXPECT_EQ(Px(clip, 2, 0), 3);
}

TEST(GraphicsClip, EmptyFramesChangeNothingAndBadFramesFail) {
    Image base;
    MakeBase(base);
    std::vector<FrameSpec> frames = {
        {Rect{0, 0, 1, 1}, {}},                        // no data: no change
        {Rect{1, 0, 1, 1}, Solid(1, 7)},
        {Rect{0, 0, 0, 0}, Solid(1, 9)},               // no area: no change
        {Rect{2, 0, 2, 2}, Solid(1, 8)},               // unpacks short of its rectangle
        {Rect{3, 3, 1, 1}, Solid(1, 6)},
    };
    auto blob = ClipBlob(0, 0, 6, frames);
    AnimationClip clip(nullptr, nullptr);
    clip.Parse(blob.data(), static_cast<uint32_t>(blob.size()), &base);
    EXPECT_EQ(clip.NextFrame(), 1);
    EXPECT_EQ(clip.NextFrame(), 2);
    EXPECT_EQ(Px(clip, 1, 0), 7);
    EXPECT_EQ(clip.NextFrame(), 3);
    // Frame 4 needs 2 x 2 x 2 = 8 bytes but unpacks to 2, so the step fails and none of it may
    // reach the picture.
    EXPECT_EQ(clip.NextFrame(), -1);
    EXPECT_EQ(Px(clip, 2, 0), 0x0101);
    EXPECT_EQ(clip.NextFrame(), 5);  // the frame stayed advanced; the next one plays
    EXPECT_EQ(Px(clip, 3, 3), 6);
    EXPECT_EQ(clip.SeekFrame(5), 0);
    EXPECT_EQ(clip.SeekFrame(2), 0);  // replays through the empty frame
    EXPECT_EQ(Px(clip, 1, 0), 7);
}

// Headers that promise more than the blob holds end the clip there.
TEST(GraphicsClip, HeadersAreCheckedAgainstTheBlob) {
    Image base;
    MakeBase(base);
    // Two stored frames plus the base. The cut cases below rely on the sizes: 40 bytes of clip
    // header, then 48 per frame header.
    const auto good = ClipBlob(0, 0, 3, Steps(2));
    // The expected count covers the base and the frames that fit completely. In the last case the
    // first frame's data starts at 40 + 48 = 88, and 88 + 0x7FFFFFF0 exceeds the int32 range, so a
    // signed end offset would wrap negative and could slip past a bounds check.
    struct Case {
        std::vector<uint8_t> blob;
        int32_t frames;
    } cases[] = {
        {ClipBlob(0, 0, 1000000, Steps(2)), 3},           // count far beyond the frames
        {ClipBlob(0, 0, 0x7FFFFFFF, {}), 1},
        {ClipBlob(0, 0, -5, Steps(2)), 1},
        {std::vector<uint8_t>(good.begin(), good.end() - 8), 2},  // last frame's data cut
        {std::vector<uint8_t>(good.begin(), good.begin() + 40 + 20), 1},  // a header cut
        {std::vector<uint8_t>(good.begin(), good.begin() + 12), 1},      // not even a header
        {ClipBlob(0, 0, 3, {{Rect{0, 0, 1, 1}, Solid(1, 1), 0, 0x7FFFFFF0}, {Rect{1, 0, 1, 1}, Solid(1, 2)}}), 1},
    };
    for (const Case& k : cases) {
        AnimationClip clip(nullptr, nullptr);
        clip.Parse(k.blob.data(), static_cast<uint32_t>(k.blob.size()), &base);
        EXPECT_EQ(clip.GetFrameCount(), k.frames) << k.blob.size();
        // Deliberately steps past the end, after which the last frame must still be reachable.
        for (int32_t i = 0; i < k.frames + 2; ++i) clip.NextFrame();
        EXPECT_EQ(clip.SeekFrame(k.frames - 1), 0);
    }
    // Without a pack entry the constructor leaves a one-frame clip that shows the base.
    AnimationClip none(nullptr, &base);
    EXPECT_EQ(none.GetFrameCount(), 1);
    EXPECT_EQ(*none.GetImage()->ColourPixel(0, 0), 0x0101);
}

TEST(GraphicsClip, ReleasedClipAnswersMinusOne) {
    Image base;
    MakeBase(base);
    const auto blob = ClipBlob(0, 0, 4, Steps(3));
    AnimationClip clip(nullptr, nullptr);
    clip.Parse(blob.data(), static_cast<uint32_t>(blob.size()), &base);
    clip.SeekFrame(2);
    clip.Release();
    EXPECT_EQ(clip.GetImage(), nullptr);
    EXPECT_EQ(clip.GetCurrentFrame(), 0);
    EXPECT_EQ(clip.NextFrame(), -1);
    EXPECT_EQ(clip.SeekFrame(2), -1);
    // Even frame 0 is refused after Release, unlike in a clip holding only its base. A new Parse
    // makes the same object usable again.
    EXPECT_EQ(clip.SeekFrame(0), -1);
    clip.Parse(blob.data(), static_cast<uint32_t>(blob.size()), &base);
    EXPECT_EQ(clip.SeekFrame(3), 0);
}

// Through a data blob of an open pack file, as the intro loads it.
TEST(GraphicsClip, ParsesAPackEntry) {
    Image base;
    MakeBase(base);
    const auto clipBytes = ClipBlob(0, 0, 3, Steps(2));
    // Four leading bytes put the entry at a non-zero offset: the length word sits at 4 and the
    // clip at 8. Reading from 0 instead would give a length of 0x04030201.
    std::vector<uint8_t> file = {1, 2, 3, 4};
    Put32(file, static_cast<uint32_t>(clipBytes.size()));
    file.insert(file.end(), clipBytes.begin(), clipBytes.end());
    const std::string path = std::string(BW_BINARY_DIR) + "/graphics_clip_fixture.RB";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    const std::u16string wide(path.begin(), path.end());
    FileStream* saved = g_pResourcePack;
    const uint32_t savedSize = g_uiResourcePackSize;
    {
        FileStream stream(wide.c_str());
        g_pResourcePack = &stream;
        g_uiResourcePackSize = static_cast<uint32_t>(file.size());
        stream.Seek(4);
        PackEntry entry;
        ASSERT_TRUE(entry.ReadHeader(stream, g_uiResourcePackSize));
        AnimationClip clip(&entry, &base);
        EXPECT_EQ(clip.GetFrameCount(), 3);
        EXPECT_EQ(clip.SeekFrame(2), 0);
        EXPECT_EQ(Px(clip, 1, 0), 2);
        // The global points at a local stream, so it is put back before the block ends and
        // destroys that stream.
        g_pResourcePack = saved;
        g_uiResourcePackSize = savedSize;
    }
    std::remove(path.c_str());
}
