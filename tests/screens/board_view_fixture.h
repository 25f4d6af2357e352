// A board view over a game of two humans, with pictures made in memory at
// the pack indices the piece sets use: plain coloured piece frames (one
// colour per frame), checkered boards, full-square overlay masks and small
// decoration frames. Time is the headless device's virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/layout.h"
#include "framework/resources/stream.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/render_frame.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/human_player.h"
#include "port/device/device.h"
#include "screens/board_view.h"
#include "screens/piece_set.h"

namespace boardtest {

const Colour kLightSquare(230, 220, 180);
const Colour kDarkSquare(120, 80, 40);
const Colour kDecorColour(0, 0, 255);

// Reads the pixel as one 16-bit value, the same form ToRgb565 yields, so the two compare directly.
// The caller keeps x and y inside the canvas.
inline uint16_t PixelAt(const Canvas& c, int32_t x, int32_t y) {
    return *reinterpret_cast<const uint16_t*>(c.PixelAddress(x, y));
}

// Colour of piece frame f in a sheet (distinct for every frame).
inline uint16_t FrameColour(int32_t f) {
    // The remainders keep red in 40 to 239 and green in 30 to 249, so the byte casts lose nothing.
    // Frame 1 gives 77, 41, 200.
    return Colour(static_cast<uint8_t>(40 + (f * 37) % 200), static_cast<uint8_t>(30 + (f * 11) % 220),
                  static_cast<uint8_t>(f & 1 ? 200 : 100))
        .ToRgb565();
}

inline int32_t BoardPictureWidth(int32_t theme) { return theme == kBoardThemePerspective ? 320 : (theme == 2 ? 139 : 240); }
inline int32_t BoardPictureHeight(int32_t theme) { return theme == 2 ? 141 : 240; }

// The square rectangle of a display cell as the view works it out.
inline Rect CellRect(const BoardGeometry& g, int32_t row, int32_t column) {
    // Row 0 is the lowest on the screen. A cell is as tall as the gap to the row beneath it; row 0
    // has none, so the gap to row 1 is mirrored: bottoms 230 and 200 give 260, hence a height of
    // 30.
    const int32_t below = row == 0 ? 2 * g.RowBottom(0) - g.RowBottom(1) : g.RowBottom(row - 1);
    const int32_t h = below - g.RowBottom(row);
    // Widths are in hundredths of a pixel and RowLeft is the middle of column 0, hence the
    // half-width taken off. Dividing last stops rounding from adding up over the columns: width
    // 2850 puts column 2 at RowLeft + 42.
    const int32_t w100 = g.RowSquareWidth100(row);
    return Rect{g.RowLeft(row) + (column * w100 - w100 / 2) / 100, g.RowBottom(row) - h, w100 / 100, h};
}

// Only the perspective theme depends on the row: frames shrink from 28 x 32 at row 0 to 21 x 25 at
// row 7.
inline void PieceFrameSize(int32_t theme, int32_t row, int32_t* w, int32_t* h) {
    if (theme == kBoardThemePerspective) {
        *w = 28 - row;
        *h = 32 - row;
    } else if (theme == 2) {
        *w = 14;
        *h = 15;
    } else {
        *w = 20;
        *h = 22;
    }
}

// Builds a serialized strip in memory, so test strips are filled through ImageStrip's own Read.
struct StripBytes {
    std::vector<uint8_t> bytes;
    int32_t count = 0;
    // Takes the full picture size, the offset of the stored part in it, that part's size, and its
    // place in the sheet. Each value is written low byte first: 320 becomes 64, 1.
    void Frame(int lw, int lh, int ox, int oy, int pw, int ph, int sx, int sy) {
        for (int v : {lw, lh, ox, oy, pw, ph, sx, sy}) {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        }
        ++count;
    }
    // Puts the 16-bit frame count ahead of the frames. The stream runs over a local buffer, so it
    // serves only during this call.
    void ReadInto(ImageStrip& strip) const {
        std::vector<uint8_t> all{static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
        all.insert(all.end(), bytes.begin(), bytes.end());
        MemoryStream in(all.data(), all.size());
        strip.Read(in);
    }
};

// Points the global picture tables at its own for as long as it lives. Instances that overlap must
// be destroyed in reverse order, since each puts back the pointers it found.
class SyntheticArt {
public:
    SyntheticArt() : images(new ImageTable), strips(new ImageStripTable) {
        oldImages = g_pImages;
        oldStrips = g_pImageStrips;
        g_pImages = images.get();
        g_pImageStrips = strips.get();
        // Overlays are indexed by theme, not by piece set, so they are made once per theme outside
        // the set loop.
        for (int32_t t = 0; t < kBoardThemeCount; ++t) MakeOverlays(t);
        for (const PieceSetAssets& a : kPieceSetAssets) {
            MakeBoard(a.iTheme, a.iBoardImage);
            MakePieces(a.iTheme, a.iPieceStrip, a.iPieceImage);
            // A negative strip index means the set lacks that decoration. The heights 200 and 220
            // keep the two 6-pixel rows apart.
            if (a.iDecorStripA >= 0) MakeDecor(a.iDecorStripA, a.iDecorImageA, 200);
            if (a.iDecorStripB >= 0) MakeDecor(a.iDecorStripB, a.iDecorImageB, 220);
        }
    }
    // Runs before the owned tables are freed, so the globals don't point at dead memory.
    ~SyntheticArt() {
        g_pImages = oldImages;
        g_pImageStrips = oldStrips;
    }

private:
    void MakeBoard(int32_t theme, int32_t index) {
        const BoardGeometry& g = *kBoardThemeGeometries[theme];
        Image& im = (*images)[index];
        im.Create(BoardPictureWidth(theme), BoardPictureHeight(theme), kImageFormatColour);
        // Whatever no cell covers stays magenta, which tells it apart from both square colours.
        for (int32_t y = 0; y < im.GetPixelHeight(); ++y)
            for (int32_t x = 0; x < im.GetPixelWidth(); ++x) *im.ColourPixel(x, y) = kColourMagenta.ToRgb565();
        for (int32_t row = 0; row < 8; ++row)
            for (int32_t col = 0; col < 8; ++col) {
                const Rect r = CellRect(g, row, col);
                // Row 0, column 0 has an even sum and is dark, like a1 on a real board.
                const uint16_t c = ((row + col) & 1) ? kLightSquare.ToRgb565() : kDarkSquare.ToRgb565();
                // Cells worked out from the geometry may reach past the picture, so each pixel is
                // checked before writing.
                for (int32_t y = r.iY; y < r.iY + r.iHeight; ++y)
                    for (int32_t x = r.iX; x < r.iX + r.iWidth; ++x)
                        if (x >= 0 && y >= 0 && x < im.GetPixelWidth() && y < im.GetPixelHeight())
                            *im.ColourPixel(x, y) = c;
            }
    }

