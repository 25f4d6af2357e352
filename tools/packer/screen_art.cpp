#include "tools/packer/screen_art.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/packer/board_art.h"
#include "tools/packer/raster_shapes.h"
#include "tools/packer/ui_art.h"

namespace packer {
namespace {

using namespace shapes;

// Image indices, as the screens name them.
constexpr int kCoachPointer = 1;
constexpr int kFirstMove = 16;
constexpr int kLastMove = 17;
constexpr int kIntroClipBase = 22;
constexpr int kTextCursor = 45;
constexpr int kPlay = 107;
constexpr int kTurnMarker = 122;
constexpr int kChampionshipTile = 124;
constexpr int kLadderMarker = 125;
constexpr int kLadder = 126;
constexpr int kChessClubTile = 127;
constexpr int kExhibitionTile = 128;
constexpr int kTitle = 129;
constexpr int kLocalGameTile = 130;
constexpr int kMenuPieces = 133;
constexpr int kStrengthBar = 139;
constexpr int kStrengthScale = 140;
constexpr int kClubInfoTile = 141;
constexpr int kVsComputerTile = 143;
constexpr int kVsHumanTile = 144;

// What keyed pictures stand on, so their soft edges blend into it.
const Rgba kWoodFill = Opaque(216, 176, 124);
const Rgba kPanelBlue = Opaque(202, 221, 230);

// A keyed picture: pixels that are mostly covered are blended over the
// ground they will stand on, the rest become the colour key.
ImageRecord Keyed(const Raster& r, Rgba ground) {
    Raster out(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            const Rgba p = r.At(x, y);
            if (p.a < 96) continue;
            out.At(x, y) = ground;
            out.Blend(x, y, Rgba{p.r, p.g, p.b, 255}, p.a / 255.0f);
        }
    return out.ToImage(true);
}

// Composites src over dst at (x, y).
void Over(Raster& dst, const Raster& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i) {
            const Rgba p = src.At(i, j);
            if (p.a > 0) dst.Blend(x + i, y + j, Rgba{p.r, p.g, p.b, 255}, p.a / 255.0f);
        }
}

// A soft shadow of src's shape, offset by (dx, dy).
void Shadow(Raster& dst, const Raster& src, int x, int y, uint8_t strength) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i) {
            const float a = src.At(i, j).a / 255.0f;
            if (a <= 0) continue;
            for (int dy = 0; dy <= 1; ++dy)
                for (int dx = 0; dx <= 1; ++dx)
                    dst.Blend(x + i + dx, y + j + dy, Rgba{0, 0, 0, strength}, a * 0.5f);
        }
}

// Shrinks r to w x h by averaging the covered source area (premultiplied).
Raster Shrink(const Raster& r, int w, int h) {
    Raster out(w, h);
    const float sx = float(r.Width()) / w, sy = float(r.Height()) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 0, cr = 0, cg = 0, cb = 0, n = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    const int px = std::min(r.Width() - 1, int((x + (i + 0.5f) / 4) * sx));
                    const int py = std::min(r.Height() - 1, int((y + (j + 0.5f) / 4) * sy));
                    const Rgba p = r.At(px, py);
                    const float pa = p.a / 255.0f;
                    a += pa;
                    cr += p.r * pa;
                    cg += p.g * pa;
                    cb += p.b * pa;
                    n += 1;
                }
            if (a <= 0) continue;
            out.At(x, y) = Rgba{uint8_t(cr / a), uint8_t(cg / a), uint8_t(cb / a), uint8_t(std::lround(a / n * 255))};
        }
    return out;
}

Raster Piece(const std::string& fonts, int type, bool white, int w, int h) {
    return DrawPiecePicture(fonts, type, white, w, h);
}

// ---- Text, for the title

