// A page of the main menu that shows a title and a long text, scrolled by
// its bar, with a back button.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/scroll_view.h"

// The two pages of the main menu: title and body texts.
enum : int32_t {
    kTextRulesTitle = 397,
    kTextRulesBody = 755,
    kTextHowToPlayTitle = 220,
    kTextHowToPlayBody = 219,
};

struct TextStyle;

// The body with each two-column line (caption, tab, description) broken so
// that the description's further lines start at the tab stop too.
String KeepColumnsTogether(const String& body, const TextStyle* style, int32_t columnWidth);

struct InfoTextWidgets {
    explicit InfoTextWidgets(const String& body);
    ~InfoTextWidgets();

    ScrollTextView textView;
    CallbackButton backButton;
    ChildList children;
};

class InfoTextScreen : public InfoTextWidgets, public PopupWindow {
public:
    static constexpr int32_t kLinesPerPage = 15;
    static constexpr int32_t kTabStop = 155;

    // The texts themselves; the main menu fetches them from the text table.
    InfoTextScreen(Widget* owner, const String& body, const String& title);
    ~InfoTextScreen() override;

    // Shows nothing new when it opens: the text was set once.
    void OnVisibilityChanged() override {}

    // Hides the page.
    void OnBack();
};
