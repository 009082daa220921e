/*
 * Keeps the lists of surfaces, links and agents, and moves the agents once per step. The installed
 * instance is held by a plain pointer without ownership, so it must be uninstalled with null
 * before it is destroyed.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavSurface.h"
#include "platform/scene/EnabledPass.h"

namespace platform {

namespace {
NavigationSystem* g_installed = nullptr;
}  // namespace

NavigationSystem* NavigationSystem::TryCurrent() noexcept {
    return g_installed;
}
void NavigationSystem::Install(NavigationSystem* system) noexcept {
    g_installed = system;
}

void NavigationSystem::Add(NavSurface& surface) {
    surfaces_.emplace_back(surface);
}
void NavigationSystem::Add(NavLink& link) {
    links_.emplace_back(link);
}
void NavigationSystem::Add(NavAgent& agent) {
    agents_.emplace_back(agent);
}

void NavigationSystem::Step(float dt) {
    RunEnabled(agents_, [&](NavAgent& agent) { agent.Advance(dt); });
    // Every query walks the surfaces and links: the destroyed ones leave once a frame.
    std::erase_if(surfaces_, [](const Ref<NavSurface>& r) { return !r; });
    // Pruning follows the agents' updates, so a query made during those can still meet dead
    // references and must test each one.
    std::erase_if(links_, [](const Ref<NavLink>& r) { return !r; });
}

}  // namespace platform
