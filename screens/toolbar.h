// The game's action column: a toolbar that hides below the bottom edge of
// its parent with only its handle showing, and rises when the handle is
// tapped. Any action button lets it sink back after running.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/widget.h"

class SlideToolbar;

// Texts of the game toolbar.
constexpr int32_t kTextToolbarExit = 97;
constexpr int32_t kTextToolbarOptions = 113;
constexpr int32_t kTextToolbarFlip = 127;
constexpr int32_t kTextToolbarTakeBack = 132;
constexpr int32_t kTextToolbarResign = 126;
constexpr int32_t kTextToolbarOfferDraw = 116;
constexpr int32_t kTextToolbarHandle = 276;

constexpr int32_t kGameToolbarButtons = 6;

class ToolbarButton : public CallbackButton {
public:
    ToolbarButton(Widget* owner, const String& caption, ButtonSkin* skin, SlideToolbar* toolbar);
    ~ToolbarButton() override;

    void OnPenUp(Point p) override;

    void SetToolbar(SlideToolbar* toolbar) { pToolbar = toolbar; }
    SlideToolbar* GetToolbar() const { return pToolbar; }

private:
    SlideToolbar* pToolbar;
};

// Built before the container so that it can be its first child.
struct SlideToolbarHandle {
    SlideToolbarHandle(const String& caption, ButtonSkin* skin);
    CallbackButton handle;
};

class SlideToolbar : private SlideToolbarHandle, public WidgetContainer {
public:
    // The children are the handle followed by the buttons, in that order.
    SlideToolbar(Widget* owner, const String& handleCaption, Button* const* buttons, int32_t count,
                 ButtonSkin* handleSkin);
    ~SlideToolbar() override;

    virtual void Toggle();

    void LayoutButtons();
    void SlideOut();
    void SlideIn();

    bool IsOut() const { return bOut != 0; }
    CallbackButton& GetHandle() { return handle; }

private:
    uint8_t bOut;
};

// Built before the toolbar so that they can be its children.
struct GameToolbarButtons {
    GameToolbarButtons();
    ToolbarButton exitButton;
    ToolbarButton optionsButton;
    ToolbarButton flipButton;
    ToolbarButton takeBackButton;
    ToolbarButton resignButton;
    ToolbarButton drawButton;
    // The column's order from the top.
    Button* apColumn[kGameToolbarButtons];
};

// The six game actions; the game screen gives each button its callback.
class GameToolbar : public GameToolbarButtons, public SlideToolbar {
public:
    explicit GameToolbar(Widget* owner);
    ~GameToolbar() override;
};
