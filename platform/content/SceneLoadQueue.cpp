/*
 * Queues scene loads and unloads and carries them out later, when CompleteRequests is called. The
 * load and unload functions of Scenes pass requests to the current engine's queue, and each
 * accepted request has a LoadOperation that shows its progress. AdvanceAsync moves the progress of
 * waiting requests, and CompleteRequests runs the due ones in the order they were made. LoadNow
 * builds all objects of a scene before it touches the loaded scenes, then inserts them and wakes
 * them, so waking code finds the whole scene in place.
 */
#include "platform/content/SceneLoadQueue.h"

#include <algorithm>

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneHost.h"

namespace platform {

// Takes effect once: later calls return at the top. The state is set before the event is raised,
// so listeners see a finished operation and a listener that calls Complete again does nothing.
void LoadOperation::Complete() {
    if (done_)
        return;
    progress_ = 1.0f;
    done_ = true;
    completed_.Raise(*this);
}

SceneLoadQueue::SceneLoadQueue(SceneHost& engine, AssetDatabase& assets) : engine_(engine), assets_(assets) {}

// Only records the request; the name is looked up when LoadNow runs, so an unknown name still
// gives an operation here. The 0 is the scene handle, which only unloads use.
LoadOperationPtr SceneLoadQueue::RequestLoad(std::string name, SceneLoadMode mode, bool async) {
    auto op = std::make_shared<LoadOperation>();
    requests_.push_back(Request{std::move(name), 0, mode, async, false, Time::frameCount(), op});
    return op;
}

// The index is turned into a name at once. A bad index queues nothing and gives null, so callers
// must check the result.
LoadOperationPtr SceneLoadQueue::RequestLoad(int buildIndex, SceneLoadMode mode, bool async) {
    const auto& scenes = assets_.buildScenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        Log::Error("Cannot load scene with build index " + std::to_string(buildIndex) + ": the build lists " +
                   std::to_string(scenes.size()) + " scenes");
        return nullptr;
    }
    return RequestLoad(scenes[static_cast<std::size_t>(buildIndex)], mode, async);
}

LoadOperationPtr SceneLoadQueue::RequestUnload(Scene& scene) {
    if (&scene == &engine_.survivorScene()) {
        Log::Error("The surviving scene cannot be unloaded");
        return nullptr;
    }
    // The handle, not a pointer, identifies the scene, so CompleteRequests can find that it is
    // already gone. The request is async and therefore waits for a later frame.
    auto op = std::make_shared<LoadOperation>();
    requests_.push_back(
        Request{scene.name(), scene.handle(), SceneLoadMode::Single, true, true, Time::frameCount(), op});
    return op;
}

// Shows 0.9 from the frame after the request; 1 is left for Complete, so full progress goes with
// done.
void SceneLoadQueue::AdvanceAsync() {
    for (Request& r : requests_) {
        if (r.async && Time::frameCount() > r.askedInFrame && r.op)
            r.op->SetProgress(0.9f);
    }
}

void SceneLoadQueue::CompleteRequests() {
    const std::int64_t frame = Time::frameCount();
    // Requests made while these run (by waking objects) wait for the next scene-load phase.
    std::vector<Request> ready;
    std::vector<Request> waiting;
    // An async request asked in frame 10 waits while the frame is 10 and runs from frame 11 on; a
    // synchronous one runs at the next call, even in its own frame.
    for (Request& r : requests_) {
        (r.async && frame <= r.askedInFrame ? waiting : ready).push_back(std::move(r));
    }
    // Put in place before anything runs, since callbacks may add to requests_, which would upset a
    // loop over it.
    requests_ = std::move(waiting);
    for (Request& r : ready) {
        if (r.unload) {
            Scene* target = nullptr;
            for (const auto& s : engine_.loadedScenes()) {
                if (s->handle() == r.sceneHandle)
                    target = s.get();
            }
            // Null when the scene is no longer loaded, for example after an earlier request; the
            // event is then skipped, but the operation still completes.
            if (target) {
                const std::string name = target->name();
                engine_.UnloadSceneNow(*target);
                engine_.Guard(nullptr, [&] { sceneUnloaded_.Raise(name); });
            }
        } else {
            LoadNow(r.name, r.mode);
        }
        if (r.op)
            engine_.Guard(nullptr, [&] { r.op->Complete(); });
    }
}

