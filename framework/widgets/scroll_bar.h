// An integer slider: a track, two arrow buttons and a draggable thumb.
// Every change of the value is put to the owner's callback first and
// happens only when it accepts.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/button.h"
#include "framework/widgets/callback.h"
#include "framework/widgets/widget.h"

class ScrollBar;

struct ScrollBarLook {
    ScrollBarLook(ButtonSkin* prevArrow, ButtonSkin* track, ButtonSkin* nextArrow, ButtonSkin* thumb,
                  const Margins& thumbMargins, int32_t orientation)
        : pTrackSkin(track),
          pPrevArrowSkin(prevArrow),
          pNextArrowSkin(nextArrow),
          pThumbSkin(thumb),
          thumbMargins(thumbMargins),
          iOrientation(orientation) {}

    ButtonSkin* pTrackSkin;
    ButtonSkin* pPrevArrowSkin;
    ButtonSkin* pNextArrowSkin;
    ButtonSkin* pThumbSkin;
    // Insets of the thumb's travel inside the track.
    Margins thumbMargins;
    int32_t iOrientation;  // kLayoutHorizontal or kLayoutVertical
};

class ScrollBarThumb : public CallbackButton {
public:
    ScrollBarThumb(Widget* owner, ButtonSkin* skin);
    ~ScrollBarThumb() override;
    void SetBar(ScrollBar* bar) { pBar = bar; }
    void OnPenDown(Point p) override;
    void OnPenMove(Point p) override;
    void OnPenUp(Point p) override;
    bool IsDragging() const { return bDragging != 0; }

private:
    ScrollBar* pBar;
    uint8_t bDragging;
};

class ScrollBar : public WidgetContainer {
public:
    ScrollBar(Widget* owner, int32_t length, const ScrollBarLook* look, int32_t minimum, int32_t maximum);
    ~ScrollBar() override;

    void OnPenDown(Point p) override;
    void OnPenUp(Point p) override;
    Rect GetRect() const override;
    void SetPosition(Point p) override;

    // Clamped to the range; changes only when the callback accepts.
    void SetValue(int32_t value);
    void SetMax(int32_t maximum);
    void SetStep(int32_t step) { iStep = step; }
    void SetCallback(Callback* callback);
    void SetEnabled(bool enabled);
    void SetLength(int32_t pixels);
    // Per mille of the thumb's travel; below 100 the length stays.
    void SetThumbLength(int32_t perMille);
    CallbackButton* GetPrevArrow() const { return pPrev; }
    CallbackButton* GetNextArrow() const { return pNext; }
    CallbackButton* GetTrack() const { return pTrack; }
    ScrollBarThumb* GetThumb() const { return pThumb; }

    int32_t StepBack();
    int32_t StepForward();
    // A click on the track: halves the distance to the end on the pen's side.
    int32_t PageTowardPen();
    void DragThumb(Point pen);
    int32_t ValueToPixel(int32_t value) const;
    int32_t PixelToValue(int32_t pixels) const;
    int32_t GetTravel() const;
    void Arrange();

    int32_t GetValue() const { return iValue; }
    int32_t GetMin() const { return iMin; }
    int32_t GetMax() const { return iMax; }
    int32_t GetStep() const { return iStep; }
    int32_t GetLength() const { return iLength; }
    int32_t GetOrientation() const { return iOrientation; }
    bool IsEnabled() const { return bEnabled != 0; }
    int32_t GetValueCaptionPart() const { return iValueCaptionPart; }

private:
    ScrollBar(Widget* owner, const ScrollBarLook* look, CallbackButton* track, CallbackButton* prev,
              ScrollBarThumb* thumb, CallbackButton* next);
    void PlaceThumb();
    // Along the bar's axis.
    int32_t Along(Point p) const { return iOrientation == kLayoutVertical ? p.iY : p.iX; }
    int32_t LengthOf(const Widget* w) const;

    Callback* pCallback;
    const ScrollBarLook* pLook;
    ScrollBarThumb* const pThumb;
    CallbackButton* const pPrev;
    CallbackButton* const pNext;
    CallbackButton* const pTrack;
    int32_t iLength;
    int32_t iValue;
    int32_t iMin;
    int32_t iMax;
    int32_t iStep;
    uint8_t bEnabled;
    int32_t iOrientation;
    int32_t iValueCaptionPart;
};
