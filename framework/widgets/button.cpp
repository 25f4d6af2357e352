/*
 * Draws push buttons from a shared skin and turns pen input into clicks. A skin cuts its picture
 * strip into four grids of pieces, one cell per pictured state, and holds a text style and a sound
 * per state. Button::SetState is the hub: it looks up the style and pieces for the new state,
 * which sizing and drawing then use. Pen events change the state, play its sound and end in
 * OnClick, which the derived buttons forward to a callback they own. BuildStateImages must have
 * run before SetState can fetch cells from the grids.
 */
#include "framework/widgets/button.h"

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/sound/sound.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/text_style.h"

// While this is null, buttons make no sound.
SoundChannel* g_pEffectChannel = nullptr;
ButtonSkin* g_buttonSkins[kMaxButtonSkins] = {};
int32_t g_buttonSkinCount = 0;

// States are single bits, and the bits set in state - 1 count the positions below: 1, 2, 4 and 8
// give 0, 1, 2 and 3.
int32_t ButtonStateIndex(int32_t state) { return CountSetBits(static_cast<uint32_t>(state - 1)); }

// ---- ButtonSkin

ButtonSkin::ButtonSkin(Image* strip, int32_t imageStateMask, int32_t stripDirection,
                       const Margins& pieces, const Colour* keyColour, uint8_t useKey,
                       const Margins& insets, const Margins& outer,
                       const TextStyle* const (&styles)[kButtonSkinSlots],
                       SoundSampleRef* const (&samples)[kButtonSkinSlots], int32_t captionAlignment)
    : pStrip(strip),
      iImageStateMask(imageStateMask),
      iStripDirection(stripDirection),
      pieceMargins(pieces),
      pKeyColour(keyColour),
      bUseKey(useKey),
      captionInsets(insets),
      outerMargins(outer),
      iCaptionAlignment(captionAlignment),
      pGrids(new ImageGrid[4]) {
    // Only the pointers are copied, so the styles and samples must outlive the skin, as must the
    // strip and the key colour.
    for (int32_t i = 0; i < kButtonSkinSlots; ++i) {
        apStyles[i] = styles[i];
        apSamples[i] = samples[i];
    }
    // The registry is bounded; a skin beyond it is simply not rebuilt.
    if (g_buttonSkinCount < kMaxButtonSkins) g_buttonSkins[g_buttonSkinCount++] = this;
}

// A skin leaving takes itself out of the registry, so the registry never
// points at a dead skin (tests build skins of their own).
ButtonSkin::~ButtonSkin() {
    for (int32_t i = 0; i < g_buttonSkinCount; ++i) {
        if (g_buttonSkins[i] != this) continue;
        // Closes the hole by moving later skins down one place, so the used entries stay
        // contiguous and in order. A skin that never got a place finds no match and changes
        // nothing.
        for (int32_t k = i; k + 1 < g_buttonSkinCount; ++k) g_buttonSkins[k] = g_buttonSkins[k + 1];
        g_buttonSkins[--g_buttonSkinCount] = nullptr;
        break;
    }
    delete[] pGrids;
}

const TextStyle* ButtonSkin::GetStyle(int32_t stateIndex) const {
    if (stateIndex < 0 || stateIndex >= kButtonSkinSlots) stateIndex = 0;
    // A state without a style of its own uses the first slot's, so a skin needs only that one
    // filled.
    return apStyles[stateIndex] != nullptr ? apStyles[stateIndex] : apStyles[0];
}

SoundSampleRef* ButtonSkin::GetSample(int32_t stateIndex) const {
    // Sounds have no such fallback: a state without a sample stays silent.
    if (stateIndex < 0 || stateIndex >= kButtonSkinSlots) return nullptr;
    return apSamples[stateIndex];
}

