#pragma once
// Resources: what assets/resources/ holds, loadable by path below that folder, without the
// file ending: templates, data assets (a data asset loadable "by the simple name of its type"
// is the file of that name) and text such as "BuildInfo". Other templates are reached only
// through references. Every load of one path gives the same object.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/LoadOperation.h"
#include "platform/content/ContentBuilder.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"

namespace platform {

class Resources {
public:
    /// The asset at resources/PATH, or empty (nothing is logged for a missing path).
    static Ref<Object> Load(std::string_view path);

    /// The asset at resources/PATH as T: a template's root object (SceneObject), one of its
    /// root's components, a data asset or a text asset; empty when missing or of another type.
    template <class T>
    static Ref<T> Load(std::string_view path) {
        Ref<Object> loaded = Load(path);
        if (!loaded) return {};
        return RefCast<T>(Ref<Object>(AdaptReference(loaded.Get(), T::StaticType())));
    }

    /// Every asset directly in resources/FOLDER that is a T, in file-name order.
    template <class T>
    static std::vector<Ref<T>> LoadAll(std::string_view folder) {
        std::vector<Ref<T>> out;
        for (const std::string& path : ListFolder(folder)) {
            if (Ref<T> found = Load<T>(path)) out.push_back(found);
        }
        return out;
    }

    /// Paths (below resources/) of the assets directly in a folder.
    static std::vector<std::string> ListFolder(std::string_view folder);

    /// Completes in the next frame. Assets stay loaded for the whole run (see SceneLoadQueue.h),
    /// so nothing is released.
    static LoadOperationPtr UnloadUnusedAssets();
};

/// AssetBundle: a file holding one or more scenes, opened from its bytes:
///   {"bundle": "Level1", "scenes": {"Level1": {"objects": [...]}}}
/// While it is open, its scenes load by name like those of the build list.
class AssetBundle final : public Object {
    KELMO_OBJECT(AssetBundle, Object, "platform.AssetBundle")
public:
    AssetBundle() = default;

    /// Opens a bundle; empty (with a logged error) when the bytes are not a bundle.
    static Ref<AssetBundle> FromBytes(std::string_view bytes);

    const std::vector<std::string>& ScenePaths() const { return scenes_; }
    bool holdsScenes() const { return !scenes_.empty(); }
    /// Closes the bundle: its scenes can no longer be loaded. Objects already loaded from it
    /// stay (with or without `unloadAllLoadedObjects`: scene objects belong to their scene).
    void Unload(bool unloadAllLoadedObjects);

private:
    std::vector<std::string> scenes_;
    int id_ = 0;
};

}  // namespace platform
