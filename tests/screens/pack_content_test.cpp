// The pack the build makes, held against what the screens read from it:
// every picture a screen shows is drawn at the size and in the format its
// screen lays out; every layout value a screen reads puts its widget on the
// 320x240 view, the two player panels apart from each other in every
// arrangement; and every text number the code names is written.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <map>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/layout.h"
#include "framework/resources/pack.h"
#include "framework/resources/text_table.h"
#include "framework/widgets/button.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets_probe.h"
#include "game/game_settings.h"
#include "game/opponent.h"
#include "port/device/device.h"
#include "screens/board_theme.h"
#include "screens/championship_screen.h"
#include "screens/chess_club_menu.h"
#include "screens/coach_panel.h"
#include "screens/game_screen.h"
#include "screens/intro_screen.h"
#include "screens/local_setup.h"
#include "screens/main_menu.h"
#include "screens/move_list_panel.h"
#include "screens/new_game_menu.h"
#include "screens/piece_set.h"
#include "screens/player_panel.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"
#include "framework/graphics/canvas.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets_fonts.h"
#include "support/pack_fixture.h"
#include "support/png_writer.h"
#include "support/text_util.h"

namespace {


constexpr Rect kView{0, 0, 320, 240};

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.iX >= outer.iX && inner.iY >= outer.iY && inner.iX + inner.iWidth <= outer.iX + outer.iWidth &&
           inner.iY + inner.iHeight <= outer.iY + outer.iHeight;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.iX < b.iX + b.iWidth && b.iX < a.iX + a.iWidth && a.iY < b.iY + b.iHeight && b.iY < a.iY + a.iHeight;
}

std::string Show(const Rect& r) {
    return "(" + std::to_string(r.iX) + ", " + std::to_string(r.iY) + ", " + std::to_string(r.iWidth) + ", " +
           std::to_string(r.iHeight) + ")";
}

Point LayoutPointAt(int32_t value) { return Point{GetLayoutValue(value), GetLayoutValue(value + 1)}; }
Rect LayoutRectAt(int32_t value) {
    return Rect{GetLayoutValue(value), GetLayoutValue(value + 1), GetLayoutValue(value + 2),
                GetLayoutValue(value + 3)};
}

// The coach's and the text field's pictures are named only inside their
// screens' sources.
constexpr int32_t kCoachPointerImage = 1;
constexpr int32_t kTextCursorImage = 45;

class BuiltPack : public testsupport::PackFixture {
protected:
    static Image& ImageAt(int32_t index) { return (*g_pImages)[index]; }
    static Point SizeOf(int32_t index) { return ImageAt(index).GetSize(); }
};

}  // namespace

// ---- Pictures

