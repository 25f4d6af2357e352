/*
 * Draws the boards, chess pieces, square markers and edge labels and stores them as images and
 * strips in a PackContent. A theme picks the Shape, which turns a board geometry into edges and
 * cells, while a piece set picks the Style, which gives the colours. Drawing happens on float
 * Layers; frames are then packed by BuildSheet into one picture plus a record for each frame, and
 * the image functions turn layers into bytes. Glyphs come from FreeType through Face. AddBoardArt
 * runs it all and writes by index, so the content's vectors must already have their full size.
 */
#include "tools/packer/board_art.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "screens/board_theme.h"

namespace packer {
namespace {

// ---- Pixels

struct Tone {
    // Channels run from 0 to 255 but are not held to it: Scale can go above, and the clamp comes
    // only on conversion to bytes.
    float r, g, b;
};

Tone Mix(Tone a, Tone b, float t) {
    return Tone{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Tone Scale(Tone a, float k) { return Tone{a.r * k, a.g * k, a.b * k}; }

// Rounds each channel to the nearest level instead of cutting it off: 128 becomes 128 * 31 / 255 =
// 15.6, so 16 in five bits, and 31.6, so 32, in the six bits of green.
uint16_t To565(Tone c) {
    auto q = [](float v, int bits) {
        const int max = (1 << bits) - 1;
        int i = static_cast<int>(std::lround(std::clamp(v, 0.0f, 255.0f) * max / 255.0f));
        return std::clamp(i, 0, max);
    };
    return static_cast<uint16_t>(q(c.r, 5) << 11 | q(c.g, 6) << 5 | q(c.b, 5));
}

constexpr uint16_t kKey565 = 0xF81F;  // magenta: transparent in keyed pictures

// Straight (not premultiplied) colour and coverage.
struct Pixel {
    Tone c{0, 0, 0};
    float a = 0;
};

class Layer {
public:
    Layer() : Layer(0, 0) {}
    // New pixels have coverage 0, so a layer starts fully clear and whatever is not painted stays
    // transparent.
    Layer(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
    // Does not check its coordinates, so callers must stay inside the layer; Over is the one that
    // clips.
    Pixel& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Pixel& At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    // Paints colour over the pixel at coverage a.
    void Over(int x, int y, Tone c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        Pixel& p = At(x, y);
        a = std::min(a, 1.0f);
        // Source-over for straight colour. Half coverage over half coverage gives 0.5 + 0.5 * 0.5
        // = 0.75, and the new colour gets the share 0.5 / 0.75, two thirds. On a clear pixel the
        // share is 1, so the old black does not bleed in.
        const float out = a + p.a * (1 - a);
        if (out <= 0) return;
        const float k = a / out;
        p.c = Mix(p.c, c, k);
        p.a = out;
    }

    int w, h;
    std::vector<Pixel> px;
};

// Low byte first, so 0xF81F is stored as 1F F8.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Format 2; pixels under half coverage become the colour key.
ImageRecord KeyedImage(const Layer& l) {
    ImageRecord image;
    image.width = static_cast<uint16_t>(l.w);
    image.height = static_cast<uint16_t>(l.h);
    image.format = 2;
    for (const Pixel& p : l.px) {
        uint16_t v = p.a >= 0.5f ? To565(p.c) : kKey565;
        // Flipping the lowest blue bit gives 0xF81E, the nearest shade that is not the key.
        if (p.a >= 0.5f && v == kKey565) v = kKey565 ^ 1;  // a real colour never reads as the key
        PutU16(image.planes, v);
    }
    return image;
}

uint8_t Coverage(float a) { return static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255)); }

// Format 3: the colour plane, then the alpha plane.
ImageRecord AlphaImage(const Layer& l) {
    ImageRecord image;
    image.width = static_cast<uint16_t>(l.w);
    image.height = static_cast<uint16_t>(l.h);
    image.format = 3;
    // The planes are separate runs: width * height * 2 colour bytes first, then width * height
    // alpha bytes. Fully clear pixels get colour 0, so their bytes do not depend on leftover
    // values.
    for (const Pixel& p : l.px) PutU16(image.planes, p.a > 0 ? To565(p.c) : 0);
    for (const Pixel& p : l.px) image.planes.push_back(Coverage(p.a));
    return image;
}

// Format 4: coverage only.
ImageRecord MaskImage(const Layer& l) {
    ImageRecord image;
    image.width = static_cast<uint16_t>(l.w);
    image.height = static_cast<uint16_t>(l.h);
    image.format = 4;
    for (const Pixel& p : l.px) image.planes.push_back(Coverage(p.a));
    return image;
}

// ---- Strips

struct FrameArt {
    // The logical size is that of the uncropped picture, and the offset says where the stored
    // pixels lie in it. A default frame has no pixels at all, which BuildSheet accepts.
    int logicalW = 0, logicalH = 0, offX = 0, offY = 0;
    Layer pixels;
};

// The frame as its whole picture.
FrameArt WholeFrame(const Layer& l) {
    FrameArt f;
    f.logicalW = l.w;
    f.logicalH = l.h;
    f.pixels = l;
    return f;
}

// Only the covered box of a picture, placed by its offset inside it.
FrameArt CroppedFrame(const Layer& l) {
    // The box starts inside out, so x1 still at -1 after the scan means nothing was covered. The
    // test uses Coverage, the same rounding as the stored alpha, so a pixel that would be written
    // as 0 does not widen the box.
    int x0 = l.w, y0 = l.h, x1 = -1, y1 = -1;
    for (int y = 0; y < l.h; ++y)
        for (int x = 0; x < l.w; ++x)
            if (Coverage(l.At(x, y).a) != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    FrameArt f;
    f.logicalW = l.w;
    f.logicalH = l.h;
    // A blank picture keeps its logical size but stores no pixels.
    if (x1 < 0) return f;
    f.offX = x0;
    f.offY = y0;
    f.pixels = Layer(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) f.pixels.At(x - x0, y - y0) = l.At(x, y);
    return f;
}

struct Sheet {
    ImageRecord image;
    StripRecord strip;
};

constexpr int kSheetWidth = 256;

// Frames laid out in shelves, one pixel apart.
Sheet BuildSheet(const std::vector<FrameArt>& frames, int format) {
    // A frame wider than the usual sheet widens the sheet, so every frame fits on a shelf of its
    // own at least.
    int width = kSheetWidth;
    for (const FrameArt& f : frames) width = std::max(width, f.pixels.w);
    std::vector<std::pair<int, int>> at(frames.size());
    int x = 0, y = 0, shelf = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Layer& p = frames[i].pixels;
        // Empty frames take no room here but still get a record below, because strip users find
        // frames by index.
        if (p.w == 0 || p.h == 0) continue;
        // Frames of 24 x 25 start at x 0, 25, 50 and so on up to 225; the eleventh would end at
        // 250 + 24 = 274, past 256, so it opens a new shelf at y 26. Shelf height is that of its
        // tallest frame.
        if (x + p.w > width) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        at[i] = {x, y};
        x += p.w + 1;
        shelf = std::max(shelf, p.h);
    }
    // At least one row, even when all frames are empty, so the image never has height 0.
    Layer sheet(width, std::max(1, y + shelf));
    Sheet out;
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameArt& f = frames[i];
        const Layer& p = f.pixels;
        for (int yy = 0; yy < p.h; ++yy)
            for (int xx = 0; xx < p.w; ++xx) sheet.At(at[i].first + xx, at[i].second + yy) = p.At(xx, yy);
        StripFrame rec;
        // The order of these eight values is the record format: logical size, offset in the
        // logical picture, stored size, position in the sheet. Each is narrowed to 16 bits below.
        const int values[8] = {f.logicalW, f.logicalH, f.offX, f.offY, p.w, p.h,
                               p.w ? at[i].first : 0, p.h ? at[i].second : 0};
        for (int k = 0; k < 8; ++k) rec.values[k] = static_cast<uint16_t>(values[k]);
        out.strip.frames.push_back(rec);
    }
    out.image = format == 4 ? MaskImage(sheet) : AlphaImage(sheet);
    return out;
}

// ---- Noise for the surfaces

float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so the same inputs give the same value on every
    // build, negative coordinates included. The low 24 bits fit a float exactly, which keeps the
    // result at 0 or above and strictly below 1.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float Noise(float x, float y, int seed) {
    // Rounding down, not towards zero, keeps the fractions between 0 and 1 for negative
    // coordinates too.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    // Blends the four corner values of the lattice cell; with sx and sy both 1 the terms cancel to
    // d. The smoothed fractions flatten the slope at lattice lines, so no creases show there.
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Four octaves, each twice as fine and half as strong. The weights 0.5, 0.25, 0.125 and 0.0625 add
// up to 0.9375, so the sum stays below that, not below 1.
float Fbm(float x, float y, int seed) {
    float sum = 0, amp = 0.5f, f = 1;
    for (int i = 0; i < 4; ++i) {
        sum += amp * Noise(x * f, y * f, seed + i * 17);
        f *= 2;
        amp *= 0.5f;
    }
    return sum;
}

// ---- Board styles

enum Style { kWood = 0, kMarble = 1, kTournament = 2, kClassic = 3 };

struct StyleTones {
    Tone light, dark, frame, label;
};

// Indexed by Style, so the rows must keep the order of that enum.
const StyleTones kStyles[4] = {
    {{226, 190, 136}, {146, 92, 50}, {92, 56, 31}, {240, 218, 168}},
    {{228, 228, 222}, {84, 98, 114}, {52, 54, 60}, {222, 224, 230}},
    {{236, 236, 208}, {112, 146, 82}, {33, 58, 40}, {226, 236, 210}},
    {{240, 217, 181}, {181, 136, 99}, {72, 50, 34}, {240, 217, 181}},
};

// The grain runs along u: the sine turns quickly with v, about one ring every 7 units, while the
// noise bends the rings slowly. The brightness factor stays between 0.86 and 1.03.
Tone WoodGrain(Tone base, float u, float v, int seed) {
    const float warp = Fbm(u * 0.02f, v * 0.15f, seed) * 7.0f;
    const float ring = 0.5f + 0.5f * std::sin(v * 0.9f + warp);
    const float fleck = Noise(u * 0.5f, v * 2.0f, seed + 5);
    return Scale(base, 0.86f + 0.12f * ring + 0.05f * fleck);
}

// The cell number, row * 8 + column, goes into the noise seeds of wood and marble, so that each
// square looks like its own piece of material instead of one sheet running on.
Tone SquareTone(Style style, bool dark, float x, float y, int cell) {
    const StyleTones& s = kStyles[style];
    const Tone base = dark ? s.dark : s.light;
    switch (style) {
    case kWood:
        // Parquet: neighbouring squares run their grain across each other.
        return (cell & 1) ? WoodGrain(base, x, y, 11 + cell) : WoodGrain(base, y, x, 11 + cell);
    case kMarble: {
        // Veins lie where the sine crosses zero, bent by the noise. The sixth power below thins
        // them: a value of 0.1 gives 0.9 to the sixth, about 0.53, but 0.5 gives only about 0.016.
        const float vein = std::fabs(std::sin((x * 0.7f + y) * 0.09f + Fbm(x * 0.05f, y * 0.05f, 3 + cell) * 6.0f));
        const float line = std::pow(1.0f - vein, 6.0f);
        const Tone veinTone = dark ? Tone{140, 152, 165} : Tone{150, 150, 150};
        return Mix(Scale(base, 0.95f + 0.06f * Fbm(x * 0.1f, y * 0.1f, 9)), veinTone, line * 0.6f);
    }
    case kTournament:
        return Scale(base, 0.98f + 0.03f * Noise(x * 0.6f, y * 0.6f, 21));
    default:
        return base;
    }
}

Tone FrameTone(Style style, float x, float y) {
    const Tone base = kStyles[style].frame;
    if (style == kWood) return WoodGrain(base, x, y * 0.5f, 41);
    if (style == kMarble) return Scale(base, 0.92f + 0.12f * Fbm(x * 0.08f, y * 0.08f, 43));
    return base;
}

// ---- Board shape from a geometry

struct Shape {
    // Held by reference, so the geometry must outlive the shape.
    const BoardGeometry& g;
    int margin;      // frame width around the squares
    int thickness;   // front face below the frame (perspective)
    int width, height;