    void MakePieces(int32_t theme, int32_t strip, int32_t index) {
        const BoardGeometry& g = *kBoardThemeGeometries[theme];
        const int32_t frames = theme == kBoardThemePerspective ? 104 : 13;
        StripBytes s;
        int32_t x = 0;
        std::vector<Rect> at;
        for (int32_t f = 0; f < frames; ++f) {
            // When row 7 has no frame offset, one frame size serves all rows. Otherwise the frames
            // cycle through the rows: frame 19 belongs to row 3 and is 25 x 29 in perspective.
            int32_t row = g.RowFrameOffset(7) == 0 ? 0 : f % 8;
            int32_t w, h;
            PieceFrameSize(theme, row, &w, &h);
            // The badge frame overrides the piece size with 4 x 4, so this must follow
            // PieceFrameSize.
            if (f == g.BadgeFirstFrame() + g.RowFrameOffset(row)) w = h = 4;
            s.Frame(w, h, 0, 0, w, h, x, 0);
            // The rectangles are kept because the sheet can be created only once the total width
            // is known.
            at.push_back(Rect{x, 0, w, h});
            x += w;
        }
        Image& sheet = (*images)[index];
        sheet.Create(x, 40, kImageFormatColour);
        for (int32_t f = 0; f < frames; ++f)
            for (int32_t yy = 0; yy < at[f].iHeight; ++yy)
                for (int32_t xx = 0; xx < at[f].iWidth; ++xx) *sheet.ColourPixel(at[f].iX + xx, yy) = FrameColour(f);
        s.ReadInto((*strips)[strip]);
    }

    void MakeOverlays(int32_t theme) {
        const BoardGeometry& g = *kBoardThemeGeometries[theme];
        StripBytes s;
        int32_t x = 0;
        for (int32_t i = 0; i < 64; ++i) {
            // Frames run from the top left cell to the bottom right: frame 10 is row 6, column 2.
            const int32_t row = 7 - i / 8, col = i % 8;
            const Rect r = CellRect(g, row, col);
            // The frame is as large as the whole board picture, with the cell's position as its
            // offset.
            s.Frame(BoardPictureWidth(theme), BoardPictureHeight(theme), r.iX, r.iY, r.iWidth, r.iHeight, x, 0);
            x += r.iWidth;
        }
        Image& sheet = (*images)[kBoardThemeOverlayImages[theme]];
        sheet.Create(x, 40, kImageFormatMask);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t xx = 0; xx < x; ++xx) *sheet.AlphaPixel(xx, y) = 255;
        s.ReadInto((*strips)[kBoardThemeOverlayStrips[theme]]);
    }

