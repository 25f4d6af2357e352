/*
 * Draws two sprite sheets in code, one of profile icons and one of opponent portraits, and stores
 * both in the pack's image table. A picture is built from shapes, which are inside tests paired
 * with a box, and a fill routine turns a shape into soft-edged pixels blended onto a raster. Later
 * fills cover earlier ones, so the order of the calls is the layering. For a portrait, one table
 * row supplies the looks and a head geometry worked out from it is handed to the layers, which
 * keeps hair, hat and glasses lined up with the face. Finished cells are pasted into their sheet
 * row by row.
 */
#include "tools/packer/portrait_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "tools/packer/ui_art.h"

namespace packer {

namespace {

// ---- Shapes: inside tests sampled 4x4 per pixel for soft edges


constexpr float kPi = 3.14159265f;

constexpr Rgba Opaque(uint8_t r, uint8_t g, uint8_t b) { return Rgba{r, g, b, 255}; }
constexpr Rgba WithAlpha(Rgba c, uint8_t a) { return Rgba{c.r, c.g, c.b, a}; }

// Alpha is kept while the three colour channels are multiplied, so a tint of a translucent colour
// stays as translucent. Factors above 1 brighten, as the hats use, and need the clamp: 240 times
// 1.2 is 288, which becomes 255 rather than wrapping in a byte.
Rgba Scale(Rgba c, float f) {
    // lround returns a long, hence the 0L and 255L: std::clamp needs its three arguments to have
    // one type.
    auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * f), 0L, 255L)); };
    return Rgba{s(c.r), s(c.g), s(c.b), c.a};
}

// A linear blend from a at t = 0 to b at t = 1, alpha included. t is not clamped, so callers keep
// it in that range. The bytes are promoted to int before the subtraction, so falling channels work
// too: 200 to 100 at 0.25 gives 175.
Rgba Mix(Rgba a, Rgba b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

struct Bounds {
    float x0, y0, x1, y1;
};
// Stands for "no useful limit". Fill cuts it down to the raster, so a shape with this box is
// sampled over the whole picture. The values are finite because Fill converts them to int, which
// is undefined for an infinity.
constexpr Bounds kAll{-1e4f, -1e4f, 1e4f, 1e4f};

// An inside test with a box that holds it, so fills sample only that box.
struct Shape {
    // Empty after default construction, and calling an empty std::function throws, so such a Shape
    // must be assigned before it is filled or combined.
    std::function<bool(float, float)> inside;
    Bounds box = kAll;

    Shape() = default;
    // Not explicit, so a bare lambda can stand where a Shape is expected, as in several Inter
    // calls, and then gets the box kAll. The enable_if keeps a Shape from being wrapped as if it
    // were a plain callable; copies go through the ordinary copy constructor.
    template <class Fn, class = std::enable_if_t<!std::is_same_v<std::decay_t<Fn>, Shape>>>
    Shape(Fn fn, Bounds b = kAll) : inside(std::move(fn)), box(b) {}
    // The box is not consulted here, only by Fill and by the helpers that derive a new box. A box
    // that is too small therefore clips what Fill draws, while the test itself still answers true
    // outside it.
    bool operator()(float x, float y) const { return inside(x, y); }
};

// Counts how many of a pixel's 16 sample points lie inside and passes that share to Blend as the
// strength: 8 hits give 0.5. Samples are not remembered between calls, so two shapes that share an
// edge should overlap a little or be joined with Union, or the backdrop can show through the seam.
void Fill(Raster& r, const Shape& inside, Rgba c) {
    const Bounds& b = inside.box;
    // The box is rounded outwards and cut to the raster, so shapes may hang over the edges. For a
    // box from 1 to 35 the rows run from 1 up to but not including 36. A box wholly outside the
    // picture gives empty loops or samples that all miss.
    const int ya = std::max(0, int(std::floor(b.y0))), yb = std::min(r.Height(), int(std::ceil(b.y1)) + 1);
    const int xa = std::max(0, int(std::floor(b.x0))), xb = std::min(r.Width(), int(std::ceil(b.x1)) + 1);
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            int hits = 0;
            // The sample points sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, evenly about its
            // centre, so a shape is not shifted to one side.
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    if (inside(x + (i + 0.5f) / 4.0f, y + (j + 0.5f) / 4.0f)) ++hits;
            // Untouched pixels are skipped, so the spare row and column of the box leave no trace.
            if (hits) r.Blend(x, y, c, hits / 16.0f);
        }
}

// Scales the point so that the ellipse becomes the unit circle. Both radii must be above zero, as
// they are divisors. The values are captured by copy because the lambda outlives this call.
Shape Ellipse(float cx, float cy, float rx, float ry) {
    return {[=](float x, float y) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    }, Bounds{cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape Disc(float cx, float cy, float radius) { return Ellipse(cx, cy, radius, radius); }

// |dx|^n + |dy|^n <= 1: n = 2 an ellipse, larger n squarer.
Shape SuperEllipse(float cx, float cy, float rx, float ry, float n) {
    // fabs is required: pow of a negative base with a fractional exponent such as 2.4 is NaN,
    // which would lose three quarters of the shape. For a sense of n, the point at 0.75 of both
    // radii sums to 1.125 with n = 2 and is outside, but to about 0.89 with n = 2.8 and is inside.
    return {[=](float x, float y) {
                return std::pow(std::fabs((x - cx) / rx), n) + std::pow(std::fabs((y - cy) / ry), n) <= 1.0f;
            },
            Bounds{cx - rx, cy - ry, cx + rx, cy + ry}};
}

// Left and top edges belong to the rectangle, right and bottom do not, so two that touch never
// claim the same sample point.
Shape Rect(float x0, float y0, float x1, float y1) {
    return {[=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, Bounds{x0, y0, x1, y1}};
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
    return {[=](float x, float y) {
        if (x < x0 || y < y0 || x >= x1 || y >= y1) return false;
        // The radius is capped at half the shorter side, so a 10 by 2 box asked for radius 3 gets
        // 1. Without the cap the lower limit of the clamps below could exceed the upper one, which
        // std::clamp does not allow.
        const float rr = std::min(radius, std::min(x1 - x0, y1 - y0) / 2);
        // (qx, qy) is the nearest point of the rectangle shrunk by rr. Along a straight side one
        // of the differences is zero, so the distance test rounds nothing but the corners.
        const float qx = std::clamp(x, x0 + rr, x1 - rr), qy = std::clamp(y, y0 + rr, y1 - rr);
        return (x - qx) * (x - qx) + (y - qy) * (y - qy) <= rr * rr;
    }, Bounds{x0, y0, x1, y1}};
}

struct P {
    float x, y;
};

// Even-odd rule, so a polygon may be given in either winding.
Shape Polygon(std::vector<P> pts) {
    // Starts inside out so that the first point sets all four sides. With no points it stays
    // inside out and Fill visits no pixel.
    Bounds b{1e4f, 1e4f, -1e4f, -1e4f};
    for (const P& p : pts) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return {[pts = std::move(pts)](float x, float y) {
        bool in = false;
        // j trails i by one and starts at the last point, so the closing edge is tested without
        // repeating the first point in the list.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const P& a = pts[i];
            const P& b = pts[j];
            // An edge counts when exactly one end lies below y, so a corner shared by two edges is
            // not counted twice. Horizontal edges never pass this test, which also keeps the
            // divisor b.y - a.y away from zero. Each crossing to the right of the point flips the
            // answer.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    }, b};
}

// A round-ended stroke of the given width.
Shape Capsule(float x0, float y0, float x1, float y1, float width) {
    const float h = width / 2;
    return {[=](float x, float y) {
        const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        // t is the place along the segment nearest to the point, and clamping it to 0..1 is what
        // makes the round ends. When both ends coincide, len2 is zero and t = 0 turns the stroke
        // into a dot instead of dividing by zero.
        const float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
        const float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
        return ex * ex + ey * ey <= width * width / 4;
    }, Bounds{std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h}};
}

// A band of the given width along an elliptic arc; angles in degrees,
// clockwise on screen from the right (y grows downwards).
Shape Arc(float cx, float cy, float rx, float ry, float width, float from, float to) {
    // Half the width would be too little for the box of a flattened arc, as the band reaches width
    // / 2 times rx / r past rx. With rx 10, ry 5 and width 1, r is 7.5 and the reach is 0.67. The
    // ratio stays below 2, so a whole width holds it.
    const float h = width;
    return {[=](float x, float y) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float r = (rx + ry) / 2;
        // d is 1 on the arc itself, and the mean radius turns its deviation into pixels. The width
        // is therefore exact for circles and approximate for ellipses.
        if (std::fabs(d - 1.0f) * r > width / 2) return false;
        // The angle is taken after scaling by the radii, so 45 degrees points at the corner of the
        // ellipse's box and not at a true 45 degrees. atan2 gives -180 to 180; the next line moves
        // the negative half up to 180 to 360.
        float a = std::atan2(dy, dx) * 180.0f / kPi;
        if (a < 0) a += 360.0f;
        // When from is greater than to, the arc passes through 0: from 300 to 60 includes 330 and
        // 30. Both limits are expected within 0 to 360.
        return from <= to ? (a >= from && a <= to) : (a >= from || a <= to);
    }, Bounds{cx - rx - h, cy - ry - h, cx + rx + h, cy + ry + h}};
}

Shape Union(Shape a, Shape b) {
    // The smallest box that holds both parts, so neither is cut off. One part without a box of its
    // own makes the union unbounded too.
    const Bounds box{std::min(a.box.x0, b.box.x0), std::min(a.box.y0, b.box.y0), std::max(a.box.x1, b.box.x1),
                     std::max(a.box.y1, b.box.y1)};
    return {[a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) || b(x, y); }, box};
}
Shape Inter(Shape a, Shape b) {
    // The overlap of the two boxes, so a half-plane or a bare lambda inherits the limits of the
    // bounded shape it is combined with. If the boxes do not meet, the result is inside out and
    // nothing is drawn.
    const Bounds box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1),
                     std::min(a.box.y1, b.box.y1)};
    return {[a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && b(x, y); }, box};
}
Shape Minus(Shape a, Shape b) {
    // Taking something away cannot enlarge a, so its box still holds the result, whatever b's box
    // is.
    const Bounds box = a.box;
    return {[a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); }, box};
}
// Above and Below split the plane with < and >=, so at the same limit they neither overlap nor
// leave a gap. They have no box of their own and are best used inside Inter.
Shape Above(float limit) {
    return [=](float, float y) { return y < limit; };
}
Shape Below(float limit) {
    return [=](float, float y) { return y >= limit; };
}