void ButtonSkin::BuildStateImages() {
    if (pStrip == nullptr) return;
    // The strip holds one cell for each bit set in the mask, side by side or, for a vertical
    // strip, one below the other.
    const int32_t n = CountSetBits(static_cast<uint32_t>(iImageStateMask));
    if (n == 0) return;
    const Point size = pStrip->GetSize();
    int32_t columns = n, rows = 1;
    int32_t cw = size.iX / n, ch = size.iY;
    if (iStripDirection == kLayoutVertical) {
        columns = 1;
        rows = n;
        cw = size.iX;
        ch = size.iY / n;
    }
    const int32_t r = pieceMargins.iRight;
    const int32_t b = pieceMargins.iBottom;
    // Each entry says how much to leave out at the left, right, top and bottom of a cell. With a
    // 40 x 20 cell, r = 6 and b = 4, the body is 34 x 16, the right strip 6 x 16, the bottom strip
    // 34 x 4 and the corner 6 x 4. The order must match the piece indexes used in apPieces.
    const Margins cuts[4] = {
        {0, r, 0, b},            // body
        {cw - r, 0, 0, b},       // right strip
        {0, r, ch - b, 0},       // bottom strip
        {cw - r, 0, ch - b, 0},  // corner
    };
    for (int32_t i = 0; i < 4; ++i) {
        pGrids[i].SetMargins(cuts[i]);
        pGrids[i].Build(pStrip, columns, rows);
    }
}

void BuildButtonSkins() {
    for (int32_t i = 0; i < g_buttonSkinCount; ++i) g_buttonSkins[i]->BuildStateImages();
}

// ---- SlicedBackground

SlicedBackground::SlicedBackground(Widget* owner)
    : Widget(owner, kEmptyRect), apPieces{nullptr, nullptr, nullptr, nullptr} {}

SlicedBackground::~SlicedBackground() {}

void SlicedBackground::Draw(Canvas& canvas) { DrawPieces(canvas); }

// Pieces are drawn unscaled, each clipped to its own area.
void SlicedBackground::DrawPieces(Canvas& canvas) {
    const Rect& r = rRect;
    Point corner{0, 0};
    // The corner piece alone decides where the areas divide; without one the body area covers the
    // whole rectangle.
    if (apPieces[kPieceCorner] != nullptr) corner = apPieces[kPieceCorner]->GetSize();
    const int32_t cw = corner.iX, ch = corner.iY;
    // A 100 x 30 button with a 6 x 4 corner gets areas of 94 x 26, 6 x 26, 94 x 4 and 6 x 4. The
    // far edges keep their thickness at each size, while the body shows more or less of its
    // picture.
    const Rect areas[4] = {
        {r.iX, r.iY, r.iWidth - cw, r.iHeight - ch},
        {r.iX + r.iWidth - cw, r.iY, cw, r.iHeight - ch},
        {r.iX, r.iY + r.iHeight - ch, r.iWidth - cw, ch},
        {r.iX + r.iWidth - cw, r.iY + r.iHeight - ch, cw, ch},
    };
    for (int32_t i = 0; i < 4; ++i) {
        if (apPieces[i] != nullptr && !RectIsEmpty(areas[i])) canvas.DrawImage(*apPieces[i], areas[i]);
    }
}

// ---- Button

Button::Button(Widget* owner, ButtonSkin* skin)
    : SlicedBackground(owner), uOptions(kAutoSize), pSkin(nullptr), pStyle(nullptr), iState(kButtonNormal) {
    // pSkin is still null here, so a null skin returns at once and leaves the button without style
    // or pieces.
    SetSkin(skin);
    Relayout();
}

Button::Button(Widget* owner, const String& caption, ButtonSkin* skin)
    : SlicedBackground(owner), uOptions(kAutoSize), pSkin(nullptr), pStyle(nullptr), iState(kButtonNormal) {
    SetSkin(skin);
    SetCaption(caption);
}

Button::~Button() {}

void Button::SetSkin(ButtonSkin* skin) {
    if (skin == pSkin) return;
    pSkin = skin;
    // Must come before Relayout, which measures the caption with the style that SetState picks.
    SetState(iState);
    Relayout();
}

void Button::SetState(int32_t state) {
    iState = state;
    const int32_t index = ButtonStateIndex(state);
    pStyle = pSkin != nullptr ? pSkin->GetStyle(index) : nullptr;
    const int32_t mask = pSkin != nullptr ? pSkin->iImageStateMask : 0;
    // The cell number is the count of pictured states below this one. With mask 1 + 2 + 8, state 8
    // leaves 1 + 2 and takes cell 2, while state 4 is not in the mask and takes cell 0.
    if (mask != 0) {
        // A state without a picture of its own borrows the first.
        const int32_t cell =
            (mask & state) != 0 ? CountSetBits(static_cast<uint32_t>(mask & (state - 1))) : 0;
        for (int32_t i = 0; i < 4; ++i) apPieces[i] = pSkin->GetGrid(i).GetCell(cell);
    } else {
        for (Image*& piece : apPieces) piece = nullptr;
    }
    InvalidateWidget(this);
}

