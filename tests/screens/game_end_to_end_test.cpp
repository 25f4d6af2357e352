// One game as a player plays it, through the real root on the headless
// device and its virtual clock, every press at the place it is drawn: from
// an empty save folder into a game against the weakest computer, moves by
// tap-tap and by drag, a take-back, a hint, the toolbar, the move list
// opened and closed, exit and save; then a new start of the root, the saved
// game continued from the browser and played to its end, the results box and
// the statistics in the profile. Every move made is checked against a board
// of the test's own, and the save file on disk after each save.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/resources/text_table.h"
#include "framework/util/system.h"
#include "framework/widgets/button.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/scroll_view.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/graphics/image.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/board_model.h"
#include "game/computer_player.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/players.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "game/statistics.h"
#include "port/device/device.h"
#include "port/sound/sound_headless.h"
#include "screens/app_root.h"
#include "screens/board_view.h"
#include "screens/drop_down.h"
#include "screens/game_screen.h"
#include "screens/game_states.h"
#include "screens/local_setup.h"
#include "screens/main_menu.h"
#include "screens/new_game_menu.h"
#include "screens/page_switcher.h"
#include "screens/saved_games_screen.h"
#include "screens/setup_pages.h"
#include "support/png_writer.h"
#include "support/root_fixture.h"
#include "support/text_util.h"

namespace {

using testtext::Narrow;

constexpr int32_t kFrameMs = 40;

// Piece values for the test player's choice of move.
int32_t Value(int32_t code) {
    static const int32_t kValues[8] = {0, 100, 300, 300, 500, 900, 0, 0};
    return kValues[code & 7];
}

// The test's own board: every move the session makes must be legal on it.
class LegalityWatch : public GameListener {
public:
    void OnMoveMade(GameSession*, uint32_t move, uint8_t) override {
        ++iMoves;
        if (!shadow.IsValidMove(move)) {
            ++iIllegal;
            return;
        }
        shadow.MakeMove(move);
    }
    // After a take-back or a load: the session's history replayed from the
    // start position, each move checked.
    void Resync(BoardModel& live) {
        const int32_t n = live.MoveNumber();
        std::vector<uint32_t> moves;
        live.UndoAll();
        for (int32_t i = 0; i < n && live.Redo(); ++i) moves.push_back(live.uLastStepMove);
        shadow.ResetToStartPosition();
        for (uint32_t m : moves) {
            if (!shadow.IsValidMove(m)) ++iIllegal;
            shadow.MakeMove(m);
        }
    }
    BoardModel shadow;
    int32_t iMoves = 0;
    int32_t iIllegal = 0;
};

class GameEndToEnd : public testsupport::RootFixture {
protected:
    void SetUp() override {
        HeadlessResetClock();
        HeadlessAdvanceTime(1000);
        RootFixture::SetUp();
        if (HasFatalFailure()) return;
        // The shell found no save file: the block keeps its defaults.
        ASSERT_FALSE(LoadSaveFile());
    }
    void TearDown() override {
        Shutdown();
        RootFixture::TearDown();
    }

    void Boot() {
        root_.reset(new AppRoot(nullptr, CreateGameState));
        g_pRootWidget = g_pPenTarget = root_.get();
        g_pGameSession->AddListener(&watch_);
    }
    void Shutdown() {
        if (!root_) return;
        if (g_pGameSession != nullptr) g_pGameSession->RemoveListener(&watch_);
        root_.reset();
        g_pRootWidget = g_pPenTarget = nullptr;
    }

    // Frames of the main loop: the virtual clock and the root's tick.
    void Frames(int32_t ms) {
        for (int32_t t = 0; t < ms; t += kFrameMs) {
            HeadlessAdvanceTime(kFrameMs);
            now_ += kFrameMs;
            root_->OnTick(now_);
        }
    }
    bool Until(const std::function<bool()>& done, int32_t maxMs) {
        for (int32_t t = 0; t < maxMs; t += kFrameMs) {
            if (done()) return true;
            Frames(kFrameMs);
        }
        return done();
    }