// The shape grown by d in eight directions: an outline when the shape is
// filled over it.
Shape Dilate(Shape s, float d) {
    const Bounds box{s.box.x0 - d, s.box.y0 - d, s.box.x1 + d, s.box.y1 + d};
    return {[s = std::move(s), d](float x, float y) {
        // The diagonal steps use 0.7, close to 1 / sqrt(2), so they reach about as far as the
        // straight ones.
        static const float k[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        // The shape itself is tested first, which fills the middle. A sample outside costs up to
        // nine tests, so complex shapes are slow to outline.
        if (s(x, y)) return true;
        for (const auto& o : k)
            if (s(x + o[0] * d, y + o[1] * d)) return true;
        return false;
    }, box};
}

// Overwrites the pixels instead of blending, so it has to come before anything else drawn on the
// raster.
void VerticalGradient(Raster& r, Rgba top, Rgba bottom) {
    for (int y = 0; y < r.Height(); ++y) {
        // Dividing by the height less one lets the last row reach bottom exactly. A raster one row
        // high takes top, which avoids dividing by zero.
        const Rgba c = Mix(top, bottom, r.Height() > 1 ? float(y) / (r.Height() - 1) : 0.0f);
        for (int x = 0; x < r.Width(); ++x) r.At(x, y) = c;
    }
}

// A thin darker rim and a lighter inner line, like a mounted photograph.
void Mount(Raster& r, Rgba rim) {
    const int w = r.Width(), h = r.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The first match wins: the rim takes the outermost pixels, then the light line at the
            // left and top, then the dark one at the right and bottom. Where light and dark meet,
            // as at (1, h - 2), the light line is drawn.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                r.At(x, y) = rim;
            else if (x == 1 || y == 1)
                r.Blend(x, y, Rgba{255, 255, 255, 255}, 0.25f);
            else if (x == w - 2 || y == h - 2)
                r.Blend(x, y, Rgba{0, 0, 0, 255}, 0.15f);
        }
}

// ---- Portraits

enum class Age { kChild, kYoung, kAdult, kOlder, kElderly };
// Selects the head's radii in HeadOf; kSquare also switches HeadShape to a different outline.
enum class Face { kRound, kOval, kLong, kSquare };
// A style may be drawn in two passes, DrawBackHair behind the body and DrawFrontHair over the
// face. A new value needs a case in DrawFrontHair, or its Shape stays empty and filling it throws.
enum class Hair { kBald, kShort, kReceding, kCurly, kLong, kWavy, kBob, kBun, kPonytail, kSpiky, kPixie };
// kFull and kGoatee also get the moustache strokes in DrawHeadAndFace.
enum class Beard { kNone, kMoustache, kFull, kGoatee, kStubble };
enum class Hat { kNone, kToque, kPeakedCap, kBeanie, kHelmet, kBeret, kNurseCap, kCrown };
enum class Mouth { kSmile, kGrin, kCalm };

// Things worn or carried, as bits.
enum Extra : unsigned {
    kGlassesRound = 1u << 0,
    kGlassesSquare = 1u << 1,
    kTie = 1u << 2,
    kBowTie = 1u << 3,
    // Takes precedence in DrawBody: with this bit set, the collar, tie and bow tie bits draw
    // nothing.
    kCoat = 1u << 4,  // white coat with lapels
    kFlour = 1u << 5,
    kMedal = 1u << 6,
    kStethoscope = 1u << 7,
    kNecklace = 1u << 8,
    kEarrings = 1u << 9,
    kScarf = 1u << 10,
    kStripes = 1u << 11,
    kHeadphones = 1u << 12,
    kFreckles = 1u << 13,
    kBlush = 1u << 14,
    kCollar = 1u << 15,  // a shirt collar at the neck
};

// Filled by position in kOpponents, so changing the order of these fields means changing the rows
// to match.
struct Traits {
    Age age;
    bool female;
    Face face;
    // Used as an array index without a check, so it must be 0 to 5.
    int skin;  // index into kSkins
    Hair hair;
    // Also colours the beard and, darkened, the eyebrows, so a bald head still needs a real colour
    // here.
    Rgba hairColour;
    Beard beard;
    Hat hat;
    Rgba hatColour;
    Rgba clothes;
    // The helmet uses it too, as a badge on the front, and leaves the badge off when the alpha is
    // zero.
    Rgba accent;  // tie, scarf, stripes, bow tie
    Mouth mouth;
    unsigned extras;
};

// Ordered from light to dark. Ears, neck, nose and wrinkles take their tones from the chosen entry
// through Scale, so one colour per skin is enough.
const Rgba kSkins[] = {Opaque(246, 214, 190), Opaque(236, 196, 164), Opaque(214, 170, 128),
                       Opaque(186, 136, 96),  Opaque(150, 100, 66),  Opaque(112, 74, 50)};

namespace hair {
constexpr Rgba kBlack = Opaque(36, 30, 28);
constexpr Rgba kDark = Opaque(72, 48, 32);
constexpr Rgba kBrown = Opaque(118, 78, 46);
constexpr Rgba kAuburn = Opaque(150, 66, 36);
constexpr Rgba kGinger = Opaque(208, 112, 48);
constexpr Rgba kBlonde = Opaque(226, 192, 110);
constexpr Rgba kPlatinum = Opaque(238, 226, 190);
constexpr Rgba kGrey = Opaque(156, 152, 150);
constexpr Rgba kSilver = Opaque(200, 200, 204);
constexpr Rgba kWhite = Opaque(238, 238, 236);
constexpr Rgba kPepper = Opaque(96, 90, 88);
}  // namespace hair

// Zero alpha marks a colour as absent; DrawHat tests for it before drawing the helmet's badge.
constexpr Rgba kNoColour{0, 0, 0, 0};
constexpr Rgba kWhiteCloth = Opaque(244, 244, 240);

using namespace hair;
using A = Age;
using F = Face;
using H = Hair;
using B = Beard;
using T = Hat;
using M = Mouth;

