// The board view's pictures as the packer draws them: every image
// well-formed and within the scratch buffer, strips laid out as the board
// geometries say, pieces light and dark where they should be, and a
// composite picture of each set's start position written for a person to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "screens/board_theme.h"
#include "tools/packer/assets.h"
#include "tools/packer/board_art.h"
#include "tools/packer/byte_writer.h"
#include "tools/packer/font_raster/font_raster.h"
#include "tools/packer/packed_block_writer.h"
#include "tools/packer/section_writers.h"
#include "tools/packer/ui_art.h"
#include "support/png_writer.h"

namespace {

using packer::ImageRecord;
using packer::PackContent;
using packer::StripFrame;
using packer::StripRecord;

// The content is drawn on the first call and shared by the tests after that, so it is const and no
// test can disturb another. The board art is added on top of the placeholder content, which
// therefore has to be made first.
const PackContent& Art() {
    static const PackContent c = [] {
        PackContent content = packer::MakePlaceholderContent();
        packer::AddBoardArt(content, packer::kDejaVuFolder);
        return content;
    }();
    return c;
}

// Channels run from 0 to 255 but are ints, so that the blending products in Picture::Draw fit
// without casts.
struct Rgb {
    int r, g, b;
};

// Colour pixels lie at the start of planes, row by row, two bytes each with the low byte first. In
// an image 10 wide, pixel (3, 2) is at byte 46. Not for format 4, which has no colour plane;
// callers must sort that out beforehand.
uint16_t Colour565(const ImageRecord& im, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * im.width + x) * 2;
    return static_cast<uint16_t>(im.planes[i] | im.planes[i + 1] << 8);
}

// Gives 0 to 255 whatever the format. Format 2 has no alpha plane, so the key colour 0xF81F counts
// as clear and the rest as solid. Format 4 is nothing but alpha, one byte a pixel. Otherwise the
// alpha plane follows the colour plane: in a 10 by 10 image it starts at byte 200.
int Alpha(const ImageRecord& im, int x, int y) {
    if (im.format == 2) return Colour565(im, x, y) == 0xF81F ? 0 : 255;
    if (im.format == 4) return im.planes[static_cast<size_t>(y) * im.width + x];
    return im.planes[static_cast<size_t>(im.width) * im.height * 2 + static_cast<size_t>(y) * im.width + x];
}

Rgb ToRgb(uint16_t p) { return Rgb{((p >> 11) & 31) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31}; }

// A weighted mean in which green counts most and blue least. The weights add up to 10, so white
// stays at 255 and the thresholds in the tests are on the same 0 to 255 scale.
int Brightness(Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

// An RGB picture the records are composited on.
struct Picture {
    // The members are set up in the order they are declared, and px is sized from the parameters,
    // so w and h must not be negative.
    Picture(int w, int h, Rgb fill) : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}
    int width, height;
    std::vector<Rgb> px;

    // A strip frame (or a whole image when frame is null) with its top-left at (x, y).
    void Draw(const ImageRecord& im, const StripFrame* frame, int x, int y) {
        // A frame stores only part of its full area. Values 0 and 1 are the full size, 2 and 3
        // where the stored part sits in it, 4 and 5 the size of that part, and 6 and 7 its place
        // on the sheet. A whole image is the case with all offsets zero.
        const int ox = frame ? frame->values[2] : 0, oy = frame ? frame->values[3] : 0;
        const int pw = frame ? frame->values[4] : im.width, ph = frame ? frame->values[5] : im.height;
        const int sx = frame ? frame->values[6] : 0, sy = frame ? frame->values[7] : 0;
        for (int j = 0; j < ph; ++j)
            for (int i = 0; i < pw; ++i) {
                const int dx = x + ox + i, dy = y + oy + j;
                // Pixels that fall outside the picture are dropped one by one, so a piece may hang
                // over the edge.
                if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
                const int a = Alpha(im, sx + i, sy + j);
                // An alpha-only image has no colour to draw. It must be skipped before Colour565,
                // which would take its alpha bytes for colours and run past the end of the plane.
                if (a == 0 || im.format == 4) continue;
                const Rgb s = ToRgb(Colour565(im, sx + i, sy + j));
                Rgb& d = px[static_cast<size_t>(dy) * width + dx];
                // Ordinary alpha blending: source 200 at alpha 128 over 100 gives (25600 + 12700)
                // / 255 = 150. The result lies between the two colours, so it stays within 0 to
                // 255 and WritePng can narrow it to a byte.
                d = Rgb{(s.r * a + d.r * (255 - a)) / 255, (s.g * a + d.g * (255 - a)) / 255,
                        (s.b * a + d.b * (255 - a)) / 255};
            }
    }
};

