/*
 * Passes pointer events on to listeners once the button proves interactable, asking anew at each
 * event, so a button disabled between press and release reports no release. Wired calls go through
 * InvokeWired, then the code event is raised.
 */
#include "platform/ui/UiButton.h"

#include "platform/reflect/MethodInfo.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiGroup.h"

namespace platform {

bool UiButton::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && UiGroup::CombinedFor(sceneObject()).interactable;
}

void UiButton::InvokeWired(const UiWiredCall& call) {
    Object* target = call.target.Get();
    if (!target) {
        // A reference that was set but no longer resolves is reported as destroyed, one never set
        // as missing.
        Log::Error("UiButton: cannot call \"" + call.method + "\": its target is " +
                   (call.target.IsSet() ? "destroyed" : "missing"));
        return;
    }
    MethodArgument argument;
    // Only the field that the selector names is passed on; with None the argument stays as default
    // constructed.
    switch (call.argument) {
        case UiWiredArgument::None:
            break;
        case UiWiredArgument::Int:
            argument = call.intArgument;
            break;
        case UiWiredArgument::Float:
            argument = call.floatArgument;
            break;
        case UiWiredArgument::String:
            argument = call.stringArgument;
            break;
        case UiWiredArgument::Object:
            argument = call.objectArgument;
            break;
    }
    std::string error;
    // A failed call is logged and not passed up, so the wired calls after it and the code
    // listeners still run.
    if (!InvokeMethod(*target, call.method, argument, &error))
        Log::Error("UiButton: " + error);
}

// Does not ask IsInteractable itself; OnPointerClick does that before coming here.
void UiButton::InvokeClick() {
    for (std::size_t i = 0; i < clickWired_.size(); ++i)
        InvokeWired(clickWired_[i]);
    onClick_.Raise();
}

void UiButton::OnPointerPress(const PointerEvent& event) {
    if (!IsInteractable())
        return;
    for (std::size_t i = 0; i < pressWired_.size(); ++i)
        InvokeWired(pressWired_[i]);
    onPress_.Raise(event);
}

void UiButton::OnPointerRelease(const PointerEvent& event) {
    if (!IsInteractable())
        return;
    for (std::size_t i = 0; i < releaseWired_.size(); ++i)
        InvokeWired(releaseWired_[i]);
    onRelease_.Raise(event);
}

void UiButton::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable())
        return;
    InvokeClick();
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::UiButton)
KELMO_REGISTER_TYPE(platform::UiWiredCall)
