#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneHost.h"

namespace platform {

Scene::Scene(std::string name, int buildIndex, int handle)
    : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

Scene::~Scene() = default;

std::vector<Ref<SceneObject>> Scene::GetRootObjects() const {
    std::vector<Ref<SceneObject>> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        if (r && r->IsAlive())
            out.emplace_back(r.get());
    }
    return out;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    object->rootIndex_ = roots_.size();
    roots_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::RemoveRoot(SceneObject* object) {
    const std::size_t index = object->rootIndex_;
    if (index >= roots_.size() || roots_[index].get() != object)
        return nullptr;
    auto owned = std::move(roots_[index]);
    if (index + 1 == roots_.size()) {
        roots_.pop_back();
    } else {
        ++holes_;
    }
    // Closing up once half the slots are empty keeps removal constant time on average.
    if (holes_ > 0 && holes_ * 2 >= roots_.size())
        Compact();
    return owned;
}

void Scene::Compact() const {
    if (holes_ == 0)
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (!roots_[i])
            continue;
        if (kept != i)
            roots_[kept] = std::move(roots_[i]);
        roots_[kept]->rootIndex_ = kept;
        ++kept;
    }
    roots_.resize(kept);
    holes_ = 0;
}

void Scene::ReindexRoots() {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i])
            roots_[i]->rootIndex_ = i;
    }
}

Scene& Scenes::CreateScene(std::string name) {
    return SceneHost::Current().CreateScene(std::move(name), -1);
}
Scene& Scenes::activeScene() {
    return SceneHost::Current().activeScene();
}
void Scenes::SetActiveScene(Scene& scene) {
    SceneHost::Current().SetActiveScene(scene);
}
std::size_t Scenes::sceneCount() {
    return SceneHost::Current().loadedScenes().size();
}
Scene& Scenes::GetSceneAt(std::size_t index) {
    return *SceneHost::Current().loadedScenes().at(index);
}
Scene& Scenes::survivorScene() {
    return SceneHost::Current().survivorScene();
}

void Scenes::MarkSurvivor(const Ref<Object>& object) {
    Object* o = object.Get();
    SceneObject* target = dynamic_cast<SceneObject*>(o);
    if (!target) {
        if (auto* c = dynamic_cast<Component*>(o))
            target = &c->sceneObject();
    }
    if (!target || target->isTemplate())
        return;
    SceneHost& engine = SceneHost::Current();
    engine.MoveToScene(target->root(), engine.survivorScene());
}

void Scenes::VisitObjects(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) {
    SceneHost& engine = SceneHost::Current();
    auto visitScene = [&](const Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) {
            const SceneObject& root = scene.GetRoot(i);
            bool keepGoing = true;
            root.VisitSubtree(includeInactive, [&](const SceneObject& o) {
                keepGoing = visit(o);
                return keepGoing;
            });
            if (!keepGoing)
                return false;
        }
        return true;
    };
    for (const auto& scene : engine.loadedScenes()) {
        if (!visitScene(*scene))
            return;
    }
    visitScene(engine.survivorScene());
}

}  // namespace platform
