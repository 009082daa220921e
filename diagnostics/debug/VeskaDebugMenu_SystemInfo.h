#pragma once
// VeskaDebugMenu_SystemInfo: the "SYSTEM INFO" debug page: device facts in the left column and
// graphics facts in the right, with two sub-pages: "QUALITY" (the current quality level and one
// button per level, switching to it with its expensive changes applied at once) and
// "DEVICE ANALYSER" (the device scores, worked out once per page on first view).
//
// Every info line is a label, the value and `NEW_LINE`; booleans read "True" or "False" and
// enumerated values their names.

#include <memory>
#include <string>

#include "diagnostics/debug/VeskaDebugMenu_TwoInfoColumns.h"
#include "diagnostics/device/DeviceAnalyser.h"

class VeskaDebugMenu_SystemInfo : public VeskaDebugMenu_TwoInfoColumns {
public:
    explicit VeskaDebugMenu_SystemInfo(std::string menuName);

    /// 14 lines of device facts.
    static std::string GetLeftDebugText();
    /// 16 lines of device and graphics facts.
    static std::string GetRightDebugText();
    /// "Level:\t" and the name of the quality level in use.
    static std::string GetQualityOutput();
    /// The four scores, fractions dropped toward zero; the first call scores the device, later
    /// calls repeat those scores.
    std::string GetDeviceAnalyserOutput();

    const std::shared_ptr<VeskaDebugMenu>& qualityMenu() const { return _qualityMenu; }
    const std::shared_ptr<VeskaDebugMenu>& deviceAnalyserMenu() const { return _deviceAnalyserMenu; }

    /// The scores shown; null until the device-analyser text is first asked for.
    std::unique_ptr<DeviceAnalyser> analyser;

private:
    std::shared_ptr<VeskaDebugMenu> _qualityMenu;
    std::shared_ptr<VeskaDebugMenu> _deviceAnalyserMenu;
};