bool WritePng(const Picture& p, const std::string& path) {
    std::vector<uint8_t> rgb;
    rgb.reserve(p.px.size() * 3);
    for (const Rgb& c : p.px)
        rgb.insert(rgb.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
    return testpng::WriteRgb(path, p.width, p.height, rgb);
}

// The number of frames a piece strip needs is its highest frame index plus one. The badge run and
// each of the six piece types are tried, with the later of the two colours and the row offset of
// the farthest row, so the order of the runs in the strip does not matter.
int FrameCountOf(const BoardGeometry& g) {
    int n = g.BadgeFirstFrame() + g.RowFrameOffset(7) + 1;
    for (int t = 1; t <= 6; ++t)
        n = std::max(n, g.PieceFirstFrame(t) + std::max(g.WhiteOffset(), g.BlackOffset()) + g.RowFrameOffset(7) + 1);
    return n;
}

// The structural checks are ASSERTs because the later steps lean on them: there is no point in
// packing planes whose length does not match the format and size.
TEST(BoardArt, EveryImageIsWellFormedAndFitsTheScratchBuffer) {
    const PackContent& c = Art();
    for (int i : packer::BoardArtImageIndices()) {
        SCOPED_TRACE("image " + std::to_string(i));
        const ImageRecord& im = c.images[i];
        ASSERT_GE(im.format, 2);
        ASSERT_LE(im.format, 4);
        ASSERT_GT(im.width, 1);
        ASSERT_GT(im.height, 1);
        ASSERT_EQ(packer::ImagePlaneBytes(im), im.planes.size());
        const std::vector<uint8_t> block = packer::MakePackedBlock(im.planes);
        // The limit is on the packed block, not on the unpacked planes. The next check unpacks it
        // again and wants the same bytes back.
        EXPECT_LE(block.size(), packer::kScratchBufferBytes);
        EXPECT_EQ(im.planes, packer::InflatePackedBlock(block));
    }
    // The sections write with the packer's own checks.
    packer::ByteWriter out;
    EXPECT_NO_THROW(packer::WriteImageSection(out, c.images));
    EXPECT_NO_THROW(packer::WriteStripSection(out, c.strips));
}

TEST(BoardArt, IndicesLeaveTheFontsAndTheSkinPicturesAlone) {
    const std::vector<int> images = packer::BoardArtImageIndices();
    EXPECT_EQ(29u, images.size());  // 7 boards, 7 piece sheets, 12 decorations, 3 overlay sheets
    // A set drops duplicates, so equal sizes mean that no index is listed twice.
    EXPECT_EQ(images.size(), std::set<int>(images.begin(), images.end()).size());
    const std::set<int> mine(images.begin(), images.end());
    for (int font : {0, 27, 28}) EXPECT_EQ(0u, mine.count(font));
    for (int ui : packer::UiArtImageIndices()) EXPECT_EQ(0u, mine.count(ui)) << "image " << ui;
    const std::vector<int> strips = packer::BoardArtStripIndices();
    ASSERT_EQ(static_cast<size_t>(packer::kStripCount), strips.size());
    // The board art has to cover the strips completely and in order: entry i is strip i.
    for (int i = 0; i < packer::kStripCount; ++i) EXPECT_EQ(i, strips[i]);
}

TEST(BoardArt, StripsHoldTheFramesTheGeometriesName) {
    const PackContent& c = Art();
    // Checks one strip against its sheet. An ASSERT inside the lambda leaves only the lambda, so
    // the strips after a bad one are still checked.
    auto check = [&](int strip, int image, size_t frames) {
        SCOPED_TRACE("strip " + std::to_string(strip));
        const StripRecord& s = c.strips[strip];
        ASSERT_EQ(frames, s.frames.size());
        const ImageRecord& sheet = c.images[image];
        for (const StripFrame& f : s.frames) {
            const uint16_t* v = f.values;
            // The stored part must lie on the sheet, and its offset plus size must stay inside the
            // frame's full area. Otherwise drawing would read past the sheet or spill out of the
            // frame.
            EXPECT_LE(v[6] + v[4], sheet.width);
            EXPECT_LE(v[7] + v[5], sheet.height);
            EXPECT_LE(v[2] + v[4], v[0]);
            EXPECT_LE(v[3] + v[5], v[1]);
            EXPECT_GT(v[4], 0);
        }
    };
    for (const PieceSetAssets& a : kPieceSetAssets) {
        check(a.iPieceStrip, a.iPieceImage, static_cast<size_t>(FrameCountOf(*kBoardThemeGeometries[a.iTheme])));
        // A negative strip index means that the set has no such decoration.
        if (a.iDecorStripA >= 0) check(a.iDecorStripA, a.iDecorImageA, 4);
        if (a.iDecorStripB >= 0) check(a.iDecorStripB, a.iDecorImageB, 4);
        // Decorations and overlays are placed inside the board picture.
        const ImageRecord& board = c.images[a.iBoardImage];
        EXPECT_EQ(2, board.format);
        // These frames have the full size of the board picture, so they can be drawn at the
        // board's own corner and their offsets put them in place.
        for (int strip : {a.iDecorStripA, a.iDecorStripB, kBoardThemeOverlayStrips[a.iTheme]}) {
            if (strip < 0) continue;
            for (const StripFrame& f : c.strips[strip].frames) {
                EXPECT_EQ(board.width, f.values[0]);
                EXPECT_EQ(board.height, f.values[1]);
            }
        }
    }
    for (int t = 0; t < kBoardThemeCount; ++t) {
        // One overlay frame for each of the 64 squares, from a sheet that holds alpha only.
        check(kBoardThemeOverlayStrips[t], kBoardThemeOverlayImages[t], 64);
        EXPECT_EQ(4, c.images[kBoardThemeOverlayImages[t]].format);
    }
    // Fixed numbers guard FrameCountOf itself, which the strip check above relies on. 104 is 13 *
    // 8: the perspective strip has a frame for every row where the flat one has a single frame.
    EXPECT_EQ(13, FrameCountOf(kFlatBoardGeometry));
    EXPECT_EQ(104, FrameCountOf(kPerspectiveBoardGeometry));
}

// The overlay frame of a display cell covers the middle of that cell.
TEST(BoardArt, OverlayFramesSitOnTheirSquares) {
    const PackContent& c = Art();
    for (int t = 0; t < kBoardThemeCount; ++t) {
        const BoardGeometry& g = *kBoardThemeGeometries[t];
        const StripRecord& s = c.strips[kBoardThemeOverlayStrips[t]];
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                // Row 0 is the nearest, but the frames begin with the farthest row: row 7, column
                // 0 is frame 0, and row 0, column 0 is frame 56.
                const uint16_t* v = s.frames[(7 - row) * 8 + col].values;
                const int w100 = g.RowSquareWidth100(row);
                // Square widths are in hundredths of a pixel, so that rounding does not add up
                // across the row. With a width of 2500, column 0 gives -12 + 12 = 0 and column 1
                // gives 12 + 12 = 24, so RowLeft is in effect the middle of the first column.
                const int x = g.RowLeft(row) + (col * w100 - w100 / 2) / 100 + w100 / 200;
                const int y = g.RowBottom(row) - 8;
                // The left and top edges belong to the frame, the right and bottom ones do not,
                // hence the mix of LE and GT.
                EXPECT_LE(v[2], x) << t << " " << row << " " << col;
                EXPECT_GT(v[2] + v[4], x) << t << " " << row << " " << col;
                EXPECT_LE(v[3], y) << t << " " << row << " " << col;
                EXPECT_GT(v[3] + v[5], y) << t << " " << row << " " << col;
            }
    }
}

