// The small modal window that asks which piece a human's pawn becomes: the
// four pieces in the mover's colour, each over its radio button, and OK,
// which plays the move through the session.
#pragma once

#include <cstdint>

#include "framework/widgets/button_group.h"
#include "framework/widgets/popup_window.h"
#include "game/game_listener.h"

class CallbackButton;
class ImageWidget;
class Label;
class RadioButton;

// The promotion codes BoardModel::CreateMove takes, in the dialog's order.
enum PromotionChoice : int32_t {
    kPromotionKnight = 1,
    kPromotionBishop = 2,
    kPromotionRook = 3,
    kPromotionQueen = 4,
};

constexpr int32_t kPromotionPieceCount = 4;

// Text numbers of the dialog.
enum : int32_t {
    kTextOk = 6,
    kTextPromotionPrompt = 72,
    kTextPromotionTitle = 73,
};

class PromotionDialog : public PopupWindow, public GameListener {
public:
    explicit PromotionDialog(Widget* owner);
    ~PromotionDialog() override;

    void OnPromotionNeeded(GameSession* session, int32_t side, uint32_t from, uint32_t to) override;
    // A question left open by the last game is no question in the next.
    void OnNewGame(GameSession* session) override;

    // Fills the pictures for a side (1 white, 0 black) and lays the window out.
    void FillForSide(int32_t side);
    // The OK button's click: the move with the chosen piece goes to the session.
    void OnOk();
    // The group's selection; always accepted.
    int32_t OnChoice(int32_t value);

    int32_t GetChoice() const { return iChoice; }
    uint32_t GetFrom() const { return uFrom; }
    uint32_t GetTo() const { return uTo; }
    GameSession* GetSession() const { return pSession; }

    // Queen, rook, knight, bishop.
    ImageWidget* apPieces[kPromotionPieceCount];
    ImageWidget* apBadges[kPromotionPieceCount];
    RadioButton* apRadios[kPromotionPieceCount];
    ButtonGroup group;
    Label* const pPrompt;
    CallbackButton* const pOkButton;

private:
    struct Parts;
    PromotionDialog(Widget* owner, Parts* parts);

    int32_t iChoice;
    uint32_t uFrom;
    uint32_t uTo;
    GameSession* pSession;
};

// The codes of the four columns, queen first.
extern const int32_t kPromotionCodes[kPromotionPieceCount];
// The piece types shown above them (queen 5, rook 4, knight 2, bishop 3).
extern const int32_t kPromotionPieceTypes[kPromotionPieceCount];
