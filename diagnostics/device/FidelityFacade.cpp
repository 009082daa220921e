/*
 * Decides once whether the device counts as weak, then answers from the stored score. Queries and
 * the start-up job both go through `ScoreDevice`, so their order does not matter. The job also
 * applies the quality level and frame rate, and reaches its finished state even when the quality
 * name is unknown.
 */
#include "diagnostics/device/FidelityFacade.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/QualitySettings.h"

KELMO_REGISTER_TYPE(FidelityFacade)

bool FidelityFacade::_pIsLowFidelity() {
    // Must come before the comparison: the unscored -1 is below the default threshold and would
    // make any device read as low fidelity.
    ScoreDevice();
    return IsLowFidelity();
}

void FidelityFacade::ScoreDevice() {
    if (_isScored)
        return;
    _deviceAnalyser.CalculateScores();
    _deviceScore = static_cast<int>(_deviceAnalyser._pOverallScore());
    _isScored = true;
}

void FidelityFacade::ApplyCameraSettings(const platform::Ref<platform::Camera>& camera) {
    if (_pIsLowFidelity() && camera && _lowFidelityCameraFarClip > 0.0f)
        camera->SetFarClipPlane(_lowFidelityCameraFarClip);
}

void FidelityFacade::OnStartInitialising() {
    _initState = InitialisationState::INITIALISING;
    ScoreDevice();
    if (IsLowFidelity() && !_lowFidelityQuality.empty())
        ApplyQualityLevel();
    // Set at either fidelity, not just on weak devices.
    platform::Application::SetTargetFrameRate(_targetFrameRate);
    _initState = InitialisationState::FINISHED;
}

void FidelityFacade::ApplyQualityLevel() {
    const std::vector<std::string>& names = platform::QualitySettings::names();
    const auto found = std::find(names.begin(), names.end(), _lowFidelityQuality);
    if (found == names.end()) {
        platform::Log::Error(std::string(LOG_TAG) +
                             "Failed to find quality settings: " + _lowFidelityQuality);
        return;
    }
    // The position in the name list is the level number that `SetLevel` takes.
    const int level = static_cast<int>(found - names.begin());
    if (level == platform::QualitySettings::level())
        return;
    if (_isApplyFullLoFiQualitySettings) {
        platform::Log::Warning(std::string(LOG_TAG) + "Changing quality to '" + _lowFidelityQuality +
                               "', including expensive changes");
    }
    platform::QualitySettings::SetLevel(level, _isApplyFullLoFiQualitySettings);
}