    // Lower edge y of display row r; row 8 is the top of row 7.
    float Bottom(int r) const {
        // Screen y grows downwards, so higher rows have smaller values. The geometry has no row 8;
        // its edge is found by giving row 7 the height of row 6. With lower edges at 60 and 30 for
        // rows 6 and 7, it lies at 0.
        if (r <= 7) return static_cast<float>(g.RowBottom(r));
        return static_cast<float>(2 * g.RowBottom(7) - g.RowBottom(6));
    }
    // Column edge c (0-8) along the lower edge of display row r (8: the top).
    float Edge(int r, int c) const {
        if (r > 7) return 2 * Edge(7, c) - Edge(6, c);
        const int w100 = g.RowSquareWidth100(r);
        // Widths are in hundredths of a pixel and RowLeft counts as the middle of the first
        // column. For a width of 3000, edge 0 lies at -1500 / 100 = 15 pixels left of it and edge
        // 8 at 22500 / 100 = 225 pixels right. Multiplying before dividing keeps rounding from
        // adding up across columns.
        return static_cast<float>(g.RowLeft(r) + (c * w100 - w100 / 2) / 100);
    }
    // Display row whose band holds y (clamped to 0-7 beyond the board) and
    // the position t in it, 0 at the row's lower edge, 1 at its upper one.
    int RowAt(float y, float* t) const {
        // Only the row is clamped, not t, which goes below 0 or above 1 beyond the board. EdgeAt
        // and ScanAt thereby continue the slanted edges in a straight line into the frame around
        // the squares.
        int r = 0;
        while (r < 7 && y < Bottom(r + 1)) ++r;
        *t = (Bottom(r) - y) / (Bottom(r) - Bottom(r + 1));
        return r;
    }
    float EdgeAt(int c, float y) const {
        float t;
        const int r = RowAt(y, &t);
        return Edge(r, c) + (Edge(r + 1, c) - Edge(r, c)) * t;
    }
    // The cell under (x, y), kept inset pixels away from its edges.
    bool Locate(float x, float y, float inset, int* row, int* column) const {
        if (y < Bottom(8) || y >= Bottom(0)) return false;
        float t;
        const int r = RowAt(y, &t);
        if (y < Bottom(r + 1) + inset || y >= Bottom(r) - inset) return false;
        for (int c = 0; c < 8; ++c) {
            const float left = EdgeAt(c, y), right = EdgeAt(c + 1, y);
            if (x >= left + inset && x < right - inset) {
                *row = r;
                *column = c;
                return true;
            }
        }
        return false;
    }
    // Everything Locate and InFrame need along one line of the picture.
    struct Scan {
        float y;
        int row;          // -1: the line misses the squares
        float lo, hi;     // the row band's upper and lower edge
        float edges[9];
        float frameLeft, frameRight;
        bool frameLine;
    };
    // Works out the edges of one line once, so the tests for its many sample points need only
    // comparisons. Lines beyond the squares still get edges, extended from the nearest row,
    // because the frame needs them; row -1 alone marks the miss.
    Scan ScanAt(float y) const {
        Scan s;
        s.y = y;
        float t;
        const int r = RowAt(y, &t);
        for (int c = 0; c <= 8; ++c) s.edges[c] = Edge(r, c) + (Edge(r + 1, c) - Edge(r, c)) * t;
        s.row = (y < Bottom(8) || y >= Bottom(0)) ? -1 : r;
        s.lo = Bottom(r + 1);
        s.hi = Bottom(r);
        const float m = static_cast<float>(margin);
        // Also true for lines through the squares, and so is InFrameOn for points on them. Callers
        // that want the border alone must test for squares first, as DrawBoard does.
        s.frameLine = y >= Bottom(8) - m && y < Bottom(0) + m;
        s.frameLeft = s.edges[0] - m;
        s.frameRight = s.edges[8] + m;
        return s;
    }
    // The inset shrinks the cell on all four sides. At 0 the half-open ranges meet without gap or
    // overlap, so a point on a shared edge belongs to one cell; at more than 0 a point near an
    // edge is in no cell. The outputs are written only on success.
    static bool LocateOn(const Scan& s, float x, float inset, int* row, int* column) {
        if (s.row < 0 || s.y < s.lo + inset || s.y >= s.hi - inset) return false;
        if (x < s.edges[0] || x >= s.edges[8]) return false;
        for (int c = 0; c < 8; ++c) {
            if (x >= s.edges[c] + inset && x < s.edges[c + 1] - inset) {
                *row = s.row;
                *column = c;
                return true;
            }
        }
        return false;
    }
    static bool InFrameOn(const Scan& s, float x) { return s.frameLine && x >= s.frameLeft && x < s.frameRight; }
    bool InFrame(float x, float y) const {
        const float m = static_cast<float>(margin);
        return y >= Bottom(8) - m && y < Bottom(0) + m && x >= EdgeAt(0, y) - m && x < EdgeAt(8, y) + m;
    }
    bool InFrontFace(float x, float y) const {
        if (thickness <= 0) return false;
        const float m = static_cast<float>(margin);
        // The side limits are taken at this one height for the whole face, so it drops straight
        // down instead of following the slant of the board.
        const float top = Bottom(0) + m;
        return y >= top && y < top + thickness && x >= EdgeAt(0, top) - m && x < EdgeAt(8, top) + m;
    }
};

Shape ShapeOfTheme(int theme) {
    switch (theme) {
    case kBoardThemePerspective:
        return Shape{kPerspectiveBoardGeometry, 10, 8, 320, 240};
    case kBoardThemeSmallFlat:
        return Shape{kSmallFlatBoardGeometry, 1, 0, 139, 141};
    default:
        return Shape{kFlatBoardGeometry, 12, 0, 240, 240};
    }
}

constexpr int kSubSamples = 4;

// Takes 16 samples in each pixel and averages them, which smooths the slanted edges. Every sample
// is tested as square, then frame, then front face; the order matters because the frame test also
// accepts the squares.
Layer DrawBoard(const Shape& shape, Style style) {
    Layer l(shape.width, shape.height);
    std::vector<Tone> sum(static_cast<size_t>(l.w));
    std::vector<int> hits(static_cast<size_t>(l.w));
    for (int y = 0; y < l.h; ++y) {
        std::fill(sum.begin(), sum.end(), Tone{0, 0, 0});
        std::fill(hits.begin(), hits.end(), 0);
        for (int sy = 0; sy < kSubSamples; ++sy) {
            const float fy = y + (sy + 0.5f) / kSubSamples;
            // Scans slightly above and below the sample let the frame test its distance to an
            // edge: 1.5 pixels for the lit outer line, 1.2 for the dark line around the squares.
            const Shape::Scan here = shape.ScanAt(fy), up = shape.ScanAt(fy - 1.5f), down = shape.ScanAt(fy + 1.5f);
            const Shape::Scan up1 = shape.ScanAt(fy - 1.2f), down1 = shape.ScanAt(fy + 1.2f);
            for (int x = 0; x < l.w; ++x) {
                for (int sx = 0; sx < kSubSamples; ++sx) {
                    const float fx = x + (sx + 0.5f) / kSubSamples;
                    int r, c;
                    Tone t;
                    if (Shape::LocateOn(here, fx, 0, &r, &c)) {
                        // Row 0, column 0 is dark, as a1 has to be.
                        t = SquareTone(style, ((r + c) & 1) == 0, fx, fy, r * 8 + c);
                    } else if (Shape::InFrameOn(here, fx)) {
                        // A lit outer edge, a dark line around the squares.
                        t = FrameTone(style, fx, fy);
                        // A neighbour point that leaves the frame area means the sample lies on
                        // its outer edge. This is asked before the dark line, so on a very narrow
                        // frame the lit edge wins.
                        if (!Shape::InFrameOn(here, fx - 1.5f) || !Shape::InFrameOn(here, fx + 1.5f) ||
                            !Shape::InFrameOn(up, fx) || !Shape::InFrameOn(down, fx)) {
                            t = Mix(t, Tone{255, 255, 255}, 0.25f);
                        } else if (Shape::LocateOn(here, fx - 1.2f, 0, &r, &c) ||
                                   Shape::LocateOn(here, fx + 1.2f, 0, &r, &c) || Shape::LocateOn(up1, fx, 0, &r, &c) ||
                                   Shape::LocateOn(down1, fx, 0, &r, &c)) {
                            t = Scale(t, 0.55f);
                        }
                    } else if (shape.InFrontFace(fx, fy)) {
                        t = Scale(FrameTone(style, fx, fy), 0.6f);
                    } else {
                        // Such samples count neither in the colour nor in the hits, leaving the
                        // picture clear there.
                        continue;
                    }
                    sum[x].r += t.r;
                    sum[x].g += t.g;
                    sum[x].b += t.b;
                    ++hits[x];
                }
            }
        }
        for (int x = 0; x < l.w; ++x) {
            if (hits[x] == 0) continue;
            Pixel& p = l.At(x, y);
            // Divides by the hits, not by 16, so an edge pixel keeps its full colour and only its
            // coverage drops. With 8 hits coverage is 0.5 and KeyedImage keeps the pixel; with 7
            // it becomes the key.
            p.c = Scale(sum[x], 1.0f / hits[x]);
            p.a = static_cast<float>(hits[x]) / (kSubSamples * kSubSamples);
        }
    }
    return l;
}

// The marker of one square: a solid ring and a light wash inside.
Layer DrawOverlay(const Shape& shape, int row, int column) {
    Layer l(shape.width, shape.height);
    // The narrow margin stands for the small board, whose squares leave room for a thinner ring
    // only.
    const float ring = shape.margin > 2 ? 2.0f : 1.0f;
    // This box only limits the work: it takes the wider of the two slanted ends and one pixel
    // more, and LocateOn decides what belongs to the square.
    const int x0 = static_cast<int>(std::floor(std::min(shape.Edge(row, column), shape.Edge(row + 1, column)))) - 1;
    const int x1 = static_cast<int>(std::ceil(std::max(shape.Edge(row, column + 1), shape.Edge(row + 1, column + 1)))) + 1;
    const int y0 = static_cast<int>(shape.Bottom(row + 1)) - 1, y1 = static_cast<int>(shape.Bottom(row)) + 1;
    for (int y = std::max(0, y0); y <= std::min(l.h - 1, y1); ++y) {
        for (int sy = 0; sy < kSubSamples; ++sy) {
            const Shape::Scan scan = shape.ScanAt(y + (sy + 0.5f) / kSubSamples);
            for (int x = std::max(0, x0); x <= std::min(l.w - 1, x1); ++x) {
                float cover = 0;
                for (int sx = 0; sx < kSubSamples; ++sx) {
                    const float fx = x + (sx + 0.5f) / kSubSamples;
                    int r, c;
                    if (!Shape::LocateOn(scan, fx, 0, &r, &c) || r != row || c != column) continue;
                    // A sample that still hits with the inset is inside the ring and counts 0.3;
                    // one that misses is on the ring and counts fully. Summed over the 16 samples,
                    // a pixel wholly on the ring reaches 1 and one wholly inside 0.3.
                    cover += Shape::LocateOn(scan, fx, ring, &r, &c) ? 0.3f : 1.0f;
                }
                Pixel& p = l.At(x, y);
                p.c = Tone{255, 255, 255};
                p.a += cover / (kSubSamples * kSubSamples);
            }
        }
    }
    return l;
}

// ---- Glyphs

struct Glyph {
    int left = 0, top = 0, w = 0, h = 0;  // top: rows above the baseline
    std::vector<uint8_t> cov;
    // Reads 0 outside the bitmap, so DrawPiece can sample a whole frame without knowing the
    // glyph's box.
    uint8_t At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : cov[static_cast<size_t>(y) * w + x]; }
};

class Face {
public:
    explicit Face(const std::string& path) {
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType does not start");
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            // A constructor that throws gets no destructor call, so the library must be released
            // by hand here.
            FT_Done_FreeType(library);
            throw std::runtime_error(path + ": cannot be read as a font");
        }
    }
    ~Face() {
        // The face goes first, because closing the library also destroys the faces still open in
        // it.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    // A copy would share both handles and release them twice.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // Although const, it changes the size and glyph slot of the shared FreeType face. The bitmap
    // is copied out because the next load overwrites the slot.
    Glyph Render(uint32_t code, int pixelSize) const {
        Glyph g;
        // Index 0 means the font lacks the character; without this test FreeType would draw its
        // missing-glyph box instead of failing.
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0 || FT_Get_Char_Index(face, code) == 0 ||
            FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
            throw std::runtime_error("the font has no glyph U+" + std::to_string(code));
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        g.cov.resize(static_cast<size_t>(g.w) * g.h);
        // Steps through source rows by pitch, since FreeType may pad them beyond the width.
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) g.cov[static_cast<size_t>(y) * g.w + x] = bm.buffer[y * bm.pitch + x];
        return g;
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// ---- Pieces

// DejaVu's outlined (white) chess glyphs by piece type 1-6; the filled
// (black) ones follow six code points later.
constexpr uint32_t kOutlineGlyph[7] = {0, 0x2659, 0x2658, 0x2657, 0x2656, 0x2655, 0x2654};
// The pawn shows the step: 0x2659 + 6 = 0x265F.
constexpr uint32_t kFilledOffset = 6;

struct PiecePair {
    Glyph outline, filled;
};

// Union box of the pair in glyph space (x from the origin, y down from the
// baseline).
void PairBox(const PiecePair& p, int* x0, int* y0, int* x1, int* y1) {
    *x0 = std::min(p.outline.left, p.filled.left);
    *y0 = std::min(-p.outline.top, -p.filled.top);
    *x1 = std::max(p.outline.left + p.outline.w, p.filled.left + p.filled.w);
    *y1 = std::max(-p.outline.top + p.outline.h, -p.filled.top + p.filled.h);
}

const Tone kWhiteBodyTop{252, 248, 238}, kWhiteBodyBottom{214, 204, 184}, kWhiteLine{28, 26, 24};
const Tone kBlackBodyTop{62, 56, 54}, kBlackBodyBottom{22, 20, 20}, kBlackDetail{196, 186, 166},
    kBlackRim{232, 222, 200};

// One piece in a frame of w x h, centred and standing on the bottom row.
Layer DrawPiece(const PiecePair& pair, bool white, int w, int h) {
    // Outline and filled glyph are placed by their common box, so their lines stay in register.
    // Together they give a silhouette, which is filled solid and then coloured for one side or the
    // other.
    int bx0, by0, bx1, by1;
    PairBox(pair, &bx0, &by0, &bx1, &by1);
    // In a frame 24 wide, a box from 2 to 20 gives (24 - 18) / 2 - 2 = 1, so its first column
    // lands at 3. The lower box edge is exclusive, so the last glyph row lands at h - 2 and the
    // row below is left for the rim.
    const int ox = (w - (bx1 - bx0)) / 2 - bx0;  // frame x of glyph x 0
    const int oy = (h - 1) - by1;                // frame y of the baseline
    std::vector<float> outline(static_cast<size_t>(w) * h), filled(outline.size()), sil(outline.size());
    auto idx = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            outline[idx(x, y)] = pair.outline.At(x - ox - pair.outline.left, y - oy + pair.outline.top) / 255.0f;
            filled[idx(x, y)] = pair.filled.At(x - ox - pair.filled.left, y - oy + pair.filled.top) / 255.0f;
            sil[idx(x, y)] = std::max(outline[idx(x, y)], filled[idx(x, y)]);
        }
    }
    // Whatever the outside cannot reach is inside the piece: fill it solid.
    std::vector<uint8_t> outside(sil.size(), 0);
    std::vector<std::pair<int, int>> stack;
    // Starting from the whole border, not from one corner, reaches outside areas that a piece
    // touching the frame would cut off.
    for (int x = 0; x < w; ++x) {
        stack.push_back({x, 0});
        stack.push_back({x, h - 1});
    }
    for (int y = 0; y < h; ++y) {
        stack.push_back({0, y});
        stack.push_back({w - 1, y});
    }
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        // The bounds come first because idx is only valid inside them. Silhouette pixels of half
        // coverage or more stop the fill, and the steps go in four directions, so it cannot slip
        // through a diagonal line.
        if (x < 0 || y < 0 || x >= w || y >= h || outside[idx(x, y)] || sil[idx(x, y)] >= 0.5f) continue;
        outside[idx(x, y)] = 1;
        stack.push_back({x + 1, y});
        stack.push_back({x - 1, y});
        stack.push_back({x, y + 1});
        stack.push_back({x, y - 1});
    }
    // Faint edge pixels that the fill reached keep their partial coverage and so a smooth contour;
    // all others become solid, including the hollow inside of the outline glyph.
    for (size_t i = 0; i < sil.size(); ++i)
        if (!outside[i]) sil[i] = 1.0f;

    Layer l(w, h);
    for (int y = 0; y < h; ++y) {
        const float t = h > 1 ? static_cast<float>(y) / (h - 1) : 0;
        for (int x = 0; x < w; ++x) {
            const size_t i = idx(x, y);
            Pixel& p = l.At(x, y);
            if (white) {
                p.c = Mix(Mix(kWhiteBodyTop, kWhiteBodyBottom, t), kWhiteLine, outline[i]);
                p.a = sil[i];
                continue;
            }
            // Dark body; the filled glyph's inner lines show light, and a
            // one-pixel light rim keeps it apart from dark squares.
            const float detail = outside[i] ? 0.0f : std::max(0.0f, 1.0f - filled[i]);
            const Tone body = Mix(Mix(kBlackBodyTop, kBlackBodyBottom, t), kBlackDetail, detail);
            // Takes the strongest silhouette value among the pixel and its neighbours, the
            // neighbours at 0.9, which widens the piece by one pixel.
            float rim = sil[i];
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < w && yy < h) rim = std::max(rim, sil[idx(xx, yy)] * 0.9f);
                }
            p.a = rim;
            // The rim is never below the silhouette, so the share stays within 0 to 1: a solid
            // pixel is all body, a pixel beside the piece all rim. Where the rim is 0 the division
            // is skipped.
            p.c = rim > 0 ? Mix(kBlackRim, body, sil[i] / rim) : body;
        }
    }
    return l;
}