class TextFace {
public:
    explicit TextFace(const std::string& path) {
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType does not start");
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            FT_Done_FreeType(library);
            throw std::runtime_error(path + ": cannot be read as a font");
        }
    }
    ~TextFace() {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    // The text's coverage in a picture just as wide as its advances and as
    // high as the face's line at that size.
    Raster Render(const std::string& text, int pixelSize, int tracking = 0) const {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        const int height = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
        int width = 0;
        for (unsigned char ch : text) {
            if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) != 0) throw std::runtime_error("no glyph for the title");
            width += static_cast<int>(face->glyph->advance.x >> 6) + tracking;
        }
        Raster out(width + 2, height);
        int pen = 1;
        for (unsigned char ch : text) {
            FT_Load_Char(face, ch, FT_LOAD_RENDER);
            const FT_GlyphSlot g = face->glyph;
            for (unsigned y = 0; y < g->bitmap.rows; ++y)
                for (unsigned x = 0; x < g->bitmap.width; ++x) {
                    const int px = pen + g->bitmap_left + static_cast<int>(x);
                    const int py = ascent - g->bitmap_top + static_cast<int>(y);
                    if (px < 0 || py < 0 || px >= out.Width() || py >= out.Height()) continue;
                    Rgba& p = out.At(px, py);
                    p.a = std::max<uint8_t>(p.a, g->bitmap.buffer[y * g->bitmap.pitch + x]);
                }
            pen += static_cast<int>(g->advance.x >> 6) + tracking;
        }
        return out;
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Paints a coverage picture in a vertical gradient from top to bottom colour
// with a dark rim of the given width around it.
Raster Lettering(const Raster& mask, Rgba top, Rgba bottom, Rgba rim, int rimWidth) {
    const int m = rimWidth;
    Raster out(mask.Width() + 2 * m, mask.Height() + 2 * m);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            float edge = 0;
            for (int dy = -m; dy <= m; ++dy)
                for (int dx = -m; dx <= m; ++dx) {
                    if (dx * dx + dy * dy > m * m + 1) continue;
                    const int sx = x - m + dx, sy = y - m + dy;
                    if (sx < 0 || sy < 0 || sx >= mask.Width() || sy >= mask.Height()) continue;
                    edge = std::max(edge, mask.At(sx, sy).a / 255.0f);
                }
            if (edge > 0) out.Blend(x, y, rim, edge);
        }
    for (int y = 0; y < mask.Height(); ++y) {
        const float t = mask.Height() > 1 ? float(y) / (mask.Height() - 1) : 0;
        const Rgba c{uint8_t(top.r + (bottom.r - top.r) * t), uint8_t(top.g + (bottom.g - top.g) * t),
                     uint8_t(top.b + (bottom.b - top.b) * t), 255};
        for (int x = 0; x < mask.Width(); ++x)
            if (mask.At(x, y).a > 0) out.Blend(x + m, y + m, c, mask.At(x, y).a / 255.0f);
    }
    return out;
}

// The game's name: "Tollvine" small over "Boardwise" in gold on a dark rim.
Raster Title(const std::string& fonts) {
    const TextFace bold(fonts + "/DejaVuSans-Bold.ttf");
    const Raster big = Lettering(bold.Render("Boardwise", 34), Opaque(255, 236, 170), Opaque(214, 150, 52),
                                 Opaque(52, 32, 16), 2);
    const Raster small = Lettering(bold.Render("TOLLVINE", 11, 3), Opaque(250, 246, 234), Opaque(220, 212, 196),
                                   Opaque(52, 32, 16), 1);
    Raster out(big.Width() + 3, big.Height() + small.Height() - 6 + 3);
    Raster shape(out.Width(), out.Height());
    Over(shape, small, 6, 0);
    Over(shape, big, 0, small.Height() - 6);
    Shadow(out, shape, 2, 2, 120);
    Over(out, shape, 0, 0);
    return out;
}