// Mean brightness of the opaque pixels of a frame, and how many there are.
void FrameTone(const ImageRecord& im, const StripFrame& f, int* brightness, int* opaque) {
    long sum = 0;
    int n = 0;
    for (int y = 0; y < f.values[5]; ++y)
        for (int x = 0; x < f.values[4]; ++x) {
            // Soft edge pixels are left out, as their colour says little about the piece. A frame
            // with no opaque pixels yields brightness 0 and count 0 rather than a division by
            // zero.
            if (Alpha(im, f.values[6] + x, f.values[7] + y) < 250) continue;
            sum += Brightness(ToRgb(Colour565(im, f.values[6] + x, f.values[7] + y)));
            ++n;
        }
    *opaque = n;
    *brightness = n ? static_cast<int>(sum / n) : 0;
}

TEST(BoardArt, WhitePiecesAreLightAndBlackPiecesDarkWithSoftEdges) {
    const PackContent& c = Art();
    for (int t = 0; t < kBoardThemeCount; ++t) {
        const BoardGeometry& g = *kBoardThemeGeometries[t];
        // Takes the first set that uses the theme. The result is dereferenced at once, so every
        // theme needs at least one entry in kPieceSetAssets.
        const PieceSetAssets& a = *std::find_if(std::begin(kPieceSetAssets), std::end(kPieceSetAssets),
                                                [t](const PieceSetAssets& s) { return s.iTheme == t; });
        const ImageRecord& sheet = c.images[a.iPieceImage];
        ASSERT_EQ(3, sheet.format);
        const StripRecord& s = c.strips[a.iPieceStrip];
        for (int type = 1; type <= 6; ++type) {
            SCOPED_TRACE("theme " + std::to_string(t) + " type " + std::to_string(type));
            // No row offset is added, so these are the first frames of each colour's run, the ones
            // for the nearest row.
            const StripFrame& white = s.frames[g.PieceFirstFrame(type) + g.WhiteOffset()];
            const StripFrame& black = s.frames[g.PieceFirstFrame(type) + g.BlackOffset()];
            int wb, wn, bb, bn;
            FrameTone(sheet, white, &wb, &wn);
            FrameTone(sheet, black, &bb, &bn);
            // A minimum count comes first, because an empty frame would have brightness 0 and pass
            // as a dark piece.
            EXPECT_GT(wn, 20);
            EXPECT_GT(bn, 20);
            EXPECT_GT(wb, 110);
            EXPECT_LT(bb, 110);
            // The gap is needed besides the two limits: 130 against 90 would satisfy both of them
            // but still be hard to tell apart.
            EXPECT_GT(wb, bb + 60);
            // Same frame size for both colours, and partly covered edge pixels.
            EXPECT_EQ(white.values[4], black.values[4]);
            int partial = 0;
            for (int y = 0; y < white.values[5]; ++y)
                for (int x = 0; x < white.values[4]; ++x) {
                    // Counts pixels that are neither clear nor solid. A piece cut out with hard
                    // edges would have none.
                    const int al = Alpha(sheet, white.values[6] + x, white.values[7] + y);
                    if (al > 0 && al < 255) ++partial;
                }
            EXPECT_GT(partial, 4);
        }
        // Perspective pieces shrink with the distance.
        if (g.RowFrameOffset(7) == 7) {
            // An offset of 7 for the last row means one frame per row, so adding 7 to the nearest
            // king's frame gives the farthest one. A flat geometry has no such frames and skips
            // this.
            const StripFrame& nearKing = s.frames[g.PieceFirstFrame(6) + g.WhiteOffset()];
            const StripFrame& farKing = s.frames[g.PieceFirstFrame(6) + g.WhiteOffset() + 7];
            EXPECT_GT(nearKing.values[0], farKing.values[0]);
            EXPECT_GT(nearKing.values[1], farKing.values[1]);
        }
    }
}

