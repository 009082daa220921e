#include "platform/ui/UiButton.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiGroup.h"

namespace platform {

bool UiButton::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && UiGroup::CombinedFor(sceneObject()).interactable;
}

void UiButton::InvokeWired(const UiWiredCall& call) {
    // Named methods of the reflection registry are not available to the canvas UI yet: the
    // call is reported, never guessed at.
    Log::Error("UiButton: cannot call \"" + call.method + "\" on " +
               (call.target ? call.target->ToString() : std::string("a missing target")) +
               ": named methods are not available");
}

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