void Button::SetEnabled(bool enabled) {
    if (enabled) {
        // Only a disabled button changes here, so enabling one that is held down does not release
        // it.
        if (iState == kButtonDisabled) SetState(kButtonNormal);
    } else if (iState != kButtonPressed && iState != kButtonDisabled) {
        // A pressed button is left alone: OnPenUp returns early for a disabled one and would not
        // release the pen capture.
        SetState(kButtonDisabled);
    }
}

// Returns whether the caption fits. An auto-sized button fits itself to the text and reports true,
// as does one with no font or skin to measure by. Otherwise only the first line is measured,
// against the width inside the caption insets: width 80 with insets of 8 on both sides takes text
// up to 64.
bool Button::SetCaption(const String& caption) {
    if (caption != sCaption) {
        sCaption = caption;
        InvalidateWidget(this);
    }
    // Runs for an unchanged caption too, since auto-size may have been turned on since the last
    // layout.
    Relayout();
    if (IsAutoSize()) return true;
    if (pStyle == nullptr || pStyle->pFont == nullptr || pSkin == nullptr) return true;
    const int32_t width = pStyle->pFont->MeasureText(sCaption.GetBuffer(), -1, pStyle->sSpacing);
    return width <= rRect.iWidth - pSkin->captionInsets.iLeft - pSkin->captionInsets.iRight;
}

void Button::SetCaptionLines(const String& first, const String& second) {
    sCaption = first;
    // SetCaption leaves the second line as it is; to go back to one line, pass an empty second
    // text here.
    sCaption2 = second;
    Relayout();
    InvalidateWidget(this);
}

void Button::Relayout() {
    if (IsAutoSize()) FitToCaption();
}

void Button::FitToCaption() {
    if (pSkin == nullptr) return;
    int32_t w, h;
    const Margins& in = pSkin->captionInsets;
    // The first line decides: when it is empty, the second is not measured and the size falls back
    // to the piece margins below.
    if (!sCaption.IsEmpty() && pStyle != nullptr && pStyle->pFont != nullptr) {
        const Margins& m = pStyle->margins;
        w = pStyle->pFont->MeasureText(sCaption.GetBuffer(), -1, pStyle->sSpacing);
        if (!sCaption2.IsEmpty()) {
            const int32_t w2 = pStyle->pFont->MeasureText(sCaption2.GetBuffer(), -1, pStyle->sSpacing);
            if (w2 > w) w = w2;
        }
        w += in.iLeft + in.iRight + m.iLeft + m.iRight;
        // Two lines of height 12 with insets 3 + 3 and style margins 1 + 1 make 24 + 6 + 2 = 32.
        h = pStyle->iLineHeight * (sCaption2.IsEmpty() ? 1 : 2) + in.iTop + in.iBottom + m.iTop + m.iBottom;
    } else {
        const Margins& p = pSkin->pieceMargins;
        w = p.iLeft + p.iRight;
        h = p.iTop + p.iBottom;
    }
    if (w == rRect.iWidth && h == rRect.iHeight) return;
    rRect.iWidth = w;
    rRect.iHeight = h;
    InvalidateWidget(this);
}

void Button::SetWidth(int32_t width) {
    int32_t w = width;
    int32_t least = 0;
    if (pSkin != nullptr) {
        // The caller gives the visible width, but rRect includes the outer margins, which GetRect
        // takes off again. Width 60 with margins 2 + 2 is stored as 64.
        w += pSkin->outerMargins.iLeft + pSkin->outerMargins.iRight;
        least = pSkin->pieceMargins.iLeft + pSkin->pieceMargins.iRight;
    }
    // Cleared before the early return below, because even an unchanged width must stop Relayout
    // from fitting the button to its caption.
    uOptions &= static_cast<uint8_t>(~kAutoSize);
    if (w < least) w = least;
    if (w == rRect.iWidth) return;
    rRect.iWidth = w;
    InvalidateWidget(this);
}

void Button::SetHeight(int32_t height) {
    int32_t h = height;
    // Keeps room for the top and bottom piece margins, as SetWidth does for the left and right
    // ones.
    if (pSkin != nullptr && h < pSkin->pieceMargins.iTop + pSkin->pieceMargins.iBottom) {
        h = pSkin->pieceMargins.iTop + pSkin->pieceMargins.iBottom;
    }
    uOptions &= static_cast<uint8_t>(~kAutoSize);
    if (h == rRect.iHeight) return;
    rRect.iHeight = h;
    InvalidateWidget(this);
}