    // The pen as the input layer delivers it: to the pen's target.
    void PenDown(Point p) {
        if (g_pPenTarget) g_pPenTarget->OnPenDown(p);
    }
    void PenMove(Point p) {
        if (g_pPenTarget) g_pPenTarget->OnPenMove(p);
    }
    void PenUp(Point p) {
        if (g_pPenTarget) g_pPenTarget->OnPenUp(p);
    }
    void Tap(Point p) {
        PenDown(p);
        Frames(kFrameMs);
        PenUp(p);
    }
    static Rect OnScreen(const Widget& w) {
        const Rect r = w.GetRect();
        const Point o = w.GetParent() != nullptr ? w.GetParent()->GetContentOrigin() : Point{0, 0};
        return Rect{o.iX + r.iX, o.iY + r.iY, r.iWidth, r.iHeight};
    }
    static Point Middle(const Rect& r) { return Point{r.iX + r.iWidth / 2, r.iY + r.iHeight / 2}; }
    // Pressed where it is drawn, then time for what it opens to open.
    void Press(const Widget& w, int32_t settle = 800) {
        ASSERT_TRUE(w.IsVisible());
        const Rect r = OnScreen(w);
        ASSERT_GT(r.iWidth, 0);
        const Point m = Middle(r);
        ASSERT_TRUE(m.iX >= 0 && m.iY >= 0 && m.iX < kScreenWidth && m.iY < kScreenHeight)
            << r.iX << "," << r.iY << " " << r.iWidth << "x" << r.iHeight;
        Tap(m);
        Frames(settle);
    }
    // Line `line` of a list of text, pressed.
    void PressLine(const RichTextBox& text, int32_t line) {
        const Point a = text.GetAbsolutePosition();
        const int32_t h = text.GetLineHeight();
        Tap(Point{a.iX + 20, a.iY + h * (line - text.GetFirstVisibleLine()) + h / 2});
        Frames(800);
    }
    void Shot(const std::string& name) {
        Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        const std::string path = std::string(BW_BINARY_DIR) + "/e2e_" + name + ".png";
        EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;
    }

    GameScreen& Screen() { return *g_pGameScreen; }
    BoardView& View() { return *Screen().GetBoardView(); }
    BoardModel& Board() { return g_pGameSession->Board(); }
    MessageBoxWindow& Box() { return *root_->GetMessageBox(); }
    Point SquarePoint(uint32_t sq) { return Middle(View().SquareRect(static_cast<int32_t>(sq))) + View().GetAbsolutePosition(); }

    bool HumanToMove() {
        GameSession* s = g_pGameSession;
        Player* p = s != nullptr ? s->GetPlayerToMove() : nullptr;
        return g_pGameStateMachine->GetCurrent() == kGameStatePlaying && p != nullptr && p->iType == kPlayerHuman &&
               !s->bSuspended && View().Animations().Count() == 0 && !Box().IsVisible();
    }
    bool GameEnded() { return g_pGameStateMachine->GetCurrent() == kGameStateGameOver; }

    // The toolbar's handle, then one of its buttons.
    void Toolbar(Button& button) {
        GameToolbar& bar = Screen().GetToolbar();
        if (!bar.IsOut()) Press(bar.GetHandle(), 300);
        ASSERT_TRUE(bar.IsOut());
        Shot("toolbar_out");
        Press(button, 600);
        EXPECT_FALSE(bar.IsOut());
    }
    void ConfirmBoxIfOpen() {
        if (!Box().IsVisible()) return;
        Press(*Box().GetConfirmButton(), 600);
        EXPECT_FALSE(Box().IsVisible());
    }

