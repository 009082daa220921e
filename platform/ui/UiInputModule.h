#pragma once
// UiInputModule: turns touches into pointer events for the event system on its object. Each
// frame it reads `touchCount()` once and `GetTouch(i)` once for each touch, from its input
// source: the override when one is set and live, else a plain InputSource component (the
// device's touches) that it adds to its own object when it first needs one.
//
// Per finger:
// - Began: the hit target under the touch is found (UiEventSystem::HitTest); the press, click,
//   release and drag handlers above it are chosen, and the press handler gets the press.
// - Moved / Stationary: once the touch is `dragThreshold` pixels or more from where it began,
//   a drag starts: the drag handler gets a drag start and a drag, and a drag for every later
//   move. A drag handler other than the press's handlers takes the press over: the release
//   handler gets its release at once and no click follows.
// - Ended: a last drag for a move, the drag end, the release, and a click when the click
//   handler above the target under the touch now is the one chosen at the press.
// - Cancelled, or a finger no longer reported: as Ended, without the click.
// A touch first seen in another phase than Began is ignored. Handlers run at the callback
// boundary: an exception is logged and the dispatch goes on.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchRecord.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

class UiEventSystem;

class UiInputModule : public Component {
    KELMO_OBJECT(UiInputModule, Component, "platform.UiInputModule")
public:
    UiInputModule() = default;

    /// The pointer id of the left mouse button, which the module reads as a pointer of its own
    /// in frames without touches (fingers have ids from 0).
    static constexpr int kMousePointerId = -1;

    /// The source read instead of the default one (empty: none).
    const Ref<InputSource>& inputOverride() const { return inputOverride_; }
    void SetInputOverride(Ref<InputSource> source) { inputOverride_ = std::move(source); }
    /// The source the module reads now.
    InputSource& input();

    /// One frame's dispatch for `system` (called by the event system).
    void Process(UiEventSystem& system);

    /// Fingers with a press in progress.
    std::size_t pressCount() const { return pointers_.size(); }

private:
    struct Pointer {
        PointerEvent event;
        Vector2 last;
        Ref<Component> pressHandler;
        Ref<Component> releaseHandler;
        Ref<Component> clickHandler;
        Ref<Component> dragHandler;
        bool released = false;
        bool clickable = true;
        bool seen = false;
    };

    void Press(const TouchRecord& touch);
    void Move(Pointer& pointer, Vector2 position, int threshold);
    void Finish(Pointer& pointer, Vector2 position, bool click);

    Ref<InputSource> inputOverride_;
    Ref<InputSource> defaultInput_;
    std::vector<Pointer> pointers_;
};

}  // namespace platform
