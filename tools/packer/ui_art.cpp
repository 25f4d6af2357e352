#include "tools/packer/ui_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "screens/ui_images.h"
#include "tools/packer/raster_shapes.h"

namespace packer {

// ---- Raster

void Raster::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
    Rgba& d = At(x, y);
    const float sa = std::min(1.0f, coverage) * c.a / 255.0f;
    const float da = d.a / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f) {
        d = Rgba();
        return;
    }
    auto mix = [&](uint8_t s, uint8_t t) {
        return static_cast<uint8_t>(std::lround((s * sa + t * da * (1.0f - sa)) / oa));
    };
    d.r = mix(c.r, d.r);
    d.g = mix(c.g, d.g);
    d.b = mix(c.b, d.b);
    d.a = static_cast<uint8_t>(std::lround(oa * 255.0f));
}

Raster Raster::Crop(int x, int y, int width, int height) const {
    Raster out(width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < width_ && y + j < height_) out.At(i, j) = At(x + i, y + j);
    return out;
}

void Raster::Paste(const Raster& other, int x, int y) {
    for (int j = 0; j < other.height_; ++j)
        for (int i = 0; i < other.width_; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < width_ && y + j < height_) At(x + i, y + j) = other.At(i, j);
}

// Parts whose middles are uniform are painted small and widened here: the
// left and top halves and the right and bottom halves are kept, the middle
// column and row repeated between them.
static Raster StretchMiddle(const Raster& src, int width, int height) {
    if (width <= src.Width() && height <= src.Height()) return src;
    Raster out(width, height);
    auto pick = [](int d, int total, int have) {
        const int half = have / 2;
        if (d < half) return d;
        if (d >= total - (have - half)) return d - (total - have);
        return half;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.At(x, y) = src.At(pick(x, width, src.Width()), pick(y, height, src.Height()));
    return out;
}

static uint16_t ToRgb565(const Rgba& c) {
    return static_cast<uint16_t>((c.r & 0xF8) << 8 | (c.g & 0xFC) << 3 | c.b >> 3);
}

ImageRecord Raster::ToImage(bool keyed) const {
    ImageRecord image;
    image.width = static_cast<uint16_t>(width_);
    image.height = static_cast<uint16_t>(height_);
    const bool opaque =
        std::all_of(pixels_.begin(), pixels_.end(), [](const Rgba& p) { return p.a == 255; });
    image.format = keyed || opaque ? 2 : 3;
    const size_t n = pixels_.size();
    image.planes.resize(n * (image.format == 3 ? 3 : 2));
    for (size_t i = 0; i < n; ++i) {
        const Rgba& p = pixels_[i];
        // Magenta is the colour key; a keyed picture keeps it for the holes
        // and never uses it for a drawn pixel.
        uint16_t v;
        if (keyed)
            v = p.a < 128 ? 0xF81F : ToRgb565(p);
        else
            v = p.a == 0 ? 0 : ToRgb565(p);
        if (keyed && p.a >= 128 && v == 0xF81F) v = 0xF81E;
        image.planes[2 * i] = static_cast<uint8_t>(v);
        image.planes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        if (image.format == 3) image.planes[2 * n + i] = p.a;
    }
    return image;
}

namespace {

using namespace ui_image;
using namespace shapes;

// ---- Button strips

// Draws one cell (or, in a strip that two skins cut differently, one segment
// between cut lines) at (x, y). The top half shows `top`, the bottom half
// `bottom`: a button only ever shows the top of its cell and the bottom
// strip.
using CellPainter = std::function<void(Raster&, int x, int y, int w, int h, int top, int bottom)>;

std::vector<int> StatesOf(int mask) {
    std::vector<int> states;
    for (int bit = 1; bit <= 16; bit <<= 1)
        if (mask & bit) states.push_back(bit);
    return states;
}

// Cells are painted at most kSmall square and widened (their middles are
// uniform); marks sit within the kept left and top halves.
constexpr int kSmall = 48;

Raster PaintSmall(int w, int h, int top, int bottom, const CellPainter& paint) {
    const int sw = std::min(w, kSmall), sh = std::min(h, kSmall);
    Raster cell(sw, sh);
    paint(cell, 0, 0, sw, sh, top, bottom);
    return StretchMiddle(cell, w, h);
}

// A strip of `cellCount` cells of w x h, stacked (direction 2) or side by side.
Raster PaintStrip(int w, int h, int direction, int mask, const CellPainter& paint) {
    const std::vector<int> states = StatesOf(mask);
    const int n = static_cast<int>(states.size());
    Raster strip(direction == 2 ? w : w * n, direction == 2 ? h * n : h);
    for (int i = 0; i < n; ++i) {
        const Raster cell = PaintSmall(w, h, states[i], states[i], paint);
        strip.Paste(cell, direction == 2 ? 0 : i * w, direction == 2 ? i * h : 0);
    }
    return strip;
}

// A stacked strip of total height `height` that skins cut with different
// masks: every cut line starts a cell of one skin and ends one of another, so
// each segment between cut lines is painted with the state that starts there
// on top and the one that ends there at the bottom.
Raster PaintSharedStrip(int w, int height, const std::vector<int>& masks, const CellPainter& paint) {
    std::set<int> lines{0, height};
    for (int mask : masks) {
        const int n = static_cast<int>(StatesOf(mask).size());
        for (int k = 1; k < n; ++k) lines.insert(k * (height / n));
    }
    auto stateAt = [&](int line, bool starting) {
        for (int mask : masks) {
            const std::vector<int> states = StatesOf(mask);
            const int n = static_cast<int>(states.size());
            const int ch = height / n;
            if (line % ch != 0) continue;
            const int cell = starting ? line / ch : line / ch - 1;
            if (cell >= 0 && cell < n) return states[cell];
        }
        return static_cast<int>(kNormal);
    };
    Raster strip(w, height);
    std::vector<int> v(lines.begin(), lines.end());
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        strip.Paste(PaintSmall(w, v[i + 1] - v[i], stateAt(v[i], true), stateAt(v[i + 1], false), paint), 0, v[i]);
    }
    return strip;
}

// A rectangular button whose visible face leaves the outer margins (right,
// bottom) for its shadow. The top half and the bottom half may show
// different states (see PaintSharedStrip).
// bottomPiece: the skin's bottom strip height when it is hardly more than
// the outer margin; the face then reaches into the strip so that its bottom
// rim is always shown.
CellPainter ButtonCell(Material m, int outerRight, int outerBottom, float radius,
                       std::function<void(Raster&, int state)> mark = nullptr, int bottomPiece = 0) {
    if (bottomPiece > 0 && bottomPiece - outerBottom < 3) outerBottom = bottomPiece - 3;
    return [=](Raster& r, int x, int y, int w, int h, int top, int bottom) {
        const RoundRect q{float(x), float(y), float(w - outerRight), float(h - outerBottom), radius};
        if (top == bottom) {
            DrawFace(r, q, FaceOf(m, top), top != kPressed);
        } else {
            Raster upper(w, h), lower(w, h);
            DrawFace(upper, q, FaceOf(m, top), top != kPressed);
            DrawFace(lower, q, FaceOf(m, bottom), bottom != kPressed);
            r.Paste(upper.Crop(0, 0, w, h / 2), 0, 0);
            r.Paste(lower.Crop(0, h / 2, w, h - h / 2), 0, h / 2);
        }
        if (mark) mark(r, top);
    };
}

// A small square face with a mark on it (arrows): the face is
// (w - outerRight) x (h - outerBottom).
CellPainter MarkedFace(int outerRight, int outerBottom, std::function<void(Raster&, int state, float s)> mark) {
    return [=](Raster& r, int, int, int w, int h, int state, int) {
        const float fw = float(w - outerRight), fh = float(h - outerBottom);
        DrawFace(r, {0, 0, fw, fh, 3}, FaceOf(kWood, state), state != kPressed);
        mark(r, state, std::min(fw, fh));
    };
}

void ArrowLeft(Raster& r, int state, float s) {
    FillTriangle(r, s * 0.30f, s * 0.5f, s * 0.66f, s * 0.26f, s * 0.66f, s * 0.74f, InkOf(state));
}
void ArrowRight(Raster& r, int state, float s) {
    FillTriangle(r, s * 0.70f, s * 0.5f, s * 0.34f, s * 0.26f, s * 0.34f, s * 0.74f, InkOf(state));
}
void ArrowUp(Raster& r, int state, float s) {
    FillTriangle(r, s * 0.5f, s * 0.30f, s * 0.26f, s * 0.66f, s * 0.74f, s * 0.66f, InkOf(state));
}
void ArrowDown(Raster& r, int state, float s) {
    FillTriangle(r, s * 0.5f, s * 0.70f, s * 0.26f, s * 0.34f, s * 0.74f, s * 0.34f, InkOf(state));
}
// Step marks for the replay: a bar beside the arrow.
void StepLeft(Raster& r, int state, float s) {
    FillTriangle(r, s * 0.36f, s * 0.5f, s * 0.72f, s * 0.26f, s * 0.72f, s * 0.74f, InkOf(state));
    FillShape(r, [s](float x, float y) { return x >= s * 0.22f && x < s * 0.34f && y >= s * 0.26f && y < s * 0.74f; },
              InkOf(state));
}
void StepRight(Raster& r, int state, float s) {
    FillTriangle(r, s * 0.64f, s * 0.5f, s * 0.28f, s * 0.26f, s * 0.28f, s * 0.74f, InkOf(state));
    FillShape(r, [s](float x, float y) { return x >= s * 0.66f && x < s * 0.78f && y >= s * 0.26f && y < s * 0.74f; },
              InkOf(state));
}

// The switch box and the choice circle: a light well with a dark rim, a tick
// or a dot when on.
enum MarkKind { kBox, kBoxTicked, kCircle, kCircleDot, kCloseCircle };

CellPainter MarkCell(MarkKind kind) {
    return [=](Raster& r, int, int, int, int, int state, int) {
        const bool disabled = state == kDisabled;
        const Rgba rim = disabled ? Opaque(150, 140, 128) : Opaque(92, 60, 34);
        Rgba well = state == kPressed ? Opaque(226, 212, 186) : Opaque(252, 248, 238);
        if (disabled) well = Opaque(230, 226, 220);
        const Rgba ink = disabled ? kInkDisabled : Opaque(40, 96, 56);
        switch (kind) {
        case kBox:
        case kBoxTicked:
            if (!disabled && state != kPressed) FillRoundRect(r, {2, 2, 14, 14, 2}, kShadow);
            FillRoundRect(r, {1, 1, 14, 14, 2}, rim);
            FillRoundRect(r, {2.5f, 2.5f, 11, 11, 1}, well);
            if (kind == kBoxTicked) {
                FillStroke(r, 4.5f, 8.0f, 7.0f, 10.8f, 2.2f, ink);
                FillStroke(r, 7.0f, 10.8f, 11.8f, 4.6f, 2.2f, ink);
            }
            break;
        case kCircle:
        case kCircleDot:
            if (!disabled && state != kPressed) FillDisc(r, 9, 9, 7, kShadow);
            FillDisc(r, 8, 8, 7, rim);
            FillDisc(r, 8, 8, 5.6f, well);
            if (kind == kCircleDot) FillDisc(r, 8, 8, 3.2f, disabled ? kInkDisabled : Opaque(50, 62, 74));
            break;
        case kCloseCircle: {
            const Face f = FaceOf(kWood, state);
            if (state != kPressed) FillDisc(r, 9, 9, 7.5f, kShadow);
            FillDisc(r, 8, 8, 7.5f, f.border);
            FillDisc(r, 8, 8, 6.5f, f.light);
            FillDisc(r, 8.3f, 8.3f, 6.0f, f.fill);
            FillStroke(r, 5.2f, 5.2f, 10.8f, 10.8f, 1.8f, InkOf(state));
            FillStroke(r, 10.8f, 5.2f, 5.2f, 10.8f, 1.8f, InkOf(state));
            break;
        }
        }
    };
}

// A speech bubble beside the commentary caption.
void Bubble(Raster& r, int state) {
    const Rgba ink = InkOf(state);
    const Rgba paper = state == kDisabled ? Opaque(232, 228, 222) : Opaque(255, 252, 244);
    FillRoundRect(r, {4, 5, 11, 8, 2}, ink);
    FillRoundRect(r, {5, 6, 9, 6, 1.5f}, paper);
    FillTriangle(r, 6, 12, 9.5f, 12, 6, 15.5f, ink);
}

// The page tabs of the options and setup pages: a face with rounded top
// corners whose bottom runs on into the page below.
CellPainter PageTabCell(bool selected) {
    return [=](Raster& r, int, int, int w, int h, int, int) {
        const Face f = selected ? Face{Opaque(60, 38, 20), Opaque(176, 128, 84), Opaque(140, 98, 60),
                                       Opaque(120, 82, 48)}
                                : FaceOf(kSlate, kNormal);
        const RoundRect q{0, 0, float(w), float(h + 4), 4};
        FillRoundRect(r, q, f.border);
        FillRoundRect(r, {1, 1, q.w - 2, q.h, 3}, f.light);
        FillRoundRect(r, {2, 2, q.w - 4, q.h, 2.5f}, f.fill);
    };
}

// The text field: a white well with a sunken rim; the focused field's rim
// is blue.
CellPainter EntryCell() {
    return [](Raster& r, int, int, int w, int h, int state, int) {
        const bool focus = state == kHighlighted || state == kFifth;
        const bool disabled = state == kDisabled;
        const RoundRect q{1, 1, float(w - 2), float(h - 2), 3};
        FillRoundRect(r, q, focus ? Opaque(52, 96, 140) : Opaque(120, 104, 86));
        if (focus) FillRoundRect(r, {2, 2, q.w - 2, q.h - 2, 2}, Opaque(52, 96, 140));
        FillRoundRect(r, {q.x + (focus ? 2.0f : 1.0f), q.y + (focus ? 2.0f : 1.0f), q.w - (focus ? 4 : 2),
                          q.h - (focus ? 4 : 2), 2},
                      disabled ? Opaque(216, 210, 202) : Opaque(196, 186, 172));
        FillRoundRect(r, {q.x + (focus ? 3.0f : 2.0f), q.y + (focus ? 3.0f : 2.0f), q.w - (focus ? 5 : 3),
                          q.h - (focus ? 5 : 3), 1.5f},
                      disabled ? Opaque(238, 234, 228) : Opaque(255, 255, 255));
    };
}

// A groove along the strip, running past both ends so the track can be cut
// at any length.
Raster Groove(int width, int height, bool horizontal) {
    const int w = std::min(width, 32), h = std::min(height, 32);
    Raster r(w, h);
    if (horizontal) {
        FillRoundRect(r, {-4, 4, float(w + 8), 5, 2}, Opaque(70, 84, 96));
        FillRoundRect(r, {-4, 5, float(w + 8), 3, 1}, Opaque(46, 56, 66));
    } else {
        FillRoundRect(r, {4, -4, 5, float(h + 8), 2}, Opaque(70, 84, 96));
        FillRoundRect(r, {5, -4, 3, float(h + 8), 1}, Opaque(46, 56, 66));
    }
    return StretchMiddle(r, width, height);
}

// The frame around a profile icon; its inside is the colour key.
Raster IconFrame(bool selected) {
    Raster r(36, 36);
    const Rgba rim = selected ? Opaque(196, 132, 40) : Opaque(140, 152, 164);
    const int width = selected ? 3 : 1;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x)
            if (x < width || y < width || x >= 36 - width || y >= 36 - width) r.At(x, y) = rim;
    if (selected) {
        for (int i = 3; i < 33; ++i) {
            r.At(i, 3) = r.At(3, i) = Opaque(240, 200, 120);
        }
    }
    return r;
}

