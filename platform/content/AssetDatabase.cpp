/*
 * Maps asset paths to files in the app package and keeps the objects made from them, one per path,
 * until they are destroyed or the database shuts down. Load looks among the known objects first,
 * then resolves and reads the file. An object whose fields are still being read waits in loading_
 * and moves to loaded_ when done, which lets assets refer to each other in circles. Run-time
 * assets have their own lists, and scene texts come from bundles before the build list. Destroy
 * hooks run in ShutDown and DestroyDataAsset but not in the destructor.
 */
#include "platform/content/AssetDatabase.h"

#include <fstream>
#include <sstream>

#include "platform/content/ContentBuilder.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/reflect/RecordJson.h"

namespace platform {

namespace {
AssetDatabase* g_installed = nullptr;

// False means the file could not be opened; an empty file gives true and an empty string. Binary
// mode keeps line endings as stored.
bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool IsSafeSegmentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ' ';
}
}  // namespace

AssetDatabase::AssetDatabase(std::string appPackageDir) : appPackageDir_(std::move(appPackageDir)) {
    settings_.Load(appPackageDir_);
    std::string file;
    // Resolving first keeps a package without a scene index quiet, since ReadJsonFile would log
    // the missing file. The scene list is then empty.
    if (!appPackageDir_.empty() && Resolve("scenes/index")) {
        if (JsonNodePtr index = ReadJsonFile("scenes/index", file)) {
            JsonNodePtr scenes = index->Find("scenes");
            if (scenes && scenes->IsArray()) {
                for (int i = 0; i < scenes->Count(); ++i) {
                    JsonNodePtr name = scenes->At(i);
                    // Entries that are not strings are skipped without a message.
                    if (name && name->type() == JsonType::String) buildScenes_.push_back(name->GetString());
                }
            } else {
                Log::Error(file + ": \"scenes\" must be an array of scene names");
            }
        }
    }
}

AssetDatabase::~AssetDatabase() {
    bundles_.clear();
    runtime_.clear();
    runtimeAssets_.clear();
    loaded_.clear();
    // Only the installed database clears the pointer, so destroying an older one leaves its
    // successor in place.
    if (g_installed == this) g_installed = nullptr;
}

AssetDatabase& AssetDatabase::Current() {
    if (!g_installed) throw InvalidOperationError("No asset database is installed");
    return *g_installed;
}

void AssetDatabase::Install(AssetDatabase* database) { g_installed = database; }

