#include "platform/content/ProjectSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/json/JsonNode.h"

namespace platform {

void ProjectSettings::Load(const std::string& appPackageDir) {
    if (appPackageDir.empty()) return;
    const std::filesystem::path file = std::filesystem::path(appPackageDir) / "project.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    try {
        JsonNodePtr root = JsonNode::Parse(text.str());
        if (!root || !root->IsObject()) throw FormatError("not an object");
        if (JsonNodePtr tags = root->Find("tags"); tags && tags->IsArray()) {
            std::vector<std::string> read;
            for (int i = 0; i < tags->Count(); ++i) read.push_back(tags->At(i)->GetString());
            tags_ = std::move(read);
        }
        if (JsonNodePtr layers = root->Find("layers"); layers && layers->IsArray()) {
            if (layers->Count() > kLayerCount) throw FormatError("more than 32 layers");
            layers_.fill("");
            for (int i = 0; i < layers->Count(); ++i) layers_[i] = layers->At(i)->GetString();
        }
    } catch (const std::exception& e) {
        Log::Error(file.string() + ": " + e.what());
    }
}

bool ProjectSettings::IsTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int ProjectSettings::LayerIndex(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (layers_[i] == name) return i;
    }
    return -1;
}

std::string_view ProjectSettings::LayerName(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return {};
    return layers_[layer];
}

int Layers::LayerIndex(std::string_view name) { return AssetDatabase::Current().settings().LayerIndex(name); }
std::string_view Layers::LayerName(int layer) { return AssetDatabase::Current().settings().LayerName(layer); }
std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = LayerIndex(n);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace platform