// Every picture a screen shows, with the format its screen draws it in:
// 2 for those drawn with the colour key on (their holes are magenta), 3 for
// pictures with soft edges over whatever lies below.
TEST_F(BuiltPack, EveryPictureAScreenShowsIsReal) {
    struct Case {
        int32_t index;
        int32_t format;
        const char* what;
    } cases[] = {
        {kCoachPointerImage, 2, "the coach's speech-bubble pointer (coach panel, game over)"},
        {kImageFirstMove, 2, "move list and replay: first move"},
        {kImageLastMove, 2, "move list and replay: last move"},
        {kIntroClipBaseImage, 2, "the intro clip's base"},
        {kTextCursorImage, 2, "the profile editor's text cursor"},
        {kImagePlay, 2, "replay: play"},
        {PlayerPanel::kTurnMarkerImage, 2, "player panel: turn marker"},
        {kChampionshipTileImage, 2, "club menu: championship tile"},
        {kLadderMarkerImage, 2, "championship: ladder marker"},
        {kLadderImage, 2, "championship: ladder"},
        {kChessClubTileImage, 2, "new-game menu: chess-club tile"},
        {kExhibitionTileImage, 2, "club menu: exhibition tile"},
        {kIntroFirstTitleImage, 3, "intro and main menu: the title"},
        {kLocalGameTileImage, 2, "new-game menu: local-game tile"},
        {kIntroSecondTitleImage, 3, "intro and main menu: the pieces"},
        {kStrengthBarImage, 2, "strength page: the bar"},
        {kStrengthScaleImage, 2, "strength page: the scale"},
        {kClubInfoTileImage, 2, "club menu: club-information tile"},
        {kVsComputerTileImage, 2, "local-game menu: vs-computer tile"},
        {kVsHumanTileImage, 2, "local-game menu: vs-human tile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point s = SizeOf(c.index);
        EXPECT_TRUE(s.iX > 1 && s.iY > 1) << "image " << c.index << " is " << s.iX << "x" << s.iY;
        EXPECT_EQ(c.format, ImageAt(c.index).GetFormat()) << "image " << c.index;
    }
    EXPECT_EQ(kMenuBackgroundImage, kIntroBackgroundImage);
    EXPECT_EQ(kMenuSecondImage, kIntroFirstTitleImage);
    EXPECT_EQ(kMenuThirdImage, kIntroSecondTitleImage);
    EXPECT_EQ(kCoachImage, kCoachPointerImage);
}

// Sizes that the screens' layouts depend on.
TEST_F(BuiltPack, PicturesHaveTheSizesTheirScreensLayOut) {
    // The strength scale is as long as the slider under it, and the bar
    // lies on the scale at layout point 23.
    const Point scale = SizeOf(kStrengthScaleImage);
    EXPECT_EQ(g_sliderLength.iWidth, scale.iX);
    const Point barAt = LayoutPointAt(kStrengthBarPointValue);
    const Point bar = SizeOf(kStrengthBarImage);
    EXPECT_TRUE(Inside(Rect{barAt.iX, barAt.iY, bar.iX, bar.iY}, Rect{0, 0, scale.iX, scale.iY}))
        << Show(Rect{barAt.iX, barAt.iY, bar.iX, bar.iY});

    // The ladder holds three clubs of six rounds and a final, one
    // highlight each, and a highlight is as wide as the ladder.
    const Point ladder = SizeOf(kLadderImage);
    EXPECT_EQ(ladder.iY, 3 * (6 * GetLayoutValue(kRoundHighlightHeightValue) + GetLayoutValue(kFinalHighlightHeightValue)));
    EXPECT_EQ(ladder.iX, GetLayoutValue(kRoundHighlightWidthValue));
    EXPECT_EQ(ladder.iX, GetLayoutValue(kFinalHighlightWidthValue));
    const Point marker = SizeOf(kLadderMarkerImage);
    EXPECT_LE(marker.iY, GetLayoutValue(kRoundHighlightHeightValue) + 4);

    // The turn marker fills the minimum the panel keeps for it.
    EXPECT_EQ((Point{9, 5}), SizeOf(PlayerPanel::kTurnMarkerImage));

    // The step buttons' marks stand on the panel button's 13-pixel face
    // inside its caption insets.
    const Margins& in = g_panelButtonSkin.captionInsets;
    for (int32_t i : {kImageFirstMove, kImageLastMove, kImagePlay}) {
        EXPECT_LE(in.iLeft + SizeOf(i).iX, 13) << i;
        EXPECT_LE(in.iTop + SizeOf(i).iY, 13) << i;
    }

    // The cursor is as high as a line of the field's text.
    const TextStyle* style = g_entrySkin.GetStyle(0);
    ASSERT_NE(nullptr, style);
    ASSERT_NE(nullptr, style->pFont);
    // It is drawn from a row above the text to a row below.
    EXPECT_EQ(style->pFont->GetHeight() + 2, SizeOf(kTextCursorImage).iY);
    EXPECT_LE(SizeOf(kTextCursorImage).iX, 3);

    // The intro clip's base covers the screen.
    EXPECT_EQ((Point{320, 240}), SizeOf(kIntroClipBaseImage));
}

// ---- Layout values

TEST_F(BuiltPack, MenuScreensCoverTheViewExactly) {
    EXPECT_EQ(Show(kView), Show(LayoutRectAt(kMenuScreenRectValue)));
    EXPECT_TRUE(Inside(LayoutRectAt(kMenuColumnRectValue), kView)) << Show(LayoutRectAt(kMenuColumnRectValue));
}

// The title and the pieces of the intro and main menu lie on the view and
// keep clear of each other and of the menu column's corner.
TEST_F(BuiltPack, TitlePicturesLieOnTheView) {
    const Point a = LayoutPointAt(2 * kIntroFirstTitlePoint), b = LayoutPointAt(2 * kIntroSecondTitlePoint);
    EXPECT_EQ(a.iX, LayoutPointAt(kMenuSecondImageValue).iX);
    EXPECT_EQ(b.iY, LayoutPointAt(kMenuThirdImageValue).iY);
    const Rect title{a.iX, a.iY, SizeOf(kIntroFirstTitleImage).iX, SizeOf(kIntroFirstTitleImage).iY};
    const Rect pieces{b.iX, b.iY, SizeOf(kIntroSecondTitleImage).iX, SizeOf(kIntroSecondTitleImage).iY};
    EXPECT_TRUE(Inside(title, kView)) << Show(title);
    EXPECT_TRUE(Inside(pieces, kView)) << Show(pieces);
    EXPECT_FALSE(Overlap(title, pieces));
    // The menu column (eight buttons) stands in the bottom-right corner;
    // the pictures keep to the left of the screen's last 100 pixels below
    // the title's line.
    EXPECT_LE(pieces.iX + pieces.iWidth, 320 - 100);
}

// The five labels under the strength slider lie on the page below the
// scale and slider, and apart from each other.
TEST_F(BuiltPack, StrengthLabelsLieOnThePageBelowTheSlider) {
    const int32_t below = SizeOf(kStrengthScaleImage).iY + 3 + 19;  // scale, gap, slider face
    const Rect page{0, 0, g_contentWidth.iX - 12, 100};
    std::vector<Rect> rects;
    for (int32_t i = 0; i < 5; ++i) {
        const Rect r = LayoutRectAt(kStrengthLabelRectValue + 4 * i);
        SCOPED_TRACE(i);
        EXPECT_GT(r.iWidth, 0);
        EXPECT_GT(r.iHeight, 0);
        EXPECT_GE(r.iY, below) << Show(r);
        EXPECT_TRUE(Inside(r, page)) << Show(r);
        for (const Rect& o : rects) EXPECT_FALSE(Overlap(r, o)) << Show(r) << " and " << Show(o);
        rects.push_back(r);
    }
}

TEST_F(BuiltPack, TheBoardViewsSquaresLieOnTheView) {
    const Rect r = g_pLayoutRects->aRects[3];
    EXPECT_EQ(r.iX, kFlatBoardGeometry.aWords[33]);
    EXPECT_EQ(r.iY, kFlatBoardGeometry.aWords[34]);
    EXPECT_GE(r.iWidth, 208);
    EXPECT_GE(r.iHeight, 208);
}

namespace {

// Every square of a board geometry on the view, as the board view places
// them (unflipped), from its origin.
std::vector<Rect> Squares(const BoardGeometry& g) {
    std::vector<Rect> out;
    const Point origin{g.aWords[33], g.aWords[34]};
    int32_t y[8];
    for (int32_t i = 0; i < 8; ++i) y[i] = g.RowBottom(i);
    int32_t below = 2 * y[0] - y[1];
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t h = below - y[i];
        for (int32_t c = 0; c < 8; ++c) {
            const int32_t w100 = g.RowSquareWidth100(i);
            out.push_back(Rect{origin.iX + g.RowLeft(i) + (c * w100 - w100 / 2) / 100, origin.iY + y[i] - h,
                               w100 / 100, h});
        }
        below = y[i];
    }
    return out;
}

// A game against the computer over the pack's piece sets, as the player
// panels and board views read it, popups opening at once; all put back as
// it was when it goes.
struct PanelGround {
    PanelGround() : animate(g_bAnimatePopups) {
        g_pPieceSetBank = &bank;
        settings.iGameMode = kGameModeVsComputer;
        g_pGameSettings = &settings;
        g_bAnimatePopups = 0;
    }
    ~PanelGround() {
        g_bAnimatePopups = animate;
        g_pGameSettings = nullptr;
        g_pPieceSetBank = nullptr;
    }
    PieceSetBank bank;
    GameSettings settings;
    const uint8_t animate;
};

}  // namespace