// One row per club opponent, in index order, fitted to the biographies.
const Traits kOpponents[45] = {
    // Riverside Chess Circle
    {A::kChild, false, F::kRound, 1, H::kSpiky, kGinger, B::kNone, T::kNone, kNoColour, Opaque(60, 130, 220), Opaque(250, 210, 60), M::kGrin, kFreckles | kStripes},  // Pip
    {A::kElderly, true, F::kRound, 0, H::kBun, kWhite, B::kNone, T::kNone, kNoColour, Opaque(170, 140, 200), kNoColour, M::kSmile, kGlassesRound | kNecklace | kBlush},  // Marigold
    {A::kAdult, false, F::kRound, 1, H::kShort, kBrown, B::kMoustache, T::kToque, kWhiteCloth, Opaque(96, 124, 168), kNoColour, M::kGrin, kFlour | kBlush},  // Otto
    {A::kYoung, true, F::kOval, 2, H::kPonytail, kDark, B::kNone, T::kNurseCap, kWhiteCloth, Opaque(70, 160, 160), kNoColour, M::kSmile, 0},  // Lucy
    {A::kOlder, false, F::kOval, 0, H::kReceding, kGrey, B::kFull, T::kNone, kNoColour, Opaque(130, 100, 70), Opaque(150, 40, 50), M::kCalm, kGlassesRound | kBowTie},  // Barnaby
    {A::kYoung, true, F::kOval, 3, H::kBob, kBlack, B::kNone, T::kNone, kNoColour, Opaque(70, 74, 82), kNoColour, M::kCalm, kGlassesSquare | kEarrings},  // Ines
    {A::kAdult, false, F::kSquare, 1, H::kShort, kBlack, B::kMoustache, T::kNone, kNoColour, Opaque(210, 50, 40), kNoColour, M::kGrin, kCollar},  // Reggie
    {A::kAdult, true, F::kOval, 0, H::kWavy, kAuburn, B::kNone, T::kNone, kNoColour, Opaque(90, 140, 80), kNoColour, M::kSmile, kGlassesRound},  // Hazel
    {A::kYoung, false, F::kLong, 1, H::kCurly, kBlonde, B::kNone, T::kNone, kNoColour, Opaque(110, 130, 160), Opaque(200, 60, 50), M::kCalm, kGlassesSquare | kScarf},  // Tobias
    {A::kYoung, true, F::kRound, 4, H::kPixie, kBlack, B::kNone, T::kPeakedCap, Opaque(60, 130, 90), Opaque(70, 100, 150), kNoColour, M::kGrin, 0},  // Nora
    {A::kElderly, false, F::kRound, 1, H::kReceding, kWhite, B::kMoustache, T::kPeakedCap, Opaque(40, 60, 120), Opaque(50, 70, 130), kNoColour, M::kSmile, kCollar | kBlush},  // Gus
    {A::kAdult, true, F::kOval, 2, H::kLong, kBlack, B::kNone, T::kNone, kNoColour, Opaque(130, 30, 50), kNoColour, M::kCalm, kEarrings},  // Clara
    {A::kAdult, false, F::kLong, 0, H::kShort, kDark, B::kNone, T::kNone, kNoColour, Opaque(110, 112, 118), Opaque(30, 90, 60), M::kCalm, kGlassesSquare | kTie},  // Felix
    {A::kElderly, true, F::kLong, 1, H::kBob, kGrey, B::kNone, T::kNone, kNoColour, Opaque(110, 70, 130), kNoColour, M::kSmile, kGlassesRound | kNecklace},  // Edith
    {A::kOlder, false, F::kSquare, 1, H::kShort, kGrey, B::kFull, T::kNone, kNoColour, Opaque(40, 90, 60), Opaque(150, 30, 30), M::kCalm, kTie | kMedal},  // Walter
    // Oakbridge Chess Club
    {A::kYoung, true, F::kOval, 0, H::kPonytail, kBlonde, B::kNone, T::kNone, kNoColour, Opaque(40, 40, 46), kNoColour, M::kGrin, kGlassesSquare},  // Anika
    {A::kAdult, false, F::kSquare, 0, H::kShort, kDark, B::kStubble, T::kPeakedCap, Opaque(60, 64, 76), Opaque(40, 50, 90), kNoColour, M::kCalm, kCollar},  // Dmitri
    {A::kAdult, true, F::kOval, 3, H::kLong, kBlack, B::kNone, T::kNone, kNoColour, kWhiteCloth, kNoColour, M::kGrin, kGlassesRound | kCoat | kEarrings},  // Priya
    {A::kAdult, false, F::kRound, 2, H::kShort, kBrown, B::kGoatee, T::kNone, kNoColour, Opaque(230, 120, 40), kNoColour, M::kSmile, kCollar},  // Colin
    {A::kAdult, true, F::kOval, 1, H::kCurly, kDark, B::kNone, T::kBeret, Opaque(190, 30, 40), Opaque(30, 40, 90), Opaque(240, 240, 240), M::kGrin, kStripes},  // Yvette
    {A::kAdult, false, F::kSquare, 1, H::kShort, kGinger, B::kFull, T::kBeanie, Opaque(200, 50, 40), Opaque(70, 110, 60), kNoColour, M::kCalm, 0},  // Hamish
    {A::kYoung, true, F::kRound, 1, H::kPonytail, kBrown, B::kNone, T::kNone, kNoColour, Opaque(200, 60, 90), kNoColour, M::kSmile, kBlush},  // Sofia
    {A::kAdult, false, F::kLong, 4, H::kShort, kBlack, B::kNone, T::kNone, kNoColour, Opaque(50, 52, 60), Opaque(120, 20, 40), M::kCalm, kTie},  // Marcus
    {A::kAdult, true, F::kOval, 0, H::kBun, kBlonde, B::kNone, T::kNone, kNoColour, Opaque(50, 130, 130), kNoColour, M::kSmile, kGlassesSquare},  // Greta
    {A::kOlder, false, F::kOval, 0, H::kReceding, kGrey, B::kMoustache, T::kNone, kNoColour, Opaque(120, 84, 50), kNoColour, M::kCalm, kGlassesRound | kCollar},  // Leon
    {A::kYoung, true, F::kRound, 2, H::kBob, kBlack, B::kNone, T::kHelmet, Opaque(200, 40, 30), Opaque(60, 60, 70), Opaque(230, 210, 60), M::kGrin, kStripes},  // Rosa
    {A::kElderly, false, F::kRound, 0, H::kBald, kWhite, B::kFull, T::kNone, kNoColour, Opaque(70, 100, 60), Opaque(170, 130, 40), M::kSmile, kGlassesRound | kBowTie},  // Bertram
    {A::kYoung, true, F::kOval, 3, H::kLong, kBlack, B::kNone, T::kNone, kNoColour, kWhiteCloth, kNoColour, M::kCalm, kCoat | kStethoscope},  // Mina
    {A::kAdult, false, F::kOval, 1, H::kShort, kPepper, B::kStubble, T::kNone, kNoColour, Opaque(100, 64, 40), kNoColour, M::kSmile, 0},  // Victor
    {A::kAdult, true, F::kLong, 2, H::kWavy, kAuburn, B::kNone, T::kNone, kNoColour, Opaque(100, 50, 130), kNoColour, M::kSmile, kMedal | kEarrings},  // Isadora
    // Tollvine Masters Society
    {A::kOlder, false, F::kLong, 0, H::kReceding, kGrey, B::kGoatee, T::kNone, kNoColour, Opaque(110, 96, 80), Opaque(40, 60, 110), M::kCalm, kGlassesSquare | kTie},  // Konrad
    {A::kAdult, true, F::kOval, 0, H::kBob, kDark, B::kNone, T::kNone, kNoColour, Opaque(210, 190, 150), Opaque(220, 110, 40), M::kSmile, kGlassesRound | kScarf},  // Aurelie
    {A::kAdult, false, F::kRound, 5, H::kShort, kBlack, B::kGoatee, T::kHelmet, Opaque(240, 200, 40), Opaque(60, 90, 150), kNoColour, M::kGrin, kCollar},  // Samuel
    {A::kYoung, true, F::kOval, 0, H::kLong, kPlatinum, B::kNone, T::kNone, kNoColour, Opaque(90, 150, 210), kNoColour, M::kCalm, 0},  // Linnea
    {A::kElderly, false, F::kLong, 0, H::kReceding, kWhite, B::kMoustache, T::kNone, kNoColour, Opaque(40, 50, 90), Opaque(150, 30, 40), M::kCalm, kBowTie},  // Arthur
    {A::kYoung, true, F::kRound, 3, H::kPixie, kBlack, B::kNone, T::kNone, kNoColour, Opaque(150, 200, 60), kNoColour, M::kGrin, kHeadphones},  // Tamsin
    {A::kOlder, false, F::kLong, 0, H::kShort, kPepper, B::kFull, T::kNone, kNoColour, Opaque(40, 36, 40), Opaque(170, 30, 40), M::kSmile, kGlassesRound | kScarf},  // Ignatius
    {A::kAdult, true, F::kOval, 2, H::kBun, kDark, B::kNone, T::kNone, kNoColour, Opaque(180, 40, 40), kNoColour, M::kSmile, kGlassesSquare | kCollar},  // Helena
    {A::kAdult, false, F::kSquare, 0, H::kShort, kBlonde, B::kFull, T::kBeanie, Opaque(40, 60, 100), Opaque(226, 218, 196), kNoColour, M::kCalm, 0},  // Bjorn
    {A::kOlder, true, F::kLong, 0, H::kBun, kGrey, B::kNone, T::kNone, kNoColour, Opaque(50, 90, 60), kNoColour, M::kCalm, kGlassesRound | kNecklace},  // Eleanor
    {A::kAdult, false, F::kOval, 2, H::kCurly, kBlack, B::kGoatee, T::kNone, kNoColour, Opaque(120, 40, 50), kNoColour, M::kSmile, 0},  // Rafael
    {A::kOlder, true, F::kOval, 1, H::kBob, kSilver, B::kNone, T::kNone, kNoColour, Opaque(30, 90, 100), kNoColour, M::kCalm, kGlassesSquare | kEarrings},  // Ursula
    {A::kOlder, false, F::kSquare, 0, H::kShort, kSilver, B::kNone, T::kNone, kNoColour, Opaque(40, 46, 80), Opaque(140, 110, 30), M::kCalm, kTie | kMedal},  // Magnus
    {A::kYoung, true, F::kRound, 1, H::kWavy, kDark, B::kNone, T::kNone, kNoColour, Opaque(236, 236, 246), kNoColour, M::kGrin, kEarrings},  // Celeste
    {A::kElderly, false, F::kLong, 0, H::kReceding, kWhite, B::kFull, T::kCrown, Opaque(230, 180, 40), Opaque(90, 40, 120), kNoColour, M::kSmile, kMedal},  // Augustin
};

// The backdrop of each club: river blue, oak, and the masters' plum.
struct ClubTone {
    Rgba top, bottom, rim;
};
// Picked by opponent index / 15: rows 0 to 14 take the first entry, 15 to 29 the second and 30 to
// 44 the third. The order of kOpponents therefore decides the backdrop.
const ClubTone kClubTones[3] = {
    {Opaque(176, 214, 220), Opaque(92, 140, 156), Opaque(40, 70, 84)},
    {Opaque(236, 208, 160), Opaque(166, 124, 80), Opaque(86, 58, 34)},
    {Opaque(196, 184, 220), Opaque(96, 80, 130), Opaque(46, 36, 70)},
};

// Where the head sits and how large it is.
struct HeadGeometry {
    // Centre and radii in portrait pixels. The layers place their parts relative to these, so a
    // change in HeadOf moves hair, features and hat together.
    float cx, cy, rx, ry;
};

HeadGeometry HeadOf(const Traits& t) {
    HeadGeometry g{20, 20, 9.5f, 11.5f};
    switch (t.face) {
    case Face::kRound: g.rx = 10.0f, g.ry = 11.0f; break;
    case Face::kOval: g.rx = 9.2f, g.ry = 11.5f; break;
    case Face::kLong: g.rx = 8.6f, g.ry = 12.2f; break;
    case Face::kSquare: g.rx = 9.6f, g.ry = 11.3f; break;
    }
    // Applied after the face shape, so it scales whichever radii were chosen. A round child gets
    // 9.2 by 9.46 instead of 10 by 11, and the centre drops from 20 to 23, which puts the top of
    // the head 4.5 pixels lower.
    if (t.age == Age::kChild) {
        g.rx *= 0.92f, g.ry *= 0.86f;
        g.cy = 23;
    }
    return g;
}

Shape HeadShape(const Traits& t, const HeadGeometry& g) {
    if (t.face == Face::kSquare) return SuperEllipse(g.cx, g.cy, g.rx, g.ry, 2.8f);
    // Faces narrow towards the chin: the lower half a little slimmer.
    const Shape upper = Inter(Ellipse(g.cx, g.cy, g.rx, g.ry), Above(g.cy));
    // Six percent narrower than the upper half, a step of about 0.55 pixels each side when rx is
    // 9.2. Above and Below share the same limit, so the halves join without a seam.
    const Shape lower = Inter(Ellipse(g.cx, g.cy, g.rx * 0.94f, g.ry), Below(g.cy));
    return Union(upper, lower);
}

void DrawBackground(Raster& r, int index) {
    // The clamp gives an index past the last club the last club's colours here.
    const ClubTone& tone = kClubTones[std::clamp(index / 15, 0, 2)];
    // Each opponent's backdrop leans a little lighter or darker.
    const float lean = 0.94f + 0.03f * float(index % 5);
    // lean runs from 0.94 to 1.06 as index % 5 goes from 0 to 4. A channel of 176 thus becomes 165
    // for the first of five neighbours and 187 for the last.
    VerticalGradient(r, Scale(tone.top, lean), Scale(tone.bottom, lean));
    // A faint pale disc behind the head, at alpha 40, separates dark hair from the backdrop.
    Fill(r, Ellipse(20, 18, 17, 17), WithAlpha(Opaque(255, 255, 255), 40));
}

// Hair behind the head and shoulders.
void DrawBackHair(Raster& r, const Traits& t, const HeadGeometry& g) {
    const Rgba c = t.hairColour;
    switch (t.hair) {
    case Hair::kLong:
    case Hair::kWavy: {
        // Wider than the face by 2.8 pixels each side, so a curtain of hair still shows once the
        // head has been drawn over it.
        const float w = g.rx + 2.8f;
        // An ellipse round the skull joined to a rounded block that falls 9 pixels below the chin.
        // DrawBody later covers the part in front of the shoulders.
        const Shape fall = Union(Ellipse(g.cx, g.cy - 1, w, g.ry + 1.5f),
                                 RoundRect(g.cx - w, g.cy - 1, g.cx + w, g.cy + g.ry + 9, 4));
        Fill(r, fall, c);
        if (t.hair == Hair::kWavy)
            for (int i = 0; i < 5; ++i) {
                // The bumps are 3.8 pixels apart, and those on the right are lowered by 1.9, half
                // a step, so the two sides do not mirror each other.
                const float y = g.cy + 1 + i * 3.8f;
                Fill(r, Disc(g.cx - w + 0.5f, y, 2.2f), c);
                Fill(r, Disc(g.cx + w - 0.5f, y + 1.9f, 2.2f), c);
            }
        break;
    }
    case Hair::kBob:
        // Cut off level at a little over half the way from the face's centre to the chin, y = 26.3
        // for an oval adult. DrawFrontHair ends its side strands at the same height.
        Fill(r, Inter(Ellipse(g.cx, g.cy, g.rx + 2.6f, g.ry + 1.5f), Above(g.cy + g.ry * 0.55f)), c);
        break;
    case Hair::kPonytail:
        Fill(r, Ellipse(g.cx + g.rx + 1.5f, g.cy + 4, 2.6f, 6.5f), c);
        // The darker disc covers the spot where the tail leaves the head and reads as a hair band.
        Fill(r, Ellipse(g.cx + g.rx + 0.5f, g.cy - 2, 2.4f, 2.4f), Scale(c, 0.8f));
        break;
    case Hair::kBun:
        // Centred 1 pixel above the top of the head, so the head and front hair hide its lower
        // part and the bun seems to sit behind.
        Fill(r, Disc(g.cx, g.cy - g.ry - 1.0f, 4.6f), c);
        Fill(r, Arc(g.cx, g.cy - g.ry - 1.0f, 3.0f, 3.0f, 1.0f, 200, 300), WithAlpha(Opaque(255, 255, 255), 70));
        break;
    // The remaining styles have nothing behind the head and are drawn wholly by DrawFrontHair.
    default:
        break;
    }
}

