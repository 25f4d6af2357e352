/*
 * Breaks a text with control codes into runs, lines and pages, and draws them. Wrap rebuilds three
 * arrays that index into one another: a page names a range of lines, a line a range of runs, and a
 * run a range of characters in sText. The setters for text and size wrap again, while moving the
 * box only invalidates it. Draw follows the same ranges and relies on the widths stored by the
 * last wrap.
 */
#include "framework/widgets/rich_text_box.h"

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/font.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/text_style.h"

namespace {

constexpr int32_t kArrayGrowth = 32;

// Grows the array by 32 entries when it is full. Value must not be an element of the array itself,
// because growing deletes the old storage before value is stored. Wrap only resets the counts, so
// the storage is reused.
template <class T>
void Append(T*& array, int32_t& count, int32_t& capacity, const T& value) {
    if (count == capacity) {
        const int32_t grown = capacity + kArrayGrowth;
        T* bigger = new T[grown];
        for (int32_t i = 0; i < count; ++i) bigger[i] = array[i];
        delete[] array;
        array = bigger;
        capacity = grown;
    }
    array[count++] = value;
}

// The terminating 0 counts too, which stops the word scans in Wrap at the end of the text.
bool EndsWord(char16_t c) { return c <= 32; }

// Only these codes end a run; a blank ends a word but stays inside its run.
bool EndsRun(char16_t c) {
    return c == 0 || c == kRichTextStyleCode || c == kRichTextTabCode || c == kRichTextLineCode ||
           c == kRichTextPageCode;
}

}  // namespace

RichTextBox::RichTextBox(Widget* owner, const String& text, const TextStyle* style)
    : RichTextBox(owner, style) {
    SetText(text);
}

RichTextBox::RichTextBox(Widget* owner, const TextStyle* style)
    : Widget(owner, Rect{0, 0, 800, 800}),
      pRuns(new TextRun[1]),
      iRunCount(0),
      iRunCapacity(1),
      pLines(nullptr),
      iLineCount(0),
      iLineCapacity(0),
      pPages(nullptr),
      iPageCount(0),
      iPageCapacity(0),
      iFirstVisibleLine(0),
      uLinesPerPage(1),
      uCurrentPage(0),
      aiTabStops{0, 0, 0, 0} {
    // Every slot starts with the same style, so style codes change nothing visible until SetStyle
    // fills other slots.
    for (const TextStyle*& s : apStyles) s = style;
}

RichTextBox::~RichTextBox() {
    delete[] pRuns;
    delete[] pLines;
    delete[] pPages;
}

void RichTextBox::AddRun(const TextRun& run) { Append(pRuns, iRunCount, iRunCapacity, run); }
void RichTextBox::AddLine(const TextLine& line) { Append(pLines, iLineCount, iLineCapacity, line); }
void RichTextBox::AddPage(const TextPage& page) { Append(pPages, iPageCount, iPageCapacity, page); }

void RichTextBox::SetText(const String& text) {
    // Compares buffers, not characters: equal text held in another buffer is wrapped again.
    if (text.GetBuffer() == sText.GetBuffer()) return;
    sText = text;
    Wrap();
    InvalidateWidget(this);
}

void RichTextBox::SetStyle(int32_t slot, const TextStyle* style) {
    if (slot >= 0 && slot < kRichTextStyleSlots) apStyles[slot] = style;
}

void RichTextBox::SetTabStop(int32_t index, int32_t pixels) {
    if (index >= 0 && index < kRichTextTabStops) aiTabStops[index] = pixels;
}

void RichTextBox::SetRect(const Rect& r) {
    if (r == rRect) return;
    rRect = r;
    Wrap();
}

void RichTextBox::SetSize(Point size) {
    if (size == GetSize()) return;
    rRect.iWidth = size.iX;
    rRect.iHeight = size.iY;
    Wrap();
}

void RichTextBox::SetWidth(int32_t width) {
    if (width == rRect.iWidth) return;
    rRect.iWidth = width;
    Wrap();
}

void RichTextBox::SetPosition(Point p) {
    if (p == GetPosition()) return;
    InvalidateWidget(this);
    rRect.iX = p.iX;
    rRect.iY = p.iY;
}

int32_t RichTextBox::GetLineHeight() const {
    return apStyles[0] != nullptr ? apStyles[0]->iLineHeight : 0;
}

// The height is set first because Wrap derives the lines per page from it again: 5 lines of 20
// pixels give a height of 100, and 100 / 20 is 5.
void RichTextBox::SetLinesPerPage(int32_t n) {
    if (n == uLinesPerPage) return;
    rRect.iHeight = n * GetLineHeight();
    uLinesPerPage = static_cast<uint8_t>(n);
    Wrap();
}

