#include "platform/content/SceneLoadQueue.h"

#include <algorithm>

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

void LoadOperation::Complete() {
    if (done_) return;
    progress_ = 1.0f;
    done_ = true;
    completed_.Raise(*this);
}

SceneLoadQueue::SceneLoadQueue(Engine& engine, AssetDatabase& assets) : engine_(engine), assets_(assets) {}

LoadOperationPtr SceneLoadQueue::RequestLoad(std::string name, SceneLoadMode mode, bool async) {
    auto op = std::make_shared<LoadOperation>();
    requests_.push_back(Request{std::move(name), 0, mode, async, false, Time::frameCount(), op});
    return op;
}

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
    auto op = std::make_shared<LoadOperation>();
    requests_.push_back(Request{scene.name(), scene.handle(), SceneLoadMode::Single, true, true, Time::frameCount(), op});
    return op;
}

void SceneLoadQueue::AdvanceAsync() {
    for (Request& r : requests_) {
        if (r.async && Time::frameCount() > r.askedInFrame && r.op) r.op->SetProgress(0.9f);
    }
}

void SceneLoadQueue::CompleteRequests() {
    const std::int64_t frame = Time::frameCount();
    // Requests made while these run (by waking objects) wait for the next scene-load phase.
    std::vector<Request> ready;
    std::vector<Request> waiting;
    for (Request& r : requests_) {
        (r.async && frame <= r.askedInFrame ? waiting : ready).push_back(std::move(r));
    }
    requests_ = std::move(waiting);
    for (Request& r : ready) {
        if (r.unload) {
            Scene* target = nullptr;
            for (const auto& s : engine_.loadedScenes()) {
                if (s->handle() == r.sceneHandle) target = s.get();
            }
            if (target) {
                const std::string name = target->name();
                engine_.UnloadSceneNow(*target);
                engine_.Guard(nullptr, [&] { sceneUnloaded_.Raise(name); });
            }
        } else {
            LoadNow(r.name, r.mode);
        }
        if (r.op) engine_.Guard(nullptr, [&] { r.op->Complete(); });
    }
}

bool SceneLoadQueue::LoadNow(const std::string& name, SceneLoadMode mode) {
    std::string file;
    JsonNodePtr json = assets_.FindSceneJson(name, file);
    if (!json) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it is not in the build's scene list and no opened bundle holds it");
        return false;
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    try {
        if (!json->IsObject()) throw ContentError("", "expected an object at the top");
        JsonNodePtr objects = json->Find("objects");
        if (!objects || !objects->IsArray()) throw ContentError("objects", "expected an array of objects");
        ContentBuilder builder(assets_);
        for (int i = 0; i < objects->Count(); ++i) {
            const std::string place = "objects[" + std::to_string(i) + "]";
            JsonNodePtr node = objects->At(i);
            if (!node) throw ContentError(place, "expected an object");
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

    if (mode == SceneLoadMode::Single) {
        std::vector<Scene*> old;
        for (const auto& s : engine_.loadedScenes()) old.push_back(s.get());
        Scene& scene = engine_.CreateScene(name, buildIndex);
        for (Scene* s : old) engine_.UnloadSceneNow(*s);
        std::vector<SceneObject*> raw;
        for (auto& r : roots) raw.push_back(r.get());
        for (auto& r : roots) engine_.InsertTree(std::move(r), scene, nullptr, false);
        engine_.SetActiveScene(scene);
        for (SceneObject* r : raw) engine_.WakeTree(*r);
        engine_.Guard(nullptr, [&] { sceneLoaded_.Raise(scene, mode); });
        return true;
    }
    Scene& scene = engine_.CreateScene(name, buildIndex);
    std::vector<SceneObject*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    for (auto& r : roots) engine_.InsertTree(std::move(r), scene, nullptr, false);
    for (SceneObject* r : raw) engine_.WakeTree(*r);
    engine_.Guard(nullptr, [&] { sceneLoaded_.Raise(scene, mode); });
    return true;
}

// ---- the Scenes facade's loading half ------------------------------------------------------

namespace {
SceneLoadQueue& Manager() { return Engine::Current().sceneLoads(); }
}  // namespace

void Scenes::LoadScene(const std::string& name, SceneLoadMode mode) { Manager().RequestLoad(name, mode, false); }
void Scenes::LoadScene(int buildIndex, SceneLoadMode mode) { Manager().RequestLoad(buildIndex, mode, false); }
LoadOperationPtr Scenes::LoadSceneAsync(const std::string& name, SceneLoadMode mode) {
    return Manager().RequestLoad(name, mode, true);
}
LoadOperationPtr Scenes::LoadSceneAsync(int buildIndex, SceneLoadMode mode) {
    return Manager().RequestLoad(buildIndex, mode, true);
}
LoadOperationPtr Scenes::UnloadSceneAsync(Scene& scene) { return Manager().RequestUnload(scene); }

Scene* Scenes::GetSceneByName(std::string_view name) {
    for (const auto& s : Engine::Current().loadedScenes()) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

Scene* Scenes::GetSceneByBuildIndex(int buildIndex) {
    for (const auto& s : Engine::Current().loadedScenes()) {
        if (s->buildIndex() == buildIndex && buildIndex >= 0) return s.get();
    }
    return nullptr;
}

int Scenes::sceneCountInBuildSettings() { return static_cast<int>(AssetDatabase::Current().buildScenes().size()); }
Event<Scene&>& Scenes::activeSceneChanged() { return Manager().activeSceneChanged(); }
Event<Scene&, SceneLoadMode>& Scenes::sceneLoaded() { return Manager().sceneLoaded(); }

}  // namespace platform