// The two panels in every arrangement, on a flat and on a perspective
// board, unflipped and flipped, normal and swapped, each holding the
// longest club opponent's name: each lies on the view above the tab strip,
// the two never overlap, and neither covers any square of the board (nor
// takes its taps). The name is cut to the panel's name cell.
TEST_F(BuiltPack, PlayerPanelsStandApartInEveryArrangement) {
    PanelGround ground;
    PieceSetBank& bank = ground.bank;
    GameSettings& settings = ground.settings;

    String longest;
    int32_t longestWidth = -1;
    Font* font = kSecondTextViewStyle.pFont;
    ASSERT_NE(nullptr, font);
    for (int32_t i = 0; i < kClubOpponentCount; ++i) {
        const String& name = (*g_pTexts)[kTextOpponentName + i];
        const int32_t w = font->MeasureText(name.GetBuffer(), -1, 0);
        if (w > longestWidth) {
            longestWidth = w;
            longest = name;
        }
    }
    const int32_t cell = g_pLayoutRects->aValues[PlayerPanel::kNameWidthWord - 4 * kLayoutRectCount];
    ASSERT_GT(cell, 0);
    ASSERT_GT(longestWidth, cell) << "the test wants a name that must be cut";

    {
        PlayerPanel white(nullptr, g_pLayoutRects->aRects[kWhitePlayerPanelRect], true, nullptr);
        PlayerPanel black(nullptr, g_pLayoutRects->aRects[kBlackPlayerPanelRect], false, nullptr);
        const int32_t tabsTop = 240 - 18;
        for (int32_t set = 0; set < 6; ++set) {
            settings.pPieceSet = bank.GetSet(set);
            ASSERT_NE(nullptr, settings.pPieceSet);
            const std::vector<Rect> squares = Squares(*settings.pPieceSet->pTheme->pGeometry);
            for (PlayerPanel* p : {&white, &black}) p->SetName(longest);
            for (int32_t whiteFar = 0; whiteFar < 2; ++whiteFar) {
                for (int32_t swap = 0; swap < 2; ++swap) {
                    PlayerPanel& far = whiteFar ? white : black;
                    PlayerPanel& near = whiteFar ? black : white;
                    far.Place(1);
                    near.Place(0);
                    // A tap on either panel swaps both.
                    if (swap) {
                        far.ToggleSwap();
                        near.ToggleSwap();
                    }
                    const Rect a = far.GetRect(), b = near.GetRect();
                    SCOPED_TRACE("set " + std::to_string(set) + ", white far " + std::to_string(whiteFar) +
                                 ", swap " + std::to_string(swap) + ": far " + Show(a) + ", near " + Show(b));
                    EXPECT_TRUE(Inside(a, kView));
                    EXPECT_TRUE(Inside(b, kView));
                    EXPECT_LE(a.iY + a.iHeight, tabsTop);
                    EXPECT_LE(b.iY + b.iHeight, tabsTop);
                    EXPECT_FALSE(Overlap(a, b));
                    EXPECT_EQ(a.iWidth, b.iWidth);
                    for (const Rect& sq : squares) {
                        EXPECT_FALSE(Overlap(a, sq)) << Show(sq);
                        EXPECT_FALSE(Overlap(b, sq)) << Show(sq);
                    }
                    // The name is cut to its cell and stays inside the panel (its rectangle
                    // is the panel's own).
                    for (PlayerPanel* p : {&far, &near}) {
                        const Rect name = p->GetNameLabel()->GetRect();
                        EXPECT_LE(name.iWidth, cell);
                        EXPECT_TRUE(Inside(name, Rect{0, 0, p->GetRect().iWidth, p->GetRect().iHeight})) << Show(name);
                        EXPECT_GT(p->GetNameLabel()->GetText().GetLength(), 3);
                    }
                }
            }
        }
    }
}