// ---- Frames

// A frame is drawn whole at a size larger than the screen and cut into its
// eight pieces: corners of the piece thicknesses, edges 320 long across and
// 240 down, as long as any window they frame (pieces are drawn unscaled).
struct FrameLook {
    int left, top, right, bottom;  // piece thicknesses, shadow included
    int shadowRight, shadowBottom;
    float radius;
    Rgba border, light, fill;  // fill.a == 0: open inside
    int titleBar;              // rows of the dark title bar (0: none)
    Rgba bar, barLight;
};

constexpr int kFrameW = 340, kFrameH = 290;

Raster PaintFrame(const FrameLook& f) {
    constexpr int kW = 64, kH = 64;
    Raster r(kW, kH);
    const RoundRect q{0, 0, float(kW - f.shadowRight), float(kH - f.shadowBottom), f.radius};
    if (f.shadowRight || f.shadowBottom) {
        FillRoundRect(r, {q.x + f.shadowRight, q.y + f.shadowBottom, q.w, q.h, q.r}, Rgba{0, 0, 0, 40});
        FillRoundRect(r, {q.x + 2, q.y + 2, q.w, q.h, q.r}, Rgba{0, 0, 0, 60});
    }
    FillRing(r, q, 1, f.border);
    const RoundRect in{1, 1, q.w - 2, q.h - 2, f.radius - 1};
    FillRing(r, in, 1, f.light);
    if (f.fill.a) FillRoundRect(r, {2, 2, q.w - 4, q.h - 4, f.radius - 2}, f.fill);
    if (f.titleBar > 0) {
        const float barH = float(f.titleBar);
        const Box bar{0, 0, float(kW), barH};
        FillShape(r, [=](float x, float y) { return y < barH && InRoundRect(in, x, y); }, f.light, bar, true);
        FillShape(r, [=](float x, float y) { return y >= 2 && y < barH - 1 && InRoundRect(in, x, y); }, f.bar, bar, true);
        FillShape(r, [=](float x, float y) { return y >= 2 && y < 3 && InRoundRect(in, x, y); }, f.barLight, bar, true);
        FillShape(r, [=](float x, float y) { return y >= barH - 1 && y < barH && InRoundRect(q, x, y); }, f.border, bar, true);
    }
    return StretchMiddle(r, kFrameW, kFrameH);
}

