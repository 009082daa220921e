#pragma once
// OverridableInput: an input source whose touch count and touch reads can be replaced at run
// time by two callbacks (all other reads are the device's). OverridableInputModule is the
// standard UI input module that installs one on its own object when it wakes, so every touch
// the UI event system sees passes through it.

#include <functional>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchRecord.h"
#include "platform/ui/UiInputModule.h"

namespace VeskaEngine {

class OverridableInput : public platform::InputSource {
    KELMO_OBJECT(OverridableInput, platform::InputSource, "VeskaEngine.OverridableInput")
public:
    static constexpr std::string_view LOG_TAG = "[OverridableInput] ";
    using TouchCountOverride = std::function<int()>;
    using TouchOverride = std::function<platform::TouchRecord(int)>;

    OverridableInput() = default;

    /// The first of these to wake (empty when none, or once it is destroyed).
    static platform::Ref<OverridableInput> _pInstance() { return _instance; }
    static void Set_pInstance(platform::Ref<OverridableInput> instance) { _instance = std::move(instance); }

    const TouchCountOverride& _pGetTouchCountOverride() const { return _touchCountOverride; }
    void Set_pGetTouchCountOverride(TouchCountOverride f) { _touchCountOverride = std::move(f); }
    const TouchOverride& _pGetTouchOverride() const { return _touchOverride; }
    void Set_pGetTouchOverride(TouchOverride f) { _touchOverride = std::move(f); }

    int touchCount() const override;
    platform::TouchRecord GetTouch(int index) const override;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    TouchCountOverride _touchCountOverride;
    TouchOverride _touchOverride;

    static platform::Ref<OverridableInput> _instance;
};

class OverridableInputModule : public platform::UiInputModule {
    KELMO_OBJECT(OverridableInputModule, platform::UiInputModule, "VeskaEngine.OverridableInputModule")
public:
    static constexpr std::string_view LOG_TAG = "[OverridableInputModule] ";

    OverridableInputModule() = default;

protected:
    void OnWake() override;
};

}  // namespace VeskaEngine