// The square badge: the board keeps it hidden and the promotion dialog sets
// one in the corner of each piece, where any mark reads as a stray pixel
// block; so it is drawn clear, at the size the geometry gives it.
Layer DrawBadge(int size) { return Layer(size, size); }

// The pieces of every piece type at the largest glyph size that fits w x h.
std::vector<PiecePair> FitPieces(const Face& face, int w, int h) {
    // Counts down from one and a half times the frame height, so the first size that fits is the
    // largest; a height of 25 starts at 37. All six types must fit at the same size, which keeps
    // their proportions to one another.
    for (int size = h + h / 2; size >= 6; --size) {
        std::vector<PiecePair> pairs(7);
        bool fits = true;
        for (int type = 1; type <= 6 && fits; ++type) {
            pairs[type].outline = face.Render(kOutlineGlyph[type], size);
            pairs[type].filled = face.Render(kOutlineGlyph[type] + kFilledOffset, size);
            int x0, y0, x1, y1;
            PairBox(pairs[type], &x0, &y0, &x1, &y1);
            // Leaves a column free on each side and one row in height, which the rim of dark
            // pieces needs.
            fits = x1 - x0 <= w - 2 && y1 - y0 <= h - 1;
        }
        if (fits) return pairs;
    }
    throw std::runtime_error("the chess glyphs fit no piece frame of " + std::to_string(w) + "x" + std::to_string(h));
}