void Button::SetSize(Point size) {
    SetWidth(size.iX);
    SetHeight(size.iY);
}

void Button::SetRect(const Rect& r) {
    SetPosition(Point{r.iX, r.iY});
    SetSize(Point{r.iWidth, r.iHeight});
}

void Button::SetAutoSize(bool on) {
    // Only the flag changes; the size follows at the next Relayout.
    uOptions = on ? (uOptions | kAutoSize) : (uOptions & static_cast<uint8_t>(~kAutoSize));
}

void Button::SetAutoRepeat(bool on) {
    uOptions = on ? (uOptions | kAutoRepeat) : (uOptions & static_cast<uint8_t>(~kAutoRepeat));
}

// The point given is where the visible button starts; the outer margin
// lies before it.
void Button::SetPosition(Point p) {
    // With outer margins of 2 left and 3 top, the point (10, 10) puts rRect at (8, 7), and GetRect
    // reports (10, 10) again.
    const Point origin = pSkin != nullptr ? Point{p.iX - pSkin->outerMargins.iLeft, p.iY - pSkin->outerMargins.iTop} : p;
    if (origin == GetPosition()) return;
    rRect.iX = origin.iX;
    rRect.iY = origin.iY;
    InvalidateWidget(this);
}

Rect Button::GetRect() const {
    // BoxLayout measures widgets with this and moves them with SetPosition, so both must speak of
    // the visible part.
    Rect r = rRect;
    if (pSkin != nullptr) RectDeflateByMargins(r, pSkin->outerMargins);
    return r;
}

bool Button::HitTest(Point p) const {
    // rRect is relative to the parent's content, so the origin is taken off p before the test. The
    // outer margin does not count as a hit.
    const Point origin = pParent != nullptr ? pParent->GetContentOrigin() : Point{0, 0};
    const Rect r = GetRect();
    return RectContainsXY(r, p.iX - origin.iX, p.iY - origin.iY);
}

void Button::PlayClickSound() {
    if (g_pEffectChannel == nullptr || pSkin == nullptr) return;
    // The sample follows the current state, so callers must set the new state before they ask for
    // the sound.
    SoundSampleRef* sample = pSkin->GetSample(ButtonStateIndex(iState));
    if (sample == nullptr) return;
    g_pEffectChannel->AttachSample(sample);
    g_pEffectChannel->SetFrequency(22050);
    g_pEffectChannel->Stop();
    g_pEffectChannel->Play();
}

void Button::OnPenDown(Point p) {
    // A disabled button answers with its own sound but takes no capture, so the move and release
    // that follow do nothing.
    if (iState == kButtonDisabled) {
        PlayClickSound();
        return;
    }
    SetState(kButtonPressed);
    PlayClickSound();
    // With the capture, moves and the release outside the button still arrive here, which
    // OnPenMove and OnPenUp depend on.
    CapturePen();
    Widget::OnPenDown(p);
}

void Button::OnPenMove(Point p) {
    if (!HasPenCapture()) return;
    // Sliding off releases the button and sliding back presses it again, without sound or click;
    // the click is decided at pen up.
    if (HitTest(p)) {
        if (iState != kButtonDisabled && iState != kButtonPressed) SetState(kButtonPressed);
    } else if (iState == kButtonPressed) {
        SetState(kButtonNormal);
    }
}

void Button::OnPenUp(Point p) {
    if (iState == kButtonDisabled || !HasPenCapture()) return;
    // Capture and pressed state are given up before OnClick, so the handler finds the button at
    // rest.
    ReleasePenCapture();
    if (HitTest(p)) {
        SetState(kButtonNormal);
        PlayClickSound();
        OnClick();
    } else if (iState == kButtonPressed) {
        // Released outside without a move out first: do not stay pressed.
        SetState(kButtonNormal);
    }
}

// The plain button does nothing; the derived ones invoke their callback here.
void Button::OnClick() {}