// The main menu's and intro's pieces: a white king and a black queen, a
// white knight in front.
Raster MenuPieces(const std::string& fonts) {
    Raster out(132, 112);
    Raster shape(out.Width(), out.Height());
    Over(shape, Piece(fonts, 6, true, 66, 104), 4, 0);
    Over(shape, Piece(fonts, 5, false, 62, 96), 60, 8);
    Over(shape, Piece(fonts, 2, true, 52, 64), 36, 46);
    // The pieces stand on a shadow of their own.
    FillShape(out, [](float x, float y) {
        const float dx = (x - 66) / 62, dy = (y - 106) / 6;
        return dx * dx + dy * dy <= 1;
    }, Rgba{0, 0, 0, 70});
    Shadow(out, shape, 3, 2, 90);
    Over(out, shape, 0, 0);
    return out;
}

// The intro clip's first frame: black, with the title in the middle.
Raster IntroBase(const std::string& fonts) {
    Raster out(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) out.At(x, y) = Opaque(0, 0, 0);
    const Raster title = Title(fonts);
    Over(out, title, (320 - title.Width()) / 2, (240 - title.Height()) / 2);
    return out;
}

// ---- Menu tiles: pictures on the tile's wood

// A small board of n x n squares of the given size, with a rim.
void SmallBoard(Raster& r, float x, float y, int n, float square) {
    const float s = n * square;
    FillRoundRect(r, {x - 2, y - 2, s + 4, s + 4, 2}, Opaque(92, 60, 34));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            FillShape(r, [=](float px, float py) {
                return px >= x + i * square && px < x + (i + 1) * square && py >= y + j * square &&
                       py < y + (j + 1) * square;
            }, (i + j) % 2 ? Opaque(150, 96, 52) : Opaque(246, 226, 190));
}

Raster LocalGameTile(const std::string& fonts) {
    Raster r(52, 46);
    SmallBoard(r, 4, 8, 4, 9.5f);
    Over(r, Piece(fonts, 6, true, 22, 30), 3, 14);
    Over(r, Piece(fonts, 6, false, 22, 30), 24, 2);
    return r;
}

Raster ChessClubTile(const std::string& fonts) {
    Raster r(52, 46);
    Over(r, Piece(fonts, 4, false, 20, 30), 0, 16);
    Over(r, Piece(fonts, 3, true, 22, 38), 15, 8);
    Over(r, Piece(fonts, 2, false, 22, 34), 30, 12);
    return r;
}

Raster VsHumanTile(const std::string& fonts) {
    Raster r(52, 46);
    Over(r, Piece(fonts, 6, true, 26, 42), 0, 4);
    Over(r, Piece(fonts, 6, false, 26, 42), 26, 4);
    return r;
}

Raster VsComputerTile(const std::string& fonts) {
    Raster r(52, 46);
    // A small screen on its stand, a knight looking out of it.
    FillRoundRect(r, {4, 4, 44, 32, 3}, Opaque(26, 32, 40));
    FillRoundRect(r, {7, 7, 38, 26, 2}, Opaque(60, 110, 150));
    FillRoundRect(r, {7, 7, 38, 10, 2}, Rgba{255, 255, 255, 40});
    FillTriangle(r, 20, 36, 32, 36, 26, 30, Opaque(26, 32, 40));
    FillRoundRect(r, {14, 38, 24, 4, 2}, Opaque(26, 32, 40));
    Over(r, Piece(fonts, 2, true, 22, 24), 15, 8);
    return r;
}

// The club menu's tiles are low: their pictures are drawn 44 x 16 and
// shrunk to 33 x 12.
constexpr int kClubTileW = 44, kClubTileH = 16;
constexpr int kClubPictureW = 33, kClubPictureH = 12;

Raster ExhibitionTile(const std::string& fonts) {
    Raster r(kClubTileW, kClubTileH);
    Over(r, Piece(fonts, 2, true, 16, 16), 4, 0);
    Over(r, Piece(fonts, 2, false, 16, 16), 24, 0);
    return r;
}