// Frame size of the pieces on a display row.
void PieceFrameSize(int theme, const BoardGeometry& g, int row, int* w, int* h) {
    if (theme == kBoardThemePerspective) {
        *w = g.RowSquareWidth100(row) / 100 - 1;
        *h = *w + *w / 5;
    } else if (theme == kBoardThemeSmallFlat) {
        *w = 16;
        *h = 16;
    } else {
        *w = 24;
        *h = 25;
    }
}

// The piece strip in the order the geometry gives.
Sheet DrawPieceStrip(const Face& face, int theme) {
    const BoardGeometry& g = *kBoardThemeGeometries[theme];
    // The count is one more than the highest index used below, taking the offset of row 7 as the
    // largest. Indices that no piece or badge fills stay empty frames.
    int count = g.BadgeFirstFrame() + g.RowFrameOffset(7) + 1;
    for (int type = 1; type <= 6; ++type)
        count = std::max(count, g.PieceFirstFrame(type) + std::max(g.WhiteOffset(), g.BlackOffset()) + g.RowFrameOffset(7) + 1);
    std::vector<FrameArt> frames(static_cast<size_t>(count));
    for (int row = 0; row < 8; ++row) {
        int w, h;
        PieceFrameSize(theme, g, row, &w, &h);
        const std::vector<PiecePair> pairs = FitPieces(face, w, h);
        for (int type = 1; type <= 6; ++type) {
            frames[g.PieceFirstFrame(type) + g.WhiteOffset() + g.RowFrameOffset(row)] =
                WholeFrame(DrawPiece(pairs[type], true, w, h));
            frames[g.PieceFirstFrame(type) + g.BlackOffset() + g.RowFrameOffset(row)] =
                WholeFrame(DrawPiece(pairs[type], false, w, h));
        }
        // Stored whole, because cropping a clear picture would leave a frame without pixels. A
        // piece frame 24 wide gives a badge of 6.
        frames[g.BadgeFirstFrame() + g.RowFrameOffset(row)] = WholeFrame(DrawBadge(std::max(5, w / 4)));
        if (g.RowFrameOffset(7) == 0) break;  // one frame serves every row
    }
    return BuildSheet(frames, 3);
}