void Button::DrawCaptionLine(Canvas& canvas, const String& text, int32_t offset) {
    if (pStyle == nullptr || pStyle->pFont == nullptr || pSkin == nullptr) return;
    const Margins& in = pSkin->captionInsets;
    // The alignment box is the button less the skin's insets. The style's margins are not taken
    // off it; they shift the aligned text afterwards.
    const int32_t innerW = rRect.iWidth - in.iLeft - in.iRight;
    const int32_t innerH = rRect.iHeight - in.iTop - in.iBottom;
    int32_t x = rRect.iX;
    int32_t y = rRect.iY;
    Font& font = *pStyle->pFont;
    const int32_t fh = font.GetHeight();
    const int32_t tw = font.MeasureText(text.GetBuffer(), -1, pStyle->sSpacing);
    const int32_t align = pSkin->iCaptionAlignment;
    if (align & kAlignVCenter) {
        // An inner height of 20 and a font height of 12 move the line down by 4.
        y += (innerH - fh) / 2;
    } else if (align & kAlignBottom) {
        y += innerH - fh;
    }
    if (align & kAlignHCenter) {
        x += (innerW - tw) / 2;
    } else if (align & kAlignRight) {
        x += innerW - tw;
    }
    x += in.iLeft + pStyle->margins.iLeft;
    // The offset moves a line up or down from the aligned place, so two captions can share one
    // calculation.
    y += in.iTop + pStyle->margins.iTop + offset;
    if (pStyle->pTextColour != nullptr) canvas.SetColour(*pStyle->pTextColour);
    canvas.SetAlpha(pStyle->uAlpha);
    canvas.DrawText(text, Point{x, y}, font, -1, pStyle->sSpacing);
}

void Button::Draw(Canvas& canvas) {
    canvas.SetAlpha(uAlpha);
    if (apPieces[kPieceBody] != nullptr) {
        if (pSkin != nullptr && pSkin->bUseKey && pSkin->pKeyColour != nullptr) {
            canvas.SetKeyColour(*pSkin->pKeyColour);
        }
        DrawPieces(canvas);
    }
    if (sCaption.IsEmpty() && sCaption2.IsEmpty()) return;
    // A caption wider than a fixed-size button stays inside it: outside, it
    // would never be repainted away.
    const Rect clip = canvas.GetClipRect();
    const Point o = canvas.GetOrigin();
    // The clip rectangle does not move with the origin, so the origin is added to rRect.
    // Intersecting with the old clip keeps the caption inside what the caller allowed.
    canvas.SetClipRect(RectIntersection(clip, Rect{rRect.iX + o.iX, rRect.iY + o.iY, rRect.iWidth, rRect.iHeight}));
    if (!sCaption2.IsEmpty()) {
        const int32_t half = pStyle != nullptr ? pStyle->iLineHeight / 2 : 0;
        DrawCaptionLine(canvas, sCaption, -half);
        DrawCaptionLine(canvas, sCaption2, half);
    } else {
        DrawCaptionLine(canvas, sCaption, 0);
    }
    // Put back because the caller goes on drawing with the same canvas.
    canvas.SetClipRect(clip);
}

// ---- CallbackButton

namespace {
// Shared by every callback button: only one is held at a time.
int32_t s_heldMs = 0;
// Repeat time gathered but not yet turned into clicks.
int32_t s_repeatMs = 0;
}  // namespace

CallbackButton::CallbackButton(Widget* owner, ButtonSkin* skin) : Button(owner, skin), pCallback(nullptr) {}

CallbackButton::CallbackButton(Widget* owner, const String& caption, ButtonSkin* skin)
    : Button(owner, caption, skin), pCallback(nullptr) {}

CallbackButton::~CallbackButton() { delete pCallback; }

void CallbackButton::SetCallback(Callback* callback) {
    // Without this test, setting the same callback again would delete it and keep the dead
    // pointer.
    if (callback == pCallback) return;
    delete pCallback;
    pCallback = callback;
}

void CallbackButton::SetCaptionAndCallback(const String& caption, Callback* callback) {
    SetCaption(caption);
    SetCallback(callback);
}

void CallbackButton::OnPenDown(Point p) {
    // The counters are shared, so each press starts from zero and not from what another button
    // left behind.
    s_heldMs = 0;
    s_repeatMs = 0;
    Button::OnPenDown(p);
}

