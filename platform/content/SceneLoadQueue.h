#pragma once
// SceneLoadQueue: loads scenes from the build's scene list (assets/scenes/NAME.json, listed in
// assets/scenes/index.json) or from opened bundles, single or additive, at the end of a frame.
//
// Loading builds the whole scene before anything wakes; its objects can be found by scene
// queries before they wake; then its active objects wake in file order, depth-first, and start
// in the next start pass. A single load first destroys every non-surviving object of the loaded
// scenes through the normal destruction path and removes those scenes; the new scene becomes
// the active one. A synchronous load takes effect in the scene-load phase of the frame in which
// it was asked (the next frame's when asked between frames); an asynchronous one in the frame
// after that. A scene whose file is missing or bad is logged and nothing of it is loaded.
//
// Unloading a scene destroys its objects (with their callbacks); assets stay loaded for the
// run, since every reference to an asset must keep meaning the same object.

#include <string>
#include <vector>

#include "platform/scene/LoadOperation.h"
#include "platform/core/Event.h"
#include "platform/scene/Scene.h"

namespace platform {

class AssetDatabase;
class Engine;

class SceneLoadQueue {
public:
    SceneLoadQueue(Engine& engine, AssetDatabase& assets);

    LoadOperationPtr RequestLoad(std::string name, SceneLoadMode mode, bool async);
    LoadOperationPtr RequestLoad(int buildIndex, SceneLoadMode mode, bool async);
    LoadOperationPtr RequestUnload(Scene& scene);

    /// Loads a scene now (builds, inserts, wakes); false with a logged error when it cannot.
    bool LoadNow(const std::string& name, SceneLoadMode mode);

    Event<Scene&>& activeSceneChanged() { return activeSceneChanged_; }
    Event<Scene&, SceneLoadMode>& sceneLoaded() { return sceneLoaded_; }
    Event<const std::string&>& sceneUnloaded() { return sceneUnloaded_; }

    /// Frame phases.
    void AdvanceAsync();
    void CompleteRequests();

private:
    struct Request {
        std::string name;
        int sceneHandle = 0;  // unloads
        SceneLoadMode mode = SceneLoadMode::Single;
        bool async = false;
        bool unload = false;
        std::int64_t askedInFrame = 0;
        LoadOperationPtr op;
    };

    Engine& engine_;
    AssetDatabase& assets_;
    std::vector<Request> requests_;
    Event<Scene&> activeSceneChanged_;
    Event<Scene&, SceneLoadMode> sceneLoaded_;
    Event<const std::string&> sceneUnloaded_;
};

}  // namespace platform