void DrawBody(Raster& r, const Traits& t, const HeadGeometry& g, int index) {
    // Everything on the body is placed from this line, 3 pixels under the chin or 1.5 for a child:
    // 20 + 11.5 + 3 = 34.5 for an oval adult.
    const float shoulderTop = g.cy + g.ry + (t.age == Age::kChild ? 1.5f : 3.0f);
    const float halfWidth = t.age == Age::kChild ? 13.0f : (t.female ? 15.5f : 17.5f);
    // Chosen so that the body's centre, shoulderTop + ry, is y = 58 for every build. The widest
    // part then lies below y = 48, and what remains above it is the slope of the shoulders.
    const float ry = 48 - shoulderTop + 10;
    const Shape body = SuperEllipse(20, shoulderTop + ry, halfWidth, ry, 2.4f);
    Fill(r, body, t.clothes);
    // Full-width bars 1.6 pixels high, one every 4 pixels, clipped to the body so they follow the
    // shoulders. From a shoulder line of 34.5 they start at 37.5, 41.5 and 45.5.
    if (t.extras & kStripes)
        for (float y = shoulderTop + 3; y < 48; y += 4)
            Fill(r, Inter(body, Rect(0, y, 40, y + 1.6f)), t.accent);
    // Shading on the far shoulder.
    Fill(r, Inter(body, [](float x, float) { return x > 27; }), WithAlpha(Opaque(0, 0, 0), 40));

    const Rgba skin = kSkins[t.skin];
    // Neck, in the shade of the chin.
    const float neckW = t.female || t.age == Age::kChild ? 3.0f : 3.8f;
    // Starts 5 pixels above the chin and ends 3 below the shoulder line. The head, drawn later,
    // covers the top, so no backdrop shows between head and body.
    Fill(r, RoundRect(20 - neckW, g.cy + g.ry - 5, 20 + neckW, shoulderTop + 3, 1.5f), Scale(skin, 0.86f));
    // The opening of the neckline, filled with skin both under a coat and with plain clothes.
    const Shape vNeck = Polygon({{20 - neckW - 1.5f, shoulderTop - 0.5f}, {20 + neckW + 1.5f, shoulderTop - 0.5f}, {20, shoulderTop + 6}});

    if (t.extras & kCoat) {
        // A white coat open over a coloured top.
        Fill(r, Polygon({{20 - 5.0f, shoulderTop - 0.5f}, {20 + 5.0f, shoulderTop - 0.5f}, {20, shoulderTop + 11}}),
             index % 2 ? Opaque(70, 120, 170) : Opaque(150, 60, 90));
        Fill(r, vNeck, Scale(skin, 0.9f));
        const Rgba lapel = Opaque(214, 214, 220);
        Fill(r, Polygon({{20 - 5.0f, shoulderTop - 0.5f}, {20 - 8.5f, shoulderTop + 4}, {20 - 0.8f, shoulderTop + 12}}), lapel);
        Fill(r, Polygon({{20 + 5.0f, shoulderTop - 0.5f}, {20 + 8.5f, shoulderTop + 4}, {20 + 0.8f, shoulderTop + 12}}), lapel);
        // The front edge of the coat, running from where the left lapel ends down to y = 48.
        Fill(r, Capsule(20 - 0.8f, shoulderTop + 12, 20 - 0.8f, 48, 0.8f), Opaque(170, 170, 178));
    } else if (t.extras & (kTie | kBowTie | kCollar)) {
        // A collar alone is a lighter shade of the clothes, so 230, 120, 40 becomes 255, 150, 50.
        // With a tie or bow tie the shirt is white, even if the collar bit is set as well.
        const Rgba shirt = (t.extras & kCollar) && !(t.extras & (kTie | kBowTie)) ? Scale(t.clothes, 1.25f) : kWhiteCloth;
        if (t.extras & (kTie | kBowTie)) {
            // Jacket lapels over a white shirt.
            Fill(r, Polygon({{20 - 6, shoulderTop - 0.5f}, {20 + 6, shoulderTop - 0.5f}, {20, shoulderTop + 11}}), shirt);
            // Two darker strokes trace the edges of the white triangle and hide the join between
            // shirt and jacket.
            Fill(r, Capsule(20 - 6, shoulderTop, 20 - 0.5f, shoulderTop + 11, 1.0f), Scale(t.clothes, 0.7f));
            Fill(r, Capsule(20 + 6, shoulderTop, 20 + 0.5f, shoulderTop + 11, 1.0f), Scale(t.clothes, 0.7f));
        }
        // Collar points either side of the neck.
        Fill(r, Polygon({{20 - neckW - 1.5f, shoulderTop - 1}, {20 - 0.3f, shoulderTop + 2.5f}, {20 - neckW - 0.5f, shoulderTop + 3}}), shirt);
        Fill(r, Polygon({{20 + neckW + 1.5f, shoulderTop - 1}, {20 + 0.3f, shoulderTop + 2.5f}, {20 + neckW + 0.5f, shoulderTop + 3}}), shirt);
        if (t.extras & kTie) {
            Fill(r, Polygon({{19, shoulderTop + 2}, {21, shoulderTop + 2}, {21.8f, shoulderTop + 10}, {20, shoulderTop + 12}, {18.2f, shoulderTop + 10}}), t.accent);
            // Drawn after the blade so that the knot covers its flat upper end.
            Fill(r, Disc(20, shoulderTop + 2.2f, 1.3f), Scale(t.accent, 0.8f));
        }
        if (t.extras & kBowTie) {
            // The two wings are triangles that meet in a point at the centre, which the knot below
            // then covers.
            Fill(r, Polygon({{20, shoulderTop + 2.5f}, {16.5f, shoulderTop + 0.5f}, {16.5f, shoulderTop + 4.5f}}), t.accent);
            Fill(r, Polygon({{20, shoulderTop + 2.5f}, {23.5f, shoulderTop + 0.5f}, {23.5f, shoulderTop + 4.5f}}), t.accent);
            Fill(r, Disc(20, shoulderTop + 2.5f, 1.1f), Scale(t.accent, 0.75f));
        }
    } else {
        // No coat, collar or tie: the neckline stays open and shows skin.
        Fill(r, vNeck, Scale(skin, 0.9f));
    }

    // From here on the items lie over the clothes, so a scarf hides the collar beneath it. The
    // second rectangle is the end that hangs down the front.
    if (t.extras & kScarf) {
        Fill(r, RoundRect(20 - neckW - 2.5f, shoulderTop - 2.5f, 20 + neckW + 2.5f, shoulderTop + 1.5f, 2), t.accent);
        Fill(r, RoundRect(20 + 1, shoulderTop, 20 + 4.5f, shoulderTop + 10, 1.2f), Scale(t.accent, 0.85f));
    }
    if (t.extras & kNecklace)
        for (int i = -3; i <= 3; ++i) {
            // Seven beads from 24 to 156 degrees in steps of 22. As y grows downwards, these
            // angles lie below the centre, so the row sags like a chain.
            const float a = (90 + i * 22) * kPi / 180;
            Fill(r, Disc(20 + std::cos(a) * 5.0f, shoulderTop - 1 + std::sin(a) * 4.0f, 0.8f), Opaque(250, 248, 236));
        }
    if (t.extras & kStethoscope) {
        // 0 to 180 degrees is the lower half on screen, so the tube hangs from the neck in a loop.
        Fill(r, Arc(20, shoulderTop, neckW + 3.5f, 7.0f, 1.1f, 0, 180), Opaque(60, 64, 72));
        Fill(r, Disc(20 + neckW + 3.0f, shoulderTop + 5.5f, 1.8f), Opaque(190, 196, 204));
    }
    if (t.extras & kMedal) {
        // The two ribbons meet at shoulderTop + 7, and the medal's disc, drawn after them, covers
        // the join.
        Fill(r, Capsule(20 - 4, shoulderTop, 20, shoulderTop + 7, 1.6f), Opaque(40, 70, 170));
        Fill(r, Capsule(20 + 4, shoulderTop, 20, shoulderTop + 7, 1.6f), Opaque(200, 40, 40));
        Fill(r, Disc(20, shoulderTop + 8.5f, 2.8f), Opaque(150, 110, 20));
        // A smaller disc over the dark one leaves a rim 0.7 pixels wide.
        Fill(r, Disc(20, shoulderTop + 8.5f, 2.1f), Opaque(244, 200, 60));
    }
    if (t.extras & kFlour) {
        // Flour dusted on the sleeves and shoulders.
        static const float kSpecks[][3] = {{5, 42, 1.4f}, {8, 45, 1.0f}, {4, 46.5f, 1.2f}, {33, 43, 1.3f},
                                           {35, 46, 1.0f}, {30.5f, 45.5f, 0.9f}, {10, 40, 0.8f}, {31, 40.5f, 0.8f}};
        // The specks stand at fixed picture positions and are not clipped. The two translucent
        // patches that follow are clipped to the body and so follow the sleeves.
        for (const auto& s : kSpecks) Fill(r, Disc(s[0], s[1], s[2]), WithAlpha(Opaque(255, 255, 255), 200));
        Fill(r, Inter(body, Rect(0, 43, 9, 48)), WithAlpha(Opaque(255, 255, 255), 60));
        Fill(r, Inter(body, Rect(31, 43, 40, 48)), WithAlpha(Opaque(255, 255, 255), 60));
    }
}