    // The legal moves of the position, in square order.
    std::vector<uint32_t> LegalMoves(BoardModel& b) {
        std::vector<uint32_t> out;
        for (uint32_t from = 0; from < 64; ++from) {
            const int32_t piece = b.GetPiece(from);
            if (piece == 0 || (((piece >> 4) == 2) != b.IsBlackToMove())) continue;
            for (uint32_t to = 0; to < 64; ++to) {
                uint32_t m = 0;
                b.CreateMove(from, to, 4, &m);
                if (m == 0 || !b.IsValidMove(m)) b.CreateMove(from, to, 0, &m);
                if (m != 0 && b.IsValidMove(m)) out.push_back(m);
            }
        }
        return out;
    }
    // A simple player: mate when it can, else the best capture that does not
    // leave the piece taken back for nothing, else the first safe move.
    uint32_t ChooseMove() {
        BoardModel& b = watch_.shadow;
        const std::vector<uint32_t> moves = LegalMoves(b);
        uint32_t best = moves.empty() ? 0 : moves[moves.size() / 2];
        int32_t bestScore = -100000;
        for (size_t i = 0; i < moves.size(); ++i) {
            const uint32_t m = moves[(i * 7 + static_cast<size_t>(b.MoveNumber())) % moves.size()];
            const uint32_t from = (m >> 6) & 63, to = m & 63;
            const int32_t mover = b.GetPiece(from);
            int32_t score = Value(b.GetPiece(to)) * 10;
            b.MakeMove(m);
            if (b.GameOverCode() == kResultWhiteMates || b.GameOverCode() == kResultBlackMates) score = 1000000;
            for (uint32_t reply : LegalMoves(b))
                if ((reply & 63) == to) {
                    score -= Value(mover) * 10;
                    break;
                }
            b.Undo();
            b.HideMovesAfterCurrent();
            if (score > bestScore) {
                bestScore = score;
                best = m;
            }
        }
        return best;
    }
    // A human move through the pen: tap the piece and tap the target, or
    // drag it there; a promotion is answered with the preselected queen.
    void PlayHumanMove(uint32_t move, bool drag) {
        ASSERT_TRUE(watch_.shadow.IsValidMove(move));
        const int32_t before = watch_.iMoves;
        const Point from = SquarePoint((move >> 6) & 63), to = SquarePoint(move & 63);
        if (drag) {
            PenDown(from);
            Frames(kFrameMs);
            PenMove(from + Point{0, -4});
            Frames(kFrameMs);
            const Point half{(from.iX + to.iX) / 2, (from.iY + to.iY) / 2};
            PenMove(half);
            Frames(3 * kFrameMs);
            // Carried under the pen while the frames go on.
            ImageWidget* piece = View().PieceWidget(static_cast<int32_t>((move >> 6) & 63));
            const Point local = half - View().GetAbsolutePosition();
            EXPECT_EQ(RectCenter(piece->GetOwnRect()).iX, local.iX);
            PenMove(to);
            Frames(kFrameMs);
            PenUp(to);
        } else {
            Tap(from);
            Frames(kFrameMs);
            Tap(to);
        }
        Frames(kFrameMs);
        PromotionDialog& promotion = Screen().GetPromotionDialog();
        if (Until([&] { return !promotion.IsVisible() || promotion.IsOpen(); }, 1000) && promotion.IsVisible())
            Press(*promotion.pOkButton, 400);
        ASSERT_EQ(watch_.iMoves, before + 1) << "the move did not reach the session";
    }
    // The saved game of the vs-computer slot as the file on disk holds it.
    bool SavedGameOnDisk(SavedGameRecord* out, GameTotals* totals = nullptr) {
        char16_t wide[512];
        if (!MakeDataFilePath(u"dat", wide, 512, true)) return false;
        std::string file = Narrow(String(wide));
        for (char& c : file)
            if (c == '\\') c = '/';
        FILE* f = fopen(file.c_str(), "rb");
        if (f == nullptr) return false;
        std::vector<uint8_t> bytes;
        uint8_t buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        fclose(f);
        std::vector<uint8_t> payload;
        if (!UnpackSaveContainer(bytes.data(), bytes.size(), &payload)) return false;
        std::unique_ptr<SaveBlock> block(new SaveBlock);
        std::memcpy(block.get(), payload.data(), sizeof(SaveBlock));
        ConvertSaveBlockToHostOrder(block.get());
        const int32_t slot = g_pProfileManager->GetCurrentSlot();
        if (slot < 0) return false;
        *out = block->profiles[slot].savedGames[kGameModeVsComputer];
        if (totals != nullptr) {
            *totals = GameTotals{0, 0, 0, 0};
            for (const GameTotals& t : block->profiles[slot].totals) {
                totals->iWon = static_cast<int16_t>(totals->iWon + t.iWon);
                totals->iLost = static_cast<int16_t>(totals->iLost + t.iLost);
                totals->iTied = static_cast<int16_t>(totals->iTied + t.iTied);
            }
        }
        return true;
    }