// ---- Coordinates

void DrawLabel(Layer& l, const Face& face, char text, int size, float cx, float cy, Tone tone) {
    const Glyph g = face.Render(static_cast<uint8_t>(text), size);
    // Centres the inked box of the glyph, not its advance or baseline, so each letter sits in the
    // middle of the margin. Parts beyond the layer are clipped by Over.
    const int x0 = static_cast<int>(std::lround(cx - g.w / 2.0f));
    const int y0 = static_cast<int>(std::lround(cy - g.h / 2.0f));
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) l.Over(x0 + x, y0 + y, tone, g.At(x, y) / 255.0f);
}

// Frame k of a decoration strip: files (k 0, 1) or ranks (k 2, 3), the odd
// frames for a flipped board; strip A on the far sides, B on the near ones.
Layer DrawCoordinates(const Shape& shape, const Face& face, Style style, bool farSides, int k) {
    // Drawn at full board size, so that after cropping the frame offset still places the labels on
    // the board.
    Layer l(shape.width, shape.height);
    const bool flipped = (k & 1) != 0;
    const int size = shape.margin >= 12 ? 10 : 8;
    const Tone tone = kStyles[style].label;
    const float m = static_cast<float>(shape.margin);
    if (k < 2) {
        const float y = farSides ? shape.Bottom(8) - m / 2 : shape.Bottom(0) + m / 2;
        for (int c = 0; c < 8; ++c) {
            // This y lies in the margin, outside the squares, so EdgeAt extends the column edges
            // and the letters follow the perspective.
            const float x = (shape.EdgeAt(c, y) + shape.EdgeAt(c + 1, y)) / 2;
            // Flipping reverses only the text: column 0 shows a, or h on a flipped board.
            DrawLabel(l, face, static_cast<char>('a' + (flipped ? 7 - c : c)), size, x, y, tone);
        }
    } else {
        for (int r = 0; r < 8; ++r) {
            const float y = (shape.Bottom(r) + shape.Bottom(r + 1)) / 2;
            const float x = farSides ? shape.EdgeAt(8, y) + m / 2 : shape.EdgeAt(0, y) - m / 2;
            DrawLabel(l, face, static_cast<char>('1' + (flipped ? 7 - r : r)), size, x, y, tone);
        }
    }
    return l;
}