// Piece order: top-left, top-right, bottom-left, bottom-right, top, left,
// right, bottom.
std::vector<Raster> CutFrame(const Raster& r, const FrameLook& f) {
    const int W = r.Width(), H = r.Height();
    return {r.Crop(0, 0, f.left, f.top),
            r.Crop(W - f.right, 0, f.right, f.top),
            r.Crop(0, H - f.bottom, f.left, f.bottom),
            r.Crop(W - f.right, H - f.bottom, f.right, f.bottom),
            r.Crop(f.left, 0, 320, f.top),
            r.Crop(0, f.top, f.left, 240),
            r.Crop(W - f.right, f.top, f.right, 240),
            r.Crop(f.left, H - f.bottom, 320, f.bottom)};
}

void PutFrame(PackContent& c, const int32_t (&indices)[8], const std::vector<Raster>& pieces,
              std::initializer_list<int> which) {
    for (int i : which) c.images[indices[i]] = pieces[i].ToImage();
}

Rgba Panel(uint8_t r, uint8_t g, uint8_t b) { return Opaque(r, g, b); }

}  // namespace

std::vector<int> UiArtImageIndices() {
    std::set<int> all{kButton,       kMainMenuButton, kToolbarButton, kTab,          kSwitchOff,      kSwitchOn,
                      kPanelClose,   kCommentary,     kSliderTrack,   kSliderThumb,  kSliderLeft,     kReplayLeft,
                      kSliderRight,  kReplayRight,    kKey,           kPanelButton,  kChoiceNormal,   kChoiceSelected,
                      kPageTabNormal, kPageTabSelected, kEntry,       kScrollTrack,  kScrollDown,     kScrollThumb,
                      kScrollUp,     kIconNormal,     kIconSelected,  kMoveListBackground};
    for (const auto* set : {&kPanelFrame, &kPlayerFrame, &kDropListFrame, &kInnerFrame, &kRowFrame, &kTabPageFrame})
        for (int32_t i : *set) all.insert(i);
    return std::vector<int>(all.begin(), all.end());
}