bool AssetDatabase::IsSafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        // An empty segment comes from a doubled slash, as in "data//Level1". The leading-dot test
        // also refuses hidden files.
        if (segment.empty() || segment == "." || segment == ".." || segment.front() == '.') return false;
        for (char c : segment) {
            if (!IsSafeSegmentChar(c)) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> AssetDatabase::Resolve(std::string_view assetPath) const {
    if (appPackageDir_.empty() || !IsSafeAssetPath(assetPath)) return std::nullopt;
    const std::filesystem::path base = std::filesystem::path(appPackageDir_) / std::string(assetPath);
    for (const char* ending : {".json", "", ".txt"}) {
        std::filesystem::path candidate = base;
        // The ending is appended, not swapped: "data/v1.2" tries v1.2.json, then v1.2, then
        // v1.2.txt.
        candidate += ending;
        // With an error code, a file system failure counts as "no such file" instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

JsonNodePtr AssetDatabase::ReadJsonFile(std::string_view assetPath, std::string& fileForMessages) const {
    fileForMessages = "assets/" + std::string(assetPath) + ".json";
    auto file = Resolve(assetPath);
    std::string text;
    if (!file || !ReadFile(*file, text)) {
        Log::Error(fileForMessages + ": file not found");
        return nullptr;
    }
    try {
        return JsonNode::Parse(text);
    } catch (const std::exception& e) {
        Log::Error(fileForMessages + ": malformed JSON: " + e.what());
        return nullptr;
    }
}

// Also finds assets still being read, so the caller may get an object whose fields are not all
// filled yet.
Object* AssetDatabase::FindLoaded(std::string_view assetPath) const {
    auto it = loaded_.find(assetPath);
    if (it != loaded_.end()) return it->second.get();
    auto loading = loading_.find(assetPath);
    return loading == loading_.end() ? nullptr : loading->second.get();
}

Object* AssetDatabase::Load(std::string_view assetPath) {
    if (Object* found = FindLoaded(assetPath)) return found;
    if (!IsSafeAssetPath(assetPath)) {
        Log::Error("Refused asset path '" + std::string(assetPath) + "'");
        return nullptr;
    }
    auto file = Resolve(assetPath);
    if (!file) {
        Log::Error("assets/" + std::string(assetPath) + ": asset not found");
        return nullptr;
    }
    return LoadFile(std::string(assetPath), *file);
}

Object* AssetDatabase::LoadFile(const std::string& assetPath, const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::string text;
    if (!ReadFile(file, text)) {
        Log::Error(name + ": cannot be read");
        return nullptr;
    }
    // Files with another ending become text as they are, named without the ending: BuildInfo.txt
    // gives "BuildInfo". The map key remains the path that was asked for.
    if (file.extension() != ".json") {
        auto asset = std::make_unique<TextResource>();
        asset->SetName(file.stem().string());
        asset->text_ = std::move(text);
        Object* raw = asset.get();
        loaded_.emplace(assetPath, std::move(asset));
        return raw;
    }
    const std::string where = "assets/" + assetPath + ".json";
    JsonNodePtr root;
    try {
        root = JsonNode::Parse(text);
        // Errors thrown from here on end in the catch at the bottom, which puts the asset's path
        // before the message and returns null.
        if (!root || !root->IsObject()) throw ContentError("", "expected an object at the top");
        ContentBuilder builder(*this);
        // A file holding both "root" and "type" is read as a template.
        if (JsonNodePtr tree = root->Find("root")) {
            if (!tree->IsObject()) throw ContentError("root", "expected an object");
            std::unique_ptr<SceneObject> object = builder.BuildObject(*tree, "root");
            // Listed while its fields are read, so references back to this file find it.
            SceneObject* raw = object.get();
            loading_.emplace(assetPath, std::move(object));
            try {
                builder.ResolveFields();
            } catch (...) {
                // Drops the half-read tree, so a later Load starts again from the file.
                loading_.erase(assetPath);
                throw;
            }
            // Moving the map node leaves the object at its address, so raw and references taken
            // during reading stay valid.
            auto node = loading_.extract(assetPath);
            loaded_.insert(std::move(node));
            return raw;
        }
        JsonNodePtr typeName = root->Find("type");
        if (!typeName || typeName->type() != JsonType::String) {
            throw ContentError("", "expected \"root\" (a template) or \"type\" (a data asset)");
        }
        const TypeInfo* type = TypeRegistry::FindByName(typeName->GetString());
        // The type check is what makes the cast to DataAsset below valid; a type without a factory
        // cannot be created from content.
        if (!type || !type->IsA(DataAsset::StaticType()) || !type->factory) {
            throw ContentError("type", "'" + typeName->GetString() + "' is not a data asset type");
        }
        std::unique_ptr<Object> made = type->factory();
        auto* asset = static_cast<DataAsset*>(made.get());
        asset->SetName(file.stem().string());
        asset->assetPath_ = assetPath;
        DataAsset* raw = asset;
        // Listed before its fields are read, so a field that leads back to this path gets this
        // object instead of loading it again without end.
        loading_.emplace(assetPath, std::move(made));
        try {
            if (JsonNodePtr fields = root->Find("fields")) {
                if (!fields->IsObject()) throw ContentError("fields", "expected an object");
                builder.ReadObjectFields(*raw, *fields, "fields");
            }
        } catch (...) {
            loading_.erase(assetPath);
            throw;
        }
        auto node = loading_.extract(assetPath);
        loaded_.insert(std::move(node));
        // The hooks run with all fields read and the asset in loaded_, so loading its own path
        // from a hook returns this object.
        raw->OnAfterRead();
        raw->enabled_ = true;
        raw->OnEnable();
        return raw;
    } catch (const std::exception& e) {
        Log::Error(where + ": " + e.what());
        return nullptr;
    }
}

// The asset must not be null. It is stored and marked enabled before OnEnable runs.
DataAsset& AssetDatabase::Adopt(std::unique_ptr<DataAsset> asset) {
    DataAsset& raw = *asset;
    runtime_.push_back(std::move(asset));
    raw.enabled_ = true;
    raw.OnEnable();
    return raw;
}

Object& AssetDatabase::AdoptRuntimeAsset(std::unique_ptr<Object> asset) {
    Object& raw = *asset;
    runtimeAssets_.push_back(std::move(asset));
    return raw;
}

// The hook runs while the asset is still alive; then it is marked dead and freed, so the caller's
// reference is invalid afterwards. A loaded asset also gives up its path, and the next Load reads
// the file again. An asset already marked dead is ignored.
void AssetDatabase::DestroyDataAsset(DataAsset& asset) {
    if (!asset.IsAlive()) return;
    asset.OnDestroy();
    asset.MarkDead();
    for (auto it = runtime_.begin(); it != runtime_.end(); ++it) {
        if (it->get() == &asset) {
            runtime_.erase(it);
            return;
        }
    }
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        if (it->second.get() == &asset) {
            loaded_.erase(it);
            return;
        }
    }
}

void AssetDatabase::ShutDown() {
    for (auto& [path, asset] : loaded_) {
        // loaded_ also holds templates and text, which the cast filters out. Every hook runs
        // before anything is freed, so a hook can still reach other assets.
        if (auto* data = dynamic_cast<DataAsset*>(asset.get()); data && data->IsAlive()) data->OnDestroy();
    }
    for (auto& asset : runtime_) {
        if (asset->IsAlive()) asset->OnDestroy();
    }
    runtime_.clear();
    runtimeAssets_.clear();
    loaded_.clear();
}

// A name already present is replaced and now belongs to the new bundle, so removing the earlier
// bundle's scenes leaves this one. The replaced text does not come back later.
void AssetDatabase::AddBundleScene(std::string name, JsonNodePtr scene, int bundleId) {
    bundleScenes_[std::move(name)] = BundleScene{std::move(scene), bundleId};
}

AssetBundle& AssetDatabase::AdoptBundle(std::unique_ptr<AssetBundle> bundle) {
    AssetBundle& raw = *bundle;
    bundles_.push_back(std::move(bundle));
    return raw;
}

// Frees only the bundle object; its scenes stay listed until RemoveBundleScenes is called with its
// id.
void AssetDatabase::ReleaseBundle(AssetBundle& bundle) {
    std::erase_if(bundles_, [&](const auto& b) { return b.get() == &bundle; });
}

void AssetDatabase::RemoveBundleScenes(int bundleId) {
    std::erase_if(bundleScenes_, [bundleId](const auto& entry) { return entry.second.bundleId == bundleId; });
}

JsonNodePtr AssetDatabase::FindSceneJson(std::string_view name, std::string& file) const {
    if (auto it = bundleScenes_.find(name); it != bundleScenes_.end()) {
        file = "bundle scene " + std::string(name);
        return it->second.json;
    }
    // A scene file that exists but is not in the build list is not found. In that case nothing is
    // logged and `file` is left untouched.
    if (std::find(buildScenes_.begin(), buildScenes_.end(), name) == buildScenes_.end()) return nullptr;
    return ReadJsonFile("scenes/" + std::string(name), file);
}

Ref<DataAsset> DataAsset::CreateOfType(const TypeInfo& type) {
    if (!type.IsA(DataAsset::StaticType()) || !type.factory) {
        Log::Error("Cannot create a data asset of type " + type.qualifiedName);
        return {};
    }
    std::unique_ptr<Object> made = type.factory();
    // Ownership passes from the Object pointer to a DataAsset pointer, valid because of the type
    // check above. If no database is installed, Current throws and the new asset is freed.
    std::unique_ptr<DataAsset> asset(static_cast<DataAsset*>(made.release()));
    return Ref<DataAsset>(&AssetDatabase::Current().Adopt(std::move(asset)));
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::DataAsset)
KELMO_REGISTER_TYPE(platform::TextResource)
