// The promotion dialog over the built pack: a human's pawn reaching the last
// rank opens it through the session, each choice reaches the session as the
// move word of that promotion for either colour, the pictures follow the
// mover's colour, the last choice stays selected, and the window draws.
#include "screens/promotion_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/widgets/button.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/radio_button.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/game_session.h"
#include "game/human_player.h"
#include "port/device/device.h"
#include "screens/piece_set.h"
#include "support/pack_fixture.h"
#include "support/text_util.h"

namespace {

// Turns a square name into the program's number, rank first and both from zero: "a8" becomes
// MakeSquare(7, 0). The text is not checked, so it must be a lower-case file letter and a rank
// digit.
uint32_t Sq(const char* s) { return MakeSquare(s[1] - '1', s[0] - 'a'); }

using testtext::Wide;

// Counts what the session announces. An empty moves list means nothing has been played, which is
// how the tests tell an open question from an answered one.
struct MoveLog : GameListener {
    void OnMoveMade(GameSession*, uint32_t move, uint8_t) override { moves.push_back(move); }
    void OnIllegalMove(GameSession*) override { ++illegal; }
    std::vector<uint32_t> moves;
    int illegal = 0;
};

// Both sides are human players of one session, with the dialog and the log as its listeners. Taps
// go to the player, the session tells the dialog that a piece must be chosen, and OK sends the
// finished move back through the session, where the log sees it.
class PromotionDialogTest : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    PromotionDialogTest() : PackFixture(testsupport::kAnimationOff) {}

    void SetUp() override {
        PackFixture::SetUp();
        if (HasFatalFailure()) return;
        bank_.reset(new PieceSetBank());
        // The settings only borrow the set, so the bank has to outlive the session that uses these
        // settings.
        settings_.pPieceSet = bank_->GetSet(0);
        settings_.iWhiteType = kPlayerHuman;
        settings_.iBlackType = kPlayerHuman;
        session_.reset(new GameSession(&settings_));
        dialog_.reset(new PromotionDialog(nullptr));
        dialog_->ShowImmediately(false);
        // As a listener the dialog hears of a promotion from the session; no test opens it
        // directly.
        session_->AddListener(dialog_.get());
        session_->AddListener(&log_);
        session_->boardModel.ResetToStartPosition();
        session_->CreatePlayers();
    }
    // The session goes first because it holds plain pointers to the dialog, the log and the
    // settings; the bank goes last because the settings point into it.
    void TearDown() override {
        session_.reset();
        dialog_.reset();
        bank_.reset();
        PackFixture::TearDown();
    }

    // The cast is unchecked and holds only because SetUp makes both sides human. A side other than
    // 0 means White.
    HumanPlayer& Human(int side) {
        return *static_cast<HumanPlayer*>(side ? session_->pWhitePlayer : session_->pBlackPlayer);
    }
    // The pawn goes to the last rank by two taps, as the stylus plays it.
    void TapMove(int side, const char* from, const char* to) {
        // The first tap picks up the pawn, the second names its destination. Both go straight to
        // the player, past any board widget.
        Human(side).OnPenDown(session_.get(), Sq(from));
        Human(side).OnPenUp(session_.get(), Sq(from));
        Human(side).OnPenDown(session_.get(), Sq(to));
        Human(side).OnPenUp(session_.get(), Sq(to));
    }
    // A button's rectangle is relative to its parent, so the parent's content origin is added to
    // the centre: an origin of (50, 60) and a rectangle at (10, 20) sized 100 by 30 give (110,
    // 95). The pen events go to the dialog, which must pass them on to the button itself.
    void Click(Button* b) {
        const Rect r = b->GetRect();
        const Point at = b->GetParent()->GetContentOrigin() + Point{r.iX + r.iWidth / 2, r.iY + r.iHeight / 2};
        dialog_->OnPenDown(at);
        dialog_->OnPenUp(at);
    }

    std::unique_ptr<PieceSetBank> bank_;
    GameSettings settings_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<PromotionDialog> dialog_;
    MoveLog log_;
};

struct PromotionCase {
    int32_t column;  // queen, rook, knight, bishop
    uint32_t promotionBits;
};

