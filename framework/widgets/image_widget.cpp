#include "framework/widgets/image_widget.h"

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/widgets/render_frame.h"

ImageWidget::ImageWidget(Widget* owner, const Rect& rect, Image* image)
    : Widget(owner, rect), iBlendMode(0), bKeyOn(0), pImage(image), iFitMode(0), rLastDrawn(kEmptyRect) {
    blit.fScaleX = 1.0f;
    blit.fScaleY = 1.0f;
    blit.uAlpha = uAlpha;
    blit.SetTint(255, 255, 255);
    blit.SetColourKey(255, 0, 255);
}

ImageWidget::ImageWidget(Widget* owner, Point position, Image* image)
    : ImageWidget(owner, Rect{position.iX, position.iY, 0, 0}, image) {
    if (pImage != nullptr) {
        const Point s = pImage->GetSize();
        rRect.iWidth = s.iX;
        rRect.iHeight = s.iY;
    }
}

ImageWidget::~ImageWidget() {}

bool ImageWidget::HasFrameOffset() const {
    if (pImage == nullptr) return false;
    const Point logical = pImage->GetSize();
    return pImage->GetFrameOffsetX() != 0 || pImage->GetFrameOffsetY() != 0 ||
           (pImage->IsStripFrame() &&
            (pImage->GetPixelWidth() != logical.iX || pImage->GetPixelHeight() != logical.iY));
}

Rect ImageWidget::GetPaintRect() const {
    if (!IsVisible() || pImage == nullptr) return kEmptyRect;
    return HasFrameOffset() ? rLastDrawn : rRect;
}

void ImageWidget::SetRect(const Rect& r) {
    if (r == rRect) return;
    InvalidateWidget(this);
    rRect = r;
    if (iFitMode == 1) FitImageToSize();
}

void ImageWidget::SetSize(Point size) {
    if (size == GetSize()) return;
    InvalidateWidget(this);
    rRect.iWidth = size.iX;
    rRect.iHeight = size.iY;
    if (iFitMode == 1) FitImageToSize();
}

void ImageWidget::SetPosition(Point p) {
    if (p == GetPosition()) return;
    InvalidateWidget(this);
    rRect.iX = p.iX;
    rRect.iY = p.iY;
}

void ImageWidget::SetCentre(Point p) {
    Rect r = rRect;
    RectSetCenter(r, p.iX, p.iY);
    if (r == rRect) return;
    InvalidateWidget(this);
    rRect = r;
}

void ImageWidget::SetBottomRight(Point p) {
    Rect r = rRect;
    RectMoveBottomRightTo(r, p);
    if (r == rRect) return;
    InvalidateWidget(this);
    rRect = r;
}

void ImageWidget::SetImage(Image* image) {
    if (image == pImage) return;
    InvalidateWidget(this);
    pImage = image;
}

void ImageWidget::SizeToImage() {
    if (pImage == nullptr) return;
    const Point s = pImage->GetSize();
    if (s == GetSize()) return;
    InvalidateWidget(this);
    rRect.iWidth = s.iX;
    rRect.iHeight = s.iY;
}

void ImageWidget::Relayout() { SizeToImage(); }

void ImageWidget::SetAlpha(uint8_t alpha) {
    blit.uAlpha = alpha;
    Widget::SetAlpha(alpha);
}

void ImageWidget::SetTint(const Colour& colour) {
    if (blit.uTintR == colour.Red() && blit.uTintG == colour.Green() && blit.uTintB == colour.Blue()) return;
    blit.SetTint(colour.Red(), colour.Green(), colour.Blue());
    InvalidateWidget(this);
}

void ImageWidget::SetKeyColour(const Colour& colour) {
    if (bKeyOn && blit.uKeyR == colour.Red() && blit.uKeyG == colour.Green() &&
        blit.uKeyB == colour.Blue()) {
        return;
    }
    blit.SetColourKey(colour.Red(), colour.Green(), colour.Blue());
    bKeyOn = 1;
    InvalidateWidget(this);
}

void ImageWidget::SetScaleX(float percent) {
    const float scale = percent * 0.01f;
    if (scale == blit.fScaleX) return;
    blit.fScaleX = scale;
    InvalidateWidget(this);
}

void ImageWidget::SetScaleY(float percent) {
    const float scale = percent * 0.01f;
    if (scale == blit.fScaleY) return;
    blit.fScaleY = scale;
    InvalidateWidget(this);
}