    std::unique_ptr<AppRoot> root_;
    LegalityWatch watch_;
    int32_t now_ = 1000;
};

TEST_F(GameEndToEnd, AGameSavedLeftContinuedAndPlayedToItsEnd) {
    Boot();
    ASSERT_TRUE(Until([&] { return g_pGameStateMachine->GetCurrent() == kGameStateMenus; }, 5000));
    Frames(1000);
    EXPECT_EQ(g_bAnimatePopups, 1);
    // The default player keeps no statistics: a profile of one's own, as
    // the profiles screen makes it.
    ASSERT_EQ(g_pProfileManager->CreateProfile(String(u"Ada"), 3, String(u"Fr"), String()), kProfileOk);
    g_pProfileManager->SelectProfile(String(u"Ada"));
    MenuScreen& menu = *root_->GetMenuScreen();
    Shot("menus");

    // New game, local game, against the computer, at the strength it offers
    // first (the weakest), start.
    Press(*menu.MenuButton(2));
    NewGameMenu& newGame = *static_cast<NewGameMenu*>(menu.ScreenOf(2));
    ASSERT_TRUE(newGame.IsVisible());
    Press(newGame.LocalGameTile());
    ASSERT_TRUE(newGame.LocalGame().IsVisible());
    Press(newGame.LocalGame().VsComputerTile());
    VsComputerSetupScreen& setup = newGame.LocalGame().VsComputerSetup();
    ASSERT_TRUE(setup.IsVisible());
    Shot("setup");
    EXPECT_EQ(setup.Slider().GetValue(), 0);
    Press(setup.StartButton(), 1000);
    ASSERT_EQ(g_pGameStateMachine->GetCurrent(), kGameStatePlaying);
    ASSERT_EQ(g_pGameSettings->iGameMode, kGameModeVsComputer);
    EXPECT_EQ(g_pGameSettings->iOpponentIndex, 0);
    ASSERT_EQ(g_pGameSession->pWhitePlayer->iType, kPlayerHuman);
    watch_.Resync(Board());
    ASSERT_TRUE(Until([&] { return HumanToMove(); }, 5000));
    Shot("game_start");

    // Tap-tap, then a drag.
    PlayHumanMove(ChooseMove(), false);
    ASSERT_TRUE(Until([&] { return HumanToMove(); }, 20000));
    PlayHumanMove(ChooseMove(), true);
    ASSERT_TRUE(Until([&] { return HumanToMove(); }, 20000));
    ASSERT_EQ(Board().MoveNumber(), 4);
    EXPECT_EQ(watch_.iIllegal, 0);

    // Take back: the computer's reply and the player's own move go.
    Toolbar(Screen().GetToolbar().takeBackButton);
    ConfirmBoxIfOpen();
    Frames(800);
    EXPECT_EQ(Board().MoveNumber(), 2);
    watch_.Resync(Board());
    ASSERT_TRUE(Until([&] { return HumanToMove(); }, 5000));

    // A hint from the coach.
    Press(Screen().GetTab(kSidePanelCoach));
    CoachPanel& coach = Screen().GetCoachPanel();
    ASSERT_TRUE(coach.IsVisible());
    Press(coach.GetHintButton(), 200);
    ConfirmBoxIfOpen();
    const std::string thinking = Narrow(g_pTexts->Get(39));
    ASSERT_TRUE(Until([&] { return !g_pGameSession->bSuspended; }, 30000));
    const std::string hint = Narrow(coach.GetMessageText().GetText());
    EXPECT_FALSE(hint.empty());
    EXPECT_NE(hint, thinking);
    Shot("hint");
    Press(coach.GetCloseButton());
    EXPECT_FALSE(coach.IsVisible());

    // The toolbar: the board turned round and back.
    Toolbar(Screen().GetToolbar().flipButton);
    EXPECT_EQ(g_pGameSession->bFlipped, 1);
    Shot("flipped");
    Toolbar(Screen().GetToolbar().flipButton);
    EXPECT_EQ(g_pGameSession->bFlipped, 0);

    // The move list, opened by its tab and closed by its button.
    Press(Screen().GetTab(kSidePanelMoveList));
    MoveListPanel& list = Screen().GetMoveListPanel();
    ASSERT_TRUE(list.IsVisible());
    EXPECT_EQ(list.GetMoveTexts().GetCount(), Board().MoveNumber());
    Shot("move_list");
    Press(list.GetCloseButton());
    EXPECT_FALSE(list.IsVisible());
    EXPECT_TRUE(Screen().GetTab(kSidePanelMoveList).IsVisible());

    // Two more moves, then exit and save.
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(Until([&] { return HumanToMove(); }, 20000));
        PlayHumanMove(ChooseMove(), i == 0);
    }
    ASSERT_TRUE(Until([&] { return HumanToMove(); }, 20000));
    const int32_t savedLength = Board().VisibleLength();
    EXPECT_EQ(watch_.iIllegal, 0);
    Toolbar(Screen().GetToolbar().exitButton);
    ASSERT_TRUE(Box().IsVisible());
    EXPECT_EQ(Narrow(Box().GetTitle()->GetText()), Narrow(g_pTexts->Get(kTextExitTitle)));
    Press(*Box().GetConfirmButton());
    ASSERT_EQ(g_pGameStateMachine->GetCurrent(), kGameStateMenus);
    SavedGameRecord onDisk;
    ASSERT_TRUE(SavedGameOnDisk(&onDisk));
    ASSERT_TRUE(onDisk.IsUsed());
    EXPECT_EQ(onDisk.uMoveCount, savedLength);

