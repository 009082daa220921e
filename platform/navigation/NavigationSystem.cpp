#include "platform/navigation/NavigationSystem.h"

#include <algorithm>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavSurface.h"
#include "platform/scene/SceneHost.h"

namespace platform {

namespace {
NavigationSystem* g_installed = nullptr;

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    const Ref<T> ref(item);
    if (std::find(list.begin(), list.end(), ref) == list.end())
        list.push_back(ref);
}

template <class T>
void DropDead(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

NavigationSystem* NavigationSystem::TryCurrent() noexcept {
    return g_installed;
}
void NavigationSystem::Install(NavigationSystem* system) noexcept {
    g_installed = system;
}

void NavigationSystem::Add(NavSurface& surface) {
    AddOnce(surfaces_, surface);
}
void NavigationSystem::Add(NavLink& link) {
    AddOnce(links_, link);
}
void NavigationSystem::Add(NavAgent& agent) {
    AddOnce(agents_, agent);
}

void NavigationSystem::Step(float dt) {
    // By index over the count at the start: an update may wake (and add) others.
    const std::size_t count = agents_.size();
    bool dead = false;
    for (std::size_t i = 0; i < count; ++i) {
        NavAgent* agent = agents_[i].Get();
        if (!agent) {
            dead = true;
            continue;
        }
        if (agent->isActiveAndEnabled())
            SceneHost::Current().Guard(agent, [&] { agent->Advance(dt); });
    }
    if (dead)
        DropDead(agents_);
    // Surfaces and links are walked by every query: they drop their dead once a frame too.
    if (std::any_of(surfaces_.begin(), surfaces_.end(), [](const Ref<NavSurface>& r) { return !r; }))
        DropDead(surfaces_);
    if (std::any_of(links_.begin(), links_.end(), [](const Ref<NavLink>& r) { return !r; }))
        DropDead(links_);
}

}  // namespace platform
