/*
 * Fills a two-column debug page with device facts and hangs two sub-pages under it. The
 * constructor only registers text functions and buttons; the text itself is built when a menu
 * calls its function. The column and quality functions are static and need no page, while the
 * device-analyser one is bound to this page and keeps its result in `analyser`. The small helpers
 * above the class code give the fact lines one common shape.
 */
#include "diagnostics/debug/VeskaDebugMenu_SystemInfo.h"

#include <cmath>
#include <utility>
#include <vector>

#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/SystemInfo.h"
#include "platform/text/NumberText.h"

namespace {

// The other two overloads turn their value into text and end here, so the line format is set in
// this one place.
std::string Line(std::string_view label, std::string_view value) {
    return std::string(label) + std::string(value) + VeskaDebugMenu::NEW_LINE;
}

// A bare character pointer passed as the value would land in this overload, because pointer to
// bool is a standard conversion and beats the one to `string_view`. Pass text as a string or a
// view.
std::string Line(std::string_view label, bool value) {
    return Line(label, platform::ToText(value));
}

std::string Line(std::string_view label, int value) {
    return Line(label, platform::ToText(value));
}

// Drops the fraction toward zero.
std::string Score(float score) {
    // 87.9 gives "87" and -0.5 gives "0": the cast to an integer also removes the minus sign that
    // `trunc` leaves on zero.
    return platform::ToText(static_cast<long long>(std::trunc(score)));
}

}  // namespace

VeskaDebugMenu_SystemInfo::VeskaDebugMenu_SystemInfo(std::string menuName)
    : VeskaDebugMenu_TwoInfoColumns(std::move(menuName)) {
    // The last argument leaves out the "Refresh Info" button.
    AddInfoTextFunction(&GetLeftDebugText, &GetRightDebugText, false);

    _qualityMenu = std::make_shared<VeskaDebugMenu>("QUALITY");
    _qualityMenu->AddInfoTextFunction(&GetQualityOutput);
    const std::vector<std::string>& levels = platform::QualitySettings::names();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The position in the name list is the level number passed to `SetLevel`. Each button
        // captures its own copy, so it keeps its level after the loop variable moves on.
        const int level = static_cast<int>(i);
        _qualityMenu->AddButton(std::make_shared<VeskaDebugMenuButton>(
            *_qualityMenu, levels[i], [level] { platform::QualitySettings::SetLevel(level, true); }));
    }
    AddButton(std::make_shared<VeskaDebugMenuButton>(*this, _qualityMenu));

    _deviceAnalyserMenu = std::make_shared<VeskaDebugMenu>("DEVICE ANALYSER");
    // The function captures this page, so the sub-page's text must not be asked for after the page
    // is gone, even if someone still holds the shared pointer from `deviceAnalyserMenu()`.
    _deviceAnalyserMenu->AddInfoTextFunction([this] { return GetDeviceAnalyserOutput(); });
    AddButton(std::make_shared<VeskaDebugMenuButton>(*this, _deviceAnalyserMenu));
}

std::string VeskaDebugMenu_SystemInfo::GetLeftDebugText() {
    const platform::SystemFacts& f = platform::SystemInfo::facts();
    std::string text;
    text += Line("DeviceModel: ", f.deviceModel);
    text += Line("DeviceName: ", f.deviceName);
    text += Line("DeviceType: ", platform::NameOf(f.deviceKind));
    text += Line("MaxTextureSize: ", f.maxTextureSize);
    text += Line("NpotSupport: ", platform::NameOf(f.nonPowerOfTwoTextures));
    text += Line("OperatingSystem: ", platform::SystemInfo::operatingSystem());
    text += Line("ProcessorCount: ", f.processorCount);
    text += Line("ProcessorType: ", f.processorType);
    text += Line("SystemMemorySize: ", f.systemMemoryMB);
    text += Line("SupportedRenderTargetCount: ", f.renderTargetCount);
    text += Line("Supports3DTextures: ", f.supports3DTextures);
    text += Line("SupportsAccelerometer: ", f.supportsAccelerometer);
    text += Line("SupportsComputeShaders: ", f.supportsComputeShaders);
    text += Line("SupportsGyroscope: ", f.supportsGyroscope);
    return text;
}

std::string VeskaDebugMenu_SystemInfo::GetRightDebugText() {
    const platform::SystemFacts& f = platform::SystemInfo::facts();
    std::string text;
    text += Line("SupportsImageEffects: ", f.supportsImageEffects);
    text += Line("SupportsLocationService: ", f.supportsLocationService);
    text += Line("SupportsRenderTextures: ", f.supportsRenderTextures);
    text += Line("SupportsRenderToCubemap: ", f.supportsRenderToCubemap);
    text += Line("SupportsShadows: ", f.supportsShadows);
    text += Line("SupportsSparseTextures: ", f.supportsSparseTextures);
    text += Line("SupportsVibration: ", f.supportsVibration);
    text += Line("GraphicsDeviceID: ", f.graphicsDeviceId);
    text += Line("GraphicsDeviceName: ", f.graphicsDeviceName);
    text += Line("GraphicsDeviceType: ", platform::NameOf(f.graphicsInterface));
    text += Line("GraphicsDeviceVendor: ", f.graphicsVendor);
    text += Line("GraphicsDeviceVendorID: ", f.graphicsVendorId);
    text += Line("GraphicsDeviceVersion: ", f.graphicsVersion);
    text += Line("GraphicsMemorySize: ", f.graphicsMemoryMB);
    text += Line("GraphicsMultiThreaded: ", f.graphicsMultiThreaded);
    text += Line("GraphicsShaderLevel: ", f.shaderLevel);
    return text;
}

std::string VeskaDebugMenu_SystemInfo::GetQualityOutput() {
    return "Level:\t" + platform::QualitySettings::levelName();
}

std::string VeskaDebugMenu_SystemInfo::GetDeviceAnalyserOutput() {
    // Scoring waits for the first request, so building the page costs nothing here. Setting the
    // public `analyser` back to null makes the next call score again.
    if (!analyser) {
        analyser = std::make_unique<DeviceAnalyser>();
        analyser->CalculateScores();
    }
    // The last score has no line break after it, unlike the fact lines of the two columns.
    return "OVERALL SCORE: " + Score(analyser->_pOverallScore()) + NEW_LINE +
           "Processor Score: " + Score(analyser->_pProcessorScore()) + NEW_LINE +
           "RAM Score: " + Score(analyser->_pRAMScore()) + NEW_LINE +
           "Graphics RAM Score: " + Score(analyser->_pGraphicsRAMScore());
}