// Paints from back to front: ears, head, eyes, nose, beard, mouth, moustache and glasses. The
// features hang from eyeY and mouthY, so moving the eye line carries the rest of the face with it.
void DrawHeadAndFace(Raster& r, const Traits& t, const HeadGeometry& g) {
    const Rgba skin = kSkins[t.skin];
    const Rgba shade = Scale(skin, 0.84f);
    // Ears, behind the face's edge.
    Fill(r, Ellipse(g.cx - g.rx + 0.3f, g.cy + 1, 2.0f, 3.0f), shade);
    Fill(r, Ellipse(g.cx + g.rx - 0.3f, g.cy + 1, 2.0f, 3.0f), shade);
    // Kept in a variable because later steps are cut to the same outline. The shade on the right
    // is this shape minus an ellipse shifted 2 pixels left, which leaves a crescent, and stubble
    // is limited to its lower part.
    const Shape head = HeadShape(t, g);
    // Covers the inner half of the ears, so they must be drawn first.
    Fill(r, head, skin);
    // Soft shade down the right side of the face.
    Fill(r, Minus(head, Ellipse(g.cx - 2.0f, g.cy - 1.0f, g.rx, g.ry + 1)), WithAlpha(Opaque(120, 60, 30), 50));

    // A child's eyes sit lower in the face, and the nose, mouth and glasses move down with them.
    const float eyeY = g.cy + (t.age == Age::kChild ? 1.5f : 0.8f);
    // Scales with the width of the face: with rx 9.2 the eyes are about 3.5 pixels either side of
    // the centre, at x = 16.5 and 23.5.
    const float eyeDx = g.rx * 0.38f;
    // Light hair is darkened more so that the brows stay visible on skin: a red channel of 226
    // drops to 158, while 118 only goes to 106.
    const Rgba brow = Scale(t.hairColour, t.hairColour.r > 180 ? 0.7f : 0.9f);
    // Eyes: a white, a dark iris and a glint.
    for (float s : {-1.0f, 1.0f}) {
        const float ex = g.cx + s * eyeDx;
        Fill(r, Ellipse(ex, eyeY, 1.8f, 1.3f), Opaque(252, 252, 250));
        // Iris and glint are shifted to the right in both eyes, not mirrored by s, so the eyes
        // look the same way and catch light from one side.
        Fill(r, Disc(ex + 0.2f, eyeY + 0.1f, 1.05f), Opaque(48, 36, 30));
        Fill(r, Disc(ex + 0.6f, eyeY - 0.4f, 0.35f), Opaque(255, 255, 255));
        const float lift = t.mouth == Mouth::kGrin ? -0.6f : 0.0f;
        // lift is negative for a grin, which raises the brow as y grows downwards. The s terms
        // tilt the two brows in opposite directions, so their inner ends sit higher on both sides.
        Fill(r, Capsule(ex - 1.8f, eyeY - 2.6f + lift - s * 0.2f, ex + 1.8f, eyeY - 2.8f + lift + s * 0.2f, 0.9f), brow);
        // One short faint wrinkle at the outer corner of each eye, on s's side, for the two oldest
        // ages.
        if (t.age == Age::kElderly || t.age == Age::kOlder)
            Fill(r, Capsule(ex + s * 2.3f, eyeY + 0.6f, ex + s * 2.9f, eyeY + 1.6f, 0.5f), WithAlpha(Scale(skin, 0.6f), 140));
    }
    // Nose.
    Fill(r, Capsule(g.cx + 0.3f, eyeY + 1.6f, g.cx - 0.4f, eyeY + 4.0f, 1.0f), Scale(skin, 0.78f));
    if (t.extras & kBlush)
        for (float s : {-1.0f, 1.0f}) Fill(r, Disc(g.cx + s * (eyeDx + 1.6f), eyeY + 4.0f, 1.8f), WithAlpha(Opaque(240, 90, 90), 70));
    // Three dots on each cheek, the middle one 0.9 pixels lower, so they do not form a straight
    // row.
    if (t.extras & kFreckles)
        for (float s : {-1.0f, 1.0f})
            for (int i = 0; i < 3; ++i)
                Fill(r, Disc(g.cx + s * (eyeDx + 0.2f + i * 1.1f), eyeY + 2.7f + (i % 2) * 0.9f, 0.4f), Opaque(170, 90, 50));

    // Beard under the mouth.
    const float mouthY = eyeY + 6.0f;
    const Rgba bc = t.hairColour;
    // The beard goes in before the mouth, so the lips stay visible on top of it. A moustache alone
    // has no case here, as it is drawn after the mouth.
    switch (t.beard) {
    case Beard::kFull:
        // An ellipse slightly larger than the head, kept from below the eyes downwards, with a
        // hollow cut out around the nose so the cheeks stay clear.
        Fill(r, Minus(Inter(Ellipse(g.cx, g.cy + 1.5f, g.rx + 0.6f, g.ry + 1.5f), Below(eyeY + 2.6f)),
                      Ellipse(g.cx, eyeY + 2.8f, eyeDx + 0.5f, 2.2f)),
             bc);
        // A skin-toned patch in the beard gives the mouth something lighter to stand on.
        Fill(r, Ellipse(g.cx, mouthY + 0.3f, 2.6f, 1.2f), Scale(skin, 0.7f));
        break;
    case Beard::kGoatee:
        // Centred 2 pixels above the chin with a vertical radius of 3.2, so it reaches 1.2 pixels
        // below the face.
        Fill(r, Ellipse(g.cx, g.cy + g.ry - 2.0f, 2.6f, 3.2f), bc);
        break;
    case Beard::kStubble:
        // Drawn at alpha 70 over the lower face, so the skin shows through and it reads as a
        // shadow instead of a beard.
        Fill(r, Inter(head, Below(eyeY + 3.5f)), WithAlpha(Scale(bc, 0.8f), 70));
        break;
    default:
        break;
    }
    // Mouth.
    const Rgba lip = Opaque(150, 60, 56);
    switch (t.mouth) {
    case Mouth::kGrin:
        // Keeping the lower half of the ellipse gives an open mouth with a flat upper edge. The
        // next fill puts a strip of teeth, 0.8 pixels high, along that edge.
        Fill(r, Inter(Ellipse(g.cx, mouthY - 0.6f, 3.0f, 2.4f), Below(mouthY - 0.6f)), Opaque(110, 30, 36));
        Fill(r, Inter(Ellipse(g.cx, mouthY - 0.6f, 2.6f, 2.0f), Rect(0, mouthY - 0.6f, 40, mouthY + 0.2f)), Opaque(255, 255, 255));
        break;
    case Mouth::kSmile:
        // 25 to 155 degrees is the underside of the ellipse on screen, so the corners of the mouth
        // turn up.
        Fill(r, Arc(g.cx, mouthY - 2.0f, 3.0f, 2.4f, 1.0f, 25, 155), lip);
        break;
    case Mouth::kCalm:
        Fill(r, Capsule(g.cx - 2.0f, mouthY, g.cx + 2.0f, mouthY, 1.0f), lip);
        break;
    }
    // The strokes come after the mouth because a moustache hangs over the upper lip. They fall
    // from the middle outwards.
    if (t.beard == Beard::kMoustache || t.beard == Beard::kGoatee || t.beard == Beard::kFull) {
        Fill(r, Capsule(g.cx - 3.2f, mouthY - 1.0f, g.cx - 0.3f, mouthY - 2.0f, 1.8f), bc);
        Fill(r, Capsule(g.cx + 3.2f, mouthY - 1.0f, g.cx + 0.3f, mouthY - 2.0f, 1.8f), bc);
    }
    if (t.extras & kEarrings)
        for (float s : {-1.0f, 1.0f}) Fill(r, Disc(g.cx + s * (g.rx - 0.3f), g.cy + 4.6f, 0.9f), Opaque(240, 200, 70));

    // Glasses over the eyes.
    const Rgba frame = Opaque(40, 36, 40);
    if (t.extras & kGlassesRound)
        for (float s : {-1.0f, 1.0f}) Fill(r, Arc(g.cx + s * eyeDx, eyeY, 2.6f, 2.5f, 0.8f, 0, 360), frame);
    if (t.extras & kGlassesSquare)
        for (float s : {-1.0f, 1.0f}) {
            const float ex = g.cx + s * eyeDx;
            // A rounded rectangle with a smaller one cut out leaves a frame 0.8 pixels thick, and
            // the eye stays visible through it.
            Fill(r, Minus(RoundRect(ex - 3.0f, eyeY - 2.2f, ex + 3.0f, eyeY + 2.2f, 0.8f),
                          RoundRect(ex - 2.2f, eyeY - 1.4f, ex + 2.2f, eyeY + 1.4f, 0.4f)),
                 frame);
        }
    if (t.extras & (kGlassesRound | kGlassesSquare)) {
        // The bridge joins the inner edges of the lenses, from about x = 18.9 to 21.1 for an oval
        // face. The two strokes after it run from the lenses to the sides of the head.
        Fill(r, Capsule(g.cx - eyeDx + 2.4f, eyeY - 0.5f, g.cx + eyeDx - 2.4f, eyeY - 0.5f, 0.8f), frame);
        Fill(r, Capsule(g.cx - g.rx + 0.5f, eyeY - 0.8f, g.cx - eyeDx - 2.6f, eyeY - 0.5f, 0.7f), frame);
        Fill(r, Capsule(g.cx + g.rx - 0.5f, eyeY - 0.8f, g.cx + eyeDx + 2.6f, eyeY - 0.5f, 0.7f), frame);
    }
}

// Hair over the top of the head.
void DrawFrontHair(Raster& r, const Traits& t, const HeadGeometry& g) {
    const Rgba c = t.hairColour;
    // Slightly larger than the skull, so hair clipped to it covers the top edge of the head and
    // stands out a little beyond it.
    const Shape cap = Ellipse(g.cx, g.cy - 0.8f, g.rx + 1.3f, g.ry + 1.3f);
    const float top = g.cy - g.ry * 0.42f;  // the hairline
    // Makes strips of hair over the temples, from 1.8 pixels inside the face's edge outwards and
    // ending at g.cy + down. The test has no upper or outer limit, so it must be used inside
    // Inter.
    auto sides = [&](float down) {
        return Shape([=](float x, float y) { return std::fabs(x - g.cx) > g.rx - 1.8f && y < g.cy + down; });
    };
    // Starts without a test, so each case has to assign it or return; the Fill after the switch
    // would otherwise call an empty function.
    Shape hair;
    switch (t.hair) {
    case Hair::kBald:
        // Returning here also skips the gloss at the end.
        return;
    case Hair::kReceding:
        // Two patches at the sides between the temple and just below the centre line; the crown
        // stays bare, which is why the gloss is left out for this style.
        hair = Inter(Ellipse(g.cx, g.cy - 0.5f, g.rx + 1.0f, g.ry + 1.0f),
                     [=](float x, float y) { return std::fabs(x - g.cx) > g.rx - 2.4f && y > g.cy - g.ry * 0.55f && y < g.cy + 1.0f; });
        break;
    case Hair::kShort:
    case Hair::kSpiky:
    case Hair::kCurly:
        // A side parting: the hairline dips a little to the left.
        hair = Inter(cap, Union([=](float x, float y) { return y < top + (g.cx - x) * 0.08f; }, sides(-0.5f)));
        break;
    case Hair::kPixie:
        // The slant is steeper than in the short styles: 10 pixels left of the centre the fringe
        // hangs 2.2 pixels lower than in the middle, which gives a swept look.
        hair = Inter(cap, Union([=](float x, float y) { return y < top + 0.22f * (g.cx - x) + 1.0f; }, sides(0.5f)));
        break;
    case Hair::kBun:
    case Hair::kPonytail:
        // A level hairline slightly higher than usual with short sides, as if the hair were pulled
        // back.
        hair = Inter(cap, Union(Above(top - 0.5f), sides(-1.5f)));
        break;
    // In these styles the hairline follows the distance from the centre. It lies 1.2 pixels above
    // top in the middle and 1.6 below it at 8 pixels out, which opens the hair like a curtain.
    case Hair::kLong:
    case Hair::kWavy:
    case Hair::kBob:
        // A centre parting framing the face.
        hair = Inter(Ellipse(g.cx, g.cy - 0.8f, g.rx + 1.6f, g.ry + 1.4f),
                     Union([=](float x, float y) { return y < top + std::fabs(x - g.cx) * 0.35f - 1.2f; }, sides(g.ry * 0.55f)));
        break;
    }
    Fill(r, hair, c);
    if (t.hair == Hair::kSpiky)
        for (int i = -3; i <= 3; ++i) {
            const float x = g.cx + i * 2.6f;
            // The spikes follow the skull: at i = 3 the foot is 2.7 pixels lower than in the
            // middle, and the tip leans 2.4 pixels outwards.
            const float base = g.cy - g.ry * 0.9f + std::fabs(float(i)) * 0.9f;
            Fill(r, Polygon({{x - 2.0f, base + 2.5f}, {x + 2.0f, base + 2.5f}, {x + 0.8f * i, base - 3.2f}}), c);
        }
    if (t.hair == Hair::kCurly)
        for (int i = 0; i <= 8; ++i) {
            // Nine discs from 190 to 350 degrees in steps of 20, an arc over the top of the head,
            // because those angles lie above the centre on screen.
            const float a = (190 + i * 20) * kPi / 180;
            Fill(r, Disc(g.cx + std::cos(a) * (g.rx + 0.6f), g.cy - 1 + std::sin(a) * (g.ry + 0.6f), 2.6f), c);
        }
    // A gloss on the crown.
    if (t.hair != Hair::kReceding)
        Fill(r, Arc(g.cx - 1, g.cy - 1, g.rx - 1.5f, g.ry - 0.5f, 1.2f, 215, 260), WithAlpha(Opaque(255, 255, 255), 60));
}