int32_t RichTextBox::Measure(int32_t start, int32_t count, int32_t slot) const {
    const TextStyle* style = apStyles[slot];
    if (count <= 0 || style == nullptr || style->pFont == nullptr) return 0;
    return style->pFont->MeasureText(sText.GetBuffer() + start, count, style->sSpacing);
}

void RichTextBox::Wrap() {
    const int32_t lineHeight = GetLineHeight();
    const int32_t perPage = lineHeight > 0 ? static_cast<uint8_t>(rRect.iHeight / lineHeight) : 0;
    // A box lower than one line, or one without a line height, still gets one line per page.
    uLinesPerPage = static_cast<uint8_t>(perPage == 0 ? 1 : perPage);
    iRunCount = 0;
    iLineCount = 0;
    iPageCount = 0;
    InvalidateWidget(this);
    const char16_t* text = sText.GetBuffer();
    if (text == nullptr || text[0] == 0) return;

    const int32_t width = rRect.iWidth;
    int32_t avail = width;
    int32_t slot = 0;
    int32_t start = 0;
    char16_t c = 0;
    // The loops nest as pages, lines, runs and words. start, slot and c live outside them, so a
    // style stays in force across line and page breaks. avail is the room left in the current
    // line.
    do {
        TextPage page{iLineCount, iLineCount};
        int32_t pageLines = 0;
        do {
            TextLine line{iRunCount, iRunCount, 0};
            int32_t tab = 0;          // offset the next run gets
            int32_t columnWidth = 0;  // runs since the last tab stop
            int32_t tabIndex = 0;
            bool lineHasContent = false;
            bool fits = true;
            do {
                int32_t p = start;
                int32_t w1 = 0;
                // Extends the run word by word: p is the end of what fits and w1 the width up to
                // there, q the end of the next word and w2 the width up to q. The blank before a
                // word is measured with it, and each width is measured from start rather than
                // summed.
                for (;;) {
                    w1 = Measure(start, p - start, slot);
                    int32_t q = p;
                    if (text[p] != 0) {
                        q = p + 1;
                        while (!EndsWord(text[q])) ++q;
                    }
                    const int32_t w2 = Measure(start, q - start, slot);
                    c = text[p];
                    if (EndsRun(c)) break;
                    // A width equal to the room counts as too wide: with 100 pixels left, 99 fits
                    // and 100 wraps.
                    if (w2 >= avail) {
                        fits = false;
                        break;
                    }
                    p = q;
                }
                bool cut = false;
                // Cutting is for a line that is still empty. On a line with content the word is
                // left whole for the next line, where it has the full width.
                if (!fits && p == start && !lineHasContent) {
                    // A word wider than the whole line: cut it where the room
                    // ends (at least one character), so wrapping always moves on.
                    int32_t k = 1;
                    while (!EndsWord(text[start + k]) && Measure(start, k + 1, slot) < avail) ++k;
                    p = start + k;
                    w1 = Measure(start, k, slot);
                    c = text[p];
                    cut = true;
                    // The whole word was taken and a code follows: handle it.
                    if (EndsRun(c)) fits = true;
                }
                if (p > start) {
                    AddRun(TextRun{start, p - start, static_cast<uint8_t>(slot), w1, tab, 0});
                    avail -= w1;
                    columnWidth += w1;
                    // Later runs of the same column sit edge to edge.
                    tab = 0;
                    lineHasContent = true;
                }
                // A stop is measured from the previous tab or the line's start, not from the box's
                // edge: with a stop of 100 and 60 pixels of text in the column, the next run is
                // moved by 40. Resetting columnWidth begins the next column.
                if (fits && c == kRichTextTabCode) {
                    // Stops beyond the fourth have no distance: the tab is ignored.
                    tab = tabIndex < kRichTextTabStops ? aiTabStops[tabIndex] - columnWidth : 0;
                    avail -= tab;
                    ++tabIndex;
                    columnWidth = 0;
                    lineHasContent = true;
                }
                if (fits && c == kRichTextStyleCode) {
                    const char16_t digit = text[p + 1];
                    if (digit == 0) {
                        c = 0;  // the text ends inside the code
                    } else {
                        const int32_t d = static_cast<int32_t>(digit) - '0';
                        // A digit that names no slot leaves the style as it is.
                        if (d >= 0 && d < kRichTextStyleSlots) slot = d == slot ? 0 : d;
                        // Steps onto the digit, so that start = p + 1 below begins after it, even
                        // when it names no slot.
                        ++p;
                    }
                }
                if (fits) {
                    // A c of 0 ends the run, line and page loops together, so start is not needed
                    // again.
                    if (c != 0) start = p + 1;
                } else if (cut) {
                    // A cut word goes on at the next line; a blank after it is dropped.
                    start = text[p] == ' ' ? p + 1 : p;
                } else if (p != start) {
                    start = p + 1;  // the blank at the wrap
                }
                // p == start: the word begins the next line, nothing consumed.
            } while (fits && c != kRichTextLineCode && c != kRichTextPageCode && c != 0);
            line.iEndRun = iRunCount;
            // Tab offsets were taken from avail too, so the line's width includes them.
            line.iWidth = width - avail;
            AddLine(line);
            avail = width;
            ++pageLines;
        } while (pageLines < uLinesPerPage && c != kRichTextPageCode && c != 0);
        page.iEndLine = iLineCount;
        AddPage(page);
    } while (c != 0);
}

