// Buttons drawn from skins: a strip of state pictures cut into four pieces
// per state (body, right strip, bottom strip, corner), per-state caption
// styles and click sounds. Clicks are reported through Callbacks.
#pragma once

#include <cstdint>

#include "framework/graphics/image.h"
#include "framework/util/geometry.h"
#include "framework/util/string.h"
#include "framework/widgets/callback.h"
#include "framework/widgets/widget.h"

class BoxLayout;
class Colour;
class SoundChannel;
class SoundSampleRef;
struct TextStyle;

enum ButtonState : int32_t {
    kButtonNormal = 1,
    kButtonHighlighted = 2,
    kButtonPressed = 4,
    kButtonDisabled = 8,
};

constexpr int32_t kButtonSkinSlots = 5;
constexpr int32_t kMaxButtonSkins = 48;
// Pieces of a state picture, in grid order.
enum ButtonPiece : int32_t { kPieceBody = 0, kPieceRight = 1, kPieceBottom = 2, kPieceCorner = 3 };

// 0 normal, 1 highlighted, 2 pressed, 3 disabled.
int32_t ButtonStateIndex(int32_t state);

// The application root publishes its sound-effect channel here; buttons
// click on it while it is set.
extern SoundChannel* g_pEffectChannel;

class ButtonSkin {
public:
    ButtonSkin(Image* strip, int32_t imageStateMask, int32_t stripDirection, const Margins& pieceMargins,
               const Colour* keyColour, uint8_t useKey, const Margins& captionInsets,
               const Margins& outerMargins, const TextStyle* const (&styles)[kButtonSkinSlots],
               SoundSampleRef* const (&samples)[kButtonSkinSlots], int32_t captionAlignment);
    ~ButtonSkin();

    // Cuts the strip into the four state grids (nothing without a strip).
    void BuildStateImages();
    // The style of a state index, slot 0 standing in for a null slot.
    const TextStyle* GetStyle(int32_t stateIndex) const;
    SoundSampleRef* GetSample(int32_t stateIndex) const;
    ImageGrid& GetGrid(int32_t piece) { return pGrids[piece]; }

    Image* pStrip;
    int32_t iImageStateMask;
    int32_t iStripDirection;
    Margins pieceMargins;
    const Colour* pKeyColour;
    uint8_t bUseKey;
    Margins captionInsets;
    Margins outerMargins;
    const TextStyle* apStyles[kButtonSkinSlots];
    SoundSampleRef* apSamples[kButtonSkinSlots];
    int32_t iCaptionAlignment;

private:
    ButtonSkin(const ButtonSkin&) = delete;
    ButtonSkin& operator=(const ButtonSkin&) = delete;
    ImageGrid* pGrids;  // four, owned
};

// Every constructed skin, in construction order.
extern ButtonSkin* g_buttonSkins[kMaxButtonSkins];
extern int32_t g_buttonSkinCount;
void BuildButtonSkins();

// The four-piece drawing; pieces are cells of a skin's grids.
class SlicedBackground : public Widget {
public:
    explicit SlicedBackground(Widget* owner);
    ~SlicedBackground() override;
    void Draw(Canvas& canvas) override;
    Image* GetPiece(int32_t piece) const { return apPieces[piece]; }

protected:
    void DrawPieces(Canvas& canvas);
    Image* apPieces[4];
};

class Button : public SlicedBackground {
public:
    Button(Widget* owner, ButtonSkin* skin);
    Button(Widget* owner, const String& caption, ButtonSkin* skin);
    ~Button() override;

    bool HitTest(Point p) const override;
    void OnPenDown(Point p) override;
    void OnPenMove(Point p) override;
    void OnPenUp(Point p) override;
    void SetRect(const Rect& r) override;
    Rect GetRect() const override;
    void SetPosition(Point p) override;
    void SetSize(Point size) override;
    void Relayout() override;
    void Draw(Canvas& canvas) override;
    virtual void OnClick();

    void SetSkin(ButtonSkin* skin);
    ButtonSkin* GetSkin() const { return pSkin; }
    void SetState(int32_t state);
    int32_t GetState() const { return iState; }
    void SetEnabled(bool enabled);
    // True when the caption fits (always with auto-size on).
    bool SetCaption(const String& caption);
    void SetCaptionLines(const String& first, const String& second);
    const String& GetCaption() const { return sCaption; }
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetAutoSize(bool on);
    bool IsAutoSize() const { return (uOptions & kAutoSize) != 0; }
    void SetAutoRepeat(bool on);
    bool IsAutoRepeat() const { return (uOptions & kAutoRepeat) != 0; }
    void PlayClickSound();
    const TextStyle* GetCurrentStyle() const { return pStyle; }

protected:
    static constexpr uint8_t kAutoSize = 0x01;
    static constexpr uint8_t kAutoRepeat = 0x02;

    void FitToCaption();
    void DrawCaptionLine(Canvas& canvas, const String& text, int32_t offset);

    uint8_t uOptions;
    ButtonSkin* pSkin;
    const TextStyle* pStyle;
    int32_t iState;
    String sCaption;
    String sCaption2;
};

class CallbackButton : public Button {
public:
    CallbackButton(Widget* owner, ButtonSkin* skin);
    CallbackButton(Widget* owner, const String& caption, ButtonSkin* skin);
    ~CallbackButton() override;

    void OnPenDown(Point p) override;
    void OnTick(int32_t elapsedMs) override;
    void OnClick() override;
    void SetCallback(Callback* callback);
    void SetCaptionAndCallback(const String& caption, Callback* callback);

    // Hold-to-repeat: clicks start after this long held, one per period,
    // three times as fast after the second threshold.
    static constexpr int32_t kRepeatDelay = 600;
    static constexpr int32_t kRepeatFastDelay = 3000;
    static constexpr int32_t kRepeatPeriod = 50;

private:
    Callback* pCallback;
};

// A button whose face is a layout of other widgets of the same screen
// (set to ignore the pen so taps reach the button).
class LayoutButton : public Button {
public:
    LayoutButton(Widget* owner, ButtonSkin* skin);
    ~LayoutButton() override;
    void SetPosition(Point p) override;
    void OnClick() override;
    void SetLayout(BoxLayout* layout);
    void SetCallback(Callback* callback);

private:
    Callback* pCallback;
    BoxLayout* pLayout;
};

class ImageButton : public Button {
public:
    ImageButton(Widget* owner, ButtonSkin* skin, Image* image);
    ~ImageButton() override;
    void Draw(Canvas& canvas) override;
    void OnClick() override;
    void SetImage(Image* image);
    void SetCallback(Callback* callback);
    // Where the face image goes: the inset area, aligned by the skin.
    Rect GetImageRect() const;

private:
    Callback* pCallback;
    Image* pImage;
};