// The board's square colours under the geometry: a1 dark, b1 light; keyed
// outside the frame.
TEST(BoardArt, BoardPicturesShowDarkAndLightSquaresInsideTheKey) {
    const PackContent& c = Art();
    for (int set = 0; set < kPieceSetCount; ++set) {
        SCOPED_TRACE("set " + std::to_string(set));
        const PieceSetAssets& a = kPieceSetAssets[set];
        const BoardGeometry& g = *kBoardThemeGeometries[a.iTheme];
        const ImageRecord& board = c.images[a.iBoardImage];
        const int w100 = g.RowSquareWidth100(0);
        // The same column formula as in the overlay test, here for the nearest row.
        auto centre = [&](int col) { return g.RowLeft(0) + (col * w100 - w100 / 2) / 100 + w100 / 200; };
        const int y = g.RowBottom(0) - 6;
        const Rgb a1 = ToRgb(Colour565(board, centre(0), y));
        const Rgb b1 = ToRgb(Colour565(board, centre(1), y));
        // The margin of 30 makes the squares clearly different, not just unequal.
        EXPECT_LT(Brightness(a1) + 30, Brightness(b1));
        // The bottom left corner must have the key colour, while the middle of a1 must be solid.
        EXPECT_EQ(0, Alpha(board, 0, board.height - 1));
        EXPECT_EQ(255, Alpha(board, centre(0), y));
    }
}

