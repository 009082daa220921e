/*
 * Holds a component's own flags and order, and forwards the rest: tags and names to the owning
 * object, routines and delayed calls to the schedulers of the current scene host. Changes to the
 * enabled flag or the order are stored first and then reported to the host, which acts on the new
 * value. The forwarding calls use Current, while the setters use TryCurrent and just keep the
 * value when there is no host.
 */
#include "platform/scene/Component.h"

#include "platform/scene/DelayedCallScheduler.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

Component::Component() = default;
Component::~Component() = default;

void Component::ThrowNotAttached() {
    throw NullReferenceError("The component is not attached to an object.");
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not notify the host a second time.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Before attachment, as inside an AddComponent initialiser, the flag is just stored.
    if (owner_ && IsAlive()) {
        if (SceneHost* engine = SceneHost::TryCurrent())
            engine->OnEnabledChanged(*this);
    }
}

void Component::SetExecutionOrder(int order) {
    const bool changed = order != executionOrder_;
    executionOrder_ = order;
    // Marked even when the value is unchanged, so explicitly choosing the default order still
    // counts as overridden.
    executionOrderSet_ = true;
    // A component not yet in the engine's list has no place to move from.
    if (changed && listed_) {
        if (SceneHost* engine = SceneHost::TryCurrent())
            engine->OnExecutionOrderChanged(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && woke_ && owner_ && owner_->activeInHierarchy();
}

const std::string& Component::tag() const {
    return sceneObject().tag();
}
bool Component::HasTag(std::string_view tag) const {
    return sceneObject().HasTag(tag);
}

void Component::SetName(std::string name) {
    // While attached, the name is written to the owner; the component's own name is used just when
    // there is none.
    if (owner_) {
        owner_->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return SceneHost::Current().routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    SceneHost::Current().routines().Stop(*this, handle);
}
void Component::StopAllRoutines() {
    SceneHost::Current().routines().StopAll(*this);
}

void Component::Invoke(const Delegate<void()>& call, float seconds) {
    SceneHost::Current().delayedCalls().Invoke(*this, call, seconds);
}
void Component::InvokeRepeating(const Delegate<void()>& call, float delay, float interval) {
    SceneHost::Current().delayedCalls().InvokeRepeating(*this, call, delay, interval);
}
void Component::CancelInvoke() {
    SceneHost::Current().delayedCalls().Cancel(*this);
}
void Component::CancelInvoke(const Delegate<void()>& call) {
    SceneHost::Current().delayedCalls().Cancel(*this, call);
}
bool Component::IsInvoking() const {
    return SceneHost::Current().delayedCalls().IsInvoking(*this);
}
bool Component::IsInvoking(const Delegate<void()>& call) const {
    return SceneHost::Current().delayedCalls().IsInvoking(*this, call);
}

}  // namespace platform
