#pragma once
// PointerEvent: one finger's press as the UI event system reports it to the handlers of the
// object under it, and the handler interfaces the event system looks for. Handlers are found on
// the hit object and its parents: for each kind, the first enabled component (on an object
// active in the hierarchy) that implements the interface, nearest first.

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace platform {

struct PointerEvent {
    int fingerId = 0;
    /// Screen pixels from the bottom left, now and where the press began.
    Vector2 position;
    Vector2 pressPosition;
    /// Pixels moved since the previous event of this press.
    Vector2 delta;
    /// The event camera of the canvas the press landed on; empty for an overlay canvas (and a
    /// press that hit nothing).
    Ref<Camera> pressCamera;
    /// The hit target under the pointer now, and the one the press began on (may be empty).
    Ref<SceneObject> hitObject;
    Ref<SceneObject> pressObject;
    int tapCount = 0;
    /// True once the pointer has moved beyond the drag threshold.
    bool dragging = false;
};

class IPointerPressHandler {
    KELMO_INTERFACE(IPointerPressHandler, "platform.IPointerPressHandler")
public:
    virtual ~IPointerPressHandler() = default;
    /// A press began on this object or below it.
    virtual void OnPointerPress(const PointerEvent& event) = 0;
};

class IPointerReleaseHandler {
    KELMO_INTERFACE(IPointerReleaseHandler, "platform.IPointerReleaseHandler")
public:
    virtual ~IPointerReleaseHandler() = default;
    /// The press that this object's press handler took ended (wherever the pointer is), or was
    /// handed over to a drag handler elsewhere.
    virtual void OnPointerRelease(const PointerEvent& event) = 0;
};

class IPointerClickHandler {
    KELMO_INTERFACE(IPointerClickHandler, "platform.IPointerClickHandler")
public:
    virtual ~IPointerClickHandler() = default;
    /// A press began and ended over this object's click handler, and no other handler took
    /// it over as a drag.
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class IDragHandler {
    KELMO_INTERFACE(IDragHandler, "platform.IDragHandler")
public:
    virtual ~IDragHandler() = default;
    /// Once the pointer has moved beyond the threshold: start, then a drag per move, then end
    /// when the press ends.
    virtual void OnDragStart(const PointerEvent& event) { (void)event; }
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnDragEnd(const PointerEvent& event) { (void)event; }
};

}  // namespace platform