// Runs after DrawFrontHair, so a hat covers the hair under it while strands below the brim stay
// visible.
void DrawHat(Raster& r, const Traits& t, const HeadGeometry& g) {
    const Rgba c = t.hatColour;
    // Just below the usual hairline, which uses 0.42 of the radius instead of 0.38, so the brim
    // hides the edge of the fringe. It is y = 15.6 for an oval adult.
    const float brimY = g.cy - g.ry * 0.38f;
    switch (t.hat) {
    case Hat::kNone:
        return;
    case Hat::kToque: {
        const Rgba shade = Opaque(214, 214, 210);
        const float puffY = g.cy - g.ry - 4.5f;
        // The puffs are painted twice, first larger in the shade colour, then smaller and shifted
        // up and to the left, so the shade remains along the right and lower edges.
        Fill(r, Union(Union(Disc(g.cx - 5.5f, puffY + 1, 4.8f), Disc(g.cx + 5.5f, puffY + 1, 4.8f)), Disc(g.cx, puffY - 1.5f, 5.8f)), shade);
        Fill(r, Union(Union(Disc(g.cx - 5.8f, puffY + 0.5f, 4.2f), Disc(g.cx + 5.2f, puffY + 0.5f, 4.2f)), Disc(g.cx - 0.3f, puffY - 2, 5.2f)), c);
        Fill(r, RoundRect(g.cx - g.rx - 0.5f, puffY + 2.5f, g.cx + g.rx + 0.5f, brimY + 1.0f, 1.2f), c);
        Fill(r, Rect(g.cx - g.rx - 0.5f, brimY, g.cx + g.rx + 0.5f, brimY + 1.0f), shade);
        break;
    }
    case Hat::kPeakedCap:
        Fill(r, Inter(Ellipse(g.cx, brimY + 1, g.rx + 1.6f, g.ry * 0.78f), Above(brimY + 1)), c);
        // The peak is shifted left and drawn after the dome, covering its straight lower edge.
        Fill(r, Ellipse(g.cx - 2.5f, brimY + 1.0f, g.rx + 3.0f, 1.9f), Scale(c, 0.6f));
        Fill(r, Disc(g.cx, brimY - g.ry * 0.45f, 1.4f), Opaque(240, 200, 70));
        break;
    case Hat::kBeanie:
        Fill(r, Inter(Ellipse(g.cx, g.cy - 1.5f, g.rx + 1.6f, g.ry + 1.2f), Above(brimY + 1)), c);
        // The turned-up band covers the cut edge of the dome above it.
        Fill(r, RoundRect(g.cx - g.rx - 1.6f, brimY - 2.5f, g.cx + g.rx + 1.6f, brimY + 1.2f, 1.2f), Scale(c, 0.75f));
        Fill(r, Disc(g.cx, g.cy - g.ry - 2.4f, 2.6f), Scale(c, 1.15f));
        break;
    case Hat::kHelmet:
        Fill(r, Inter(Ellipse(g.cx, brimY + 0.5f, g.rx + 2.0f, g.ry * 0.95f), Above(brimY + 0.5f)), c);
        Fill(r, Ellipse(g.cx, brimY + 0.6f, g.rx + 4.8f, 1.9f), Scale(c, 0.8f));
        // A lighter ridge down the middle; the badge that may follow is drawn over it.
        Fill(r, Capsule(g.cx, brimY - g.ry * 0.9f, g.cx, brimY - 0.5f, 2.0f), Scale(c, 1.2f));
        if (t.accent.a)
            Fill(r, RoundRect(g.cx - 2.0f, brimY - 6.0f, g.cx + 2.0f, brimY - 2.0f, 0.8f), t.accent);
        break;
    case Hat::kBeret:
        Fill(r, Ellipse(g.cx + 2.0f, brimY - 2.5f, g.rx + 2.5f, 3.8f), c);
        Fill(r, Capsule(g.cx + 3.0f, brimY - 6.0f, g.cx + 3.8f, brimY - 7.8f, 1.2f), c);
        break;
    case Hat::kNurseCap:
        Fill(r, Polygon({{g.cx - 6.5f, brimY - 0.5f}, {g.cx + 6.5f, brimY - 0.5f}, {g.cx + 5.0f, brimY - 6.0f}, {g.cx - 5.0f, brimY - 6.0f}}), c);
        // This upright bar and the level one after it share a centre and form a cross.
        Fill(r, Rect(g.cx - 0.8f, brimY - 5.0f, g.cx + 0.8f, brimY - 1.5f), Opaque(210, 40, 40));
        Fill(r, Rect(g.cx - 2.0f, brimY - 4.0f, g.cx + 2.0f, brimY - 2.5f), Opaque(210, 40, 40));
        break;
    case Hat::kCrown: {
        // The outer points rise 8 pixels above the base and the middle one 9. The balls placed on
        // them further down repeat these heights, so both must change together.
        const float base = brimY - 0.5f, peak = base - 8.0f;
        Fill(r, Polygon({{g.cx - 8, base}, {g.cx + 8, base}, {g.cx + 8.5f, peak}, {g.cx + 4, base - 4.5f}, {g.cx, peak - 1},
                         {g.cx - 4, base - 4.5f}, {g.cx - 8.5f, peak}}),
             c);
        Fill(r, Rect(g.cx - 8, base - 2, g.cx + 8, base), Scale(c, 0.8f));
        for (float x : {-8.5f, 0.0f, 8.5f}) Fill(r, Disc(g.cx + x, (x == 0 ? peak - 1 : peak), 1.2f), Opaque(250, 230, 140));
        Fill(r, Disc(g.cx, base - 1, 1.0f), Opaque(200, 30, 50));
        break;
    }
    }
}

void DrawHeadphones(Raster& r, const Traits& t, const HeadGeometry& g) {
    // A no-op without the bit, so DrawPortrait can call it for any opponent.
    if (!(t.extras & kHeadphones)) return;
    const Rgba c = Opaque(40, 40, 48);
    // 185 to 355 degrees is the arch over the head, stopping just short of the ears, where the
    // cups cover its ends.
    Fill(r, Arc(g.cx, g.cy, g.rx + 1.8f, g.ry + 1.5f, 1.6f, 185, 355), c);
    for (float s : {-1.0f, 1.0f}) Fill(r, RoundRect(g.cx + s * (g.rx + 0.5f) - 2.2f, g.cy - 2, g.cx + s * (g.rx + 0.5f) + 2.2f, g.cy + 4, 1.4f), Opaque(230, 80, 120));
}

Raster DrawPortrait(int index) {
    // index is used unchecked and must be 0 to 44.
    const Traits& t = kOpponents[index];
    Raster r(kPortraitWidth, kPortraitHeight);
    DrawBackground(r, index);
    const HeadGeometry g = HeadOf(t);
    // The order from here is the depth of the picture: back hair lies behind the body, the body
    // behind the head, and front hair, hat and headphones go on top. Swapping two calls puts the
    // wrong one in front.
    DrawBackHair(r, t, g);
    DrawBody(r, t, g, index);
    DrawHeadAndFace(r, t, g);
    DrawFrontHair(r, t, g);
    DrawHat(r, t, g);
    DrawHeadphones(r, t, g);
    // Comes last so that hair, shoulders or a tall hat reaching the edge are overdrawn by the rim.
    Mount(r, kClubTones[index / 15].rim);
    return r;
}

// ---- Profile icons

// A soft tile behind each icon.
void IconTile(Raster& r, Rgba top, Rgba bottom) {
    // Replaces the whole raster, so it has to be the first call of an icon. Unlike in a portrait,
    // the rim is drawn before the motif, which may therefore overlap it.
    VerticalGradient(r, top, bottom);
    Fill(r, Ellipse(13, 11, 14, 12), WithAlpha(Opaque(255, 255, 255), 50));
    Mount(r, Scale(bottom, 0.55f));
}

// Fills the shape with an outline around it.
void Inked(Raster& r, const Shape& s, Rgba fill, Rgba ink, float width = 1.1f) {
    // The grown shape goes first in ink and the shape itself over it, so a rim about as wide as
    // width remains visible. fill should be opaque, or the ink shows through.
    Fill(r, Dilate(s, width), ink);
    Fill(r, s, fill);
}

// Two overlapping steps centred on x = 16. The pieces are built on the same centre and reach down
// to y = 23 so that they merge with the upper step.
Shape PieceBase() {
    return Union(RoundRect(8, 25, 24, 28.5f, 1.2f), RoundRect(10, 22.5f, 22, 25.5f, 1));
}

