// Word-wrapped text in up to six styles, with tab stops and line and page
// breaks given by control codes inside the text:
//   7 d  switch to style slot d (the same d again returns to slot 0)
//   9    continue at the next tab stop
//   10   line break
//   12   page break
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/widget.h"

struct TextStyle;

constexpr int32_t kRichTextStyleSlots = 6;
constexpr int32_t kRichTextTabStops = 4;
constexpr char16_t kRichTextStyleCode = 7;
constexpr char16_t kRichTextTabCode = 9;
constexpr char16_t kRichTextLineCode = 10;
constexpr char16_t kRichTextPageCode = 12;

struct TextRun {
    int32_t iStart;   // index into the box's text
    int32_t iLength;
    uint8_t uStyle;
    int32_t iWidth;
    int32_t iTabOffset;  // pixels added before the run
    int32_t iReserved;
};

struct TextLine {
    int32_t iFirstRun;
    int32_t iEndRun;
    int32_t iWidth;
};

struct TextPage {
    int32_t iFirstLine;
    int32_t iEndLine;
};

class RichTextBox : public Widget {
public:
    RichTextBox(Widget* owner, const String& text, const TextStyle* style);
    RichTextBox(Widget* owner, const TextStyle* style);
    ~RichTextBox() override;

    void SetRect(const Rect& r) override;
    void SetPosition(Point p) override;
    void SetSize(Point size) override;
    void Relayout() override;
    void Draw(Canvas& canvas) override;

    void SetText(const String& text);
    const String& GetText() const { return sText; }
    // These only store; the next wrap uses them.
    void SetStyle(int32_t slot, const TextStyle* style);
    void SetTabStop(int32_t index, int32_t pixels);
    void SetWidth(int32_t width);
    void SetLinesPerPage(int32_t n);
    void ScrollToLine(int32_t line);
    int32_t GetWidestLine() const;
    void FitWidthToText();
    String GetLineText(int32_t line) const;
    int32_t GetLineHeight() const;
    int32_t GetLineCount() const { return iLineCount; }
    int32_t GetLinesPerPage() const { return uLinesPerPage; }
    int32_t GetFirstVisibleLine() const { return iFirstVisibleLine; }

    int32_t GetRunCount() const { return iRunCount; }
    const TextRun& GetRun(int32_t i) const { return pRuns[i]; }
    const TextLine& GetLine(int32_t i) const { return pLines[i]; }
    int32_t GetPageCount() const { return iPageCount; }
    const TextPage& GetPage(int32_t i) const { return pPages[i]; }

private:
    void Wrap();
    int32_t Measure(int32_t start, int32_t count, int32_t slot) const;
    void AddRun(const TextRun& run);
    void AddLine(const TextLine& line);
    void AddPage(const TextPage& page);

    String sText;
    const TextStyle* apStyles[kRichTextStyleSlots];
    TextRun* pRuns;
    int32_t iRunCount;
    int32_t iRunCapacity;
    TextLine* pLines;
    int32_t iLineCount;
    int32_t iLineCapacity;
    TextPage* pPages;
    int32_t iPageCount;
    int32_t iPageCapacity;
    int32_t iFirstVisibleLine;
    uint8_t uLinesPerPage;
    uint8_t uCurrentPage;
    int32_t aiTabStops[kRichTextTabStops];
};
