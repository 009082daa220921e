#pragma once
// Component: a piece of behaviour attached to a SceneObject. The engine calls its callbacks
// by when they run (wake, enable, start, each frame, late in each frame, each physics step,
// disable, destroy, trigger enter/stay/exit, application pause/focus/quit). Rules the engine
// keeps:
// - OnWake runs once, when the component first finds its object active in the hierarchy
//   (inside AddComponent for an active object), followed by OnEnable when it is enabled.
// - OnStart runs once, in the start pass at the beginning of the next frame, once the
//   component is enabled and its object active; never for a component with a pending destroy.
// - OnFrame, OnLateFrame and OnPhysicsStep run only for started, enabled components of
//   objects active in the hierarchy, ordered by execution order, then wake order.
// - OnDisable goes only to components that were enabled and active; a component that never
//   woke gets neither OnDisable nor OnDestroy.
// - An exception escaping a callback is logged with type Exception and the frame goes on.
// - Routines (see Routine.h) belong to the component that starts them: they stop when it is
//   destroyed or its object stops being active in the hierarchy, not when it is disabled.
// - OnTriggerEnter/Stay/Exit go to the enabled components of a trigger pair's objects, after
//   OnPhysicsStep in each physics step (see PhysicsWorld.h for when a pair counts).
// - Delayed calls (see DelayedCallScheduler.h) keep running while the component is disabled or
//   its object inactive; destroying the component cancels them.

#include <string>

#include "platform/core/Delegate.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"

namespace platform {

class Collider;
class SceneObject;
class Transform;

class Component : public Object {
    KELMO_OBJECT(Component, Object, "platform.Component")
public:
    ~Component() override;

    /// The object this component is attached to (valid while the component is alive).
    SceneObject& sceneObject() const {
        if (!owner_) [[unlikely]]
            ThrowNotAttached();
        return *owner_;
    }
    /// True once the component is attached to an object (false inside an AddComponent
    /// initialiser).
    bool isAttached() const { return owner_ != nullptr; }
    /// The object's transform (defined in SceneObject.h, where the object is complete).
    inline Transform& transform() const;

    bool enabled() const { return enabled_; }
    /// Runs OnEnable/OnDisable when the object is active in the hierarchy and the component
    /// has woken.
    void SetEnabled(bool enabled);
    /// Enabled, woken and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    const std::string& tag() const;
    bool HasTag(std::string_view tag) const;

    /// The name is the object's name.
    void SetName(std::string name) override;

    /// The order of this component within every pass; defaults to its type's. Set before the
    /// component wakes, it places the component from its first pass; set after, it moves the
    /// component to its new place (among components of that order, by wake order) before the
    /// next pass runs, so the pass in progress keeps its order.
    int executionOrder() const { return executionOrder_; }
    void SetExecutionOrder(int order);

    bool executionOrderOverridden() const { return executionOrderSet_; }
    bool hasWoken() const { return woke_; }
    bool hasStarted() const { return started_; }

    // Routines.
    /// Runs `routine` to its first suspension and makes it this component's routine. On an
    /// object that is not active in the hierarchy, or for a component that is destroyed or has
    /// not woken yet, it logs an error, starts nothing and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops a routine this component started; a handle of another component's routine, or of
    /// one that ended, does nothing.
    void StopRoutine(RoutineHandle handle);
    /// Stops every routine this component started.
    void StopAllRoutines();

    // Delayed calls, identified by (this component, the delegate): `Invoke(Bind(*this, &Boat::Sink), 2)`.
    /// Calls `call` once after `seconds` of scaled time.
    void Invoke(const Delegate<void()>& call, float seconds);
    /// Calls `call` after `delay`, then every `interval` seconds of scaled time.
    void InvokeRepeating(const Delegate<void()>& call, float delay, float interval);
    /// Cancels every delayed call of this component.
    void CancelInvoke();
    /// Cancels this component's delayed calls of `call`.
    void CancelInvoke(const Delegate<void()>& call);
    /// True while this component has a delayed call waiting.
    bool IsInvoking() const;
    /// True while this component has a delayed call of `call` waiting.
    bool IsInvoking(const Delegate<void()>& call) const;

protected:
    Component();

    virtual void OnWake() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    /// Once per event of the frame's immediate-mode GUI passes (layout, presses, repaint), after
    /// OnLateFrame; `Gui::currentEvent()` tells which (platform/gui/Gui.h).
    virtual void OnGui() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool paused) { (void)paused; }
    virtual void OnAppFocus(bool focused) { (void)focused; }
    virtual void OnAppQuit() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class RoutineScheduler;
    friend class DelayedCallScheduler;
    friend class PhysicsWorld;

    [[noreturn]] static void ThrowNotAttached();

    // Read by every pass for every entry: first, next to the object's own flags and the vtable.
    bool enabled_ = true;
    bool started_ = false;
    SceneObject* owner_ = nullptr;
    int executionOrder_ = 0;
    // The order the engine's pass lists are sorted by: executionOrder_ as it was when the
    // component was last placed in them.
    int passOrder_ = 0;
    std::uint64_t wakeSeq_ = 0;
    // The FrameCallback bits of the passes this component is listed in.
    std::uint8_t passes_ = 0;
    bool listed_ = false;  // in the engine's list of woken components
    bool woke_ = false;
    bool enableDelivered_ = false;   // OnEnable ran and no OnDisable since
    bool destroying_ = false;        // its own destruction has begun
    bool destroyDelivered_ = false;  // OnDestroy ran
    bool executionOrderSet_ = false;
    // Kept by the schedulers, so that stopping a component without routines or delayed calls
    // costs nothing.
    std::uint32_t routineCount_ = 0;
    std::uint32_t delayedCallCount_ = 0;
    // Routines of other components whose bodies are this component's members.
    std::uint32_t routineBodyCount_ = 0;
};

}  // namespace platform