// Every square of both board styles lies on the view, above the tab strip,
// inside the board view's rectangle at the board's own place, so every
// square is shown and takes the pen.
TEST_F(BuiltPack, EveryBoardStyleShowsEverySquareAboveTheTabs) {
    const Rect r = g_pLayoutRects->aRects[3];
    for (const BoardGeometry* g : {&kFlatBoardGeometry, &kPerspectiveBoardGeometry}) {
        const Rect view{g->aWords[33], g->aWords[34], r.iWidth, r.iHeight};
        SCOPED_TRACE(Show(view));
        EXPECT_GE(view.iX, 0);
        EXPECT_LE(view.iX + view.iWidth, 320);
        EXPECT_LE(view.iY + view.iHeight, 240);
        for (const Rect& sq : Squares(*g)) {
            EXPECT_TRUE(Inside(sq, kView)) << Show(sq);
            EXPECT_TRUE(Inside(sq, view)) << Show(sq);
            EXPECT_LE(sq.iY + sq.iHeight, 240 - 18) << Show(sq);
        }
    }
}

// A picture of both panels over the flat board's squares, black to move,
// written beside the test log.
TEST_F(BuiltPack, APictureOfThePlayerPanelsOverTheBoard) {
    PanelGround ground;
    {
        PlayerPanel white(nullptr, g_pLayoutRects->aRects[kWhitePlayerPanelRect], true, nullptr);
        PlayerPanel black(nullptr, g_pLayoutRects->aRects[kBlackPlayerPanelRect], false, &white);
        white.SetName(String(u"Ada Lovelace"));
        black.SetName((*g_pTexts)[kTextOpponentName + 20]);
        black.Place(1);
        white.Place(0);
        white.SetTurn(false);
        black.SetTurn(true);
        black.SetClock(754);
        white.SetClock(5400);
        ChildList kids{&white, &black};
        WidgetContainer root(nullptr, kView, &kids);
        g_pRootWidget = &root;
        Canvas canvas(320, 240), screen(320, 240);
        const std::vector<Rect> squares = Squares(kFlatBoardGeometry);
        for (Canvas* c : {&canvas, &screen}) {
            FillCanvasWith(*c, 0x2945);
            for (size_t k = 0; k < squares.size(); ++k) {
                c->SetColour((k / 8 + k % 8) % 2 ? Colour(240, 217, 181) : Colour(181, 136, 99));
                c->FillRect(squares[k]);
            }
        }
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        const std::string path = std::string(BW_BINARY_DIR) + "/player_panels.png";
        EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;
        EXPECT_TRUE(black.GetTurnMarker()->IsVisible());
        EXPECT_FALSE(white.GetTurnMarker()->IsVisible());
        g_pRootWidget = nullptr;
    }
}