Raster ChampionshipTile(const std::string&) {
    Raster r(kClubTileW, kClubTileH);
    // A gold cup on a plinth.
    const Rgba gold = Opaque(214, 160, 40), rim = Opaque(92, 60, 20), light = Opaque(255, 226, 130);
    FillShape(r, [](float x, float y) {
        const float dx = (x - 22) / 7, dy = (y - 2) / 8;
        return y >= 1 && y <= 9 && dx * dx + dy * dy <= 1;
    }, rim);
    FillShape(r, [](float x, float y) {
        const float dx = (x - 22) / 5.8f, dy = (y - 2) / 7;
        return y >= 2 && y <= 8.5f && dx * dx + dy * dy <= 1;
    }, gold);
    FillStroke(r, 19, 4, 19, 6, 1.2f, light);
    FillRing(r, {11, 2, 7, 6, 3}, 1.3f, rim);
    FillRing(r, {26, 2, 7, 6, 3}, 1.3f, rim);
    FillRoundRect(r, {20.5f, 9, 3, 3, 0}, rim);
    FillRoundRect(r, {16, 12, 12, 4, 1}, rim);
    FillRoundRect(r, {17, 12.8f, 10, 2.4f, 1}, gold);
    return r;
}

Raster ClubInfoTile(const std::string&) {
    Raster r(kClubTileW, kClubTileH);
    // An open book.
    const Rgba rim = Opaque(64, 40, 22), paper = Opaque(252, 248, 238), line = Opaque(150, 130, 110);
    FillShape(r, [](float x, float y) { return x >= 9 && x < 35 && y >= 2 + std::abs(x - 22) * 0.08f && y < 15; }, rim);
    FillShape(r, [](float x, float y) { return x >= 10 && x < 21.5f && y >= 3 && y < 14; }, paper);
    FillShape(r, [](float x, float y) { return x >= 22.5f && x < 34 && y >= 3 && y < 14; }, paper);
    for (int k = 0; k < 4; ++k) {
        const float y = 5.5f + 2.2f * k;
        FillStroke(r, 12, y, 20, y, 0.8f, line);
        FillStroke(r, 24.5f, y, 32, y, 0.8f, line);
    }
    return r;
}

// ---- The strength page: a scale with a well the bar fills

Raster StrengthScale() {
    Raster r(kStrengthScaleWidth, kStrengthScaleHeight);
    const float wx = kStrengthBarX - 1.5f, wy = kStrengthBarY - 1.5f;
    const float ww = kStrengthBarWidth + 3.0f, wh = kStrengthBarHeight + 3.0f;
    FillRoundRect(r, {wx, wy, ww, wh, 3}, Opaque(70, 84, 96));
    FillRoundRect(r, {wx + 1, wy + 1, ww - 2, wh - 2, 2}, Opaque(238, 242, 244));
    // Ticks at every ninth level, longer at the ends and the middle.
    for (int k = 0; k <= 5; ++k) {
        const float x = kStrengthBarX + k * (kStrengthBarWidth - 1) / 5.0f;
        const float len = (k == 0 || k == 5) ? 3.0f : 2.0f;
        FillStroke(r, x, wy + wh + 0.5f, x, wy + wh + len, 1.0f, Opaque(70, 84, 96));
        FillStroke(r, x, wy - 0.5f, x, wy - len + 0.5f, 1.0f, Opaque(70, 84, 96));
    }
    return r;
}

