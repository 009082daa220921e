/*
 * Keeps animators and clip players in the order they were added and advances both lists once per
 * Step, animators first, from a single reading of the frame's times. Components find the service
 * through a global pointer.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/ClipPlayer.h"
#include "platform/anim/StateAnimator.h"
#include "platform/core/Time.h"
#include "platform/scene/EnabledPass.h"

namespace platform {

namespace {
AnimationSystem* g_installed = nullptr;
}  // namespace

AnimationSystem* AnimationSystem::TryCurrent() noexcept {
    return g_installed;
}
// Stores the pointer without taking ownership; null uninstalls the service.
void AnimationSystem::Install(AnimationSystem* system) noexcept {
    g_installed = system;
}

void AnimationSystem::Add(StateAnimator& animator) {
    animators_.emplace_back(animator);
}
void AnimationSystem::Add(ClipPlayer& player) {
    players_.emplace_back(player);
}

void AnimationSystem::Step() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    RunEnabled(animators_, [&](StateAnimator& a) { a.Advance(a.unscaledTime() ? unscaled : scaled); });
    RunEnabled(players_, [&](ClipPlayer& p) { p.Advance(scaled); });
}

}  // namespace platform