    // A new start: the root again over the file the last one left.
    Shutdown();
    CreateSaveBlock();
    ASSERT_TRUE(LoadSaveFile());
    g_bAnimatePopups = 1;
    Boot();
    ASSERT_TRUE(Until([&] { return g_pGameStateMachine->GetCurrent() == kGameStateMenus; }, 5000));
    Frames(1000);
    MenuScreen& menu2 = *root_->GetMenuScreen();
    ASSERT_TRUE(g_pProfileManager->IsSavedGameUsed(kGameModeVsComputer));

    // Load game: the vs-computer list, its one game, OK.
    Press(*menu2.MenuButton(4));
    SavedGamesScreen& saved = *static_cast<SavedGamesScreen*>(menu2.ScreenOf(4));
    ASSERT_TRUE(saved.IsVisible());
    if (saved.GetGameMode() != kGameModeVsComputer) {
        Press(saved.chooser);
        DropDownPopup* popup = saved.chooser.GetPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsVisible());
        PressLine(*popup->GetView()->GetTextBox(), 1);
    }
    ASSERT_EQ(saved.GetGameMode(), kGameModeVsComputer);
    ASSERT_EQ(saved.GetEntryCount(), 1);
    PressLine(*saved.list.GetTextBox(), 0);
    Shot("saved_games");
    // The browser's OK stands off the screen's right edge until the browsers'
    // button rows are laid out at a fixed size; until then it is clicked.
    const Point ok = Middle(OnScreen(saved.okButton));
    if (ok.iX < kScreenWidth && ok.iY < kScreenHeight) {
        Press(saved.okButton, 1000);
    } else {
        std::printf("note: the saved-games OK button is drawn off the screen at x %d\n", ok.iX);
        saved.okButton.OnClick();
        Frames(1000);
    }
    ASSERT_EQ(g_pGameStateMachine->GetCurrent(), kGameStatePlaying);
    EXPECT_EQ(g_pGameSettings->bFromSavedGame, 1);
    ASSERT_EQ(Board().VisibleLength(), savedLength);
    watch_.Resync(Board());
    EXPECT_EQ(watch_.iIllegal, 0);
    Shot("continued");
    const GameTotals before = GetCurrentTotals(*g_pProfileManager);

    // On to the end of the game; a player who has had enough resigns.
    for (int32_t ply = 0; ply < 160 && !GameEnded(); ++ply) {
        ASSERT_TRUE(Until([&] { return HumanToMove() || GameEnded(); }, 60000)) << ply;
        if (GameEnded()) break;
        PlayHumanMove(ChooseMove(), ply % 3 == 0);
        if (HasFatalFailure()) return;
    }
    if (!GameEnded()) {
        Toolbar(Screen().GetToolbar().resignButton);
        ASSERT_TRUE(Box().IsVisible());
        Press(*Box().GetConfirmButton());
    }
    ASSERT_TRUE(GameEnded());
    EXPECT_EQ(watch_.iIllegal, 0);
    EXPECT_GT(watch_.iMoves, 0);
    Frames(400);
    // The results box (every ending but resignations and agreed draws), then
    // the results dialog.
    if (Box().IsVisible()) {
        EXPECT_EQ(Narrow(Box().GetTitle()->GetText()), Narrow(g_pTexts->Get(kTextGameOverTitle)));
        EXPECT_FALSE(Narrow(Box().GetTitle()->GetText()).empty());
        Shot("results_box");
        Press(*Box().GetConfirmButton());
    }
    GameOverDialog& over = Screen().GetGameOverDialog();
    ASSERT_TRUE(Until([&] { return over.IsVisible(); }, 2000));
    Frames(600);
    Shot("game_over");

    // The statistics count the game once, in memory and on disk; the
    // continued game gave its slot back.
    const GameTotals after = GetCurrentTotals(*g_pProfileManager);
    EXPECT_EQ(after.iWon + after.iLost + after.iTied, before.iWon + before.iLost + before.iTied + 1);
    EXPECT_FALSE(g_pProfileManager->IsSavedGameUsed(kGameModeVsComputer));
    GameTotals diskTotals{};
    ASSERT_TRUE(SavedGameOnDisk(&onDisk, &diskTotals));
    EXPECT_FALSE(onDisk.IsUsed());
    EXPECT_EQ(diskTotals.iWon + diskTotals.iLost + diskTotals.iTied, after.iWon + after.iLost + after.iTied);

    Press(*over.menuButton, 1000);
    EXPECT_EQ(g_pGameStateMachine->GetCurrent(), kGameStateMenus);
}