// The start position of every set, with its decorations, side by side.
TEST(BoardArt, StartPositionsPicture) {
    const PackContent& c = Art();
    // Piece types from the a-file to the h-file: 4 is a rook, 2 a knight, 3 a bishop, 5 the queen
    // and 6 the king. Pawns are type 1.
    static const int kBackRank[8] = {4, 2, 3, 5, 6, 3, 2, 4};
    // Two columns and four rows of 320 by 240 cells, room for eight sets. Set 5 goes to column 1,
    // row 2, at (320, 480). More sets would be clipped away by Draw, so the picture has to grow
    // with them.
    Picture all(320 * 2, 240 * 4, Rgb{60, 60, 90});
    for (int set = 0; set < kPieceSetCount; ++set) {
        const PieceSetAssets& a = kPieceSetAssets[set];
        const BoardGeometry& g = *kBoardThemeGeometries[a.iTheme];
        const int ox = (set % 2) * 320, oy = (set / 2) * 240;
        all.Draw(c.images[a.iBoardImage], nullptr, ox, oy);
        for (int strip : {a.iDecorStripA, a.iDecorStripB}) {
            if (strip < 0) continue;
            // The frames hold only positions, so the sheet must be the one that belongs to the
            // strip being drawn.
            const int image = strip == a.iDecorStripA ? a.iDecorImageA : a.iDecorImageB;
            all.Draw(c.images[image], &c.strips[strip].frames[0], ox, oy);
            all.Draw(c.images[image], &c.strips[strip].frames[2], ox, oy);
        }
        const StripRecord& pieces = c.strips[a.iPieceStrip];
        // Far rows first, so nearer pieces stand in front.
        for (int rank = 7; rank >= 0; --rank) {
            for (int file = 0; file < 8; ++file) {
                int type = 0;
                bool white = rank < 2;
                if (rank == 0 || rank == 7) type = kBackRank[file];
                if (rank == 1 || rank == 6) type = 1;
                // Ranks 2 to 5 are empty at the start of a game.
                if (type == 0) continue;
                const StripFrame& f = pieces.frames[g.PieceFirstFrame(type) + (white ? g.WhiteOffset() : g.BlackOffset()) +
                                                    g.RowFrameOffset(rank)];
                const int w100 = g.RowSquareWidth100(rank);
                // Centres the frame's full width on the middle of the square. The trimmed offset
                // is added by Draw, so it must not be counted here.
                const int x = g.RowLeft(rank) + (file * w100 - w100 / 2) / 100 + w100 / 200 - f.values[0] / 2;
                // The frame hangs upwards from the bottom of the square, so tall pieces reach into
                // the row behind, which has been drawn already.
                const int y = g.RowBottom(rank) - 1 - f.values[1];
                all.Draw(c.images[a.iPieceImage], &f, ox + x, oy + y);
            }
        }
    }
    const std::string path = std::string(BW_BINARY_DIR) + "/board_art_start_positions.png";
    // Nothing is compared with a stored picture; the check fails only when the file cannot be
    // written.
    EXPECT_TRUE(WritePng(all, path));
}

}  // namespace
