#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/ClipPlayer.h"
#include "platform/anim/StateAnimator.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneHost.h"

namespace platform {

namespace {
AnimationSystem* g_installed = nullptr;
}  // namespace

AnimationSystem* AnimationSystem::TryCurrent() noexcept {
    return g_installed;
}
void AnimationSystem::Install(AnimationSystem* system) noexcept {
    g_installed = system;
}

void AnimationSystem::Add(StateAnimator& animator) {
    animators_.emplace_back(animator);
}
void AnimationSystem::Add(ClipPlayer& player) {
    players_.emplace_back(player);
}

template <class T, class F>
void AnimationSystem::StepAll(std::vector<Ref<T>>& list, F advance) {
    // By index over the count at the start: advancing may wake (and add) others.
    const std::size_t count = list.size();
    bool dead = false;
    for (std::size_t i = 0; i < count; ++i) {
        T* item = list[i].Get();
        if (!item) {
            dead = true;
            continue;
        }
        if (item->isActiveAndEnabled())
            SceneHost::Current().Guard(item, [&] { advance(*item); });
    }
    if (dead)
        std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

void AnimationSystem::Step() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    StepAll(animators_, [&](StateAnimator& a) { a.Advance(a.unscaledTime() ? unscaled : scaled); });
    StepAll(players_, [&](ClipPlayer& p) { p.Advance(scaled); });
}

}  // namespace platform
