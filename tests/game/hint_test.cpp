// The hint and coach sentences assembled from their pieces with the game's
// own texts, every form and variant, and the hint advisor in a session.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "framework/util/random.h"
#include "game/computer_player.h"
#include "game/hint_advisor.h"
#include "game_harness.h"
#include "port/device/device.h"
#include "game_test_util.h"
#include "test_texts.h"

namespace {

// Turns a coordinate text into an encoded move: "e2e4" reads as rank 1, file 4 to rank 3, file 4,
// counting both from zero. The text needs at least four characters. The promotion is always passed
// as 0, and the result stays 0 when CreateMove writes no move, so callers test for that.
uint32_t Move(BoardModel& board, const char* m) {
    uint32_t move = 0;
    board.CreateMove(MakeSquare(m[1] - '1', m[0] - 'a'), MakeSquare(m[3] - '1', m[2] - 'a'), 0, &move);
    return move;
}

// A sentence a coach could say: a capital first, closing punctuation, no
// doubled or stray blanks (which is where an empty piece or name shows).
void ExpectReadsWell(const std::string& s) {
    // Puts the whole sentence into any failure below, since the single checks would not show it.
    SCOPED_TRACE(s);
    // Guards the s[0] and s.back() reads below. A fatal failure leaves only this helper, so the
    // calling loop goes on to the next sentence.
    ASSERT_FALSE(s.empty());
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(s[0])));
    char last = s.back();
    EXPECT_TRUE(last == '.' || last == '!' || last == '?');
    EXPECT_EQ(s.find("  "), std::string::npos);
    // An empty name before a full stop leaves " .", and a piece that already ends in a stop
    // followed by another gives "..", so each pair points at one kind of joining mistake.
    for (const char* bad : {" .", " ,", " :", " !", " ?", " '", "..", ".!", "!."}) EXPECT_EQ(s.find(bad), std::string::npos) << bad;
}

// The sentences are put together from the game's texts, so these are loaded before each test that
// uses this fixture.
struct TextsFixture : ::testing::Test {
    void SetUp() override { LoadGameTexts(); }
};

// Every sentence of a form over enough draws to see each variant.
template <class F>
std::set<std::string> Variants(F make) {
    // The set folds equal sentences together, so its size is the number of different wordings
    // seen. Reseeding before each call ties a draw to its seed alone, which makes the result the
    // same on every run and independent of test order.
    std::set<std::string> out;
    for (int seed = 0; seed < 200; ++seed) {
        SeedRandom(seed);
        out.insert(harness::Narrow(make()));
    }
    return out;
}

}  // namespace

