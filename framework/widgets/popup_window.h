// The framed window of the game: a frame drawn from a FrameSkin, an optional
// one-line title and a body container for the contents. Opening and closing
// can grow and shrink the frame with two damped springs; the window can be
// dragged, follow its parent's visibility and hold its parent back from
// hiding until it has closed.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"
#include "framework/util/string.h"
#include "framework/widgets/callback.h"
#include "framework/widgets/frame_skin.h"
#include "framework/widgets/widget.h"

class Label;

// Animation of every popup; off makes every show and hide immediate.
extern uint8_t g_bAnimatePopups;

// Milliseconds per spring step.
constexpr int32_t kPopupStepMs = 15;

// A damped spring; position runs from 0 to 100000 (0 % to 100 %).
struct Spring {
    int32_t iVelocity = 0;
    int32_t iPosition = 100000;
    int32_t iForce = 0;
    int32_t iMass = 100;
    int32_t iStiffness = 20;
    int32_t iDamping = 20;  // percent of the velocity lost per step
    int32_t iDisplacement = 0;

    bool AtRest() const;
    // Percent of the way: 100 at rest, else position / 1000.
    int32_t Percent() const;
    void Step();
    // The start of an opening or closing.
    void Launch();
};

class PopupWindow : public WidgetContainer {
public:
    PopupWindow(Widget* owner, const String& title, FrameSkin* skin, const ChildList* body);
    // Further own children follow the title and the body; the title then
    // lets the pen through.
    PopupWindow(Widget* owner, const String& title, FrameSkin* skin, const ChildList* body,
                const ChildList* ownChildren);
    // Untitled: the title is hidden.
    PopupWindow(Widget* owner, FrameSkin* skin, const ChildList* body);
    ~PopupWindow() override;

    bool HitTest(Point p) const override;
    void OnPenDown(Point p) override;
    void OnPenMove(Point p) override;
    void OnPenUp(Point p) override;
    void OnTick(int32_t elapsedMs) override;
    bool OnParentVisibilityChanging(bool visible) override;
    void SetVisible(bool visible) override;
    Rect GetRect() const override;
    void SetPosition(Point p) override;
    void Relayout() override;
    void Draw(Canvas& canvas) override;
    bool ChildrenAllowVisibility(bool visible) override;

    void SetFrameSkin(FrameSkin* skin);
    FrameSkin* GetFrameSkin() const { return pSkin; }
    void ShowImmediately(bool visible);
    bool IsOpen() const { return bOpen != 0; }
    void SetTitle(const String& title);
    void SetPlacement(int32_t alignment);
    void SetMinimumWidth(int32_t width);
    void SetMinimumHeight(int32_t height);
    void SetMinimumSize(int32_t width, int32_t height);
    int32_t GetMinimumWidth() const { return iMinWidth; }
    int32_t GetMinimumHeight() const { return iMinHeight; }
    void SetAnimated(bool on) { SetOption(kPopupAnimated, on); }
    void SetDraggable(bool on) { SetOption(kPopupDraggable, on); }
    void SetOpensWithParent(bool on) { SetOption(kPopupOpensWithParent, on); }
    void SetClosesWithParent(bool on) { SetOption(kPopupClosesWithParent, on); }
    void SetOptions(uint8_t options) { uOptions = options; }
    uint8_t GetOptions() const { return uOptions; }
    void SetClosedCallback(Callback* callback);
    void ClearClosedCallback();

    // Scales between the smallest frame (0) and the full one (100) per axis.
    void ScaleFrame(int32_t widthPercent, int32_t heightPercent);
    void LayoutFramePieces();

    // 1 opening, -1 closing, 0 idle.
    int32_t GetDirection() const { return iDirection; }
    // 1 a show, -1 a hide waiting for the animation to end, 0 none.
    int32_t GetPendingRequest() const { return iPendingRequest; }
    bool IsDragging() const { return bDragging != 0; }
    const Rect& GetFullRect() const { return rFull; }
    // The window at 0 %: the corners only.
    const Rect& GetContentFrameRect() const { return rContentFrame; }
    // Window-local: the eight pieces, then the background.
    const Rect& GetPieceRect(int32_t i) const { return arPieces[i]; }
    const Rect& GetBackgroundRect() const { return rBackground; }
    const Spring& GetSpring(int32_t axis) const { return aSprings[axis]; }
    Label* GetTitle() const { return pTitle; }

    // Where screens put their widgets.
    WidgetContainer* const pBody;

protected:
    Label* const pTitle;

private:
    // Allocates title and body before the container is built around them.
    PopupWindow(Widget* owner, Label* title, WidgetContainer* body, const ChildList* ownChildren);
    void Init();
    void SetOption(uint8_t bit, bool on);
    void PlaceContentFrame();
    void StartOpening();
    void StartClosing();
    void OpenNow();
    void CloseNow();
    void ShowContents(bool show);
    void RunClosedCallback();
    Point PieceSize(int32_t i) const;

    int32_t iDirection;
    FrameSkin* pSkin;
    Rect arPieces[kFramePieceCount];
    Rect rBackground;
    Rect rFull;
    Rect rContentFrame;
    int32_t iMinWidth;
    int32_t iMinHeight;
    int32_t iPlacement;
    uint8_t bOpen;
    uint8_t uOptions;
    int32_t iAnchor;
    Spring aSprings[2];
    int32_t iStepAccumulator;
    uint8_t bDrawChildren;
    Callback* pClosedCallback;
    uint8_t bDragging;
    // A show (1) or hide (-1) asked for while the animation ran the other
    // way; carried out when it ends. 0: none.
    int8_t iPendingRequest;
};
