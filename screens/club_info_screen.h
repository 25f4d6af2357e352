// The page about the three clubs and the championship: one scrolling text
// and a back button.
#pragma once

#include <cstdint>

#include "framework/widgets/button.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/scroll_view.h"

enum : int32_t {
    kTextClubInfoTitle = 211,
    kTextClubInfo = 212,
};

// The widgets exist before the window that lists them.
struct ClubInfoWidgets {
    ClubInfoWidgets();
    ScrollTextView text;
    CallbackButton back;
    ChildList children;
};

class ClubInfoScreen : private ClubInfoWidgets, public PopupWindow {
public:
    static constexpr int32_t kLinesPerPage = 15;
    static constexpr int32_t kBackWidth = 100;
    static constexpr int32_t kGap = 5;

    explicit ClubInfoScreen(Widget* owner);
    ~ClubInfoScreen() override;

    void OnBack();

    ScrollTextView& Text() { return text; }
    CallbackButton& Back() { return back; }
};
