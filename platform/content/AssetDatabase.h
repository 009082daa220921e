#pragma once
// AssetDatabase: the engine's store of designer content read from the app package (the assets
// folder). Every asset file is loaded once per run and every reference to it resolves to that
// one object: templates (inert object trees in no scene), data assets and text. It also keeps
// the data assets made at run time, the scene texts of opened bundles and the project settings.
//
// Asset paths are relative to the app package, without the ".json" ending ("templates/Wood",
// "data/Level1", "resources/BuildInfo"). A path that could leave the package (absolute, "..",
// back slashes, unusual characters) is refused: content never decides which file is opened.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/content/ProjectSettings.h"
#include "platform/json/JsonNode.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class AssetDatabase {
public:
    explicit AssetDatabase(std::string appPackageDir);
    /// Frees every asset without hooks (the engine runs `ShutDown` first when quitting).
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    static AssetDatabase& Current();
    static void Install(AssetDatabase* database);

    const std::string& appPackageDir() const { return appPackageDir_; }
    const ProjectSettings& settings() const { return settings_; }
    /// True when project.json is there but was refused (its error logged); the defaults hold.
    bool settingsRefused() const { return settingsRefused_; }

    /// True when `assetPath` is a safe relative path of plain segments.
    static bool IsSafeAssetPath(std::string_view assetPath);
    /// The file an asset path names, if it exists: PATH.json, else PATH, else PATH.txt.
    std::optional<std::filesystem::path> Resolve(std::string_view assetPath) const;

    /// The asset at `assetPath`, loading it the first time; null (with a logged error naming the
    /// file and the place) when it is missing or its content is bad. Nothing of a bad file stays.
    Object* Load(std::string_view assetPath);
    /// The asset if it is loaded already.
    Object* FindLoaded(std::string_view assetPath) const;
    /// Loads and parses a JSON file of the package; null with a logged error.
    JsonNodePtr ReadJsonFile(std::string_view assetPath, std::string& fileForMessages) const;

    /// Takes a data asset made at run time and enables it.
    DataAsset& Adopt(std::unique_ptr<DataAsset> asset);
    /// Takes another asset made at run time (a texture); it lives until quit.
    Object& AdoptRuntimeAsset(std::unique_ptr<Object> asset);
    /// Runs the destroy hook and frees a data asset (loaded or made at run time).
    void DestroyDataAsset(DataAsset& asset);
    /// Quit: the destroy hook of every data asset, then all assets are freed.
    void ShutDown();

    // Scenes.
    /// The build's scene list, from scenes/index.json.
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    /// Scene texts of opened bundles, by scene name.
    void AddBundleScene(std::string name, JsonNodePtr scene, int bundleId);
    class AssetBundle& AdoptBundle(std::unique_ptr<class AssetBundle> bundle);
    /// Frees a closed bundle (its refs read empty).
    void ReleaseBundle(class AssetBundle& bundle);
    void RemoveBundleScenes(int bundleId);
    /// True when an opened bundle or the build's scene list holds a scene of that name.
    bool HasScene(std::string_view name) const;
    /// The JSON of a scene by name (bundles first, then scenes/NAME.json of the build list);
    /// null when there is none, or (with a logged error naming the file) when its file is
    /// missing or malformed. `file` names the source for messages.
    JsonNodePtr FindSceneJson(std::string_view name, std::string& file) const;

private:
    Object* LoadFile(const std::string& assetPath, const std::filesystem::path& file);

    std::string appPackageDir_;
    ProjectSettings settings_;
    bool settingsRefused_ = false;
    std::vector<std::string> buildScenes_;
    std::map<std::string, std::unique_ptr<Object>, std::less<>> loaded_;
    std::map<std::string, std::unique_ptr<Object>, std::less<>> loading_;
    std::vector<std::unique_ptr<DataAsset>> runtime_;
    std::vector<std::unique_ptr<Object>> runtimeAssets_;
    struct BundleScene {
        JsonNodePtr json;
        int bundleId;
    };
    std::map<std::string, BundleScene, std::less<>> bundleScenes_;
    std::vector<std::unique_ptr<Object>> bundles_;
};

}  // namespace platform