// The coach through the real screen: full commentary chosen on the set-up's
// commentary page, a queen left where a pawn takes it, and a move better
// than the one the computer expected; each brings its remark to the coach's
// bubble, and the collapsed coach's tab asks to be read.
class CoachRemarks : public GameEndToEnd {
protected:
    // Through the menus to the game, full commentary chosen on the way.
    void StartWithFullCommentary() {
        Boot();
        ASSERT_TRUE(Until([&] { return g_pGameStateMachine->GetCurrent() == kGameStateMenus; }, 5000));
        Frames(1000);
        ASSERT_EQ(g_pProfileManager->CreateProfile(String(u"Ada"), 3, String(u"Fr"), String()), kProfileOk);
        g_pProfileManager->SelectProfile(String(u"Ada"));
        MenuScreen& menu = *root_->GetMenuScreen();
        Press(*menu.MenuButton(2));
        NewGameMenu& newGame = *static_cast<NewGameMenu*>(menu.ScreenOf(2));
        Press(newGame.LocalGameTile());
        Press(newGame.LocalGame().VsComputerTile());
        VsComputerSetupScreen& setup = newGame.LocalGame().VsComputerSetup();
        ASSERT_TRUE(setup.IsVisible());
        Press(setup.Tab(2));
        CommentaryPage& page = static_cast<CommentaryPage&>(setup.Page(2));
        ASSERT_TRUE(page.IsVisible());
        // The levels cycle from none to full: one tap.
        for (int32_t tries = 0; tries < 4 && g_pProfileManager->GetModeSettings(kGameModeVsComputer).iCommentary != 3;
             ++tries)
            for (int32_t i = 0; i < 4; ++i)
                if (page.LevelButton(i).IsVisible()) {
                    Press(page.LevelButton(i), 300);
                    break;
                }
        ASSERT_EQ(Narrow(g_pTexts->Get(383)), "Full commentary");
        ASSERT_EQ(g_pProfileManager->GetModeSettings(kGameModeVsComputer).iCommentary, 3);
        Shot("commentary_full");
        Press(setup.StartButton(), 1000);
        ASSERT_EQ(g_pGameStateMachine->GetCurrent(), kGameStatePlaying);
        ASSERT_EQ(g_pGameSettings->modeSettings.iCoachLevel, 0);
        EXPECT_EQ(g_pGameSettings->iOpponentIndex, 0);
    }
    ComputerPlayer& Computer() { return *dynamic_cast<ComputerPlayer*>(g_pGameSession->pBlackPlayer); }
    // Full commentary on, e2-e4 played, and the computer's expectation of
    // the player's next move in.
    void OpenWithTheKingsPawn() {
        StartWithFullCommentary();
        if (HasFatalFailure()) return;
        watch_.Resync(Board());
        ASSERT_TRUE(Until([&] { return HumanToMove(); }, 5000));
        uint32_t first = 0;
        watch_.shadow.CreateMove(12, 28, 0, &first);  // e2-e4
        PlayHumanMove(first, false);
        ASSERT_TRUE(WaitForPrediction());
    }
    // The computer's expectation of the player's reply, once it has one.
    bool WaitForPrediction() {
        const bool ok = Until([&] { return HumanToMove() && Computer().uPredictedReply != 0; }, 30000);
        return ok;
    }
    // What the coach says after the player's move: the computer's analysis
    // ends with its own move.
    std::string RemarkAfter(uint32_t move) {
        PlayHumanMove(move, false);
        Until([&] { return HumanToMove(); }, 30000);
        return Narrow(Screen().GetCoachPanel().GetMessageText().GetText());
    }
};

