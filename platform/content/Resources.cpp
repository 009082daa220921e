/*
 * Finds assets below resources/ by path, lists a folder's assets, and opens and closes scene
 * bundles. Loading and bundle registration go through the current AssetDatabase, which also takes
 * ownership of an opened bundle. A bundle's id links it to the scenes it added there, and Unload
 * passes that id back to remove them.
 */
#include "platform/content/Resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"

namespace platform {

Ref<Object> Resources::Load(std::string_view path) {
    AssetDatabase& assets = AssetDatabase::Current();
    const std::string assetPath = "resources/" + std::string(path);
    if (Object* loaded = assets.FindLoaded(assetPath)) return Ref<Object>(loaded);
    if (!AssetDatabase::IsSafeAssetPath(assetPath) || !assets.Resolve(assetPath)) return {};
    return Ref<Object>(assets.Load(assetPath));
}

std::vector<std::string> Resources::ListFolder(std::string_view folder) {
    std::vector<std::string> out;
    AssetDatabase& assets = AssetDatabase::Current();
    const std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
    if (!folder.empty() && !AssetDatabase::IsSafeAssetPath(folder)) return out;
    const std::filesystem::path dir = std::filesystem::path(assets.appPackageDir()) / "resources" / std::string(folder);
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::filesystem::path name = entry.path().filename();
        if (name.extension() == ".json" || name.extension() == ".txt") name.replace_extension();
        out.push_back(prefix + name.string());
    }
    std::sort(out.begin(), out.end());
    // x.json and x.txt both become x, and unique drops the repeat only because the sort has put
    // the two side by side.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

LoadOperationPtr Resources::UnloadUnusedAssets() {
    auto op = std::make_shared<LoadOperation>();
    Engine& engine = Engine::Current();
    const std::int64_t asked = Time::frameCount();
    auto hook = std::make_shared<bool>(false);
    // Asked in frame 10, the hook passes over frame 10 and completes the operation in the first
    // later AsyncLoads phase. The shared flag keeps later phases from doing it again.
    engine.AddPhaseHook(FramePhase::AsyncLoads, [op, asked, hook] {
        if (*hook || Time::frameCount() <= asked) return;
        *hook = true;
        op->Complete();
    });
    return op;
}

namespace {
int g_nextBundleId = 1;
}

Ref<AssetBundle> AssetBundle::FromBytes(std::string_view bytes) {
    JsonNodePtr root;
    try {
        root = JsonNode::Parse(bytes);
    } catch (const std::exception& e) {
        Log::Error(std::string("Bundle data is not a bundle: ") + e.what());
        return {};
    }
    JsonNodePtr scenes = root ? root->Find("scenes") : nullptr;
    if (!scenes || !scenes->IsObject()) {
        Log::Error("Bundle data is not a bundle: it has no \"scenes\" object");
        return {};
    }
    // Nothing is registered until the bytes have passed the checks above, so refused data adds no
    // scenes and no bundle.
    auto bundle = std::make_unique<AssetBundle>();
    bundle->id_ = g_nextBundleId++;
    if (JsonNodePtr name = root->Find("bundle"); name && name->type() == JsonType::String) bundle->SetName(name->GetString());
    AssetDatabase& assets = AssetDatabase::Current();
    for (const auto& member : scenes->members()) {
        bundle->scenes_.push_back(member.key);
        assets.AddBundleScene(member.key, member.value, bundle->id_);
    }
    return Ref<AssetBundle>(&assets.AdoptBundle(std::move(bundle)));
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    (void)unloadAllLoadedObjects;
    AssetDatabase& assets = AssetDatabase::Current();
    // The id is read before ReleaseBundle, which comes last so that no member is used after the
    // database has let the bundle go.
    assets.RemoveBundleScenes(id_);
    assets.ReleaseBundle(*this);
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::AssetBundle)