// Green through amber to red from the weakest to the strongest opponent.
Raster StrengthBar() {
    Raster r(kStrengthBarWidth, kStrengthBarHeight);
    const Rgba stops[3] = {Opaque(70, 170, 70), Opaque(240, 190, 50), Opaque(210, 60, 40)};
    for (int x = 0; x < r.Width(); ++x) {
        const float t = float(x) / (r.Width() - 1) * 2;
        const int i = std::min(1, int(t));
        const float f = t - i;
        const Rgba a = stops[i], b = stops[i + 1];
        for (int y = 0; y < r.Height(); ++y) {
            const float shade = y == 0 ? 1.25f : (y == r.Height() - 1 ? 0.8f : 1.0f);
            auto mix = [&](uint8_t p, uint8_t q) {
                return uint8_t(std::clamp((p + (q - p) * f) * shade, 0.0f, 255.0f));
            };
            r.At(x, y) = Opaque(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
        }
    }
    return r;
}

// ---- The championship ladder

// Step k's height (0-20) and its distance from the ladder's foot.
int StepHeight(int level) { return level % 7 == 6 ? kLadderFinalHeight : kLadderRoundHeight; }
int StepOffset(int level) {
    const int club = level / 7;
    return (level - club) * kLadderRoundHeight + club * kLadderFinalHeight;
}

// Two wooden rails with a rung between every two steps; the steps
// themselves are see-through, so the progress behind them shows.
Raster Ladder() {
    Raster r(kLadderWidth, kLadderHeight);
    const Rgba rail = Opaque(170, 118, 66), railLight = Opaque(226, 182, 128), railDark = Opaque(92, 60, 34);
    const Rgba gold = Opaque(214, 160, 40), goldRim = Opaque(110, 74, 20);
    for (int y = 0; y < kLadderHeight; ++y)
        for (int x : {0, 1, 2, 3, kLadderWidth - 4, kLadderWidth - 3, kLadderWidth - 2, kLadderWidth - 1}) {
            const int i = x < 4 ? x : x - (kLadderWidth - 4);
            r.At(x, y) = i == 0 || i == 3 ? railDark : (i == 1 ? railLight : rail);
        }
    for (int level = 0; level <= 20; ++level) {
        const int top = kLadderHeight - StepOffset(level) - StepHeight(level);
        const bool final = level % 7 == 6;
        // The rung at the step's top; a club's final is crowned in gold.
        for (int x = 4; x < kLadderWidth - 4; ++x) {
            r.At(x, top) = final ? goldRim : railDark;
            if (final) r.At(x, top + 1) = gold;
        }
        if (final) {
            const float cx = kLadderWidth / 2.0f;
            FillTriangle(r, cx - 4, float(top + 1), cx - 2, float(top + 1), cx - 3, float(top + 4), gold);
            FillTriangle(r, cx + 2, float(top + 1), cx + 4, float(top + 1), cx + 3, float(top + 4), gold);
        }
    }
    // The foot.
    for (int x = 0; x < kLadderWidth; ++x) r.At(x, kLadderHeight - 1) = railDark;
    return r;
}

// An arrow pointing left at the current step.
Raster LadderMarker() {
    Raster r(12, 11);
    FillTriangle(r, 0.5f, 5.5f, 11, 0.5f, 11, 10.5f, Opaque(110, 74, 20));
    FillTriangle(r, 2.6f, 5.5f, 10, 2.2f, 10, 8.8f, Opaque(240, 190, 60));
    FillTriangle(r, 3.5f, 5.0f, 9.5f, 2.6f, 9.5f, 4.8f, Opaque(255, 232, 150));
    return r;
}

// ---- Small pieces of other screens

// The coach's speech bubble points at the portrait beside it: the pointer's
// first columns cover the bubble's right rim where it joins.
Raster CoachPointer() {
    const Face f = FaceOf(kWood, kNormal);
    Raster r(13, 16);
    FillTriangle(r, 0, 3, 0, 13, 12.5f, 6.5f, f.border);
    FillTriangle(r, 0, 4.6f, 0, 11.2f, 10.2f, 6.6f, f.fill);
    FillTriangle(r, 0, 4.6f, 0, 6.0f, 10.2f, 6.6f, f.light);
    return r;
}

// The move list's step buttons: marks in the left 8 columns of 9, so they
// stand in the middle of the panel button's face.
Raster StepMark(bool last, bool bar) {
    Raster r(9, 9);
    const Rgba ink = kInk;
    if (last) {
        FillTriangle(r, bar ? 1 : 1.5f, 1, bar ? 1 : 1.5f, 8, bar ? 5.5f : 7.5f, 4.5f, ink);
        if (bar) FillShape(r, [](float x, float y) { return x >= 5.6f && x < 7.6f && y >= 1 && y < 8; }, ink);
    } else {
        FillTriangle(r, 7.5f, 1, 7.5f, 8, 3, 4.5f, ink);
        FillShape(r, [](float x, float y) { return x >= 0.9f && x < 2.9f && y >= 1 && y < 8; }, ink);
    }
    return r;
}

// The player panel's turn marker: a small lit bar under the clock.
Raster TurnMarker() {
    Raster r(9, 5);
    FillRoundRect(r, {0, 0, 9, 5, 2.5f}, Opaque(30, 90, 40));
    FillRoundRect(r, {1, 1, 7, 3, 1.5f}, Opaque(90, 200, 90));
    FillRoundRect(r, {2, 1, 4, 1, 0.5f}, Opaque(190, 250, 180));
    return r;
}

// The text field's cursor: a thin bar as high as a caption line.
Raster TextCursor() {
    Raster r(2, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 2; ++x) r.At(x, y) = Opaque(36, 72, 112);
    return r;
}

}  // namespace