void RichTextBox::ScrollToLine(int32_t line) {
    const int32_t lines = iLineCount;
    const int32_t perPage = uLinesPerPage;
    int32_t n = line;
    if (n >= lines - 1) n = lines - 2;
    if (n > lines - perPage) n = lines - perPage;
    if (iPageCount <= 1 || n < 0) n = 0;
    iFirstVisibleLine = n;
    uCurrentPage = 0;
    InvalidateWidget(this);
}

// Shrinks a box that its text does not fill: 3 lines of 20 pixels make it 60 high. It never grows
// the box and does not wrap.
void RichTextBox::Relayout() {
    if (iLineCount < uLinesPerPage) {
        rRect.iHeight = iLineCount * GetLineHeight();
        uLinesPerPage = static_cast<uint8_t>(iLineCount);
    }
    InvalidateWidget(this);
}

int32_t RichTextBox::GetWidestLine() const {
    int32_t widest = 0;
    for (int32_t i = 0; i < iLineCount; ++i) {
        if (pLines[i].iWidth > widest) widest = pLines[i].iWidth;
    }
    return widest;
}

// Leaves the lines as they are. Wrapping again at exactly this width would break the widest line,
// since text that fills the room counts as too wide; a later wrap does use the new width.
void RichTextBox::FitWidthToText() {
    rRect.iWidth = GetWidestLine();
    InvalidateWidget(this);
}

// Returns the text of the line's first run only, so anything after a tab or style code is left
// out. The copy is needed for the terminating 0, which a run inside sText does not have.
String RichTextBox::GetLineText(int32_t line) const {
    String out;
    if (line < 0 || line >= iLineCount) return out;
    const TextLine& l = pLines[line];
    if (l.iFirstRun >= l.iEndRun) return out;
    const TextRun& r = pRuns[l.iFirstRun];
    char16_t* copy = new char16_t[r.iLength + 1];
    for (int32_t i = 0; i < r.iLength; ++i) copy[i] = sText.GetBuffer()[r.iStart + i];
    copy[r.iLength] = 0;
    out = copy;
    delete[] copy;
    return out;
}

void RichTextBox::Draw(Canvas& canvas) {
    const TextStyle* base = apStyles[0];
    if (base != nullptr && base->pBackground != nullptr && !base->pBackground->Equals(kColourNone)) {
        canvas.SetColour(*base->pBackground);
        canvas.FillRect(rRect);
    }
    if (sText.IsEmpty() || iPageCount == 0 || base == nullptr) return;
    const TextPage& page = pPages[uCurrentPage < iPageCount ? uCurrentPage : 0];
    int32_t first = iFirstVisibleLine + page.iFirstLine;
    int32_t end = iFirstVisibleLine + page.iEndLine;
    if (first < 0) first = 0;
    if (end > iLineCount) end = iLineCount;
    int32_t y = rRect.iY;
    // Line spacing comes from slot 0 alone, whatever styles the runs use.
    for (int32_t li = first; li < end; ++li, y += base->iLineHeight) {
        const TextLine& line = pLines[li];
        int32_t x = rRect.iX + base->margins.iLeft;
        for (int32_t ri = line.iFirstRun; ri < line.iEndRun; ++ri) {
            const TextRun& run = pRuns[ri];
            x += run.iTabOffset;
            const TextStyle* style = apStyles[run.uStyle];
            if (style != nullptr && style->pFont != nullptr) {
                canvas.SetAlpha(style->uAlpha);
                if (style->pTextColour != nullptr) canvas.SetColour(*style->pTextColour);
                canvas.DrawText(sText.GetBuffer() + run.iStart, Point{x, y}, *style->pFont, run.iLength,
                                style->sSpacing);
                if (style->bUnderline) {
                    const Font& f = *style->pFont;
                    // One pixel below the baseline: a font 20 high with a descent of 4 gets its
                    // line at y + 17.
                    canvas.FillRect(Rect{x, y + f.GetHeight() + 1 - f.GetDescent(), run.iWidth, 1});
                }
            }
            // Advances even when the run has no style or font to draw with, so later runs keep the
            // places Wrap gave them.
            x += run.iWidth;
        }
    }
}
