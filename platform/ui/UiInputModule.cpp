/*
 * Turns the touches of a frame, or the left mouse button when there are none, into calls on
 * handler components. Process matches each touch to a Pointer record by finger id; Press creates
 * the record, Move updates it and Finish closes it. The handlers are chosen at the press and kept
 * in the record, so moving over other objects does not change who gets the drag. A finished record
 * stays in `pointers_`, marked released, until Process erases it at the end.
 */
#include "platform/ui/UiInputModule.h"

#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiEventSystem.h"

namespace platform {

namespace {

// The first enabled component implementing I on `object` or its parents.
template <class I>
Ref<Component> FindHandler(const SceneObject* object) {
    // The nearest object wins, and on one object the first matching component. An inactive object
    // is passed over, but its parents are still searched.
    for (const SceneObject* o = object; o; o = o->parent()) {
        if (!o->activeInHierarchy())
            continue;
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component& c = o->GetComponentAt(i);
            if (c.IsAlive() && c.enabled() && dynamic_cast<I*>(&c))
                return Ref<Component>(&c);
        }
    }
    return {};
}

template <class I, class F>
void Send(const Ref<Component>& handler, F&& call) {
    Component* c = handler.Get();
    // The handler was chosen at the press and may have been disabled since, so it is tested again
    // before each call.
    if (!c || !c->isActiveAndEnabled())
        return;
    I* target = dynamic_cast<I*>(c);
    SceneHost::Current().Guard(c, [&] { call(*target); });
}

}  // namespace

InputSource& UiInputModule::input() {
    if (InputSource* source = inputOverride_.Get())
        return *source;
    if (!defaultInput_)
        defaultInput_ = sceneObject().AddComponent<InputSource>();
    return *defaultInput_;
}

void UiInputModule::Process(UiEventSystem& system) {
    const int threshold = system.dragThreshold();
    for (Pointer& p : pointers_)
        p.seen = false;
    InputSource& source = input();
    auto handle = [&](const TouchRecord& touch) {
        Pointer* pointer = nullptr;
        // The last match wins: after a second Began for a finger, its finished record and the new
        // one share the id until the end of the frame.
        for (Pointer& p : pointers_)
            if (p.event.fingerId == touch.fingerId)
                pointer = &p;
        if (touch.phase == TouchPhase::Began) {
            if (pointer)
                Finish(*pointer, pointer->last, false);
            // Press appends to `pointers_`, which can move the records, so `pointer` must not be
            // used after this.
            Press(touch);
            return;
        }
        if (!pointer)
            return;
        pointer->seen = true;
        pointer->event.tapCount = touch.tapCount;
        switch (touch.phase) {
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(*pointer, touch.position, threshold);
                break;
            case TouchPhase::Ended:
                // The last step goes through Move first, so it can still start a drag; Finish then
                // works with a delta of zero.
                Move(*pointer, touch.position, threshold);
                Finish(*pointer, touch.position, true);
                break;
            case TouchPhase::Cancelled:
            case TouchPhase::Began:
                Finish(*pointer, touch.position, false);
                break;
        }
    };
    const int count = source.touchCount();
    for (int i = 0; i < count; ++i)
        handle(source.GetTouch(i));
    // Without touches, the left mouse button is a pointer of its own.
    if (count == 0) {
        TouchRecord mouse;
        mouse.fingerId = kMousePointerId;
        mouse.position = source.mousePosition();
        mouse.tapCount = 1;
        const bool down = source.MouseButtonWentDown(MouseButton::Left);
        const bool up = source.MouseButtonWentUp(MouseButton::Left);
        const bool held = source.IsMouseButtonHeld(MouseButton::Left);
        if (down) {
            mouse.phase = TouchPhase::Began;
            handle(mouse);
        }
        if (up) {
            mouse.phase = TouchPhase::Ended;
            handle(mouse);
        } else if (held && !down) {
            mouse.phase = TouchPhase::Moved;
            handle(mouse);
        }
    }
    // Press sets `seen` too, so this ends fingers without a report this frame, and a held mouse
    // press once touches appear, since the mouse is not read then.
    for (Pointer& p : pointers_)
        if (!p.seen && !p.released)
            Finish(p, p.last, false);
    std::erase_if(pointers_, [](const Pointer& p) { return p.released; });
}

