/*
 * Reads project.json into the tag, layer, axis and quality settings and answers lookups on them.
 * Load finds the file and passes its text to LoadText, which parses it, checks each section into a
 * temporary value and stores the values once all sections have passed. An absent section leaves
 * its setting alone, while a present one replaces it whole. A fault in a section is thrown with
 * its place in the JSON, and LoadText logs it and returns false. The static Layers functions go
 * through the settings of the current AssetDatabase.
 */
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

namespace {
// "axes": [{"name": "Horizontal", "negative": ["Left", "A"], "positive": ["Right", "D"]}, …]
std::optional<std::vector<InputAxisSettings>> ReadAxes(const JsonNode& root) {
    // Stays empty when the key is absent, which tells LoadText to keep the current axes.
    std::optional<std::vector<InputAxisSettings>> read;
    if (!root.ContainsKey("axes"))
        return read;
    const JsonNodePtr list = root.Find("axes");
    if (!list || !list->IsArray())
        throw ContentError("axes", std::string("expected an array, found ") + ContentKindName(list));
    // Engaged before the loop, so "axes": [] gives an empty list that clears the axes instead of
    // keeping them.
    read.emplace();
    for (int i = 0; i < list->Count(); ++i) {
        const JsonNodePtr& entry = list->At(i);
        const std::string place = "axes[" + std::to_string(i) + "]";
        if (!entry || !entry->IsObject())
            throw ContentError(place, std::string("expected an object, found ") + ContentKindName(entry));
        // Unknown keys are refused, so a misspelt "postive" is reported instead of leaving the
        // axis without positive keys.
        for (const std::string& key : entry->Keys()) {
            if (key != "name" && key != "negative" && key != "positive")
                throw ContentError(place + "." + key, "not an axis setting (name, negative, positive)");
        }
        if (!entry->ContainsKey("name"))
            throw ContentError(place + ".name", "expected a string, found nothing");
        const JsonNodePtr name = entry->Find("name");
        if (!name || name->type() != JsonType::String)
            throw ContentError(place + ".name",
                               std::string("expected a string, found ") + ContentKindName(name));
        if (name->GetString().empty())
            throw ContentError(place + ".name", "expected a name, found an empty string");
        for (const InputAxisSettings& earlier : *read) {
            if (earlier.name == name->GetString())
                throw ContentError(place + ".name", "the axis \"" + earlier.name + "\" is defined twice");
        }
        InputAxisSettings axis;
        axis.name = name->GetString();
        // A missing side gives an empty key list, so an axis may have keys on one side only or
        // none at all. Key names are checked for type here, not for being real keys.
        const auto keys = [&](const char* side) {
            std::vector<std::string> out;
            if (!entry->ContainsKey(side))
                return out;
            const std::string at = place + "." + side;
            const JsonNodePtr sideList = entry->Find(side);
            if (!sideList || !sideList->IsArray())
                throw ContentError(at, std::string("expected an array, found ") + ContentKindName(sideList));
            for (int k = 0; k < sideList->Count(); ++k) {
                const JsonNodePtr& key = sideList->At(k);
                if (!key || key->type() != JsonType::String) {
                    throw ContentError(at + "[" + std::to_string(k) + "]",
                                       std::string("expected a key name, found ") + ContentKindName(key));
                }
                out.push_back(key->GetString());
            }
            return out;
        };
        axis.negative = keys("negative");
        axis.positive = keys("positive");
        read->push_back(std::move(axis));
    }
    return read;
}
// The names and the default index travel together; the index is -1 while there are no names.
struct QualityLevels {
    std::vector<std::string> names;
    int defaultLevel = -1;
};

// "quality": {"levels": ["Low", "Medium", "High"], "default": "High"}
std::optional<QualityLevels> ReadQuality(const JsonNode& root) {
    // Empty when the key is absent. A present object gives a value even when it holds no levels,
    // so "quality": {} resets the names to none and the default index to -1.
    std::optional<QualityLevels> read;
    if (!root.ContainsKey("quality"))
        return read;
    const JsonNodePtr quality = root.Find("quality");
    if (!quality || !quality->IsObject())
        throw ContentError("quality", std::string("expected an object, found ") + ContentKindName(quality));
    for (const std::string& key : quality->Keys()) {
        if (key != "levels" && key != "default")
            throw ContentError("quality." + key, "not a quality setting (levels, default)");
    }
    read.emplace();
    if (quality->ContainsKey("levels")) {
        const JsonNodePtr list = quality->Find("levels");
        if (!list || !list->IsArray())
            throw ContentError("quality.levels",
                               std::string("expected an array, found ") + ContentKindName(list));
        for (int i = 0; i < list->Count(); ++i) {
            const JsonNodePtr& name = list->At(i);
            const std::string place = "quality.levels[" + std::to_string(i) + "]";
            if (!name || name->type() != JsonType::String)
                throw ContentError(place, std::string("expected a string, found ") + ContentKindName(name));
            if (name->GetString().empty())
                throw ContentError(place, "expected a name, found an empty string");
            read->names.push_back(name->GetString());
        }
    }
    if (!read->names.empty())
        read->defaultLevel = 0;
    if (quality->ContainsKey("default")) {
        const JsonNodePtr name = quality->Find("default");
        if (!name || name->type() != JsonType::String)
            throw ContentError("quality.default",
                               std::string("expected a string, found ") + ContentKindName(name));
        // The name must match a level exactly, so a default without levels is refused. With Low,
        // Medium and High, "High" is found at offset 2; if a name is listed twice, the first one
        // counts.
        const auto found = std::find(read->names.begin(), read->names.end(), name->GetString());
        if (found == read->names.end())
            throw ContentError("quality.default", "\"" + name->GetString() + "\" is not one of the levels");
        read->defaultLevel = static_cast<int>(found - read->names.begin());
    }
    return read;
}
}  // namespace

// An empty directory or a file that cannot be opened counts as no project file: the result is
// true, nothing is logged and the settings stay as they are. False comes only from LoadText.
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
        // Checked before copying: the layer list goes into a fixed array of kLayerCount names, and
        // a 33rd entry would be written past its end.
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
        std::optional<std::vector<InputAxisSettings>> axes = ReadAxes(*root);
        std::optional<QualityLevels> quality = ReadQuality(*root);
        if (tags)
            tags_ = std::move(*tags);
        if (layers) {
            // Clears all the names first, so a short list leaves no old ones behind: ["Default",
            // "Water"] names layers 0 and 1 and leaves 2 to 31 unnamed.
            layers_.fill("");
            std::copy(layers->begin(), layers->end(), layers_.begin());
        }
        if (axes)
            axes_ = std::move(*axes);
        // Names and default index are replaced as a pair, since the index is a position in this
        // very list.
        if (quality) {
            qualityLevels_ = std::move(quality->names);
            defaultQualityLevel_ = quality->defaultLevel;
        }
        // Set only on success, so after a refused text it still names the earlier source.
        source_ = fileForMessages;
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
    // Unnamed layers are stored as empty strings, so without this check an empty name would match
    // the first unnamed layer.
    if (name.empty())
        return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (layers_[i] == name)
            return i;
    }
    return -1;
}

// The view points into layers_, so it must not be kept across a LoadText that brings new layers.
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
// Sets one bit per known layer: names at indices 0 and 3 give 1 | 8 = 9, and a repeated name
// changes nothing. The unsigned 1u lets layer 31 use the top bit.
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
