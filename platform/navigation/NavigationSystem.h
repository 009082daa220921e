#pragma once
// NavigationSystem: the engine service behind navigation. The engine owns one, installs it as
// the current one and runs `Step` in the animation phase of each frame. Surfaces, links and
// agents add themselves when they wake; destroyed ones are forgotten.
//
// Each frame every agent enabled on an object active in the hierarchy takes one update, in the
// order they woke. What one throws is logged and the others still move; agents that wake during
// the phase move from the next frame.

#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class NavAgent;
class NavLink;
class NavSurface;

class NavigationSystem {
public:
    NavigationSystem() = default;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    /// The installed service, or null (no engine runs).
    static NavigationSystem* TryCurrent() noexcept;
    static void Install(NavigationSystem* system) noexcept;

    void Add(NavSurface& surface);
    void Add(NavLink& link);
    void Add(NavAgent& agent);

    /// The navigation phase: every enabled agent takes one update of `dt` seconds.
    void Step(float dt);

    /// Every woken surface and link still alive (disabled ones included), in the order they woke.
    const std::vector<Ref<NavSurface>>& surfaces() const { return surfaces_; }
    const std::vector<Ref<NavLink>>& links() const { return links_; }

private:
    std::vector<Ref<NavSurface>> surfaces_;
    std::vector<Ref<NavLink>> links_;
    std::vector<Ref<NavAgent>> agents_;
};

}  // namespace platform
