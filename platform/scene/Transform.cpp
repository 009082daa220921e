#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace platform {

std::vector<std::unique_ptr<SceneObject>>& Transform::SiblingsOf(SceneObject& object) {
    if (object.parent()) return object.parent()->children_;
    KELMO_ASSERT(object.scene() != nullptr);
    return object.scene()->roots_;
}

Transform* Transform::parent() const {
    SceneObject* p = sceneObject().parent();
    return p ? &p->transform() : nullptr;
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= childCount()) throw IndexOutOfRangeError("Transform child out of bounds");
    return sceneObject().GetChild(index).transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (std::size_t i = 0; i < current->childCount(); ++i) {
            const Transform& child = current->GetChild(i);
            if (child.sceneObject().name() == part) {
                next = &child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform& Transform::root() const { return sceneObject().root().transform(); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const SceneObject* o = &sceneObject(); o; o = o->parent()) {
        if (o == &ancestor.sceneObject()) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    SceneObject& self = sceneObject();
    if (self.isTemplate() && !self.parent()) return 0;
    auto& siblings = SiblingsOf(self);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &self) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = sceneObject();
    if (self.isTemplate() && !self.parent()) return;
    auto& siblings = SiblingsOf(self);
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    auto moved = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(moved));
}

void Transform::SetAsLastSibling() {
    SceneObject& self = sceneObject();
    if (self.isTemplate() && !self.parent()) return;
    SetSiblingIndex(static_cast<int>(SiblingsOf(self).size()) - 1);
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    (void)keepWorld;
    SceneObject& self = sceneObject();
    SceneObject* target = newParent ? &newParent->sceneObject() : nullptr;
    if (target == self.parent()) return;
    if (target && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent " + self.name() + " under itself or one of its descendants");
        return;
    }
    if (target && target->isTemplate() != self.isTemplate()) {
        Log::Error("Cannot parent " + self.name() + " across a template and a scene");
        return;
    }
    if (self.isTemplate() && !self.parent()) {
        Log::Error("Cannot re-parent the root of a template");
        return;
    }
    Engine::Current().Reparent(self, target);
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Transform)