// The columns do not follow the numeric order of the codes: the queen comes first with 4, then the
// rook with 3, the knight with 1 and the bishop with 2, each shifted left by 12.
const PromotionCase kCases[] = {
    {0, 0x4000},
    {1, 0x3000},
    {2, 0x1000},
    {3, 0x2000},
};

// target | origin << 6 | promotion | captured << 16 | moving << 25
uint32_t Word(const char* from, const char* to, uint32_t promotion, uint32_t pawn) {
    // The captured field is left at zero, so this fits only promotions straight ahead. The pawn is
    // a colour bit plus type 1: 0x11 for White, 0x21 for Black.
    return Sq(to) | Sq(from) << 6 | promotion | pawn << 25;
}

}  // namespace

TEST_F(PromotionDialogTest, EachPieceReachesTheSessionAsItsMoveWordForBothColours) {
    for (const PromotionCase& c : kCases) {
        for (int side : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "column " << c.column << " side " << side);
            // Cleared for each case, so that one entry means one move from this promotion.
            log_.moves.clear();
            // Each position has just the two kings and a pawn one step from its last rank, with
            // the side to move matching the player that is tapped. Loading it replaces the
            // promoted piece of the case before.
            ASSERT_TRUE(session_->boardModel.LoadFen(side ? "4k3/P7/8/8/8/8/8/4K3 w - - 0 1"
                                                          : "4k3/8/8/8/8/8/7p/K7 b - - 0 1"));
            const char* from = side ? "a7" : "h2";
            const char* to = side ? "a8" : "h1";
            TapMove(side, from, to);
            ASSERT_TRUE(dialog_->IsVisible());
            EXPECT_TRUE(log_.moves.empty());  // nothing is played before OK
            EXPECT_EQ(dialog_->GetFrom(), Sq(from));
            EXPECT_EQ(dialog_->GetTo(), Sq(to));
            EXPECT_EQ(dialog_->GetSession(), session_.get());

            Click(dialog_->apRadios[c.column]);
            EXPECT_EQ(dialog_->GetChoice(), kPromotionCodes[c.column]);
            Click(dialog_->pOkButton);

            ASSERT_EQ(log_.moves.size(), 1u);
            EXPECT_EQ(log_.moves[0], Word(from, to, c.promotionBits, side ? 0x11u : 0x21u));
            // Shifting brings the code down to a small number: 0x4000 gives 4, and the queen's
            // piece type is one more, 5.
            const int32_t type = static_cast<int32_t>(c.promotionBits >> 12);
            const int32_t shown = kPromotionPieceTypes[c.column];
            // knight 1 -> piece type 2, bishop 2 -> 3, rook 3 -> 4, queen 4 -> 5
            EXPECT_EQ(shown, type + 1);
            // The board holds the new piece with its colour bit: a white queen is 0x10 | 5 = 0x15,
            // a black one 0x25.
            EXPECT_EQ(session_->boardModel.GetPiece(Sq(to)), (side ? 0x10 : 0x20) | shown);
            EXPECT_FALSE(dialog_->IsVisible());
        }
    }
    // Never cleared in the loop, so this covers all eight promotions together.
    EXPECT_EQ(log_.illegal, 0);
}

