#pragma once
// FidelityFacade: the low-fidelity switch. It scores the device (DeviceAnalyser) and compares
// the score with `_lowFidelityThreshold`; scene components ask `_pIsLowFidelity` and drop detail
// on a weak device. As a start-up target (driven by an InitialisationProxy in the boot scene)
// it switches a weak device to `_lowFidelityQuality` and sets the application's target frame
// rate, finishing within its start.
//
// The device is scored once per facade: on the first `_pIsLowFidelity` read or at the job's
// start, whichever comes first, so a component that wakes before the job (or a facade made on
// demand, whose job never runs) already gets the device's answer. Only the job touches the
// quality level and the frame rate.

#include <string>

#include "diagnostics/device/DeviceAnalyser.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Camera.h"
#include "runtime/startup/InitialisationProxy.h"
#include "runtime/startup/InitialisationState.h"
#include "runtime/startup/VeskaMonoSingleton.h"

class FidelityFacade : public VeskaMonoSingleton<FidelityFacade>, public InitialisationProxy::ITarget {
    KELMO_OBJECT(FidelityFacade, VeskaMonoSingleton<FidelityFacade>, "FidelityFacade",
                 InitialisationProxy::ITarget)
public:
    static constexpr const char* LOG_TAG = "[FidelityFacade] ";
    static constexpr int LOW_FIDELITY_THRESHOLD_DEFAULT = 750;
    static constexpr int TARGET_FRAME_RATE_DEFAULT = 300;

    FidelityFacade() = default;

    /// The device score is below the threshold, or low fidelity is forced. Scores the device
    /// first when it has not been scored yet.
    bool _pIsLowFidelity();
    /// The device score (the overall score cut towards zero); -1 until the device is scored.
    int _pDeviceScore() const { return _deviceScore; }
    const DeviceAnalyser& _pDeviceAnalyser() const { return _deviceAnalyser; }

    /// At low fidelity, with a camera and a far clip above 0: the camera's far clip plane
    /// becomes `_lowFidelityCameraFarClip`. Otherwise nothing.
    void ApplyCameraSettings(const platform::Ref<platform::Camera>& camera);

    // As a start-up target: scores (unless done), applies the quality level and the frame rate,
    // and finishes, all in the start.
    InitialisationState _pInitialisationState() const override { return _initState; }
    void _pInitialisationState(InitialisationState state) override { _initState = state; }
    void OnStartInitialising() override;
    InitialisationState OnUpdateInitialising() override { return _initState; }

    static void Reflect(platform::TypeBuilder<FidelityFacade>& t) {
        t.Field("_lowFidelityThreshold", &FidelityFacade::_lowFidelityThreshold, platform::kSerialized);
        t.Field("_lowFidelityQuality", &FidelityFacade::_lowFidelityQuality, platform::kSerialized);
        t.Field("_isApplyFullLoFiQualitySettings", &FidelityFacade::_isApplyFullLoFiQualitySettings,
                platform::kSerialized);
        t.Field("_lowFidelityCameraFarClip", &FidelityFacade::_lowFidelityCameraFarClip,
                platform::kSerialized);
        t.Field("_isForceLowFidelity", &FidelityFacade::_isForceLowFidelity, platform::kSerialized);
        t.Field("_targetFrameRate", &FidelityFacade::_targetFrameRate, platform::kSerialized);
    }

    // Designer fields.
    /// A device score below it means low fidelity.
    int _lowFidelityThreshold = LOW_FIDELITY_THRESHOLD_DEFAULT;
    /// The quality level used at low fidelity (exact name); empty: the level is not changed.
    std::string _lowFidelityQuality;
    /// Switch to that level with its expensive changes applied.
    bool _isApplyFullLoFiQualitySettings = false;
    /// Far clip distance of cameras at low fidelity; 0 or less: unchanged.
    float _lowFidelityCameraFarClip = 0.0f;
    /// Low fidelity whatever the score.
    bool _isForceLowFidelity = false;
    int _targetFrameRate = TARGET_FRAME_RATE_DEFAULT;

private:
    void ScoreDevice();
    bool IsLowFidelity() const { return _deviceScore < _lowFidelityThreshold || _isForceLowFidelity; }
    void ApplyQualityLevel();

    DeviceAnalyser _deviceAnalyser;
    int _deviceScore = -1;
    bool _isScored = false;
    InitialisationState _initState = InitialisationState::WAITING_TO_START;
};
