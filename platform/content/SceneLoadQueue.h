#pragma once
// SceneLoadQueue: loads scenes from the build's scene list (assets/scenes/NAME.json, listed in
// assets/scenes/index.json) or from opened bundles, single or additive, at the end of a frame.
//
// Loading builds the whole scene before anything wakes; its objects can be found by scene
// queries before they wake; then its active objects wake in file order, depth-first, and start
// in the next start pass. A single load first destroys every non-surviving object of the loaded
// scenes through the normal destruction path and removes those scenes; the new scene becomes
// the active one, and the active-scene event is raised once, for it, after its objects are in
// place and before they wake. A synchronous load takes effect in the scene-load phase of the
// frame in which it was asked (the next frame's when asked between frames). An asynchronous one
// takes effect in the scene-load phase of the first frame after the frame in which it was asked;
// asked between frames, that is the next frame, as for a synchronous load. Its progress reads 0
// until the asynchronous-load phase of that frame, 0.9 from there, and 1 once it is done. A
// scene whose file is missing or bad is logged and nothing of it is loaded.
//
// Unloading a scene destroys its objects (with their callbacks); assets stay loaded for the
// run, since every reference to an asset must keep meaning the same object.

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/LoadOperation.h"
#include "platform/scene/Scene.h"

namespace platform {

class AssetDatabase;
class SceneHost;

class SceneLoadQueue {
public:
    SceneLoadQueue(SceneHost& engine, AssetDatabase& assets);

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

    std::vector<Ref<SceneObject>> Insert(std::vector<std::unique_ptr<SceneObject>> roots, Scene& scene);
    void Wake(const std::vector<Ref<SceneObject>>& roots);

    SceneHost& engine_;
    AssetDatabase& assets_;
    std::vector<Request> requests_;
    Event<Scene&> activeSceneChanged_;
    Event<Scene&, SceneLoadMode> sceneLoaded_;
    Event<const std::string&> sceneUnloaded_;
};

}  // namespace platform
