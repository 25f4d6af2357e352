// Blit and fill throughput of the software renderer on a screen-sized canvas:
// the loops that run for every repainted rectangle of every frame.
#include <benchmark/benchmark.h>

#include "framework/graphics/blitter.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/resources/stream.h"

#include <vector>

namespace {

// Fills whichever planes the image has, so one helper serves colour, alpha and mask images. Pixels
// whose x + y divides by 7, such as (3, 4), get the magenta key, so a keyed draw meets both holes
// and solid pixels. Alpha wraps at 256: (10, 5) gives 95 and (32, 0) gives 0.
void FillTestImage(Image& image) {
    const int32_t w = image.GetPixelWidth(), h = image.GetPixelHeight();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (image.GetColourPlane().pPixels) {
                *image.ColourPixel(x, y) = ((x + y) % 7 == 0) ? 0xF81F : static_cast<uint16_t>(x * 31 + y * 2048);
            }
            if (image.GetAlphaPlane().pPixels) *image.AlphaPixel(x, y) = static_cast<uint8_t>((x * 8 + y * 3) & 0xFF);
        }
    }
}

void BM_FillOpaque(benchmark::State& state) {
    Canvas canvas;
    canvas.SetColour(Colour(10, 200, 30));
    for (auto _ : state) {
        canvas.FillRect(kScreenRect);
        // Makes the compiler treat the written pixels as observed, so it can't drop or merge the
        // fills.
        benchmark::ClobberMemory();
    }
    // Items are pixels, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_FillOpaque);

void BM_FillBlended(benchmark::State& state) {
    Canvas canvas;
    canvas.SetColour(Colour(10, 200, 30));
    // This is the one setting that differs from BM_FillOpaque, so the gap between the two results
    // is the cost of blending.
    canvas.SetAlpha(128);
    for (auto _ : state) {
        canvas.FillRect(kScreenRect);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_FillBlended);

// Arg 0: plain, 1: keyed, 2: alpha plane, 3: blended copy, 4: mirrored copy.
void BM_DrawImage(benchmark::State& state) {
    const int64_t mode = state.range(0);
    Image image;
    // Only mode 2 gets an alpha plane; the other modes draw the same colour image and differ in
    // canvas state alone.
    image.Create(kScreenWidth, kScreenHeight, mode == 2 ? kImageFormatColourAlpha : kImageFormatColour);
    FillTestImage(image);
    Canvas canvas;
    for (auto _ : state) {
        // Saving and restoring inside the loop starts every pass from the same state, and its
        // small cost is part of the time.
        canvas.PushState();
        if (mode == 1) canvas.SetKeyColour(kColourMagenta);
        if (mode == 3) canvas.SetAlpha(128);
        if (mode == 4) canvas.SetScaleX(-1.0f);
        canvas.DrawImage(image, kScreenRect);
        canvas.PopState();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
// Both ends are included, giving five runs, one for each mode.
BENCHMARK(BM_DrawImage)->DenseRange(0, 4);

void BM_TintMask(benchmark::State& state) {
    Image mask;
    mask.Create(kScreenWidth, kScreenHeight, kImageFormatMask);
    FillTestImage(mask);
    Canvas canvas;
    for (auto _ : state) {
        canvas.PushState();
        canvas.SetColour(kColourYellow);
        canvas.DrawImage(mask, kScreenRect);
        canvas.PopState();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_TintMask);

// The display's quarter-turned layout: pixel step of a column, row step 2.
void BM_BlitIntoRotatedPlane(benchmark::State& state) {
    Image image;
    image.Create(kScreenWidth, kScreenHeight, kImageFormatColour);
    FillTestImage(image);
    std::vector<uint16_t> buffer(kScreenWidth * kScreenHeight);
    SurfaceGeometry geometry;
    geometry.iWidth = kScreenWidth;
    geometry.iHeight = kScreenHeight;
    Surface rotated;
    rotated.SetGeometry(&geometry);
    // The pointer counts 16-bit pixels, the steps count bytes. On a 320 by 240 screen, pixel (x,
    // y) lands at element (319 - x) * 240 + y: (0, 0) at 76560, (319, 0) at 0. Because the pixel
    // step is negative, the start must be the buffer's last column, or the blit would run off its
    // front.
    rotated.SetPixels(buffer.data() + (kScreenWidth - 1) * kScreenHeight, -2 * kScreenHeight, 2);
    for (auto _ : state) {
        BlitContext context;
        context.pDestination = &rotated;
        context.rDestination = kScreenRect;
        Blit(context, image.GetColourPlane());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_BlitIntoRotatedPlane);

void BM_CopySurfaceRect(benchmark::State& state) {
    Canvas source, target;
    for (auto _ : state) {
        CopySurfaceRect(target, kScreenRect, source);
        benchmark::ClobberMemory();
    }
    // Counted in bytes, two for each 16-bit pixel, so the result reads as copy bandwidth.
    state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight * 2);
}
BENCHMARK(BM_CopySurfaceRect);

// A line of 40 mask glyphs of 8 x 12.
void BM_DrawText(benchmark::State& state) {
    Image sheet;
    sheet.Create(8 * 26, 12, kImageFormatMask);
    FillTestImage(sheet);
    std::vector<uint8_t> record;
    // Appends the low 16 bits of v, low byte first.
    auto put16 = [&](int32_t v) {
        record.push_back(static_cast<uint8_t>(v));
        record.push_back(static_cast<uint8_t>(v >> 8));
    };
    put16(14);
    put16(26);
    for (int32_t i = 0; i < 26; ++i) {
        // Eight values a glyph, with the second stepping by the cell width of 8: 'C' is written as
        // 67, 16, 0, 8, 12, 8, 0, 12. The whole record is 4 + 26 * 16 = 420 bytes.
        for (int32_t v : {'A' + i, 8 * i, 0, 8, 12, 8, 0, 12}) put16(v);
    }
    // The stream is given the vector's own storage, so the record must be complete by now: a later
    // push_back could move it.
    MemoryStream in(record.data(), record.size());
    Font font;
    font.Read(in);
    font.SetGlyphSheet(&sheet);
    const char16_t* text = u"THE QUICK BROWN FOX JUMPS OVER THE LAZY";
    Canvas canvas;
    canvas.SetColour(kColourWhite);
    for (auto _ : state) {
        canvas.DrawText(text, Point{0, 100}, font, -1, 0);
        benchmark::ClobberMemory();
    }
    // 39 is the length of the text, spaces included, and has to change with it for the rate to
    // stay characters per second.
    state.SetItemsProcessed(state.iterations() * 39);
}
BENCHMARK(BM_DrawText);

}  // namespace

BENCHMARK_MAIN();