std::vector<int> ScreenArtImageIndices() {
    return {kCoachPointer,     kFirstMove, kLastMove,     kIntroClipBase,   kTextCursor,     kPlay,
            kTurnMarker,       kChampionshipTile, kLadderMarker, kLadder,   kChessClubTile,  kExhibitionTile,
            kTitle,            kLocalGameTile,    kMenuPieces,   kStrengthBar, kStrengthScale, kClubInfoTile,
            kVsComputerTile,   kVsHumanTile};
}

void AddScreenArt(PackContent& c, const std::string& fonts) {
    c.images[kTitle] = Title(fonts).ToImage();
    c.images[kMenuPieces] = MenuPieces(fonts).ToImage();
    c.images[kIntroClipBase] = IntroBase(fonts).ToImage();

    c.images[kLocalGameTile] = Keyed(LocalGameTile(fonts), kWoodFill);
    c.images[kChessClubTile] = Keyed(ChessClubTile(fonts), kWoodFill);
    c.images[kVsHumanTile] = Keyed(VsHumanTile(fonts), kWoodFill);
    c.images[kVsComputerTile] = Keyed(VsComputerTile(fonts), kWoodFill);
    c.images[kExhibitionTile] = Keyed(Shrink(ExhibitionTile(fonts), kClubPictureW, kClubPictureH), kWoodFill);
    c.images[kChampionshipTile] = Keyed(Shrink(ChampionshipTile(fonts), kClubPictureW, kClubPictureH), kWoodFill);
    c.images[kClubInfoTile] = Keyed(Shrink(ClubInfoTile(fonts), kClubPictureW, kClubPictureH), kWoodFill);

    c.images[kStrengthScale] = Keyed(StrengthScale(), kPanelBlue);
    c.images[kStrengthBar] = Keyed(StrengthBar(), kPanelBlue);
    c.images[kLadder] = Keyed(Ladder(), kPanelBlue);
    c.images[kLadderMarker] = Keyed(LadderMarker(), kPanelBlue);

    c.images[kCoachPointer] = Keyed(CoachPointer(), kPanelBlue);
    c.images[kFirstMove] = Keyed(StepMark(false, true), kWoodFill);
    c.images[kLastMove] = Keyed(StepMark(true, true), kWoodFill);
    c.images[kPlay] = Keyed(StepMark(true, false), kWoodFill);
    c.images[kTurnMarker] = Keyed(TurnMarker(), kPanelBlue);
    c.images[kTextCursor] = TextCursor().ToImage();
}

}  // namespace packer