// Returns the piece as one joined shape, so Inked draws a line around the whole silhouette and
// none where the parts meet. A type outside 0 to 4 gives the pawn.
Shape ChessPiece(int type) {
    switch (type) {
    case 0:  // king
        return Union(Union(PieceBase(), Polygon({{10.5f, 23}, {21.5f, 23}, {23, 14}, {9, 14}})),
                     Union(Union(Ellipse(16, 14, 7, 4), Rect(14.8f, 3, 17.2f, 11.5f)), Rect(12.5f, 5.3f, 19.5f, 7.7f)));
    case 1:  // queen
        return Union(Union(PieceBase(), Polygon({{10.5f, 23}, {21.5f, 23}, {25, 9}, {20.5f, 16}, {16, 7}, {11.5f, 16}, {7, 9}})),
                     Union(Union(Disc(7, 8, 1.8f), Disc(25, 8, 1.8f)), Disc(16, 5.5f, 2.0f)));
    case 2:  // rook
        // The top strip from x = 8 to 24 has two gaps cut out, leaving battlements at 8 to 12,
        // 14.5 to 17.5 and 20 to 24. The block under it starts at y = 6, so the gaps are 2.5
        // pixels deep.
        return Union(PieceBase(), Union(Rect(11, 12, 21, 23),
                                        Union(Rect(9, 6, 23, 12.5f), Inter(Rect(8, 3.5f, 24, 7), [](float x, float) {
                                                  return !(x > 12 && x < 14.5f) && !(x > 17.5f && x < 20);
                                              }))));
    case 3:  // bishop
        // The slanting notch is taken out of the head, so the outline added by Inked runs along
        // its edges as well.
        return Union(Union(PieceBase(), Polygon({{11, 23}, {21, 23}, {18.5f, 17}, {13.5f, 17}})),
                     Union(Minus(Ellipse(16, 12.5f, 5.5f, 7), Polygon({{17, 8}, {21.5f, 9.5f}, {16, 14.5f}, {15, 13.5f}})),
                           Disc(16, 4.5f, 1.8f)));
    case 4:  // knight, facing left
        return Union(PieceBase(), Polygon({{10, 23}, {23, 23}, {23.5f, 17}, {22, 10}, {19, 6}, {16.5f, 5}, {15.5f, 3}, {13.5f, 6},
                                           {11, 7.5f}, {6.5f, 13}, {6, 15.5f}, {8, 17}, {11, 15.5f}, {14, 14.5f}, {11, 19.5f}}));
    default:  // pawn
        return Union(Union(PieceBase(), Polygon({{11, 23}, {21, 23}, {18, 14}, {14, 14}})),
                     Union(Disc(16, 10.5f, 4.5f), Ellipse(16, 15, 5, 1.6f)));
    }
}

// Tile and ink contrast with the piece: a light piece gets a dark tile and dark ink, a dark one a
// pale tile and pale ink.
void DrawPieceIcon(Raster& r, int type, bool light) {
    if (light)
        IconTile(r, Opaque(120, 142, 160), Opaque(52, 68, 84));
    else
        IconTile(r, Opaque(238, 212, 168), Opaque(186, 140, 90));
    const Rgba fill = light ? Opaque(246, 238, 222) : Opaque(52, 40, 34);
    const Rgba ink = light ? Opaque(36, 30, 28) : Opaque(250, 240, 220);
    // The shadow on the ground goes in before the piece, which then stands on it.
    Fill(r, Ellipse(16.5f, 28.5f, 10, 2), WithAlpha(Opaque(0, 0, 0), 60));
    Inked(r, ChessPiece(type), fill, ink);
    // The knight's eye, in the ink colour so that it shows on light and dark pieces alike.
    if (type == 4) Fill(r, Disc(14.5f, 9.5f, 1.1f), ink);
    // A highlight down the piece's left side.
    Fill(r, Inter(ChessPiece(type), [](float x, float) { return x < 13; }), WithAlpha(Opaque(255, 255, 255), light ? 60 : 40));
}

void DrawAnimalIcon(Raster& r, int which) {
    const Rgba ink = Opaque(40, 30, 26);
    switch (which) {
    case 0: {  // cat
        IconTile(r, Opaque(190, 220, 170), Opaque(96, 150, 90));
        const Rgba fur = Opaque(120, 120, 128);
        Fill(r, Polygon({{7, 14}, {9, 4}, {14, 10}}), fur);
        Fill(r, Polygon({{25, 14}, {23, 4}, {18, 10}}), fur);
        Fill(r, Polygon({{9, 11}, {9.8f, 6.5f}, {12.5f, 10}}), Opaque(230, 160, 170));
        Fill(r, Polygon({{23, 11}, {22.2f, 6.5f}, {19.5f, 10}}), Opaque(230, 160, 170));
        // The head covers the lower ends of the ears, so the ears have to be drawn before it.
        Fill(r, Ellipse(16, 17, 10, 9), fur);
        for (float s : {-1.0f, 1.0f}) {
            Fill(r, Ellipse(16 + s * 4.2f, 15.5f, 2.0f, 2.3f), Opaque(200, 220, 80));
            Fill(r, Ellipse(16 + s * 4.2f, 15.5f, 0.7f, 2.0f), ink);
            Fill(r, Capsule(16 + s * 4, 21, 16 + s * 12, 19.5f, 0.5f), Opaque(240, 240, 240));
            Fill(r, Capsule(16 + s * 4, 22, 16 + s * 12, 23, 0.5f), Opaque(240, 240, 240));
        }
        Fill(r, Polygon({{14.5f, 19.5f}, {17.5f, 19.5f}, {16, 21}}), Opaque(230, 130, 150));
        break;
    }
    case 1: {  // owl
        IconTile(r, Opaque(60, 70, 120), Opaque(24, 28, 60));
        Fill(r, Disc(25, 7, 3), Opaque(250, 240, 200));
        // A second disc, in a tone between the two tile colours, covers part of the first and
        // leaves a crescent moon.
        Fill(r, Disc(26.5f, 6, 2.6f), Opaque(44, 52, 96));
        const Rgba body = Opaque(150, 104, 62);
        Fill(r, Union(Ellipse(16, 18, 9, 10), Union(Polygon({{7, 12}, {8, 4}, {12, 9}}), Polygon({{25, 12}, {24, 4}, {20, 9}}))), body);
        Fill(r, Ellipse(16, 22, 5.5f, 5.5f), Opaque(220, 190, 140));
        for (float s : {-1.0f, 1.0f}) {
            Fill(r, Disc(16 + s * 4, 13.5f, 3.8f), Opaque(250, 246, 230));
            Fill(r, Disc(16 + s * 4, 13.5f, 2.0f), Opaque(240, 170, 40));
            Fill(r, Disc(16 + s * 4, 13.5f, 1.1f), ink);
        }
        Fill(r, Polygon({{14.8f, 16.5f}, {17.2f, 16.5f}, {16, 19.5f}}), Opaque(240, 170, 40));
        Fill(r, RoundRect(9, 27, 23, 29, 1), Opaque(110, 80, 50));
        break;
    }
    case 2: {  // fox
        IconTile(r, Opaque(230, 230, 190), Opaque(160, 170, 110));
        const Rgba fur = Opaque(220, 110, 40);
        Fill(r, Polygon({{5, 5}, {12, 9}, {7, 15}}), fur);
        Fill(r, Polygon({{27, 5}, {20, 9}, {25, 15}}), fur);
        Fill(r, Polygon({{4, 11}, {28, 11}, {16, 28}}), fur);
        Fill(r, Ellipse(16, 13, 11, 5), fur);
        // This triangle and the next share the edge from (16, 20) to (16, 28) and together form
        // the pale muzzle.
        Fill(r, Polygon({{5, 14}, {16, 20}, {16, 28}}), Opaque(250, 246, 236));
        Fill(r, Polygon({{27, 14}, {16, 20}, {16, 28}}), Opaque(250, 246, 236));
        Fill(r, Disc(16, 27, 1.8f), ink);
        for (float s : {-1.0f, 1.0f}) Fill(r, Ellipse(16 + s * 5, 15, 1.3f, 1.6f), ink);
        break;
    }
    case 3: {  // fish
        IconTile(r, Opaque(150, 210, 240), Opaque(40, 110, 180));
        // Three bubbles rising to the right, at (7, 8), (10, 6) and (13, 4).
        for (int i = 0; i < 3; ++i) Fill(r, Arc(7 + i * 3.0f, 8 - i * 2.0f, 1.3f, 1.3f, 0.6f, 0, 360), WithAlpha(Opaque(255, 255, 255), 180));
        const Rgba scale = Opaque(250, 150, 40);
        Fill(r, Polygon({{23, 18}, {29, 12}, {29, 24}}), Opaque(230, 110, 30));
        Fill(r, Ellipse(15, 18, 10, 6.5f), scale);
        Fill(r, Polygon({{12, 12.5f}, {19, 12}, {15, 8}}), Opaque(230, 110, 30));
        // 120 to 240 degrees is the left side of each ellipse, so the scales curve towards the
        // head.
        for (int i = 0; i < 3; ++i) Fill(r, Arc(15 + i * 3.0f, 18, 3, 4, 0.7f, 120, 240), Opaque(220, 100, 30));
        Fill(r, Disc(9, 16.5f, 1.8f), Opaque(255, 255, 255));
        Fill(r, Disc(8.7f, 16.5f, 1.0f), ink);
        break;
    }
    case 4: {  // bird
        IconTile(r, Opaque(250, 230, 180), Opaque(230, 170, 100));
        const Rgba blue = Opaque(60, 120, 210);
        Fill(r, Capsule(16, 25, 26, 29, 1.2f), Opaque(120, 80, 40));
        // The tail is drawn before the body, which hides its inner end.
        Fill(r, Polygon({{20, 22}, {29, 26}, {27, 19}}), Scale(blue, 0.8f));
        Fill(r, Ellipse(16, 19, 8, 6.5f), blue);
        Fill(r, Disc(12, 12, 5), blue);
        Fill(r, Ellipse(14, 21, 5, 3.5f), Opaque(250, 230, 210));
        Fill(r, Ellipse(19, 18, 5, 3), Scale(blue, 0.75f));
        Fill(r, Polygon({{7.5f, 11}, {7.5f, 14}, {3.5f, 12.5f}}), Opaque(240, 170, 40));
        Fill(r, Disc(11, 11, 1.1f), ink);
        break;
    }
    default: {  // rabbit
        IconTile(r, Opaque(220, 200, 240), Opaque(140, 110, 180));
        const Rgba fur = Opaque(248, 246, 244);
        Fill(r, Ellipse(12, 9, 2.8f, 7), fur);
        Fill(r, Ellipse(20, 9, 2.8f, 7), fur);
        Fill(r, Ellipse(12, 9, 1.3f, 5), Opaque(240, 170, 180));
        Fill(r, Ellipse(20, 9, 1.3f, 5), Opaque(240, 170, 180));
        Fill(r, Ellipse(16, 20, 8.5f, 7.5f), fur);
        // A grey line along the lower edge gives the nearly white head some shape.
        Fill(r, Arc(16, 20, 8.5f, 7.5f, 0.8f, 20, 160), Opaque(200, 196, 210));
        for (float s : {-1.0f, 1.0f}) Fill(r, Disc(16 + s * 3.5f, 18.5f, 1.1f), ink);
        Fill(r, Ellipse(16, 21.5f, 1.3f, 0.9f), Opaque(230, 130, 150));
        for (float s : {-1.0f, 1.0f}) Fill(r, Disc(16 + s * 5.5f, 22, 1.6f), WithAlpha(Opaque(240, 140, 160), 90));
        break;
    }
    }
}