    // Four 6 x 6 frames at (k * 8, y) inside a 240 x 240 picture.
    void MakeDecor(int32_t strip, int32_t index, int32_t y) {
        StripBytes s;
        // Frames lie 8 pixels apart in the picture but are packed every 6 in the sheet: frame 2
        // shows at x 16 and is read from x 12.
        for (int32_t k = 0; k < 4; ++k) s.Frame(240, 240, k * 8, y, 6, 6, k * 6, 0);
        Image& sheet = (*images)[index];
        sheet.Create(24, 6, kImageFormatColour);
        for (int32_t yy = 0; yy < 6; ++yy)
            for (int32_t xx = 0; xx < 24; ++xx) *sheet.ColourPixel(xx, yy) = kDecorColour.ToRgb565();
        s.ReadInto((*strips)[strip]);
    }

    std::unique_ptr<ImageTable> images;
    std::unique_ptr<ImageStripTable> strips;
    ImageTable* oldImages;
    ImageStripTable* oldStrips;
};

// Counts the animation announcements.
class AnimationLog : public GameListener {
public:
    void OnAnimation(BoardView*, const BoardAnimation* a) override {
        // Copies the animation, so a test can inspect the record after the callback returns.
        records.push_back(*a);
    }
    void OnPositionChanged(GameSession*) override { ++positionChanges; }
    std::vector<BoardAnimation> records;
    int positionChanges = 0;
};

// Counts from a1 = 0 along the ranks to h8 = 63; c4 is 3 * 8 + 2 = 26. Expects a lower-case file
// letter and a rank from 1 to 8.
inline uint32_t Sq(const char* name) { return static_cast<uint32_t>((name[1] - '1') * 8 + (name[0] - 'a')); }

class BoardViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceSelectHeadless();
        HeadlessResetClock();
        HeadlessAdvanceTime(1000);
        // These globals outlast a test, so pointers left by an earlier one are cleared before new
        // widgets exist.
        g_pRootWidget = g_pPenTarget = g_pFocusWidget = nullptr;
        ClearDirtyRectArray();
        // The layout table is shared by the whole process; TearDown puts this entry back.
        savedRect = g_pLayoutRects->aRects[BoardView::kLayoutRect];
        g_pLayoutRects->aRects[BoardView::kLayoutRect] = Rect{38, -2, 240, 240};
        bank.reset(new PieceSetBank());
        settings.iWhiteType = kPlayerHuman;
        settings.iBlackType = kPlayerHuman;
        settings.pPieceSet = bank->GetSet(0);
        settings.iAnimationTime = 200;
        settings.bShowLastMove = settings.bShowLegalTargets = settings.bShowSelection = settings.bShowCheck = 1;
        session.reset(new GameSession(&settings));
        view.reset(new BoardView(nullptr));
        view->AttachGame(session.get(), &settings);
        // The log is attached before NewGame, so anything announced there is already in its counts
        // when a test body starts.
        session->AddListener(&log);
        NewGame();
    }
    void TearDown() override {
        // Released in reverse order of creation: the view is attached to the session, and the
        // settings point into the bank.
        view.reset();
        session.reset();
        bank.reset();
        g_pLayoutRects->aRects[BoardView::kLayoutRect] = savedRect;
        ClearDirtyRectArray();
    }

    // A null fen gives the usual starting position. Players are created between the two
    // bulk-change calls, and the game starts after the closing one.
    void NewGame(const char* fen = nullptr) {
        if (fen)
            session->boardModel.LoadFen(fen);
        else
            session->boardModel.ResetToStartPosition();
        session->NotifyBulkChange(1);
        session->CreatePlayers();
        session->NotifyBulkChange(0);
        session->Start();
    }
    // Changes the settings object that the session and view were given, so no new session or view
    // is needed.
    void UseSet(int32_t set) {
        session->NotifyBulkChange(1);
        settings.pPieceSet = bank->GetSet(set);
        session->NotifyBulkChange(0);
    }

    // A root point on the middle of a square.
    Point ScreenPoint(uint32_t square) const {
        return RectCenter(view->SquareRect(static_cast<int32_t>(square))) + view->GetAbsolutePosition();
    }
    void Tap(uint32_t square) {
        view->OnPenDown(ScreenPoint(square));
        view->OnPenUp(ScreenPoint(square));
    }
    // Ticks every `step` ms of virtual time for `ms`.
    void Run(uint32_t ms, uint32_t step = 20) {
        // Time is rounded up to whole steps: 50 ms in steps of 20 gives three ticks, 60 ms. The
        // clock moves before each tick, and step must not be zero.
        for (uint32_t t = 0; t < ms; t += step) {
            HeadlessAdvanceTime(step);
            view->OnTick(static_cast<int32_t>(step));
        }
    }
    uint32_t Move(const char* from, const char* to, uint32_t promotion = 0) {
        // Stays 0 unless CreateMove writes a move.
        uint32_t m = 0;
        session->Board().CreateMove(Sq(from), Sq(to), promotion, &m);
        return m;
    }

    // Declared first, so the picture tables are in place before the other members are built and
    // outlast them.
    SyntheticArt art;
    Rect savedRect;
    std::unique_ptr<PieceSetBank> bank;
    GameSettings settings;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<BoardView> view;
    AnimationLog log;
};

}  // namespace boardtest