void CallbackButton::OnTick(int32_t elapsedMs) {
    // Sliding off the button pauses the counters without clearing them; sliding back on goes on
    // from there.
    if (!IsAutoRepeat() || iState != kButtonPressed) return;
    s_heldMs += elapsedMs;
    if (s_heldMs > kRepeatDelay) s_repeatMs += elapsedMs;
    // Added on top of the line above, so once both delays have passed a tick counts three times:
    // 50 ms adds 150.
    if (s_heldMs > kRepeatFastDelay) s_repeatMs += 2 * elapsedMs;
    // A long tick can give several clicks, and the rest is kept for the next one. With a period of
    // 100, a count of 250 clicks twice and leaves 50.
    while (s_repeatMs > kRepeatPeriod) {
        s_repeatMs -= kRepeatPeriod;
        OnClick();
    }
}

void CallbackButton::OnClick() {
    if (pCallback != nullptr) pCallback->Invoke();
}

// ---- LayoutButton

LayoutButton::LayoutButton(Widget* owner, ButtonSkin* skin)
    : Button(owner, skin), pCallback(nullptr), pLayout(nullptr) {
    // The size comes from the layout, so Relayout must not shrink the button to its missing
    // caption.
    SetAutoSize(false);
}

// The callback is owned, the layout is not; whoever made the layout deletes it.
LayoutButton::~LayoutButton() { delete pCallback; }

void LayoutButton::SetLayout(BoxLayout* layout) {
    pLayout = layout;
    if (pLayout == nullptr || pSkin == nullptr) return;
    const Margins& in = pSkin->captionInsets;
    // Reads the size the layout last arranged, so arrange it before this call. A layout that grows
    // later needs SetLayout again.
    const Point s = pLayout->GetSize();
    SetSize(Point{s.iX + in.iLeft + in.iRight, s.iY + in.iTop + in.iBottom});
}

void LayoutButton::SetPosition(Point p) {
    if (pLayout != nullptr && pSkin != nullptr) {
        // The layout moves even when the button already stands at p, so one attached later is put
        // in place by repeating the call. SetLayout itself moves nothing.
        pLayout->SetOrigin(Point{p.iX + pSkin->captionInsets.iLeft, p.iY + pSkin->captionInsets.iTop});
    }
    Button::SetPosition(p);
}

void LayoutButton::SetCallback(Callback* callback) {
    if (callback == pCallback) return;
    delete pCallback;
    pCallback = callback;
}

void LayoutButton::OnClick() {
    if (pCallback != nullptr) pCallback->Invoke();
}

// ---- ImageButton

ImageButton::ImageButton(Widget* owner, ButtonSkin* skin, Image* image)
    : Button(owner, skin), pCallback(nullptr), pImage(nullptr) {
    SetAutoSize(false);
    SetImage(image);
}

ImageButton::~ImageButton() { delete pCallback; }

void ImageButton::SetImage(Image* image) {
    // Needed besides SetSize, which repaints nothing when the new image has the same size as the
    // old one.
    if (image != pImage) InvalidateWidget(this);
    pImage = image;
    if (pImage == nullptr || pSkin == nullptr) return;
    const Margins& in = pSkin->captionInsets;
    const Point s = pImage->GetSize();
    SetSize(Point{s.iX + in.iLeft + in.iRight, s.iY + in.iTop + in.iBottom});
}

void ImageButton::SetCallback(Callback* callback) {
    if (callback == pCallback) return;
    delete pCallback;
    pCallback = callback;
}

void ImageButton::OnClick() {
    if (pCallback != nullptr) pCallback->Invoke();
}

Rect ImageButton::GetImageRect() const {
    if (pImage == nullptr) return kEmptyRect;
    Rect area = rRect;
    if (pSkin != nullptr) RectDeflateByMargins(area, pSkin->captionInsets);
    const Point s = pImage->GetSize();
    // Lets a fixed-size layout do the alignment, with a nested one standing in for the image. In a
    // 60 x 30 area a centred 20 x 10 image lands 20 right and 10 down. Both live on the stack,
    // which works because a layout does not delete the layouts it lists.
    BoxLayout place(area, kLayoutHorizontal);
    BoxLayout item(Rect{0, 0, s.iX, s.iY}, kLayoutHorizontal);
    place.AddLayoutAligned(&item, pSkin != nullptr ? pSkin->iCaptionAlignment : 0);
    place.Arrange();
    return item.GetRect();
}

void ImageButton::Draw(Canvas& canvas) {
    // The background and any caption come first, so the image lies on top of them.
    Button::Draw(canvas);
    if (pImage == nullptr) return;
    canvas.DrawImage(*pImage, GetImageRect());
}