// ---- Texts

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text numbers that the sources under folder name by constants:
// "kText<Name> = <number>" in enums and constexprs, file and name ->
// number.
void CollectTextConstants(const std::string& folder, std::map<std::string, int32_t>& out) {
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(nullptr, dir) << folder;
    auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() < 3) continue;
        const std::string ext = name.substr(name.find_last_of('.') + 1);
        if (ext != "h" && ext != "cpp") continue;
        const std::string text = ReadAll(folder + "/" + name);
        for (size_t at = text.find("kText"); at != std::string::npos; at = text.find("kText", at + 1)) {
            if (at > 0 && ident(text[at - 1])) continue;
            size_t p = at;
            while (p < text.size() && ident(text[p])) ++p;
            const std::string constant = text.substr(at, p - at);
            while (p < text.size() && text[p] == ' ') ++p;
            if (p >= text.size() || text[p] != '=' || (p + 1 < text.size() && text[p + 1] == '=')) continue;
            ++p;
            while (p < text.size() && text[p] == ' ') ++p;
            size_t q = p;
            while (q < text.size() && std::isdigit(static_cast<unsigned char>(text[q]))) ++q;
            if (q == p || (q < text.size() && ident(text[q]))) continue;
            out[name + ": " + constant] = std::stoi(text.substr(p, q - p));
        }
    }
    closedir(dir);
}

}  // namespace

TEST_F(BuiltPack, EveryTextTheCodeNamesIsWritten) {
    const std::string root = std::string(BW_TEST_DATA) + "/../..";
    std::map<std::string, int32_t> constants;
    for (const char* folder : {"screens", "game"}) CollectTextConstants(root + "/" + folder, constants);
    ASSERT_GT(constants.size(), 200u);
    // The mark of a move without a capture is empty on purpose.
    const std::set<std::string> empty{"notation.h: kTextSanNoCapture"};
    int32_t checked = 0;
    for (const auto& [where, number] : constants) {
        if (empty.count(where)) continue;
        ASSERT_GE(number, 0) << where;
        ASSERT_LT(number, kTextCount) << where;
        EXPECT_FALSE((*g_pTexts)[number].IsEmpty()) << where << " = text #" << number << " is empty";
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

// Every remark an opponent can make after a championship game fits the
// result bubble's text box (105 wide, 4 lines).
TEST_F(BuiltPack, EveryAfterGameRemarkFitsTheResultBubble) {
    RichTextBox box(nullptr, &kSecondTextViewStyle);
    box.SetWidth(105);
    for (int32_t base : {513, 663})
        for (int32_t r = 0; r <= 60; ++r) {
            box.SetText((*g_pTexts)[base + r]);
            box.Relayout();
            EXPECT_LE(box.GetLineCount(), 4) << "text #" << base + r;
        }
}
