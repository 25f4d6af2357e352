// One line of text in one style, sized to that line.
#pragma once

#include "framework/util/string.h"
#include "framework/widgets/widget.h"

struct TextStyle;

class Label : public Widget {
public:
    Label(Widget* owner, const String& text, const TextStyle* style);
    Label(Widget* owner, const TextStyle* style);
    ~Label() override;

    void SetRect(const Rect& r) override;
    void SetPosition(Point p) override;
    void Relayout() override;
    void Draw(Canvas& canvas) override;

    void SetText(const String& text);
    const String& GetText() const { return sText; }
    void SetStyle(const TextStyle* style);
    const TextStyle* GetStyle() const { return pStyle; }

private:
    String sText;
    // Borrowed, not owned: the destructor leaves it alone, so the style must outlive the label.
    // Null is allowed; Draw then shows nothing and Relayout keeps the size.
    const TextStyle* pStyle;
};