Sheet DrawDecorStrip(const Shape& shape, const Face& face, Style style, bool farSides) {
    std::vector<FrameArt> frames;
    // Frame order is the meaning of k in DrawCoordinates: files, flipped files, ranks, flipped
    // ranks.
    for (int k = 0; k < 4; ++k) frames.push_back(CroppedFrame(DrawCoordinates(shape, face, style, farSides, k)));
    return BuildSheet(frames, 3);
}

Sheet DrawOverlayStrip(int theme) {
    const Shape shape = ShapeOfTheme(theme);
    std::vector<FrameArt> frames(64);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            frames[(7 - row) * 8 + column] = CroppedFrame(DrawOverlay(shape, row, column));
    return BuildSheet(frames, 4);
}

// Two sets in a row share a style, so sets 2 and 3 are marble. Apart from the small set, a number
// above 7 would give a style beyond the end of kStyles.
Style StyleOfSet(int set) { return set == kPieceSetSmall ? kClassic : static_cast<Style>(set / 2); }

}  // namespace

// A negative index in the tables means the set has no such picture and is left out. Repeated
// indices are not merged.
std::vector<int> BoardArtImageIndices() {
    std::vector<int> out;
    for (const PieceSetAssets& a : kPieceSetAssets) {
        for (int i : {a.iBoardImage, a.iPieceImage, a.iDecorImageA, a.iDecorImageB})
            if (i >= 0) out.push_back(i);
    }
    for (int i : kBoardThemeOverlayImages) out.push_back(i);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> BoardArtStripIndices() {
    std::vector<int> out;
    for (const PieceSetAssets& a : kPieceSetAssets) {
        for (int i : {a.iPieceStrip, a.iDecorStripA, a.iDecorStripB})
            if (i >= 0) out.push_back(i);
    }
    for (int i : kBoardThemeOverlayStrips) out.push_back(i);
    std::sort(out.begin(), out.end());
    return out;
}

void AddBoardArt(PackContent& c, const std::string& fontFolder) {
    const Face pieces(fontFolder + "/DejaVuSans.ttf");
    const Face labels(fontFolder + "/DejaVuSans-Bold.ttf");
    // Pieces depend on the theme alone, so each strip is drawn once and copied to every set using
    // that theme; fitting and drawing the glyphs again for each set would give the same result.
    Sheet pieceStrips[kBoardThemeCount];
    for (int t = 0; t < kBoardThemeCount; ++t) {
        pieceStrips[t] = DrawPieceStrip(pieces, t);
        const Sheet overlays = DrawOverlayStrip(t);
        c.images[kBoardThemeOverlayImages[t]] = overlays.image;
        c.strips[kBoardThemeOverlayStrips[t]] = overlays.strip;
    }
    for (int s = 0; s < kPieceSetCount; ++s) {
        const PieceSetAssets& a = kPieceSetAssets[s];
        const Shape shape = ShapeOfTheme(a.iTheme);
        const Style style = StyleOfSet(s);
        // Board and piece slots are written without a test, so every set must have them; only the
        // two label strips may be absent, marked by a negative index.
        c.images[a.iBoardImage] = KeyedImage(DrawBoard(shape, style));
        c.images[a.iPieceImage] = pieceStrips[a.iTheme].image;
        c.strips[a.iPieceStrip] = pieceStrips[a.iTheme].strip;
        if (a.iDecorStripA >= 0) {
            const Sheet far = DrawDecorStrip(shape, labels, style, true);
            c.images[a.iDecorImageA] = far.image;
            c.strips[a.iDecorStripA] = far.strip;
        }
        if (a.iDecorStripB >= 0) {
            const Sheet near = DrawDecorStrip(shape, labels, style, false);
            c.images[a.iDecorImageB] = near.image;
            c.strips[a.iDecorStripB] = near.strip;
        }
    }
}

// Fits this one piece by itself, so different types may come out at different glyph sizes, unlike
// in a strip. The font is opened anew on each call and closed on return or throw.
Raster DrawPiecePicture(const std::string& fontFolder, int type, bool white, int w, int h) {
    const Face face(fontFolder + "/DejaVuSans.ttf");
    // Keeps the type within the glyph table, where entry 0 is empty.
    type = std::clamp(type, 1, 6);
    for (int size = h + h / 2; size >= 6; --size) {
        PiecePair pair{face.Render(kOutlineGlyph[type], size), face.Render(kOutlineGlyph[type] + kFilledOffset, size)};
        int x0, y0, x1, y1;
        PairBox(pair, &x0, &y0, &x1, &y1);
        if (x1 - x0 > w - 2 || y1 - y0 > h - 1) continue;
        const Layer l = DrawPiece(pair, white, w, h);
        Raster out(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Pixel& p = l.At(x, y);
                auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
                // Colour stays straight, with coverage as a separate alpha byte, so whoever blends
                // the picture must do the multiplying.
                out.At(x, y) = Rgba{q(p.c.r), q(p.c.g), q(p.c.b), Coverage(p.a)};
            }
        return out;
    }
    throw std::runtime_error("the chess glyphs fit no picture of " + std::to_string(w) + "x" + std::to_string(h));
}

}  // namespace packer
