// Project settings from arbitrary text. Nothing may crash; a text that is refused (with an
// error) leaves every setting as it was, and the settings read from an accepted one answer
// consistently: every named layer is found by its name, and unknown or unnamed ones are not.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/content/ProjectSettings.h"
#include "platform/core/Log.h"

using kelmo::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::ProjectSettings defaults;
    platform::ProjectSettings settings;
    const std::uint64_t errors = platform::Log::Service().CountOf(platform::LogType::Error);
    settings.LoadText(text, "project.json");
    const bool refused = platform::Log::Service().CountOf(platform::LogType::Error) != errors;

    if (refused) {
        Require(settings.tags() == defaults.tags(), "a refused file keeps the default tags", text);
        for (int i = 0; i < platform::ProjectSettings::kLayerCount; ++i) {
            Require(settings.LayerName(i) == defaults.LayerName(i), "a refused file keeps the default layers",
                    text);
        }
        return 0;
    }
    for (const std::string& tag : settings.tags()) {
        Require(!tag.empty() && settings.IsTag(tag), "every tag is a tag", tag);
    }
    for (int i = 0; i < platform::ProjectSettings::kLayerCount; ++i) {
        const std::string name(settings.LayerName(i));
        if (name.empty())
            continue;
        const int found = settings.LayerIndex(name);
        Require(found >= 0 && found <= i && settings.LayerName(found) == name,
                "a named layer is found by its name", name);
    }
    Require(settings.LayerIndex("") == -1, "the empty name is no layer");
    Require(
        settings.LayerName(-1).empty() && settings.LayerName(platform::ProjectSettings::kLayerCount).empty(),
        "layers outside the range have no name");
    return 0;
}