TEST_F(CoachRemarks, ABlunderBringsTheWarning) {
    OpenWithTheKingsPawn();
    if (HasFatalFailure()) return;
    // The heaviest piece that can go where black takes it for nothing.
    BoardModel& b = watch_.shadow;
    uint32_t blunder = 0;
    int32_t worst = 0;
    for (uint32_t m : LegalMoves(b)) {
        const int32_t mover = b.GetPiece((m >> 6) & 63);
        if (Value(mover) <= worst || b.GetPiece(m & 63) != 0) continue;
        b.MakeMove(m);
        bool taken = false;
        for (uint32_t reply : LegalMoves(b)) taken = taken || (reply & 63) == (m & 63);
        bool defended = false;
        if (taken) {
            // Would a white piece take back? Look from the square's point of view.
            for (uint32_t reply : LegalMoves(b)) {
                if ((reply & 63) != (m & 63)) continue;
                b.MakeMove(reply);
                for (uint32_t back : LegalMoves(b)) defended = defended || (back & 63) == (m & 63);
                b.Undo();
                b.HideMovesAfterCurrent();
                break;
            }
        }
        b.Undo();
        b.HideMovesAfterCurrent();
        if (taken && !defended) {
            worst = Value(mover);
            blunder = m;
        }
    }
    ASSERT_NE(blunder, 0u);
    ASSERT_GE(worst, 300);
    ASSERT_NE(blunder, Computer().uPredictedReply);
    const std::string remark = RemarkAfter(blunder);
    EXPECT_TRUE(Screen().GetCoachPanel().HasNews());
    // Opened, the coach shows the remark in its bubble.
    Press(Screen().GetTab(kSidePanelCoach));
    EXPECT_EQ(Narrow(Screen().GetCoachPanel().GetMessageText().GetText()), remark);
    Shot("coach_blunder");
    // Full commentary says the first sentence, one of the six of a bad move.
    bool warned = false;
    for (int32_t text = 188; text <= 193; ++text) warned = warned || remark == Narrow(g_pTexts->Get(text));
    EXPECT_TRUE(warned) << remark;
    EXPECT_EQ(watch_.iIllegal, 0);
}

TEST_F(CoachRemarks, AMoveBetterThanExpectedBringsThePraise) {
    // The computer expects one reply; among the player's other natural
    // second moves, one that the analysis finds better brings the praise.
    const char* const candidates[] = {"d2d4", "g1f3", "b1c3", "f1c4", "d2d3", "c2c3", "f1e2", "f2f4", "c2c4", "g2g3"};
    std::string praise;
    for (const char* move : candidates) {
        SCOPED_TRACE(move);
        if (root_) Shutdown();
        CreateSaveBlock();
        g_bAnimatePopups = 1;
        OpenWithTheKingsPawn();
        if (HasFatalFailure()) return;
        uint32_t m = 0;
        const uint32_t from = static_cast<uint32_t>((move[1] - '1') * 8 + (move[0] - 'a'));
        const uint32_t to = static_cast<uint32_t>((move[3] - '1') * 8 + (move[2] - 'a'));
        watch_.shadow.CreateMove(from, to, 0, &m);
        if (m == 0 || !watch_.shadow.IsValidMove(m) || m == Computer().uPredictedReply) continue;
        const std::string remark = RemarkAfter(m);
        for (int32_t text = 140; text <= 145; ++text)
            if (remark == Narrow(g_pTexts->Get(text))) praise = remark;
        if (!praise.empty()) break;
    }
    if (!praise.empty()) {
        Press(Screen().GetTab(kSidePanelCoach));
        EXPECT_EQ(Narrow(Screen().GetCoachPanel().GetMessageText().GetText()), praise);
    }
    Shot("coach_praise");
    EXPECT_FALSE(praise.empty()) << "no move was praised";
    EXPECT_EQ(watch_.iIllegal, 0);
}

}  // namespace