bool SceneLoadQueue::LoadNow(const std::string& name, SceneLoadMode mode) {
    std::string file;
    JsonNodePtr json = assets_.FindSceneJson(name, file);
    if (!json) {
        // A listed scene whose file is missing or malformed has had its own error already.
        if (!assets_.HasScene(name)) {
            Log::Error("Scene '" + name +
                       "' cannot load: it is neither in the build's scene list nor in an opened bundle");
        }
        return false;
    }
    // Holds the new objects outside all scenes while they are built, so a content error drops them
    // here and leaves the loaded scenes as they were.
    std::vector<std::unique_ptr<SceneObject>> roots;
    try {
        if (!json->IsObject())
            throw ContentError("", "expected an object at the top");
        JsonNodePtr objects = json->Find("objects");
        if (!objects || !objects->IsArray())
            throw ContentError("objects", "expected an array of objects");
        ContentBuilder builder(assets_);
        for (int i = 0; i < objects->Count(); ++i) {
            const std::string place = "objects[" + std::to_string(i) + "]";
            JsonNodePtr node = objects->At(i);
            if (!node)
                throw ContentError(place, "expected an object");
            roots.push_back(builder.BuildObject(*node, place));
        }
        builder.ResolveFields();
    } catch (const std::exception& e) {
        Log::Error(file + ": " + e.what());
        return false;
    }

    const auto& build = assets_.buildScenes();
    const auto it = std::find(build.begin(), build.end(), name);
    const int buildIndex = it == build.end() ? -1 : static_cast<int>(it - build.begin());

    // Scenes stay valid after their unload; the roots are held by ref, since a callback may
    // destroy one before its turn to wake.
    Scene& scene = engine_.CreateScene(name, buildIndex);
    if (mode == SceneLoadMode::Single) {
        std::vector<Scene*> old;
        for (const auto& s : engine_.loadedScenes()) {
            if (s.get() != &scene)
                old.push_back(s.get());
        }
        const Scene* before = &engine_.activeScene();
        // The new scene takes over as the active one when the old active one is gone; the event
        // waits until its objects are in place.
        for (Scene* s : old)
            engine_.UnloadSceneNow(*s, &scene);
        std::vector<Ref<SceneObject>> inserted = Insert(std::move(roots), scene);
        // Raised between insertion and waking, so listeners find the new objects in place before
        // Wake runs. Nothing is raised if another scene is active.
        if (before != &scene && &engine_.activeScene() == &scene) {
            engine_.Guard(nullptr, [&] { activeSceneChanged_.Raise(scene); });
        }
        Wake(inserted);
    } else {
        Wake(Insert(std::move(roots), scene));
    }
    engine_.Guard(nullptr, [&] { sceneLoaded_.Raise(scene, mode); });
    return true;
}

std::vector<Ref<SceneObject>> SceneLoadQueue::Insert(std::vector<std::unique_ptr<SceneObject>> roots,
                                                     Scene& scene) {
    std::vector<Ref<SceneObject>> inserted;
    inserted.reserve(roots.size());
    for (auto& r : roots) {
        // The reference is taken before the move, which leaves r empty.
        inserted.emplace_back(r.get());
        engine_.InsertTree(std::move(r), scene, nullptr, false);
    }
    return inserted;
}

void SceneLoadQueue::Wake(const std::vector<Ref<SceneObject>>& roots) {
    for (const Ref<SceneObject>& r : roots) {
        if (SceneObject* root = r.Get())
            engine_.WakeTree(*root);
    }
}

// ---- the Scenes facade's loading half ------------------------------------------------------

namespace {
SceneLoadQueue& Manager() {
    return SceneHost::Current().sceneLoads();
}
}  // namespace

// Only queues the load: the scene is not there yet when this returns, and CompleteRequests loads
// it later.
void Scenes::LoadScene(const std::string& name, SceneLoadMode mode) {
    Manager().RequestLoad(name, mode, false);
}
void Scenes::LoadScene(int buildIndex, SceneLoadMode mode) {
    Manager().RequestLoad(buildIndex, mode, false);
}
LoadOperationPtr Scenes::LoadSceneAsync(const std::string& name, SceneLoadMode mode) {
    return Manager().RequestLoad(name, mode, true);
}
LoadOperationPtr Scenes::LoadSceneAsync(int buildIndex, SceneLoadMode mode) {
    return Manager().RequestLoad(buildIndex, mode, true);
}
LoadOperationPtr Scenes::UnloadSceneAsync(Scene& scene) {
    return Manager().RequestUnload(scene);
}

Scene* Scenes::GetSceneByName(std::string_view name) {
    for (const auto& s : SceneHost::Current().loadedScenes()) {
        if (s->name() == name)
            return s.get();
    }
    return nullptr;
}

Scene* Scenes::GetSceneByBuildIndex(int buildIndex) {
    for (const auto& s : SceneHost::Current().loadedScenes()) {
        // Scenes outside the build list have index -1, so without the second test asking for -1
        // would return one of them.
        if (s->buildIndex() == buildIndex && buildIndex >= 0)
            return s.get();
    }
    return nullptr;
}

int Scenes::sceneCountInBuildSettings() {
    return static_cast<int>(AssetDatabase::Current().buildScenes().size());
}

std::string Scenes::GetScenePathByBuildIndex(int buildIndex) {
    const auto& scenes = AssetDatabase::Current().buildScenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size()))
        return {};
    return "scenes/" + scenes[static_cast<std::size_t>(buildIndex)] + ".json";
}
Event<Scene&>& Scenes::activeSceneChanged() {
    return Manager().activeSceneChanged();
}
Event<Scene&, SceneLoadMode>& Scenes::sceneLoaded() {
    return Manager().sceneLoaded();
}

}  // namespace platform
