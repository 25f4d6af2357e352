// The window that closes a game: the result and the game's length in its
// title, each player's picture, name, moves and time used (or, in a
// championship game, the ladder with the opponent's remark), and the ways
// on: back to the menus, another game of the same kind, a PGN replay of the
// game, or in an online game the end of the program.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"
#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"

class CallbackButton;
class ImageWidget;
class Label;
class RichTextBox;

// Text numbers of the dialog.
enum : int32_t {
    kTextClubWonSecondLine = 0,
    kTextGameOverOk = 6,
    kTextGameOverMenu = 23,
    kTextGameOverQuit = 24,
    kTextBlackBox = 25,
    kTextLadderBox = 27,
    kTextLadderCaption = 28,
    kTextMovesMade = 29,
    kTextOneMoveMade = 138,
    kTextOpponentsLeft = 30,
    kTextPlayAgain = 31,
    kTextLadderRound = 32,
    kTextSaveReplay = 33,
    kTextWhiteBox = 35,
    kTextReplaySavedAs = 82,
    kTextClub1Won = 1804,
    kTextClub3Won = 1805,
    kTextNextRound = 1806,
    kTextClub2Won = 1807,
};

// Sound-table entries of the three endings.
enum : int32_t {
    kSoundGameLost = 6,
    kSoundGameDrawn = 10,
    kSoundGameWon = 14,
};

// The result text of a code 1-13 (0 for any other code).
int32_t GameOverResultText(int32_t code);

// The coach's speech bubble: cell 1 of the back-button skin's grids.
class ResultBubble : public SlicedBackground {
public:
    explicit ResultBubble(Widget* owner);
    ~ResultBubble() override;
    // Takes the pieces again (the skin's grids are cut after the pack is read).
    void TakePieces();
    // Where the text goes: the rectangle less 15 on the right and 8 at the
    // bottom (the tail).
    Rect GetLayoutRect() const;
    // Layouts place the coach's pointer against that rectangle, so it joins
    // the bubble's face.
    Rect GetRect() const override { return GetLayoutRect(); }
};

class GameOverDialog : public PopupWindow {
public:
    explicit GameOverDialog(Widget* owner);
    ~GameOverDialog() override;

    // Fills the dialog for the result code; the game screen shows it then.
    void Show(int32_t code);

    // The buttons.
    void OnMenu();
    void OnAgain();
    void OnSave();
    void OnQuit();

    int32_t GetResultCode() const { return iResult; }
    bool HumanWon() const { return bHumanWon != 0; }
    // The sound-table entry of the last showing.
    int32_t GetSound() const { return iSound; }

    ImageWidget* const blackPicture;
    RichTextBox* const blackText;
    PopupWindow* const blackBox;
    ImageWidget* const whitePicture;
    RichTextBox* const whiteText;
    PopupWindow* const whiteBox;
    Label* const ladderCaption;
    RichTextBox* const ladderText;
    Label* const ladderLine1;
    Label* const ladderLine2;
    ResultBubble* const bubble;
    ImageWidget* const coachImage;
    ImageWidget* const opponentPortrait;
    RichTextBox* const remarkText;
    PopupWindow* const ladderBox;
    Label resultLabel;
    Label timeLabel;
    CallbackButton* const againButton;
    CallbackButton* const menuButton;
    CallbackButton* const saveButton;

private:
    struct Parts;
    GameOverDialog(Widget* owner, Parts* parts);
    void FillPlayer(int32_t side, ImageWidget* picture, RichTextBox* text);
    void ShowChampionship(bool humanWon);
    void LayOut(int32_t mode);

    int32_t iResult;
    int32_t iSound;
    uint8_t bHumanWon;
};
