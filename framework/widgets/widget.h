// The widget tree: Widget is the base of every element on screen,
// WidgetContainer holds a fixed list of children that it hit-tests, forwards
// events to, scrolls, clips and draws. Drawing is retained: setters only
// invalidate, and RenderFrame (render_frame.h) repaints what changed.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "framework/util/geometry.h"
#include "framework/widgets/game_key.h"

class Canvas;
class Widget;
class WidgetContainer;

// Flag bits of Widget.
constexpr uint32_t kWidgetVisible = 0x01;
constexpr uint32_t kWidgetDirty = 0x02;
constexpr uint32_t kWidgetIgnoresPen = 0x04;
constexpr uint32_t kWidgetIsContainer = 0x08;

// The tree's root, the widget that gets every pen event (the root unless a
// widget captured the pen) and the keyboard focus (or null).
extern Widget* g_pRootWidget;
extern Widget* g_pPenTarget;
extern Widget* g_pFocusWidget;

class Widget {
public:
    // The owner is not used; parents are set by the container that lists us.
    // Each construction is one step of the start-up loading bar.
    Widget(Widget* owner, const Rect& rect);
    virtual ~Widget();

    virtual Widget* FirstChild();
    virtual Rect GetPaintRect() const;
    // p in root coordinates.
    virtual bool HitTest(Point p) const;
    virtual int32_t ReservedValueHook(int32_t value);
    virtual void OnPenDown(Point p);
    virtual void OnPenMove(Point p);
    virtual void ReservedPenHookA(int32_t value);
    virtual void ReservedPenHookB(int32_t value);
    virtual void OnPenUp(Point p);
    virtual void OnKeyDown(GameKey key, int32_t unused);
    virtual void OnKeyUp(GameKey key, int32_t unused);
    virtual void OnChar(char16_t c);
    virtual void ReservedKeyHook(int32_t value);
    virtual void OnTick(int32_t elapsedMs);
    virtual void OnLanguageChanged(int32_t language);
    // After the visible flag changed (screens use it as on-show / on-hide).
    virtual void OnVisibilityChanged();
    virtual bool OnParentVisibilityChanging(bool visible);
    virtual void SetRect(const Rect& r);
    virtual void OnFocusGained();
    virtual void OnFocusLost();
    virtual void ReleaseFocus();
    virtual void SetVisible(bool visible);
    virtual Rect GetRect() const;
    virtual void SetPosition(Point p);
    virtual void SetSize(Point size);
    virtual void Relayout();
    virtual void SetAlpha(uint8_t alpha);
    virtual void ReportDirtyRects(Point offset);
    // r in the parent's content coordinates.
    virtual void MarkDirtyIfIntersects(const Rect& r);
    virtual void ClearDirty();
    virtual void OnAttach(int32_t depth);
    // Runs between Canvas::PushState and Canvas::PopState (see Paint).
    virtual void Draw(Canvas& canvas) = 0;

    void SetParent(WidgetContainer* parent) { pParent = parent; }
    WidgetContainer* GetParent() const { return pParent; }
    Widget* GetNextSibling() const { return pNextSibling; }
    bool IsVisible() const { return (uiFlags & kWidgetVisible) != 0; }
    bool IsDirty() const { return (uiFlags & kWidgetDirty) != 0; }
    bool IgnoresPen() const { return (uiFlags & kWidgetIgnoresPen) != 0; }
    bool IsContainer() const { return (uiFlags & kWidgetIsContainer) != 0; }
    bool SetDirty(bool dirty);
    bool SetIgnoresPen(bool ignore);
    void MarkAsContainer() { uiFlags ^= kWidgetIsContainer; }
    uint8_t GetAlpha() const { return uAlpha; }
    const Rect& GetDrawnRect() const { return rDrawnRect; }
    // The stored rectangle itself (GetRect may report something else).
    const Rect& GetOwnRect() const { return rRect; }
    Point GetPosition() const { return Point{rRect.iX, rRect.iY}; }
    Point GetSize() const { return Point{rRect.iWidth, rRect.iHeight}; }
    Point GetBottomRight() const { return RectBottomRight(rRect); }
    Point GetAbsolutePosition() const;
    void SetFocus();
    bool HasFocus() const { return g_pFocusWidget == this; }
    void CapturePen();
    bool HasPenCapture() const { return g_pPenTarget == this; }
    void BringToFront();
    // Draws when visible and dirty (or a full redraw is pending).
    void Paint(Canvas& canvas);
    void RememberDrawnRect();

protected:
    uint32_t uiFlags;
    WidgetContainer* pParent;
    Rect rRect;
    Rect rDrawnRect;
    Widget* pNextSibling;
    uint8_t uAlpha;

private:
    friend class WidgetContainer;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
};

// Pen capture ends: every pen event goes to the root again.
void ReleasePenCapture();

// Pieces through which constructors hand their children to a container.
// A piece frees its own array when destroyed.
class ChildList {
public:
    ChildList() : ppArray(nullptr), iCount(0), pNext(nullptr) {}
    ChildList(std::initializer_list<Widget*> widgets);
    ~ChildList() { Free(); }

    void InitFromArray(Widget* const* widgets, int32_t count);
    void InitSingle(Widget* widget);
    // Links other behind this piece (only when other holds an array).
    void Chain(ChildList* other);
    int32_t TotalCount() const;
    // A new array of every pointer of the chain, in chain order (null for 0).
    Widget** Flatten(int32_t count) const;
    void Free();

    Widget** ppArray;
    int32_t iCount;
    ChildList* pNext;

private:
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;
};

class WidgetContainer : public Widget {
public:
    // children may be null (no children).
    WidgetContainer(Widget* owner, const Rect& rect, const ChildList* children);
    ~WidgetContainer() override;

    Widget* FirstChild() override;
    Rect GetPaintRect() const override;
    bool HitTest(Point p) const override;
    void OnPenDown(Point p) override;
    void OnPenMove(Point p) override;
    void OnPenUp(Point p) override;
    void OnKeyUp(GameKey key, int32_t unused) override;
    void OnChar(char16_t c) override;
    void OnTick(int32_t elapsedMs) override;
    void OnLanguageChanged(int32_t language) override;
    bool OnParentVisibilityChanging(bool visible) override;
    void SetRect(const Rect& r) override;
    void SetVisible(bool visible) override;
    Rect GetRect() const override;
    void SetPosition(Point p) override;
    void SetSize(Point size) override;
    void Relayout() override;
    void ReportDirtyRects(Point offset) override;
    void MarkDirtyIfIntersects(const Rect& r) override;
    void ClearDirty() override;
    void OnAttach(int32_t depth) override;
    void Draw(Canvas& canvas) override;

    virtual void SetScroll(Point p);
    virtual void ScrollBy(Point d);
    virtual void ReservedContainerHook(int32_t value);
    virtual void InvalidateAll();
    virtual bool ChildrenAllowVisibility(bool visible);
    virtual void OnChildVisibilityChanged(bool visible);
    virtual Widget* ChildAtPoint(Point p) const;

    Point GetScroll() const { return ptScroll; }
    void MoveChildToEnd(Widget* child);
    Rect GetContentRect() const { return rContent; }
    void ComputeContentExtent();
    Point GetContentOrigin() const;
    int32_t GetChildCount() const { return iChildCount; }
    Widget* GetChild(int32_t i) const {
        return i >= 0 && i < iChildCount ? ppChildren[i] : nullptr;
    }
    bool VisibilityRefused() const { return bRefused != 0; }

protected:
    Rect rContent;
    uint8_t bRefused;
    int32_t iChildCount;
    Widget** ppChildren;
    Point ptScroll;
};
