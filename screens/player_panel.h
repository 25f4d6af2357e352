// The small framed window beside the board for each side: the player's
// name, the side's clock, a king of the side's colour and a turn marker.
// The game screen fills it and feeds it the clock; the panel only formats
// and places. Tapping either panel moves both to their other positions.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"
#include "framework/util/string.h"
#include "framework/widgets/popup_window.h"

class ImageWidget;
class Label;

class PlayerPanel : public PopupWindow {
public:
    static constexpr int32_t kSideIconStrip = 12;
    static constexpr int32_t kTurnMarkerImage = 122;
    static constexpr int32_t kKingPieceSet = 6;
    static constexpr int32_t kWhiteKing = 0x16;
    static constexpr int32_t kBlackKing = 0x26;
    // Tutorial games name the sides with these texts.
    static constexpr int32_t kTutorialWhiteText = 741;
    static constexpr int32_t kTutorialBlackText = 740;
    // Layout points of the two arrangements, normal and swapped.
    static constexpr int32_t kFarPoint = 4;
    static constexpr int32_t kFarSwappedPoint = 11;
    static constexpr int32_t kNearPoint = 6;
    static constexpr int32_t kNearSwappedPoint = 12;
    // A perspective board's wide near rows leave no room at its lower
    // corners, so there the panels stand along its free top band.
    static constexpr int32_t kPerspectiveFarPoint = 24;
    static constexpr int32_t kPerspectiveFarSwappedPoint = 25;
    static constexpr int32_t kPerspectiveNearPoint = 26;
    static constexpr int32_t kPerspectiveNearSwappedPoint = 27;
    // Word of the layout-rectangle record with the name cell's width.
    static constexpr int32_t kNameWidthWord = 38;
    static constexpr int32_t kNameGap = 10;

    // The game screen gives white's panel layout rectangle 6, black's 4.
    PlayerPanel(Widget* owner, const Rect& layout, bool white, PlayerPanel* partner);
    ~PlayerPanel() override;

    void OnPenUp(Point p) override;

    void SetName(const String& name);
    void SetDescription(const String& text);
    void SetTurn(bool turn);
    void SetClock(int32_t seconds);
    // Arrangement 1: the far side of the board, name first; 0: the near side.
    void Arrange(int32_t arrangement);
    void Place(int32_t arrangement);
    void SetPartner(PlayerPanel* partner) { pPartner = partner; }
    // Moves this panel to its other position (the partner stays).
    void ToggleSwap();

    Label* GetNameLabel() const { return nameLabel; }
    Label* GetDescriptionLabel() const { return descriptionLabel; }
    Label* GetClockLabel() const { return clockLabel; }
    ImageWidget* GetSideIcon() const { return sideIcon; }
    ImageWidget* GetTurnMarker() const { return turnMarker; }
    int32_t GetArrangement() const { return bArrangement; }
    bool IsWhite() const { return bWhite != 0; }
    bool IsSwapped() const { return bSwapped != 0; }
    bool IsTurn() const { return bTurn != 0; }
    int32_t GetShownSeconds() const { return iShownSeconds; }
    PlayerPanel* GetPartner() const { return pPartner; }

private:
    PlayerPanel(Widget* owner, const Rect& layout, bool white, PlayerPanel* partner, Label* name,
                Label* description, Label* clock, ImageWidget* turnMarker, ImageWidget* sideIcon);

    Label* const nameLabel;
    Label* const descriptionLabel;
    Label* const clockLabel;
    ImageWidget* const sideIcon;
    ImageWidget* const turnMarker;
    uint8_t bArrangement;
    uint8_t bWhite;
    uint8_t bSwapped;
    uint8_t bTurn;
    int32_t iShownSeconds;
    PlayerPanel* pPartner;
};