TEST_F(TextsFixture, HintSentencesInEveryForm) {
    const String opponent(u"Anna");
    BoardModel quiet;
    quiet.ResetToStartPosition();
    BoardModel capture;
    capture.ResetToStartPosition();
    // Leaves white to move with two captures at hand: the bishop on b5 can take the knight on c6,
    // and the pawn on e4 can take d5.
    ASSERT_TRUE(gametest::Play(capture, {"e2e4", "d7d5", "g1f3", "b8c6", "f1b5", "a7a6"}));
    BoardModel passant;
    // En passant: the target d6 is empty and the pawn taken stands on d5. The case below still
    // expects the four variants of a capture at detail 0, not the three of a quiet move.
    ASSERT_TRUE(passant.LoadFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"));

    struct Case {
        BoardModel* board;
        const char* move;
        int32_t detail;
        size_t variants;
        const char* must;  // a piece of the wording every variant holds
    } cases[] = {
        {&quiet, "g1f3", 0, 3, "knight"}, {&quiet, "g1f3", 1, 3, "g1"}, {&quiet, "g1f3", 2, 3, "knight"},
        {&capture, "b5c6", 0, 4, "bishop"}, {&capture, "b5c6", 1, 2, "c6"}, {&capture, "b5c6", 2, 2, "knight"},
        {&capture, "e4d5", 3, 2, "pawn"},   {&passant, "e5d6", 0, 4, "pawn"},
    };
    // The variant count is checked for equality, so a wording that can no longer be drawn fails as
    // surely as an unexpected extra one.
    for (const Case& c : cases) {
        uint32_t move = Move(*c.board, c.move);
        ASSERT_NE(move, 0u) << c.move;
        std::set<std::string> all = Variants([&] { return HintSentence(*c.board, move, c.detail, opponent); });
        EXPECT_EQ(all.size(), c.variants) << c.move << " detail " << c.detail;
        for (const std::string& s : all) {
            std::printf("hint %s D%d: %s\n", c.move, c.detail, s.c_str());
            ExpectReadsWell(s);
            EXPECT_NE(s.find(c.must), std::string::npos) << s;
        }
    }
    // The fullest quiet form names both squares.
    for (const std::string& s : Variants([&] { return HintSentence(quiet, Move(quiet, "g1f3"), 0, opponent); })) {
        EXPECT_NE(s.find("g1"), std::string::npos) << s;
        EXPECT_NE(s.find("f3"), std::string::npos) << s;
    }
}

TEST_F(TextsFixture, CoachSentencesInEveryForm) {
    const String mover(u"Anna");
    BoardModel b;  // black (the computer) to move; it can take on e4 or play quietly
    // After these three plies the knight on f6 can take the pawn on e4, while d7d5 is a legal move
    // that takes nothing.
    ASSERT_TRUE(gametest::Play(b, {"e2e4", "g8f6", "b1c3"}));
    uint32_t take = Move(b, "f6e4");
    uint32_t quiet = Move(b, "d7d5");
    for (int32_t gain : {-30, -60, -120, -200, -400, -900}) {
        for (int32_t detail = 0; detail <= 3; ++detail) {
            for (uint32_t best : {take, quiet}) {
                std::set<std::string> all = Variants([&] { return BadMoveComment(gain, detail, b, best, mover); });
                // Detail 3 has one fixed sentence whatever the best move is. Below that, a best
                // move that captures has three variants and a quiet one has two.
                size_t want = detail > 2 ? 1 : best == take ? 3 : 2;
                EXPECT_EQ(all.size(), want) << gain << " " << detail;
                for (const std::string& s : all) {
                    if (gain == -120 || detail == 3) std::printf("coach %d D%d: %s\n", gain, detail, s.c_str());
                    ExpectReadsWell(s);
                    // Only detail 0 is held to naming the square the better move goes to: e4 for
                    // the capture, d5 for the pawn push.
                    if (detail == 0) {
                        EXPECT_NE(s.find(best == take ? "e4" : "d5"), std::string::npos) << s;
                    }
                }
            }
        }
    }
    std::set<std::string> praise;
    // The pairs 39/40, 59/60, 79/80, 99/100 and 119/120 sit on either side of the five band
    // limits. Twelve gains must therefore fold into six sentences, and a limit moved by one is
    // caught by the checks on 39 and 120 at the two ends.
    for (int32_t gain : {11, 39, 40, 59, 60, 79, 80, 99, 100, 119, 120, 5000}) {
        std::string s = harness::Narrow(GoodMoveComment(gain));
        ExpectReadsWell(s);
        praise.insert(s);
    }
    EXPECT_EQ(praise.size(), 6u);
    EXPECT_TRUE(GoodMoveComment(39) == g_pTexts->Get(140));
    EXPECT_TRUE(GoodMoveComment(120) == g_pTexts->Get(145));
    // At detail 3 the comment is a whole text from the table and the gain picks which: -49 gives
    // text 188 and -500 gives text 193.
    EXPECT_TRUE(BadMoveComment(-49, 3, b, take, mover) == g_pTexts->Get(188));
    EXPECT_TRUE(BadMoveComment(-500, 3, b, take, mover) == g_pTexts->Get(193));
}

namespace {

// HintLoader has no parameter that could carry test data, so the record it hands out lives here
// and must be filled before the loader is used.
LoadedOpponent s_hintRecord;
// Gives the same record for every index and always reports success.
bool HintLoader(LoadedOpponent* out, int32_t) {
    *out = s_hintRecord;
    return true;
}

}  // namespace

TEST(HintAdvisor, DeliversOneHintAndMakesThePlayersReconfigure) {
    LoadGameTexts();
    // The opponent's name (the club opponents' texts may not be there yet).
    if (g_pTexts->Get(kTextOpponentNames).IsEmpty()) (*g_pTexts)[kTextOpponentNames] = String(u"Anna");
    s_hintRecord = harness::MakeOpponent(20, 2);
    SetOpponentLoader(HintLoader);
    harness::GameHarness h(kPlayerHuman, kPlayerComputer);
    h.black = harness::MakeOpponent(2, 2);
    h.NewGame();
    ASSERT_EQ(h.session->PlayMove(Move(h.session->boardModel, "e2e4")), 1);
    // Runs frames until the computer has answered e2e4, which takes the move number from 1 to 2.
    // The limit of 200 frames keeps a computer that never moves from hanging the test.
    for (int i = 0; i < 200 && h.session->boardModel.MoveNumber() == 1; ++i) h.Frame(10);
    ASSERT_EQ(h.session->boardModel.MoveNumber(), 2);
    auto* computer = static_cast<ComputerPlayer*>(h.session->pBlackPlayer);
    // Cleared by hand so that the 1 expected further down can only have been set while the hint
    // was made.
    computer->bNeedsSetup = 0;

    // Brings the clock up to date first, so that whiteMs is a settled figure to compare with after
    // the pause.
    h.session->Update();
    const int32_t whiteMs = h.session->clock.white.iMilliseconds;
    const uint32_t asked = HeadlessTickCount();
    h.session->CreateHintAdvisor();
    h.session->Suspend();
    for (int i = 0; i < 200 && h.session->pHintAdvisor; ++i) {
        h.session->CreateHintAdvisor();  // asking again changes nothing
        h.Frame(1000);
    }
    // At least one whole frame of 1000 ms must have passed, or the later check that white's clock
    // stood still would prove nothing.
    ASSERT_GE(HeadlessTickCount() - asked, 1000u);
    EXPECT_EQ(h.session->pHintAdvisor, nullptr);
    EXPECT_EQ(h.session->bHintReady, 0);
    ASSERT_EQ(h.listener.Count("hint"), 1);
    // Drops the six characters of the "hint: " prefix the listener puts in front, so that the
    // sentence itself starts the string.
    ExpectReadsWell(h.listener.comments.back().substr(6));
    std::printf("%s\n", h.listener.comments.back().c_str());
    EXPECT_EQ(computer->bNeedsSetup, 1);
    EXPECT_EQ(h.session->boardModel.MoveNumber(), 2);  // a hint plays nothing

    h.session->Resume();
    // No virtual time passes between Resume and this Update, so any change in white's clock would
    // be time from the pause.
    h.session->Update();
    // The seconds the hint took are charged to nobody.
    EXPECT_EQ(h.session->clock.white.iMilliseconds, whiteMs);
    ASSERT_EQ(h.session->PlayMove(Move(h.session->boardModel, "d2d4")), 1);
    for (int i = 0; i < 200 && h.session->boardModel.MoveNumber() == 3; ++i) h.Frame(10);
    EXPECT_EQ(h.session->boardModel.MoveNumber(), 4);  // the computer set the engine up again
    EXPECT_EQ(h.controller->bEngineIsWhite, 0);
    // The loader stays set beyond this test's harness, so it is taken out again for the tests that
    // follow.
    SetOpponentLoader(nullptr);
}
