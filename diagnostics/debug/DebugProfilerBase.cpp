/*
 * Binds a profiler to the life of a scene object and to the repaint event. Measuring calls pass
 * through `IsForwarding`, so they are dropped before wake and while the host is switched off, and
 * callers need no checks of their own.
 */
#include "diagnostics/debug/DebugProfilerBase.h"

#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/scene/Scene.h"

KELMO_REGISTER_TYPE(VeskaEngine::DebugProfilerBase)
KELMO_REGISTER_TYPE(VeskaEngine::MainProfiler)

namespace VeskaEngine {

platform::Ref<MainProfiler> MainProfiler::_instance;

bool DebugProfilerBase::_pIsEnabled() const {
    return sceneObject().activeSelf();
}

void DebugProfilerBase::_pIsEnabled(bool value) {
    sceneObject().SetActive(value);
}

bool DebugProfilerBase::_pIsShowAccumulated() const {
    return _profiler && _profiler->IsShowAccumulated();
}

void DebugProfilerBase::_pIsShowAccumulated(bool value) {
    if (_profiler)
        _profiler->IsShowAccumulated(value);
}

void DebugProfilerBase::BeginSection(std::string_view label, std::string_view firstSplitLabel) {
    if (IsForwarding())
        _profiler->BeginSection(label, firstSplitLabel);
}

void DebugProfilerBase::EndSection(bool isDumpToConsole) {
    if (IsForwarding())
        _profiler->EndSection(isDumpToConsole);
}

void DebugProfilerBase::SplitSection(std::string_view splitLabel) {
    if (IsForwarding())
        _profiler->SplitSection(splitLabel);
}

void DebugProfilerBase::SetInt(std::string_view data, int value) {
    if (IsForwarding())
        _profiler->SetInt(data, value);
}

void DebugProfilerBase::Increment(std::string_view data) {
    if (IsForwarding())
        _profiler->Increment(data);
}

// Unlike the measuring calls this also works while the host is disabled, and it returns a copy
// that later dumps don't change.
std::string DebugProfilerBase::Dump() const {
    return _profiler ? _profiler->Dump() : std::string();
}

void DebugProfilerBase::OnWake() {
    // `_maxSections` is read only here, so a later `SetMaxSections` does not resize the pool.
    _profiler = std::make_unique<DebugProfiler>(_maxSections);
}

void DebugProfilerBase::OnStart() {
    if (_profiler)
        _profiler->Reset();
}

void DebugProfilerBase::OnGui() {
    // Other GUI events are skipped because each pass below throws the measured tree away.
    if (!_profiler || platform::Gui::currentEvent() != platform::GuiEventType::Repaint)
        return;
    // Finalizing first gives the root its duration before it is drawn; the reset comes last
    // because it discards what was drawn and starts the next root.
    _profiler->FinalizeFrame();
    const auto width = static_cast<float>(platform::Screen::width());
    const auto height = static_cast<float>(platform::Screen::height());
    // Worked out again at each repaint to follow the screen size: an x of 0.5 on a width of 1920
    // gives 960.
    _outputRectScreen =
        platform::Rect::FromMinMax(_outputRectNorm.xMin() * width, _outputRectNorm.yMin() * height,
                                   _outputRectNorm.xMax() * width, _outputRectNorm.yMax() * height);
    _profiler->RenderGui(_outputRectScreen);
    _profiler->Reset();
}

// The instance starts inactive, so it measures nothing until `_pIsEnabled(true)` is called.
platform::Ref<MainProfiler> MainProfiler::_pInstance() {
    EnsureInstance(_instance);
    platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(_instance.Get()));
    return _instance;
}

}  // namespace VeskaEngine
