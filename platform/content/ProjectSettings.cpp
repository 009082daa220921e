#include "platform/content/ProjectSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentBuilder.h"
#include "platform/core/Log.h"
#include "platform/json/JsonNode.h"
#include "platform/scene/SceneHost.h"

namespace platform {

bool ProjectSettings::Load(const std::string& appPackageDir) {
    if (appPackageDir.empty())
        return true;
    const std::filesystem::path file = std::filesystem::path(appPackageDir) / "project.json";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return true;
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), file.string());
}

bool ProjectSettings::LoadText(std::string_view text, const std::string& fileForMessages) {
    // Read whole before anything is kept, so a bad file leaves every default in place.
    auto names = [](const JsonNode& root, const char* key, std::size_t most, bool allowEmpty) {
        std::optional<std::vector<std::string>> read;
        if (!root.ContainsKey(key))
            return read;
        const JsonNodePtr list = root.Find(key);
        if (!list || !list->IsArray())
            throw ContentError(key, std::string("expected an array, found ") + ContentKindName(list));
        if (static_cast<std::size_t>(list->Count()) > most) {
            throw ContentError(key, "more than " + std::to_string(most) + " entries");
        }
        read.emplace();
        for (int i = 0; i < list->Count(); ++i) {
            const JsonNodePtr& name = list->At(i);
            const std::string place = std::string(key) + "[" + std::to_string(i) + "]";
            if (!name || name->type() != JsonType::String) {
                throw ContentError(place, std::string("expected a string, found ") + ContentKindName(name));
            }
            if (!allowEmpty && name->GetString().empty())
                throw ContentError(place, "expected a name, found an empty string");
            read->push_back(name->GetString());
        }
        return read;
    };
    try {
        JsonNodePtr root = JsonNode::Parse(text, JsonDuplicateKeys::Refuse);
        if (!root || !root->IsObject())
            throw ContentError("", "expected an object at the top");
        std::optional<std::vector<std::string>> tags =
            names(*root, "tags", std::numeric_limits<int>::max(), false);
        // Unnamed layers are written as empty names.
        std::optional<std::vector<std::string>> layers = names(*root, "layers", kLayerCount, true);
        if (tags)
            tags_ = std::move(*tags);
        if (layers) {
            layers_.fill("");
            std::copy(layers->begin(), layers->end(), layers_.begin());
        }
    } catch (const std::exception& e) {
        Log::Error(fileForMessages + ": " + e.what());
        return false;
    }
    return true;
}

bool ProjectSettings::IsTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int ProjectSettings::LayerIndex(std::string_view name) const {
    if (name.empty())
        return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (layers_[i] == name)
            return i;
    }
    return -1;
}

std::string_view ProjectSettings::LayerName(int layer) const {
    if (layer < 0 || layer >= kLayerCount)
        return {};
    return layers_[layer];
}

int Layers::LayerIndex(std::string_view name) {
    return AssetDatabase::Current().settings().LayerIndex(name);
}
std::string_view Layers::LayerName(int layer) {
    return AssetDatabase::Current().settings().LayerName(layer);
}
std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = LayerIndex(n);
        if (layer >= 0)
            mask |= 1u << layer;
    }
    return mask;
}

}  // namespace platform
