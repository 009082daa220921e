/*
 * Holds a scene's owned root objects and gives static access to the scenes of the running engine.
 * The static calls keep no state: each asks Engine::Current() afresh. Queries walk the loaded
 * scenes root by root through SceneObject::VisitSubtree, and a false from the visitor ends the
 * whole walk.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

Scene::Scene(std::string name, int buildIndex, int handle)
    : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

Scene::~Scene() = default;

// Roots that are still held but no longer alive are left out, so the result can be shorter than
// the root list.
std::vector<Ref<SceneObject>> Scene::GetRootObjects() const {
    std::vector<Ref<SceneObject>> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        if (r->IsAlive()) out.emplace_back(r.get());
    }
    return out;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    roots_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::RemoveRoot(SceneObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    // Taken out before the erase, which would otherwise destroy the object; the caller now owns
    // it.
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

Scene& Scenes::CreateScene(std::string name) { return Engine::Current().CreateScene(std::move(name)); }
Scene& Scenes::activeScene() { return Engine::Current().activeScene(); }
void Scenes::SetActiveScene(Scene& scene) { Engine::Current().SetActiveScene(scene); }
std::size_t Scenes::sceneCount() { return Engine::Current().loadedScenes().size(); }
Scene& Scenes::GetSceneAt(std::size_t index) { return *Engine::Current().loadedScenes().at(index); }
Scene& Scenes::survivorScene() { return Engine::Current().survivorScene(); }

void Scenes::MarkSurvivor(const Ref<Object>& object) {
    Object* o = object.Get();
    SceneObject* target = dynamic_cast<SceneObject*>(o);
    // A component stands for the object it sits on; a null pointer fails both casts and ends at
    // the return below.
    if (!target) {
        if (auto* c = dynamic_cast<Component*>(o)) target = &c->sceneObject();
    }
    if (!target || target->isTemplate()) return;
    Engine& engine = Engine::Current();
    engine.MoveToScene(target->root(), engine.survivorScene());
}

void Scenes::VisitObjects(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) {
    Engine& engine = Engine::Current();
    auto visitScene = [&](const Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) {
            const SceneObject& root = scene.GetRoot(i);
            // VisitSubtree returns nothing, so the visitor's answer is kept here to stop the later
            // roots and scenes too.
            bool keepGoing = true;
            root.VisitSubtree(includeInactive, [&](const SceneObject& o) {
                keepGoing = visit(o);
                return keepGoing;
            });
            if (!keepGoing) return false;
        }
        return true;
    };
    // The loop holds iterators into the engine's scene vector, so `visit` must not change that
    // vector.
    for (const auto& scene : engine.loadedScenes()) {
        if (!visitScene(*scene)) return;
    }
    visitScene(engine.survivorScene());
}

}  // namespace platform
