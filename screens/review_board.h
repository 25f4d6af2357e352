// A second, small board view over a private copy of the live game: it can
// be stepped back and forward and moves can be tried on it without touching
// the live game. It listens to the live session too, and takes the live
// game over again whenever it is asked to step after trying moves.
#pragma once

#include <cstdint>

#include "framework/widgets/popup_window.h"
#include "game/game_settings.h"
#include "screens/board_view.h"

class GameSession;

constexpr int32_t kTextReviewBoardTitle = 135;
constexpr int32_t kReviewPieceSet = 6;

class ReviewBoardView : public BoardView {
public:
    // Follows `live` (the application's session unless told otherwise).
    explicit ReviewBoardView(Widget* owner);
    ReviewBoardView(Widget* owner, GameSession* live);
    ~ReviewBoardView() override;

    // Stops following the previous live session and follows this one (null:
    // none).
    void FollowLiveSession(GameSession* live);
    // Loads the live game into the private session, framed as a bulk change.
    void CopyLiveGame();

    void StepBack() override;
    void StepForward() override;
    void ToStart() override;
    void ToEnd() override;
    void GoToMove(int32_t moveNumber) override;

    void OnMoveMade(GameSession* session, uint32_t move, uint8_t flags) override;
    void OnIllegalMove(GameSession* session) override;
    void OnPositionChanged(GameSession* session) override;
    void OnBoardFlipped(GameSession* session) override;
    void OnPieceDragged(GameSession* session, const Point& pen, uint32_t square) override;
    void OnPiecePickedUp(GameSession* session, uint32_t square) override;
    void OnSelectionEnded(GameSession* session) override;
    void OnNewGame(GameSession* session) override;

    GameSession* GetReviewSession() const { return pReviewSession; }
    GameSession* GetLiveSession() const { return pLive; }
    GameSettings& GetSettings() { return settings; }
    int32_t GetStepsBack() const { return iStepsBack; }
    bool IsDiverged() const { return bDiverged != 0; }

private:
    void Init(GameSession* live);
    // Back to the live game, as many moves behind it as before.
    void ResyncWithLive();

    GameSettings settings;
    GameSession* pReviewSession;
    int32_t iStepsBack;
    uint8_t bDiverged;
    GameSession* pLive;
};

struct ReviewBoardPanelParts {
    explicit ReviewBoardPanelParts(GameSession* live) : view(nullptr, live) {}
    ReviewBoardView view;
};

class ReviewBoardPanel : private ReviewBoardPanelParts, public PopupWindow {
public:
    explicit ReviewBoardPanel(Widget* owner);
    ReviewBoardPanel(Widget* owner, GameSession* live);
    ~ReviewBoardPanel() override;

    ReviewBoardView& GetView() { return view; }
};
