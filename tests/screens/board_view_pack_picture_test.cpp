// The board view drawn with the pack's own pictures (the pack the build
// makes beside the tests), every board set in turn; writes one PNG per set
// for a person to look at and checks that pieces and highlights reach the
// screen. Skipped when the pack has not been built.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "board_view_fixture.h"
#include "port/sound/sound_headless.h"
#include "support/png_writer.h"

namespace boardtest {
namespace {

std::vector<uint8_t> ReadPack() {
    std::ifstream in(std::string(BW_BINARY_DIR) + "/boardwise.RB", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Brightness 0-255 of a 565 pixel.
int32_t Brightness(uint16_t p) {
    return (((p >> 11) & 31) * 255 / 31 * 3 + ((p >> 5) & 63) * 255 / 63 * 6 + (p & 31) * 255 / 31) / 10;
}

TEST(BoardViewPackPicture, EverySetDrawsItsPositionWithThePackPictures) {
    const std::vector<uint8_t> bytes = ReadPack();
    if (bytes.empty()) GTEST_SKIP() << "no pack built at " << BW_BINARY_DIR;
    DeviceSelectHeadless();
    SoundSelectHeadless();
    HeadlessResetClock();
    HeadlessAdvanceTime(1000);
    std::vector<uint8_t> scratch(kScratchBufferSize);
    uint8_t* scratchBefore = g_pScratchBuffer;
    g_pScratchBuffer = scratch.data();
    // Images load on first use by seeking in the pack: a file stream.
    const std::string narrow = std::string(BW_BINARY_DIR) + "/boardwise.RB";
    const std::u16string path(narrow.begin(), narrow.end());
    FileStream pack(path.c_str());
    pack.ReadUInt32();
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    ASSERT_TRUE(ReadLayoutSection(pack, size));
    // The texts are not needed: their section's second word is its end.
    pack.ReadUInt32();
    pack.Seek(pack.ReadUInt32());
    ASSERT_TRUE(ReadImageSection(pack, size));
    ASSERT_TRUE(ReadSoundSection(pack, size));
    ASSERT_TRUE(ReadImageStripSection(pack, size));
    SetImagePackStream(&pack);
    {
        PieceSetBank bank;
        GameSettings settings;
        settings.iWhiteType = settings.iBlackType = kPlayerHuman;
        settings.iAnimationTime = 200;
        settings.bShowLastMove = settings.bShowLegalTargets = settings.bShowSelection = settings.bShowCheck = 1;
        settings.pPieceSet = bank.GetSet(0);
        GameSession session(&settings);
        session.boardModel.LoadFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
        BoardView view(nullptr);
        view.AttachGame(&session, &settings);
        session.NotifyBulkChange(1);
        session.CreatePlayers();
        session.NotifyBulkChange(0);
        session.Start();
        g_pRootWidget = g_pPenTarget = &view;
        for (int32_t set = 0; set < kPieceSetCount; ++set) {
            SCOPED_TRACE("set " + std::to_string(set));
            session.NotifyBulkChange(1);
            settings.pPieceSet = bank.GetSet(set);
            session.NotifyBulkChange(0);
            // Pick up the bishop: its targets and the selection show.
            session.NotifyPiecePickedUp(static_cast<uint32_t>(5));
            view.OnTick(20);
            Canvas canvas(320, 240), screen(320, 240);
            RequestFullRedraw();
            RenderFrame(canvas, screen);
            const Point origin = view.GetAbsolutePosition();
            // Down the middle of the kings: the white one holds light
            // pixels on its dark square, the black one dark pixels on its
            // light square.
            auto column = [&](uint32_t sq, bool brightest) {
                const Rect r = view.PieceWidget(static_cast<int32_t>(sq))->GetOwnRect();
                int32_t best = brightest ? 0 : 255;
                for (int32_t y = r.iY + r.iHeight * 2 / 5; y < r.iY + r.iHeight * 9 / 10; ++y) {
                    const int32_t b = Brightness(PixelAt(screen, r.iX + r.iWidth / 2 + origin.iX, y + origin.iY));
                    best = brightest ? std::max(best, b) : std::min(best, b);
                }
                return best;
            };
            EXPECT_GT(column(Sq("e1"), true), 200);
            EXPECT_LT(column(Sq("e8"), false), 70);
            // The bishop's targets carry the yellow ring along their lower edge.
            const Rect& c4 = view.SquareRect(static_cast<int32_t>(Sq("c4")));
            const uint16_t ring = PixelAt(screen, RectCenter(c4).iX + origin.iX, RectBottom(c4) + origin.iY);
            EXPECT_GT((ring >> 11) & 31, 24);
            EXPECT_GT((ring >> 5) & 63, 48);
            EXPECT_LT(ring & 31, 8);
            const std::string path = std::string(BW_BINARY_DIR) + "/board_view_set" + std::to_string(set) + ".png";
            EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;
            session.Broadcast(&GameListener::OnSelectionEnded);
            // Either way round, every square lies on the screen inside the
            // view, and a tap on its middle reaches the view and finds it.
            for (int32_t turn = 0; turn < 2; ++turn) {
                SCOPED_TRACE(session.bFlipped ? "flipped" : "white at the bottom");
                const Point at = view.GetAbsolutePosition();
                const Rect own = view.GetOwnRect();
                for (int32_t sq = 0; sq < 64; ++sq) {
                    const Rect& r = view.SquareRect(sq);
                    EXPECT_GE(r.iX, 0) << sq;
                    EXPECT_GE(r.iY, 0) << sq;
                    EXPECT_LE(r.iX + r.iWidth, own.iWidth) << sq;
                    EXPECT_LE(r.iY + r.iHeight, own.iHeight) << sq;
                    EXPECT_GE(at.iX + r.iX, 0) << sq;
                    EXPECT_LE(at.iX + r.iX + r.iWidth, 320) << sq;
                    EXPECT_GE(at.iY + r.iY, 0) << sq;
                    EXPECT_LE(at.iY + r.iY + r.iHeight, 240) << sq;
                    const Point middle = RectCenter(r) + at;
                    EXPECT_TRUE(view.HitTest(middle)) << sq;
                    EXPECT_EQ(view.SquareAtPoint(RectCenter(r)), static_cast<uint32_t>(sq)) << sq;
                }
                session.FlipBoard();
            }
        }
        g_pRootWidget = g_pPenTarget = nullptr;
    }
    SetImagePackStream(nullptr);
    for (int32_t i = 0; i < kPackImageCount; ++i) (*g_pImages)[i].Unload();
    g_pScratchBuffer = scratchBefore;
}

}  // namespace
}  // namespace boardtest