void AddUiArt(PackContent& c) {
    auto put = [&](int index, const Raster& r) { c.images[index] = r.ToImage(); };

    // Buttons: wide cells, so any button shows the top-left of its body with
    // the right and bottom strips at its edges.
    // Tall cells: menu tiles and speech bubbles of several lines use this
    // skin, and its pieces are drawn unscaled.
    put(kButton, PaintStrip(320, 120, 2, 13, ButtonCell(kWood, 12, 8, 4)));
    put(kMainMenuButton, PaintStrip(220, 44, 2, 5, ButtonCell(kSlate, 7, 8, 4)));
    // The toolbar skin's bottom strip is its outer margin alone.
    put(kToolbarButton, PaintStrip(320, 48, 2, 15, ButtonCell(kWood, 5, 7, 4, nullptr, 7)));
    // The normal tab cuts this strip in three, the attention tab in four.
    put(kTab, PaintSharedStrip(160, 480, {13, 15}, ButtonCell(kWood, 12, 8, 4)));
    put(kCommentary, PaintStrip(320, 48, 2, 13, ButtonCell(kWood, 7, 8, 4, Bubble)));
    put(kKey, PaintStrip(64, 40, 2, 13, ButtonCell(kIvory, 5, 5, 3)));

    put(kEntry, PaintStrip(320, 32, 2, 27, EntryCell()));
    put(kPageTabNormal, PaintStrip(200, 24, 2, 1, PageTabCell(false)));
    put(kPageTabSelected, PaintStrip(200, 24, 2, 1, PageTabCell(true)));

    // Marks: switches, choices, the panel's close button.
    put(kSwitchOff, PaintStrip(18, 19, 2, 13, MarkCell(kBox)));
    put(kSwitchOn, PaintStrip(18, 19, 2, 13, MarkCell(kBoxTicked)));
    put(kChoiceNormal, PaintStrip(18, 19, 2, 13, MarkCell(kCircle)));
    put(kChoiceSelected, PaintStrip(18, 19, 2, 13, MarkCell(kCircleDot)));
    put(kPanelClose, PaintStrip(18, 19, 2, 15, MarkCell(kCloseCircle)));

    // Sliders: a groove, a long thumb, arrow buttons whose faces are as high
    // as the groove's strip.
    put(kSliderTrack, Groove(320, 13, true));
    put(kSliderThumb, PaintStrip(320, 19, 2, 13, ButtonCell(kWood, 2, 6, 3)));
    put(kSliderLeft, PaintStrip(15, 19, 2, 13, MarkedFace(2, 6, ArrowLeft)));
    put(kSliderRight, PaintStrip(15, 19, 2, 13, MarkedFace(2, 6, ArrowRight)));
    put(kReplayLeft, PaintStrip(15, 19, 2, 13, MarkedFace(2, 6, StepLeft)));
    put(kReplayRight, PaintStrip(15, 19, 2, 13, MarkedFace(2, 6, StepRight)));
    // The panel's small buttons carry a picture of their own on a plain face
    // of the replay arrows' size (their skin has no strips to grow with).
    put(kPanelButton, PaintStrip(15, 19, 2, 13, MarkedFace(2, 6, [](Raster&, int, float) {})));

    // The vertical scroll bar: cells side by side.
    put(kScrollTrack, Groove(17, 240, false));
    put(kScrollUp, PaintStrip(19, 16, 1, 13, MarkedFace(6, 3, ArrowUp)));
    put(kScrollDown, PaintStrip(19, 16, 1, 13, MarkedFace(6, 3, ArrowDown)));
    put(kScrollThumb, PaintStrip(19, 240, 1, 13, ButtonCell(kWood, 6, 3, 3)));

    c.images[kIconNormal] = IconFrame(false).ToImage(true);
    c.images[kIconSelected] = IconFrame(true).ToImage(true);

    // Frames. The panels are slate-rimmed with the panel colour inside; the
    // inner frames are open, with a dark title bar where they carry a title.
    const FrameLook panel{5, 5, 8, 9, 3, 4, 4, Panel(40, 54, 66), Panel(236, 244, 248), Panel(202, 221, 230),
                          0, Rgba(), Rgba()};
    PutFrame(c, kPanelFrame, CutFrame(PaintFrame(panel), panel), {0, 1, 2, 3, 4, 5, 6, 7});
    const FrameLook player{5, 5, 8, 9, 3, 4, 4, Panel(96, 110, 122), Panel(196, 212, 222), Panel(170, 189, 200),
                           0, Rgba(), Rgba()};
    PutFrame(c, kPlayerFrame, CutFrame(PaintFrame(player), player), {0, 1, 2, 3, 4, 5, 6, 7});
    const FrameLook dropList{5, 5, 8, 9, 3, 4, 3, Panel(70, 84, 96), Panel(255, 255, 255), Panel(239, 243, 247),
                             0, Rgba(), Rgba()};
    PutFrame(c, kDropListFrame, CutFrame(PaintFrame(dropList), dropList), {0, 1, 2, 3, 4, 5, 6, 7});

    const Rgba rim = Panel(54, 68, 80), rimLight = Panel(150, 166, 180);
    const FrameLook row{4, 4, 4, 4, 0, 0, 3, rim, rimLight, Rgba(), 0, Rgba(), Rgba()};
    PutFrame(c, kRowFrame, CutFrame(PaintFrame(row), row), {0, 1, 2, 3, 4, 5, 6, 7});
    const FrameLook titled{4, 22, 4, 4, 0, 0, 3, rim, rimLight, Rgba(), 22, Panel(70, 86, 100), Panel(110, 128, 144)};
    PutFrame(c, kInnerFrame, CutFrame(PaintFrame(titled), titled), {0, 1, 4});
    // The tab page's top-left corner is square: the selected tab sits on it.
    const FrameLook square{4, 4, 4, 4, 0, 0, 0, rim, rimLight, Rgba(), 0, Rgba(), Rgba()};
    PutFrame(c, kTabPageFrame, CutFrame(PaintFrame(square), square), {0});

    // The move list's paper.
    Raster paper(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) paper.At(x, y) = Opaque(250, 246, 234);
    put(kMoveListBackground, paper);
}

}  // namespace packer
