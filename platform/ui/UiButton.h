#pragma once
// UiButton: a control that reports presses, releases and clicks that land on its object (on a
// hit target there or below it) while it is interactable: its own flag and every enabled
// UiGroup above it. Listeners are code (the events) or wired in content (the `…Wired` lists:
// a target object, a method name and an optional argument), the wired ones first.

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/reflect/ValueType.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

enum class UiWiredArgument { None = 0, Int = 1, Float = 2, String = 3, Object = 4 };

}  // namespace platform

KELMO_ENUM(platform::UiWiredArgument, "platform.UiWiredArgument",
           {{platform::UiWiredArgument::None, "None"},
            {platform::UiWiredArgument::Int, "Int"},
            {platform::UiWiredArgument::Float, "Float"},
            {platform::UiWiredArgument::String, "String"},
            {platform::UiWiredArgument::Object, "Object"}})

namespace platform {

/// A listener wired in content: calls `method` on `target` by name, with the argument that
/// `argument` names.
struct UiWiredCall {
    KELMO_RECORD(UiWiredCall, "platform.UiWiredCall")
public:
    Ref<Object> target;
    std::string method;
    UiWiredArgument argument = UiWiredArgument::None;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
    Ref<Object> objectArgument;

    static void Reflect(TypeBuilder<UiWiredCall>& t) {
        t.Field("target", &UiWiredCall::target, kSerialized);
        t.Field("method", &UiWiredCall::method, kSerialized);
        t.Field("argument", &UiWiredCall::argument, kSerialized);
        t.Field("intArgument", &UiWiredCall::intArgument, kSerialized);
        t.Field("floatArgument", &UiWiredCall::floatArgument, kSerialized);
        t.Field("stringArgument", &UiWiredCall::stringArgument, kSerialized);
        t.Field("objectArgument", &UiWiredCall::objectArgument, kSerialized);
    }
};

class UiButton : public Component,
                 public IPointerPressHandler,
                 public IPointerReleaseHandler,
                 public IPointerClickHandler {
    KELMO_OBJECT(UiButton, Component, "platform.UiButton", IPointerPressHandler, IPointerReleaseHandler,
                 IPointerClickHandler)
public:
    UiButton() = default;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    /// Its own flag and every enabled group above it, while the button is enabled and active.
    bool IsInteractable() const;

    Event<>& onClick() { return onClick_; }
    Event<const PointerEvent&>& onPress() { return onPress_; }
    Event<const PointerEvent&>& onRelease() { return onRelease_; }
    std::vector<UiWiredCall>& clickWired() { return clickWired_; }
    std::vector<UiWiredCall>& pressWired() { return pressWired_; }
    std::vector<UiWiredCall>& releaseWired() { return releaseWired_; }

    /// Runs the click listeners now, interactable or not (wired first, then code).
    void InvokeClick();
    /// Calls one wired listener. The one place where wired calls reach their targets.
    static void InvokeWired(const UiWiredCall& call);

    void OnPointerPress(const PointerEvent& event) override;
    void OnPointerRelease(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    static void Reflect(TypeBuilder<UiButton>& t) {
        t.Field("interactable", &UiButton::interactable_, kSerialized);
        t.Field("clickWired", &UiButton::clickWired_, kSerialized);
        t.Field("pressWired", &UiButton::pressWired_, kSerialized);
        t.Field("releaseWired", &UiButton::releaseWired_, kSerialized);
    }

private:
    bool interactable_ = true;
    std::vector<UiWiredCall> clickWired_;
    std::vector<UiWiredCall> pressWired_;
    std::vector<UiWiredCall> releaseWired_;
    Event<> onClick_;
    Event<const PointerEvent&> onPress_;
    Event<const PointerEvent&> onRelease_;
};

}  // namespace platform
