#pragma once
// Project settings from assets/project.json: the tag list, the 32 named layers, the input
// axes and the graphics quality levels.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One input axis: its value is +1 while a positive key is held, -1 while a negative one is,
/// 0 with both or neither (DeviceInput). Keys are named as the device input names them
/// ("Right", "D"); the input checks the names when the engine starts.
struct InputAxisSettings {
    std::string name;
    std::vector<std::string> negative;
    std::vector<std::string> positive;
};

class ProjectSettings {
public:
    static constexpr int kLayerCount = 32;

    /// Reads `project.json` in the app package; a missing or bad file logs an error and leaves
    /// the defaults (tags "None", "Player", "Main"; layer 0 "Default").
    /// False (with a logged error naming the file and place) when the file is there but refused.
    bool Load(const std::string& appPackageDir);
    /// Reads the settings from the text of a project file; on any fault logs an error starting
    /// with `fileForMessages` and naming the place, and keeps every setting as it was.
    bool LoadText(std::string_view text, const std::string& fileForMessages);
    /// The file the settings were last read from ("" while they are the defaults), for messages.
    const std::string& source() const { return source_; }

    const std::vector<std::string>& tags() const { return tags_; }
    bool IsTag(std::string_view tag) const;
    /// The layer's index, or -1 for an unknown name.
    int LayerIndex(std::string_view name) const;
    /// The layer's name, empty for an unnamed or out-of-range layer.
    std::string_view LayerName(int layer) const;

    /// The input axes ("axes"; without one: "Horizontal" from Left/A and Right/D, "Vertical" from
    /// Down/S and Up/W), in file order, names unique.
    const std::vector<InputAxisSettings>& axes() const { return axes_; }

    /// The graphics quality level names ("quality": {"levels": [...]}), in file order; none
    /// without the setting.
    const std::vector<std::string>& qualityLevels() const { return qualityLevels_; }
    /// The index of the level the engine starts at ("quality": {"default": name}; the first
    /// level without it); -1 without levels.
    int defaultQualityLevel() const { return defaultQualityLevel_; }

private:
    std::vector<std::string> tags_{"None", "Player", "Main"};
    std::array<std::string, kLayerCount> layers_{"Default"};
    std::vector<InputAxisSettings> axes_{{"Horizontal", {"Left", "A"}, {"Right", "D"}},
                                         {"Vertical", {"Down", "S"}, {"Up", "W"}}};
    std::vector<std::string> qualityLevels_;
    int defaultQualityLevel_ = -1;
    std::string source_;
};

/// Static access to the current engine's tags and layers.
class Layers {
public:
    static int LayerIndex(std::string_view name);
    static std::string_view LayerName(int layer);
    /// The mask with the bits of the named layers (unknown names add nothing).
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace platform