TEST_F(PromotionDialogTest, QueenIsPreselectedFirstAndTheLastChoiceIsKept) {
    EXPECT_EQ(dialog_->GetChoice(), kPromotionQueen);
    EXPECT_EQ(dialog_->group.GetSelectedIndex(), 0);
    ASSERT_TRUE(session_->boardModel.LoadFen("4k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    TapMove(1, "a7", "a8");
    // OK without touching a radio button: the preselected queen is what gets played.
    Click(dialog_->pOkButton);
    ASSERT_EQ(log_.moves.size(), 1u);
    EXPECT_EQ(log_.moves[0], Word("a7", "a8", 0x4000, 0x11));

    // A knight this time; the next promotion opens with the knight chosen.
    ASSERT_TRUE(session_->boardModel.LoadFen("4k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    TapMove(1, "a7", "a8");
    Click(dialog_->apRadios[2]);
    Click(dialog_->pOkButton);
    ASSERT_TRUE(session_->boardModel.LoadFen("4k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    TapMove(1, "a7", "a8");
    EXPECT_EQ(dialog_->GetChoice(), kPromotionKnight);
    EXPECT_EQ(dialog_->group.GetSelectedIndex(), 2);
    // Confirmed without choosing again, so the knight in the third move can only come from the
    // remembered choice.
    Click(dialog_->pOkButton);
    ASSERT_EQ(log_.moves.size(), 3u);
    EXPECT_EQ(log_.moves[2], Word("a7", "a8", 0x1000, 0x11));
}

TEST_F(PromotionDialogTest, PicturesStartAsThePlaceholderAndFollowTheMoversColour) {
    for (int32_t i = 0; i < kPromotionPieceCount; ++i) {
        EXPECT_EQ(dialog_->apPieces[i]->GetImage(), g_pImages->Get(6));
        EXPECT_EQ(dialog_->apBadges[i]->GetImage(), g_pImages->Get(6));
    }
    const PieceSet* set = settings_.pPieceSet;
    // Black first, then White, so the second round also proves that pictures set for one colour
    // are replaced for the other.
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        // The question is raised directly, without a pawn on the board: the pictures depend only
        // on the side that is passed in.
        session_->NotifyPromotionNeeded(side, Sq(side ? "b7" : "b2"), Sq(side ? "b8" : "b1"));
        ASSERT_TRUE(dialog_->IsVisible());
        for (int32_t i = 0; i < kPromotionPieceCount; ++i) {
            ImageWidget* piece = dialog_->apPieces[i];
            ImageWidget* badge = dialog_->apBadges[i];
            ASSERT_NE(piece->GetImage(), nullptr);
            // Picture codes carry a bit for White only: a white queen is 0x15 and a black one
            // plain 5, unlike the board, where black pieces have 0x20.
            EXPECT_EQ(set->PieceCodeOfImage(piece->GetImage()), (side ? 0x10 : 0) + kPromotionPieceTypes[i]);
            EXPECT_EQ(piece->GetImage(), set->PieceImage(kPromotionPieceTypes[i] | (side ? 0x10 : 0), 0, false));
            EXPECT_EQ(badge->GetImage(), set->BadgeImage(0));
            EXPECT_EQ(piece->GetSize(), piece->GetImage()->GetSize());
            EXPECT_EQ(badge->GetSize(), badge->GetImage()->GetSize());
            // The badge sits in the piece's lower right corner, so it has to be placed again
            // whenever a picture changes the piece's size.
            EXPECT_EQ(badge->GetBottomRight(), piece->GetBottomRight());
        }
        // Hidden again, so that the visibility check in the next round shows a fresh opening.
        dialog_->SetVisible(false);
    }
    EXPECT_TRUE(log_.moves.empty());
}

TEST_F(PromotionDialogTest, LaysTheColumnsOutUnderThePromptWithOkAtTheRight) {
    session_->NotifyPromotionNeeded(1, Sq("c7"), Sq("c8"));
    const Rect prompt = dialog_->pPrompt->GetRect();
    const Rect ok = dialog_->pOkButton->GetRect();
    EXPECT_EQ(ok.iWidth, 100);
    EXPECT_EQ(dialog_->pPrompt->GetText(), g_pTexts->Get(kTextPromotionPrompt));
    EXPECT_FALSE(dialog_->pPrompt->GetText().IsEmpty());
    EXPECT_EQ(dialog_->pOkButton->GetCaption(), g_pTexts->Get(kTextOk));
    EXPECT_EQ(dialog_->GetTitle()->GetText(), g_pTexts->Get(kTextPromotionTitle));
    // Collects the rightmost edge of all pieces and radio buttons, from which the place of the OK
    // button is checked at the end.
    int32_t right = 0;
    for (int32_t i = 0; i < kPromotionPieceCount; ++i) {
        const Rect piece = dialog_->apPieces[i]->GetRect();
        const Rect radio = dialog_->apRadios[i]->GetRect();
        EXPECT_GE(piece.iY, prompt.iY + prompt.iHeight);
        EXPECT_GE(radio.iY, piece.iY + piece.iHeight);  // the piece stands above its button
        // One pixel of tolerance, since halving an odd width rounds down.
        EXPECT_NEAR(radio.iX + radio.iWidth / 2, piece.iX + piece.iWidth / 2, 1);
        if (i > 0) {
            EXPECT_GT(piece.iX, dialog_->apPieces[i - 1]->GetRect().iX);
        }
        EXPECT_GE(ok.iY, radio.iY + radio.iHeight + 10);
        right = std::max(right, std::max(piece.iX + piece.iWidth, radio.iX + radio.iWidth));
    }
    EXPECT_GE(dialog_->apPieces[0]->GetRect().iX, 20);  // the spacer before the first column
    // If the widest column ends at 230, the button ends at 250 and, being 100 wide, starts at 150.
    EXPECT_EQ(ok.iX + ok.iWidth, right + 20);            // right-aligned in the column
}

TEST_F(PromotionDialogTest, DrawsCentredWithThePiecesOfTheMoversColour) {
    ChildList kids{dialog_.get()};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    const uint16_t backdrop = 0x1234;
    FillCanvasWith(canvas, backdrop);
    FillCanvasWith(screen, backdrop);

    // What the four piece areas show, for one side.
    auto drawn = [&](int side) {
        session_->NotifyPromotionNeeded(side, Sq(side ? "d7" : "d2"), Sq(side ? "d8" : "d1"));
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        std::vector<uint16_t> pixels;
        // Pixels are gathered column by column and row by row, so an index means the same spot for
        // both colours as long as the pictures are equally large.
        for (ImageWidget* piece : dialog_->apPieces) {
            const Point at = piece->GetParent()->GetContentOrigin() + piece->GetPosition();
            const Point size = piece->GetSize();
            for (int32_t y = 0; y < size.iY; ++y)
                for (int32_t x = 0; x < size.iX; ++x) pixels.push_back(PixelAt(screen, at.iX + x, at.iY + y));
        }
        return pixels;
    };
    // The window checks below look at this first frame; the second call draws over the same
    // screen.
    const std::vector<uint16_t> black = drawn(0);
    const Rect window = dialog_->GetRect();
    EXPECT_NEAR(window.iX + window.iWidth / 2, kScreenWidth / 2, 1);
    EXPECT_NEAR(window.iY + window.iHeight / 2, kScreenHeight / 2, 1);
    EXPECT_EQ(PixelAt(screen, 0, 0), backdrop);  // outside the window nothing is drawn
    EXPECT_GT(CountNot(screen, window, backdrop), window.iWidth * window.iHeight / 2);

    const std::vector<uint16_t> white = drawn(1);
    // Must hold before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(black.size(), white.size());
    int32_t differing = 0;
    // Each comparison adds 0 or 1, giving the number of differing pixels. More than a twentieth
    // must differ, so a few stray pixels are not enough.
    for (size_t i = 0; i < black.size(); ++i) differing += black[i] != white[i];
    EXPECT_GT(differing, static_cast<int32_t>(black.size()) / 20);  // the colours show
}

// Time ran out while the player chose; "play again" starts a new game, in
// which the old question must neither show nor take the pen.
TEST_F(PromotionDialogTest, ANewGameHidesAQuestionLeftOpen) {
    // Switched on for this test only: the dialog has to be gone as soon as Start returns, even
    // when popups are animated.
    g_bAnimatePopups = 1;
    ASSERT_TRUE(session_->boardModel.LoadFen("4k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    TapMove(1, "a7", "a8");
    ASSERT_TRUE(dialog_->IsVisible());
    session_->boardModel.ResetToStartPosition();
    // Starting the game is what must withdraw the question; resetting the board above only puts
    // the pieces back.
    session_->Start();
    EXPECT_FALSE(dialog_->IsVisible());
    // A hidden dialog that kept the pen would swallow the first taps of the new game.
    EXPECT_FALSE(dialog_->HasPenCapture());
    EXPECT_TRUE(log_.moves.empty());
    // The flag is global, so it is put back for the tests that follow.
    g_bAnimatePopups = 0;
}