void ImageWidget::FitImageToSize() {
    if (pImage == nullptr) return;
    const Point s = pImage->GetSize();
    if (s.iX > 0) SetScaleX(static_cast<float>(rRect.iWidth) * 100.0f / static_cast<float>(s.iX));
    if (s.iY > 0) SetScaleY(static_cast<float>(rRect.iHeight) * 100.0f / static_cast<float>(s.iY));
}

// Offset frames (animation clips) repaint the block their pixels cover,
// with a margin, instead of the whole widget.
void ImageWidget::ReportDirtyRects(Point offset) {
    if (!IsDirty()) return;
    if (pImage == nullptr) {
        // The picture taken away still stands on screen: repaint its area.
        Widget::ReportDirtyRects(offset);
        if (!RectIsEmpty(rLastDrawn)) {
            const Rect old = RectInflate(rLastDrawn, kOffsetImageDirtyMargin);
            AddDirtyRect(Rect{old.iX - offset.iX, old.iY - offset.iY, old.iWidth, old.iHeight});
            rLastDrawn = kEmptyRect;
        }
        return;
    }
    if (!HasFrameOffset()) {
        Widget::ReportDirtyRects(offset);
        return;
    }
    const int32_t pw = pImage->GetPixelWidth();
    const int32_t ph = pImage->GetPixelHeight();
    Rect r{pImage->GetFrameOffsetX(), pImage->GetFrameOffsetY(), pw, ph};
    if (blit.fScaleX == -1.0f) r.iX = rRect.iWidth - r.iX - pw;
    if (blit.fScaleY == -1.0f) r.iY = rRect.iHeight - r.iY - ph;
    r.iX += rRect.iX;
    r.iY += rRect.iY;
    const Rect grown = RectInflate(r, kOffsetImageDirtyMargin);
    AddDirtyRect(Rect{grown.iX - offset.iX, grown.iY - offset.iY, grown.iWidth, grown.iHeight});
    if (r != rLastDrawn && !RectIsEmpty(rLastDrawn)) {
        const Rect old = RectInflate(rLastDrawn, kOffsetImageDirtyMargin);
        AddDirtyRect(Rect{old.iX - offset.iX, old.iY - offset.iY, old.iWidth, old.iHeight});
    }
    rLastDrawn = r;
}

void ImageWidget::Draw(Canvas& canvas) {
    if (pImage == nullptr) return;
    canvas.SetAlpha(uAlpha);
    canvas.SetScaleX(blit.fScaleX);
    canvas.SetScaleY(blit.fScaleY);
    canvas.SetColour(Colour(blit.uTintR, blit.uTintG, blit.uTintB));
    if (bKeyOn) canvas.SetKeyColour(Colour(blit.uKeyR, blit.uKeyG, blit.uKeyB));
    canvas.DrawImage(*pImage, rRect);
}

// ---- SolidPanel

SolidPanel::SolidPanel(Widget* owner, const Rect& rect, const Colour& borderColour,
                       const Colour& fillColour)
    : Widget(owner, rect), border(borderColour), fill(fillColour) {}

SolidPanel::~SolidPanel() {}

void SolidPanel::SetRect(const Rect& r) {
    if (r == rRect) return;
    rRect = r;
    InvalidateWidget(this);
}

void SolidPanel::SetPosition(Point p) {
    if (p == GetPosition()) return;
    rRect.iX = p.iX;
    rRect.iY = p.iY;
    InvalidateWidget(this);
}

void SolidPanel::SetSize(Point size) {
    if (size == GetSize()) return;
    InvalidateWidget(this);
    rRect.iWidth = size.iX;
    rRect.iHeight = size.iY;
    InvalidateWidget(this);
}

void SolidPanel::SetBottomRight(Point p) {
    SetSize(Point{p.iX - rRect.iX + 1, p.iY - rRect.iY + 1});
}

void SolidPanel::Draw(Canvas& canvas) {
    canvas.SetAlpha(uAlpha);
    if (!fill.Equals(kColourNone)) {
        canvas.SetColour(fill);
        canvas.FillRect(rRect);
    }
    if (!border.Equals(kColourNone)) {
        canvas.SetColour(border);
        canvas.DrawRectOutline(rRect);
    }
}