Shape Star(float cx, float cy, float outer, float inner, int points) {
    std::vector<P> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees, which is straight up on screen, and alternates outer and inner
        // corners. Five points give ten corners 36 degrees apart: with centre (16, 16.5) and radii
        // 12 and 5, the first is (16, 4.5) and the second about (18.9, 12.5).
        const float a = (-90.0f + i * 180.0f / points) * kPi / 180;
        const float rad = i % 2 ? inner : outer;
        pts.push_back({cx + std::cos(a) * rad, cy + std::sin(a) * rad});
    }
    return Polygon(std::move(pts));
}

void DrawEmblemIcon(Raster& r, int which) {
    const Rgba ink = Opaque(50, 36, 26);
    const Rgba gold = Opaque(244, 196, 50);
    switch (which) {
    case 0:  // star
        IconTile(r, Opaque(70, 90, 160), Opaque(30, 40, 90));
        Inked(r, Star(16, 16.5f, 12, 5, 5), gold, Opaque(150, 100, 20), 0.9f);
        break;
    case 1: {  // heart
        IconTile(r, Opaque(250, 220, 226), Opaque(230, 160, 176));
        // Joined into one shape before inking, so no outline appears between the two discs and the
        // triangle.
        const Shape heart = Union(Union(Disc(11.2f, 12, 5.5f), Disc(20.8f, 12, 5.5f)), Polygon({{6.2f, 14}, {25.8f, 14}, {16, 26}}));
        Inked(r, heart, Opaque(220, 40, 60), Opaque(120, 20, 30), 0.9f);
        Fill(r, Disc(10, 10.5f, 1.8f), WithAlpha(Opaque(255, 255, 255), 160));
        break;
    }
    case 2:  // sun
        IconTile(r, Opaque(150, 210, 250), Opaque(70, 150, 220));
        for (int i = 0; i < 12; ++i) {
            // Twelve rays 30 degrees apart. They start 8.5 pixels from the centre, and their round
            // ends still leave a small gap to the disc of radius 7.
            const float a = i * 30.0f * kPi / 180;
            Fill(r, Capsule(16 + std::cos(a) * 8.5f, 16 + std::sin(a) * 8.5f, 16 + std::cos(a) * 12.5f, 16 + std::sin(a) * 12.5f, 1.8f), Opaque(250, 190, 40));
        }
        Fill(r, Disc(16, 16, 7), Opaque(252, 214, 60));
        Fill(r, Disc(14, 14, 3), WithAlpha(Opaque(255, 255, 255), 90));
        break;
    case 3:  // moon
        IconTile(r, Opaque(40, 50, 90), Opaque(14, 18, 40));
        for (const auto& s : {P{24, 8}, P{7, 24}, P{26, 22}, P{9, 8}}) Fill(r, Disc(s.x, s.y, 0.9f), Opaque(250, 250, 220));
        // The crescent is cut out with Minus, so the tile's gradient shows in the hollow.
        Fill(r, Minus(Disc(15, 16, 9.5f), Disc(20, 13, 8)), Opaque(250, 236, 170));
        break;
    case 4:  // crown
        IconTile(r, Opaque(180, 60, 70), Opaque(110, 24, 40));
        Inked(r, Polygon({{5, 23}, {27, 23}, {28, 9}, {22, 16}, {16, 6}, {10, 16}, {4, 9}}), gold, Opaque(120, 80, 10), 0.9f);
        // The band covers the crown's lower edge and the ink along it.
        Fill(r, RoundRect(5, 22, 27, 26, 1), Opaque(220, 170, 40));
        for (float x : {10.0f, 16.0f, 22.0f}) Fill(r, Disc(x, 24, 1.2f), Opaque(60, 140, 220));
        break;
    case 5: {  // shield
        IconTile(r, Opaque(200, 200, 206), Opaque(120, 124, 134));
        const Shape shield = Polygon({{6, 5}, {26, 5}, {26, 15}, {22, 23}, {16, 28}, {10, 23}, {6, 15}});
        Inked(r, shield, Opaque(40, 90, 170), Opaque(30, 30, 40), 1.0f);
        // The bars are longer than needed and cut to the shield. As the ink lies outside that
        // shape, the outline stays whole.
        Fill(r, Inter(shield, Union(Rect(14, 0, 18, 32), Rect(0, 12, 32, 16))), gold);
        break;
    }
    case 6:  // lightning
        IconTile(r, Opaque(120, 100, 170), Opaque(60, 40, 110));
        Inked(r, Polygon({{18, 3}, {8, 18}, {15, 18}, {12, 29}, {24, 12}, {17, 12}, {21, 3}}), Opaque(255, 230, 60), Opaque(140, 90, 10), 0.9f);
        break;
    case 7:  // flower
        IconTile(r, Opaque(200, 236, 190), Opaque(110, 180, 100));
        Fill(r, Capsule(16, 18, 16, 30, 1.6f), Opaque(50, 120, 50));
        Fill(r, Ellipse(20, 25, 3.5f, 1.6f), Opaque(60, 140, 60));
        for (int i = 0; i < 6; ++i) {
            const float a = i * 60.0f * kPi / 180;
            // Petals are set 5.5 pixels from the centre and overlap there; the yellow disc drawn
            // afterwards hides the join and the top of the stem.
            Fill(r, Disc(16 + std::cos(a) * 5.5f, 13 + std::sin(a) * 5.5f, 3.8f), Opaque(240, 110, 170));
        }
        Fill(r, Disc(16, 13, 3.2f), Opaque(250, 210, 60));
        break;
    case 8:  // tree
        IconTile(r, Opaque(200, 230, 250), Opaque(150, 200, 160));
        Fill(r, Rect(14, 18, 18, 28), Opaque(120, 80, 46));
        Fill(r, Union(Union(Disc(16, 10, 7), Disc(10.5f, 15, 5.5f)), Disc(21.5f, 15, 5.5f)), Opaque(60, 150, 60));
        Fill(r, Disc(13.5f, 8.5f, 2.5f), WithAlpha(Opaque(255, 255, 255), 60));
        Fill(r, RoundRect(4, 27, 28, 30, 1.5f), Opaque(90, 150, 60));
        break;
    case 9: {  // anchor
        IconTile(r, Opaque(170, 210, 230), Opaque(70, 120, 160));
        const Rgba steel = Opaque(40, 50, 70);
        Fill(r, Arc(16, 6.5f, 2.6f, 2.6f, 1.8f, 0, 360), steel);
        Fill(r, Capsule(16, 9, 16, 26, 2.4f), steel);
        Fill(r, Capsule(10.5f, 12.5f, 21.5f, 12.5f, 2.2f), steel);
        Fill(r, Arc(16, 16, 10, 10, 2.4f, 20, 160), steel);
        Fill(r, Polygon({{4, 19}, {9, 21}, {5.5f, 24}}), steel);
        Fill(r, Polygon({{28, 19}, {23, 21}, {26.5f, 24}}), steel);
        break;
    }
    case 10: {  // clover
        IconTile(r, Opaque(240, 236, 200), Opaque(200, 190, 130));
        const Rgba leaf = Opaque(60, 150, 70);
        Fill(r, Capsule(16, 17, 21, 28, 1.6f), Scale(leaf, 0.8f));
        for (int i = 0; i < 4; ++i) {
            // Adding 45 degrees places the four leaves on the diagonals, which leaves room for the
            // stem.
            const float a = (45 + i * 90.0f) * kPi / 180;
            const float x = 16 + std::cos(a) * 5.5f, y = 15 + std::sin(a) * 5.5f;
            // Each leaf is two discs, 2 pixels from its centre and 45 degrees to either side of
            // its direction, which gives it a notched outer edge.
            Fill(r, Union(Disc(x + std::cos(a + kPi / 4) * 2.0f, y + std::sin(a + kPi / 4) * 2.0f, 3.6f),
                          Disc(x + std::cos(a - kPi / 4) * 2.0f, y + std::sin(a - kPi / 4) * 2.0f, 3.6f)),
                 leaf);
        }
        Fill(r, Disc(16, 15, 1.6f), Scale(leaf, 0.75f));
        break;
    }
    default:  // music notes
        IconTile(r, Opaque(250, 210, 150), Opaque(220, 140, 70));
        Fill(r, Ellipse(10, 24, 4, 3), ink);
        Fill(r, Ellipse(22, 21, 4, 3), ink);
        Fill(r, Rect(12.6f, 8, 14.4f, 24), ink);
        Fill(r, Rect(24.6f, 5, 26.4f, 21), ink);
        // The beam slopes by 3 pixels because the right note sits 3 pixels higher than the left,
        // so both stems have the same length.
        Fill(r, Polygon({{12.6f, 8}, {26.4f, 5}, {26.4f, 9}, {12.6f, 12}}), ink);
        break;
    }
}

// Icon numbers map to motifs in blocks: 0 to 5 light pieces, 6 to 11 dark pieces, 12 to 17
// animals, and emblems from 18. Number 8, for example, is piece type 2 in dark, a rook. Moving a
// block changes what an existing number shows.
Raster DrawIcon(int index) {
    Raster r(kProfileIconSize, kProfileIconSize);
    if (index < 12)
        DrawPieceIcon(r, index % 6, index < 6);
    else if (index < 18)
        DrawAnimalIcon(r, index - 12);
    else
        DrawEmblemIcon(r, index - 18);
    return r;
}

}  // namespace

// Must name the same entries that AddPortraitArt fills.
std::vector<int> PortraitArtImageIndices() { return {kProfileIconSheetImage, kPortraitSheetImage}; }

ImageRecord DrawProfileIconSheet() {
    Raster sheet(kSheetColumns * kProfileIconSize, kProfileIconRows * kProfileIconSize);
    // Cells run left to right, then down: column i % kSheetColumns, row i / kSheetColumns. The
    // cell number is also the icon number passed to DrawIcon.
    for (int i = 0; i < kSheetColumns * kProfileIconRows; ++i)
        sheet.Paste(DrawIcon(i), (i % kSheetColumns) * kProfileIconSize, (i / kSheetColumns) * kProfileIconSize);
    return sheet.ToImage(true);
}

ImageRecord DrawPortraitSheet() {
    Raster sheet(kSheetColumns * kPortraitWidth, kPortraitRows * kPortraitHeight);
    // The cell number goes straight into kOpponents, so columns times rows must not exceed its 45
    // rows.
    for (int i = 0; i < kSheetColumns * kPortraitRows; ++i)
        sheet.Paste(DrawPortrait(i), (i % kSheetColumns) * kPortraitWidth, (i / kSheetColumns) * kPortraitHeight);
    return sheet.ToImage(true);
}

// Draws both sheets afresh on each call and replaces whatever the two entries held.
void AddPortraitArt(PackContent& c) {
    c.images[kProfileIconSheetImage] = DrawProfileIconSheet();
    c.images[kPortraitSheetImage] = DrawPortraitSheet();
}

}  // namespace packer
