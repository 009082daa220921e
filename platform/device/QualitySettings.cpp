/*
 * Serves the quality part of the current DeviceState: the level names, the index in use and the
 * list of changes. The class holds no state of its own, so another engine brings its own levels.
 * The engine calls Configure right after installing its DeviceState, because SetLevel and
 * levelName check indexes against the names stored there.
 */
#include "platform/device/QualitySettings.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/device/DeviceState.h"

namespace platform {

const std::vector<std::string>& QualitySettings::names() {
    return DeviceState::Current().quality.names;
}

int QualitySettings::level() {
    return DeviceState::Current().quality.level;
}

std::string QualitySettings::levelName() {
    const DeviceState::Quality& quality = DeviceState::Current().quality;
    // The default level is stored unchecked, so the range is tested here: with three names, -1 and
    // 3 both give an empty string.
    if (quality.level < 0 || quality.level >= static_cast<int>(quality.names.size()))
        return {};
    return quality.names[static_cast<std::size_t>(quality.level)];
}

void QualitySettings::SetLevel(int index, bool applyExpensiveChanges) {
    DeviceState::Quality& quality = DeviceState::Current().quality;
    if (index < 0 || index >= static_cast<int>(quality.names.size())) {
        Log::Error("Quality level " + std::to_string(index) + " is not one of the project's " +
                   std::to_string(quality.names.size()) + " quality levels; the level stays as it was");
        return;
    }
    quality.level = index;
    quality.changes.push_back(QualityChange{index, applyExpensiveChanges});
}

const std::vector<QualityChange>& QualitySettings::changes() {
    return DeviceState::Current().quality.changes;
}

void QualitySettings::Configure(std::vector<std::string> names, int defaultLevel) {
    DeviceState::Quality& quality = DeviceState::Current().quality;
    quality.names = std::move(names);
    // Tests the stored list, since the parameter has just been moved from.
    quality.level = quality.names.empty() ? -1 : defaultLevel;
    quality.changes.clear();
}

}  // namespace platform
