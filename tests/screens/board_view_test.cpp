// The board view's geometry and pictures: square <-> point mapping on every
// board and orientation, piece placement, the board pictures and
// decorations shown, piece-set references.
#include "board_view_fixture.h"

namespace boardtest {
namespace {

struct PointCase {
    Point p;  // view coordinates
    uint32_t square;
};

TEST_F(BoardViewTest, FlatBoardPointsFindTheirSquares) {
    // Edges from the flat geometry: rank 1 covers y 172-196, rank 2 y 145-170
    // and rank 3 y 121-145; file 0 covers x 18-42 and file 1 x 42-66.
    const PointCase cases[] = {
        {{30, 180}, Sq("a2")}, {{30, 171}, 64},      {{30, 120}, 64},       {{30, 69}, 64},
        {{30, 145}, Sq("a3")}, {{30, 146}, Sq("a3")}, {{30, 144}, Sq("a4")}, {{42, 180}, Sq("a2")},
        {{43, 180}, Sq("b2")}, {{17, 180}, 64},      {{222, 180}, Sq("h2")}, {{223, 180}, 64},
        {{18, 197}, Sq("a1")}, {{30, 221}, Sq("a1")}, {{30, 222}, 64},       {{30, 19}, Sq("a8")},
        {{30, 18}, 64},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(c.square, view->SquareAtPoint(c.p)) << c.p.iX << "," << c.p.iY;
}

TEST_F(BoardViewTest, FlippedFlatBoardShowsA1AtTheTopRight) {
    session->FlipBoard();
    EXPECT_EQ(Sq("a1"), view->SquareAtPoint(Point{210, 30}));
    EXPECT_EQ(Sq("h1"), view->SquareAtPoint(Point{30, 30}));
    EXPECT_EQ(Sq("h8"), view->SquareAtPoint(Point{30, 210}));
    // The top-left overlay frame belongs to h1 now.
    EXPECT_EQ(g_pImageStrips->Get(13)->GetFrame(0), view->OverlayWidget(static_cast<int32_t>(Sq("h1")))->GetImage());
    EXPECT_EQ(g_pImageStrips->Get(13)->GetFrame(0), bank->GetSet(0)->SquareImage(static_cast<int32_t>(Sq("h1")), true));
    EXPECT_EQ(g_pImageStrips->Get(13)->GetFrame(0), bank->GetSet(0)->SquareImage(static_cast<int32_t>(Sq("a8")), false));
}

// Every square's middle maps back to it, on each board in both orientations,
// and a piece stands centred on the bottom of its square.
TEST_F(BoardViewTest, SquaresAndPointsRoundTripOnEveryBoard) {
    for (int32_t set : {0, 1, 6}) {
        UseSet(set);
        for (int flip = 0; flip < 2; ++flip) {
            SCOPED_TRACE("set " + std::to_string(set) + (flip ? " flipped" : ""));
            const PieceSet* ps = bank->GetSet(set);
            for (int32_t sq = 0; sq < 64; ++sq) {
                const Rect& r = view->SquareRect(sq);
                ASSERT_GT(r.iWidth, 10);
                ASSERT_GT(r.iHeight, 10);
                EXPECT_EQ(static_cast<uint32_t>(sq), view->SquareAtPoint(RectCenter(r))) << sq;
                // Display rows run away from the viewer with the rank (or against it flipped).
                const int32_t row = flip ? 7 - sq / 8 : sq / 8;
                EXPECT_EQ(ps->Geometry().RowBottom(row) - 1, RectBottom(r)) << sq;
                Image* pawn = ps->PieceImage(0x11, sq / 8, flip != 0);
                ASSERT_NE(nullptr, pawn);
                const Point at = view->PiecePosition(sq);
                EXPECT_EQ(RectBottom(r) - 1, at.iY + pawn->GetSize().iY - 1) << sq;
                EXPECT_EQ(RectCenter(r).iX - pawn->GetSize().iX / 2, at.iX) << sq;
            }
            EXPECT_EQ(ps->BoardOrigin(), view->GetPosition());
            session->FlipBoard();
        }
    }
}

TEST_F(BoardViewTest, PerspectiveRowsNarrowAndPiecesShrinkWithTheDistance) {
    UseSet(1);
    // Low enough to leave the top band to the player panels.
    EXPECT_EQ((Point{0, 7}), view->GetPosition());
    EXPECT_TRUE(bank->GetSet(1)->IsPerspective());
    EXPECT_FALSE(bank->GetSet(0)->IsPerspective());
    EXPECT_GT(view->SquareRect(Sq("a1")).iWidth, view->SquareRect(Sq("a8")).iWidth);
    EXPECT_GT(view->SquareRect(Sq("a1")).iHeight, view->SquareRect(Sq("a8")).iHeight);
    // The rank's frame of the same piece: the white rook on a1 and on h8's row.
    const PieceSet* ps = bank->GetSet(1);
    Image* nearRook = view->PieceWidget(0)->GetImage();
    EXPECT_EQ(ps->PieceImage(0x14, 0, false), nearRook);
    EXPECT_EQ(g_pImageStrips->Get(3)->GetFrame(40 + 56 + 0), nearRook);
    EXPECT_EQ(g_pImageStrips->Get(3)->GetFrame(40 + 0 + 7), view->PieceWidget(63)->GetImage());  // black rook, row 7
    EXPECT_EQ(0x14, ps->PieceCodeOfImage(g_pImageStrips->Get(3)->GetFrame(40 + 56 + 5)));
    EXPECT_EQ(0x04, ps->PieceCodeOfImage(g_pImageStrips->Get(3)->GetFrame(40 + 3)));
    EXPECT_EQ(0, ps->PieceCodeOfImage(g_pImageStrips->Get(3)->GetFrame(48)));  // a badge
    EXPECT_TRUE(ps->SamePiece(g_pImageStrips->Get(3)->GetFrame(96), g_pImageStrips->Get(3)->GetFrame(103)));
    EXPECT_FALSE(ps->SamePiece(g_pImageStrips->Get(3)->GetFrame(96), g_pImageStrips->Get(3)->GetFrame(40)));
    EXPECT_TRUE(ps->ImageShowsPiece(nullptr, 0));
    EXPECT_TRUE(ps->ImageShowsPiece(nearRook, 0x14));
    EXPECT_FALSE(ps->ImageShowsPiece(nearRook, 0x24));
    // Where a point lies in two rectangles, the earlier square in the
    // a1, a2, ... order takes it.
    int32_t shared = 0;
    for (int32_t sq = 0; sq < 64; ++sq) {
        const Rect& r = view->SquareRect(sq);
        for (int32_t other = sq + 1; other < 64; ++other) {
            const int32_t a = (sq & 7) * 8 + sq / 8, b = (other & 7) * 8 + other / 8;
            const Rect& s = view->SquareRect(other);
            const Rect both = RectIntersection(r, s);
            if (RectIsEmpty(both)) continue;
            int32_t holders = 0;
            for (int32_t k = 0; k < 64; ++k) holders += RectContainsPoint(view->SquareRect(k), Point{both.iX, both.iY});
            if (holders != 2) continue;
            ++shared;
            EXPECT_EQ(static_cast<uint32_t>(a < b ? sq : other), view->SquareAtPoint(Point{both.iX, both.iY}));
        }
    }
    EXPECT_GT(shared, 8);
}

TEST_F(BoardViewTest, PieceCodesPickFramesByTypeColourAndRow) {
    const PieceSet* ps = bank->GetSet(0);
    ImageStrip* strip = g_pImageStrips->Get(0);
    struct Case {
        int32_t code;
        int32_t frame;
    } cases[] = {{0x11, 10}, {0x12, 9}, {0x13, 7}, {0x14, 12}, {0x15, 11}, {0x16, 8},
                 {0x21, 3},  {0x22, 2}, {0x23, 0}, {0x24, 5},  {0x25, 4},  {0x26, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(strip->GetFrame(c.frame), ps->PieceImage(c.code, 3, false)) << c.code;
        EXPECT_EQ(strip->GetFrame(c.frame), ps->PieceImage(c.code, 5, true)) << c.code;
        EXPECT_EQ((c.code & 0x10) ? c.code : (c.code & 7), ps->PieceCodeOfImage(strip->GetFrame(c.frame)));
    }
    EXPECT_EQ(nullptr, ps->PieceImage(0, 0, false));
    EXPECT_EQ(nullptr, ps->PieceImage(0x17, 0, false));
    EXPECT_EQ(strip->GetFrame(6), ps->BadgeImage(0));
    EXPECT_FALSE(ps->SamePiece(nullptr, strip->GetFrame(0)));
    EXPECT_TRUE(ps->SamePiece(nullptr, nullptr));
}

TEST_F(BoardViewTest, StartPositionIsShownAndEmptySquaresAreHidden) {
    EXPECT_TRUE(view->IsBuilt());
    for (int32_t sq = 0; sq < 64; ++sq) {
        const bool occupied = sq < 16 || sq >= 48;
        EXPECT_EQ(occupied, view->PieceWidget(sq)->IsVisible()) << sq;
        if (!occupied) continue;
        EXPECT_EQ(view->PieceImageOnSquare(sq), view->PieceWidget(sq)->GetImage());
        EXPECT_EQ(view->PiecePosition(sq), view->PieceWidget(sq)->GetPosition());
        EXPECT_FALSE(view->BadgeWidget(sq)->IsVisible());
    }
    // Badges sit inside the bottom-right corner of their squares.
    const Rect& r = view->SquareRect(Sq("e4"));
    const Rect b = view->BadgeWidget(static_cast<int32_t>(Sq("e4")))->GetOwnRect();
    EXPECT_EQ(RectRight(r) - 4, b.iX);
    EXPECT_EQ(RectBottom(r) - 4, b.iY);
}

TEST_F(BoardViewTest, BoardPicturesAndDecorationsFollowTheSetAndTheFlip) {
    ImageStrip* a = g_pImageStrips->Get(1);
    ImageStrip* b = g_pImageStrips->Get(2);
    EXPECT_EQ(g_pImages->Get(91), view->DecorWidget(0)->GetImage());
    EXPECT_EQ(b->GetFrame(0), view->DecorWidget(1)->GetImage());
    EXPECT_EQ(b->GetFrame(2), view->DecorWidget(2)->GetImage());
    EXPECT_EQ(a->GetFrame(0), view->DecorWidget(3)->GetImage());
    EXPECT_EQ(a->GetFrame(2), view->DecorWidget(4)->GetImage());
    for (int32_t i = 0; i < BoardView::kDecorCount; ++i) {
        EXPECT_TRUE(view->DecorWidget(i)->IsVisible());
        EXPECT_TRUE(view->DecorWidget(i)->IsKeyOn());
    }
    session->FlipBoard();
    EXPECT_EQ(b->GetFrame(1), view->DecorWidget(1)->GetImage());
    EXPECT_EQ(b->GetFrame(3), view->DecorWidget(2)->GetImage());
    EXPECT_EQ(a->GetFrame(3), view->DecorWidget(4)->GetImage());
    // The small board has no decorations.
    UseSet(6);
    EXPECT_TRUE(view->DecorWidget(0)->IsVisible());
    EXPECT_EQ(g_pImages->Get(110), view->DecorWidget(0)->GetImage());
    for (int32_t i = 1; i < BoardView::kDecorCount; ++i) EXPECT_FALSE(view->DecorWidget(i)->IsVisible()) << i;
}

TEST_F(BoardViewTest, PieceSetReferencesFollowTheViewsThatUseThem) {
    EXPECT_EQ(1, bank->GetSet(0)->iRefCount);
    {
        BoardView second(nullptr);
        second.AttachGame(session.get(), &settings);
        EXPECT_FALSE(second.IsBuilt());  // built only at the end of the next change
        EXPECT_EQ(1, bank->GetSet(0)->iRefCount);
        UseSet(2);
        EXPECT_TRUE(second.IsBuilt());
        EXPECT_EQ(0, bank->GetSet(0)->iRefCount);
        EXPECT_EQ(2, bank->GetSet(2)->iRefCount);
    }
    EXPECT_EQ(1, bank->GetSet(2)->iRefCount);
    // An end without a beginning takes no second reference.
    view->OnBulkChange(0);
    EXPECT_EQ(1, bank->GetSet(2)->iRefCount);
    // Settings pointed elsewhere behind the view's back: it still gives back
    // the set it holds.
    settings.pPieceSet = bank->GetSet(4);
    view.reset();
    EXPECT_EQ(0, bank->GetSet(2)->iRefCount);
    EXPECT_EQ(0, bank->GetSet(4)->iRefCount);
}

// The last release unloads pictures that came from a pack; an earlier one
// keeps them.
TEST(PieceSetRelease, LastReleaseUnloadsThePictures) {
    Image source;
    source.Create(4, 4, kImageFormatColour);
    Image board;
    board.BindView(&source);
    ASSERT_TRUE(board.IsLoaded());
    BoardTheme theme{&kFlatBoardGeometry, nullptr};
    PieceSet set{&theme, &board, nullptr, nullptr, nullptr, 0};
    set.AddRef();
    set.AddRef();
    set.Release();
    EXPECT_TRUE(board.IsLoaded());
    set.Release();
    EXPECT_FALSE(board.IsLoaded());
    EXPECT_EQ(0, set.iRefCount);
}


// A capture by taps, by either side, on a flat and a perspective board:
// once its animation has run the queue is empty again and the next move by
// taps is taken at once.
TEST_F(BoardViewTest, AfterACaptureTheQueueEmptiesAndTheNextTapMoveIsTaken) {
    for (int32_t set : {0, 1}) {
        UseSet(set);
        NewGame();
        SCOPED_TRACE("set " + std::to_string(set));
        const char* moves[][2] = {{"b2", "b4"}, {"a7", "a5"}, {"a2", "a3"}, {"a5", "b4"},
                                  {"a3", "b4"}, {"b8", "c6"}, {"b4", "b5"}, {"c6", "b4"}};
        int32_t ply = 0;
        for (const auto& m : moves) {
            SCOPED_TRACE(std::string(m[0]) + "-" + m[1]);
            const int32_t before = session->Board().VisibleLength();
            Tap(Sq(m[0]));
            Tap(Sq(m[1]));
            ASSERT_EQ(session->Board().VisibleLength(), before + 1) << "the tap move was refused";
            Run(1000);
            EXPECT_EQ(view->Animations().Count(), 0);
            ++ply;
        }
        EXPECT_EQ(ply, 8);
        EXPECT_NE(session->Board().GetPiece(Sq("b4")), 0);
    }
}

}  // namespace
}  // namespace boardtest
