#pragma once
// Project settings from assets/project.json: the tag list and the 32 named layers.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProjectSettings {
public:
    static constexpr int kLayerCount = 32;

    /// Reads `project.json` in the app package; a missing or bad file logs an error and leaves
    /// the defaults (tags "None", "Player", "Main"; layer 0 "Default").
    void Load(const std::string& appPackageDir);

    const std::vector<std::string>& tags() const { return tags_; }
    bool IsTag(std::string_view tag) const;
    /// The layer's index, or -1 for an unknown name.
    int LayerIndex(std::string_view name) const;
    /// The layer's name, empty for an unnamed or out-of-range layer.
    std::string_view LayerName(int layer) const;

private:
    std::vector<std::string> tags_{"None", "Player", "Main"};
    std::array<std::string, kLayerCount> layers_{"Default"};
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
