#pragma once
// DebugProfilerBase: the scene component that owns a DebugProfiler and drives its frame cycle:
// the profiler is made on wake and reset (beginning "root") on start; in each repaint event of the
// immediate-mode GUI the frame is finalized, drawn in a box over `_outputRectNorm` (fractions of
// the screen) and the profiler reset. The engine calls the GUI only while the host object is
// active, so disabling the host stops both drawing and measuring.
//
// MainProfiler: the one application-wide profiler, created on first access as the inactive
// object "VeskaEngine.MainProfiler" that survives scene loads.

#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/debug/DebugProfiler.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Rect.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace VeskaEngine {

class DebugProfilerBase : public platform::Component {
    KELMO_OBJECT(DebugProfilerBase, platform::Component, "VeskaEngine.DebugProfilerBase")
public:
    static constexpr std::string_view LOG_TAG = "[DebugProfilerBase] ";

    DebugProfilerBase() = default;

    /// Whether the host object is active by its own flag; setting it activates or deactivates it.
    bool _pIsEnabled() const;
    void _pIsEnabled(bool value);
    /// The profiler's flag (false, and ignored, without a profiler).
    bool _pIsShowAccumulated() const;
    void _pIsShowAccumulated(bool value);

    /// Forward to the profiler while enabled and a profiler exists.
    void BeginSection(std::string_view label, std::string_view firstSplitLabel = {});
    void EndSection(bool isDumpToConsole = false);
    void SplitSection(std::string_view splitLabel);
    void SetInt(std::string_view data, int value);
    void Increment(std::string_view data);
    /// The profiler's dump, or "" without one.
    std::string Dump() const;

    DebugProfiler* profiler() const { return _profiler.get(); }
    const platform::Rect& _pOutputRectScreen() const { return _outputRectScreen; }
    void SetMaxSections(int value) { _maxSections = value; }
    void SetOutputRectNorm(const platform::Rect& value) { _outputRectNorm = value; }

    /// When `instance` is absent, creates an object named after T's full type name with a T on it,
    /// stores the T in `instance` and deactivates the object.
    template <class T>
    static void EnsureInstance(platform::Ref<T>& instance) {
        if (instance)
            return;
        platform::Ref<platform::SceneObject> object =
            platform::SceneObject::Create(std::string(platform::TypeName<T>()));
        instance = object->template AddComponent<T>();
        object->SetActive(false);
    }

    static void Reflect(platform::TypeBuilder<DebugProfilerBase>& t) {
        t.Field("_maxSections", &DebugProfilerBase::_maxSections, platform::kSerialized);
        t.Field("_outputRectNorm", &DebugProfilerBase::_outputRectNorm, platform::kSerialized);
    }

protected:
    void OnWake() override;
    void OnStart() override;
    void OnGui() override;

private:
    bool IsForwarding() const { return _profiler && _pIsEnabled(); }

    int _maxSections = 128;
    platform::Rect _outputRectNorm{0.0f, 0.0f, 1.0f, 1.0f};
    std::unique_ptr<DebugProfiler> _profiler;
    platform::Rect _outputRectScreen;
};

class MainProfiler : public DebugProfilerBase {
    KELMO_OBJECT(MainProfiler, DebugProfilerBase, "VeskaEngine.MainProfiler")
public:
    static constexpr std::string_view LOG_TAG = "[MainProfiler] ";

    MainProfiler() = default;

    /// The main profiler, created on first access; its object is kept across scene loads.
    static platform::Ref<MainProfiler> _pInstance();

    static void Reflect(platform::TypeBuilder<MainProfiler>&) {}

private:
    static platform::Ref<MainProfiler> _instance;
};

}  // namespace VeskaEngine
