#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace zk {

/// One finger as the interface sees it.
struct PointerEventData {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    /// Movement since the last event, in screen pixels.
    Vec2 delta{0, 0};
    bool dragging = false;
};

/// Implemented by components that react to touches; the interface finds the nearest one above the touched
/// graphic. `HandlesPress`/`HandlesDrag` say which part of a gesture the component takes.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPress() const { return true; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    /// The finger lifted (or the press was taken over by a drag).
    virtual void OnPointerUp(const PointerEventData&) {}
    /// The finger lifted over the element it pressed, without dragging.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

/// Touch events of an element as plain events, for screens that listen rather than derive.
class PointerEvents : public Component, public PointerHandler {
public:
    Event<const PointerEventData&> OnPressed;
    Event<const PointerEventData&> OnReleased;
    Event<const PointerEventData&> OnClick;
    Event<const PointerEventData&> OnDragBegan;
    Event<const PointerEventData&> OnDragged;
    Event<const PointerEventData&> OnDragEnded;

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override { OnPressed.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { OnReleased.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { OnClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { OnDragBegan.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { OnDragged.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { OnDragEnded.Invoke(e); }
};

}  // namespace zk
