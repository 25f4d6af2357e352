// A widget showing one image (tinted, keyed, faded, mirrored, fitted), and a
// plain filled and outlined rectangle.
#pragma once

#include "framework/graphics/blitter.h"
#include "framework/graphics/colour.h"
#include "framework/widgets/widget.h"

class Image;

// Margin added around the areas of images drawn at an offset in their frame.
constexpr int32_t kOffsetImageDirtyMargin = 5;

class ImageWidget : public Widget {
public:
    ImageWidget(Widget* owner, const Rect& rect, Image* image);
    // Sized to the image.
    ImageWidget(Widget* owner, Point position, Image* image);
    ~ImageWidget() override;

    Rect GetPaintRect() const override;
    void SetRect(const Rect& r) override;
    void SetPosition(Point p) override;
    void SetSize(Point size) override;
    void Relayout() override;
    void SetAlpha(uint8_t alpha) override;
    void ReportDirtyRects(Point offset) override;
    void Draw(Canvas& canvas) override;

    void SetImage(Image* image);
    Image* GetImage() const { return pImage; }
    void SizeToImage();
    void SetCentre(Point p);
    void SetBottomRight(Point p);
    void SetTint(const Colour& colour);
    void SetKeyColour(const Colour& colour);
    bool IsKeyOn() const { return bKeyOn != 0; }
    void SetScaleX(float percent);
    void SetScaleY(float percent);
    float GetScaleX() const { return blit.fScaleX; }
    float GetScaleY() const { return blit.fScaleY; }
    // 1: the scale follows every size change (see FitImageToSize).
    void SetFitMode(int32_t mode) { iFitMode = mode; }
    void FitImageToSize();
    void SetBlendMode(int32_t mode) { iBlendMode = mode; }

private:
    bool HasFrameOffset() const;

    BlitContext blit;
    int32_t iBlendMode;
    uint8_t bKeyOn;
    Image* pImage;
    int32_t iFitMode;
    // Where an offset image's pixels were reported last (parent content
    // coordinates, without the margin).
    Rect rLastDrawn;
};

class SolidPanel : public Widget {
public:
    // kColourNone in either colour: that part is not drawn.
    SolidPanel(Widget* owner, const Rect& rect, const Colour& border, const Colour& fill);
    ~SolidPanel() override;

    void SetRect(const Rect& r) override;
    void SetPosition(Point p) override;
    void SetSize(Point size) override;
    void Draw(Canvas& canvas) override;

    // Keeps the top-left corner and moves the bottom-right one to p.
    void SetBottomRight(Point p);
    Colour GetBorderColour() const { return border; }
    Colour GetFillColour() const { return fill; }

private:
    Colour border;
    Colour fill;
};