void UiInputModule::Press(const TouchRecord& touch) {
    Pointer& p = pointers_.emplace_back();
    p.seen = true;
    const UiEventSystem::Hit hit = UiEventSystem::HitTest(touch.position);
    p.event.fingerId = touch.fingerId;
    p.event.position = p.event.pressPosition = p.last = touch.position;
    p.event.pressCamera = hit.camera;
    p.event.hitObject = p.event.pressObject = hit.object;
    p.event.tapCount = touch.tapCount;
    const SceneObject* target = hit.object.Get();
    // Each kind is looked up by itself, so a button can take the press while a list above it takes
    // the drag.
    p.pressHandler = FindHandler<IPointerPressHandler>(target);
    p.releaseHandler = FindHandler<IPointerReleaseHandler>(target);
    p.clickHandler = FindHandler<IPointerClickHandler>(target);
    p.dragHandler = FindHandler<IDragHandler>(target);
    const PointerEvent event = p.event;
    Send<IPointerPressHandler>(p.pressHandler, [&](IPointerPressHandler& h) { h.OnPointerPress(event); });
}

void UiInputModule::Move(Pointer& p, Vector2 position, int threshold) {
    if (p.released)
        return;
    p.event.delta = position - p.last;
    p.event.position = position;
    p.last = position;
    if (!p.event.dragging && p.dragHandler) {
        const Vector2 moved = position - p.event.pressPosition;
        const float limit = static_cast<float>(threshold);
        // Squares are compared, measured from the press, so slow moves add up: with a threshold of
        // 10, an offset of (6, 8) gives 100 and starts the drag. The second test keeps a threshold
        // of 0 from starting one without movement.
        if (moved.x * moved.x + moved.y * moved.y >= limit * limit && (moved.x != 0.0f || moved.y != 0.0f)) {
            p.event.dragging = true;
            const Ref<Component> drag = p.dragHandler;
            if (drag != p.pressHandler && drag != p.clickHandler && drag != p.releaseHandler) {
                // Another handler takes the press over as a drag (a list scrolled from a button).
                p.clickable = false;
                const PointerEvent event = p.event;
                Send<IPointerReleaseHandler>(p.releaseHandler,
                                             [&](IPointerReleaseHandler& h) { h.OnPointerRelease(event); });
                // Emptied so that Finish does not send a second release.
                p.releaseHandler = {};
            }
            const PointerEvent event = p.event;
            Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDragStart(event); });
            Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(event); });
            return;
        }
    }
    if (p.event.dragging && (p.event.delta.x != 0.0f || p.event.delta.y != 0.0f)) {
        const PointerEvent event = p.event;
        Send<IDragHandler>(p.dragHandler, [&](IDragHandler& h) { h.OnDrag(event); });
    }
}

void UiInputModule::Finish(Pointer& p, Vector2 position, bool click) {
    if (p.released)
        return;
    // Set before the handlers run, so a further Move or Finish on this record does nothing.
    p.released = true;
    p.event.delta = position - p.last;
    p.event.position = p.last = position;
    const UiEventSystem::Hit hit = UiEventSystem::HitTest(position);
    p.event.hitObject = hit.object;
    const PointerEvent event = p.event;
    if (p.event.dragging)
        Send<IDragHandler>(p.dragHandler, [&](IDragHandler& h) { h.OnDragEnd(event); });
    Send<IPointerReleaseHandler>(p.releaseHandler,
                                 [&](IPointerReleaseHandler& h) { h.OnPointerRelease(event); });
    // The handler is looked up again from the object now under the touch, so pressing one child of
    // a button and releasing over another still clicks.
    if (click && p.clickable && p.clickHandler &&
        FindHandler<IPointerClickHandler>(hit.object.Get()) == p.clickHandler)
        Send<IPointerClickHandler>(p.clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::UiInputModule)
