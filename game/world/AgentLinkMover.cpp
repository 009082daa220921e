/*
 * Drives link crossing from one endless routine, started in OnStart, that looks at the agent once
 * per frame. CrossLinks awaits Jump or Walk to its end before it completes the link, so two
 * crossings never overlap. Both move the object's transform directly and aim at the point that
 * EndPoint works out.
 */
#include "game/world/AgentLinkMover.h"

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

KELMO_REGISTER_TYPE(AgentLinkMover)

using platform::Ref;
using platform::Vector3;

AgentLinkMover::AgentLinkMover() : ANIM_JUMP_STRINGTOHASH(platform::AnimNameHash("IsJumping")) {}

void AgentLinkMover::Reflect(platform::TypeBuilder<AgentLinkMover>& t) {
    t.Field("_method", &AgentLinkMover::_method, platform::kSerialized);
}

void AgentLinkMover::OnWake() {
    _animator = sceneObject().FindComponentInChildren<platform::StateAnimator>();
}

void AgentLinkMover::OnStart() {
    StartRoutine(CrossLinks());
}

Vector3 AgentLinkMover::EndPoint(const platform::NavAgent& agent) {
    return agent.currentLink().end + Vector3::up() * agent.baseOffset;
}

platform::Routine AgentLinkMover::CrossLinks() {
    const Ref<platform::NavAgent> agent = sceneObject().FindComponent<platform::NavAgent>();
    if (agent)
        agent->autoCrossLinks = false;
    for (;;) {
        if (agent && agent->isOnLink()) {
            if (_method == EOffMeshLinkMoveMethod::JUMP)
                co_await Jump(agent);
            else if (_method == EOffMeshLinkMoveMethod::NORMAL_SPEED)
                co_await Walk(agent);
            // The agent may have gone while the crossing was awaited, so the reference is tested
            // again. For TELEPORT neither branch ran, and completing the link is the whole
            // crossing.
            if (agent)
                agent->CompleteLink();
        }
        co_await platform::NextFrame();
    }
}

platform::Routine AgentLinkMover::Jump(Ref<platform::NavAgent> agent) {
    if (_animator)
        _animator->SetBool(ANIM_JUMP_STRINGTOHASH, true);
    const Vector3 end = EndPoint(*agent);
    platform::Transform& at = transform();
    const platform::Tween jump =
        platform::Tweens::Jump(at, end, 2.0f, 1, 0.6f).WithEase(platform::Ease::Linear);
    // Aiming at the object's own height keeps the turn level, even when the link climbs or drops.
    // It runs beside the jump, which alone is awaited.
    platform::Tweens::LookAt(at, Vector3(end.x, at.position().y, end.z), 0.25f);
    co_await jump;
    if (_animator)
        _animator->SetBool(ANIM_JUMP_STRINGTOHASH, false);
}

platform::Routine AgentLinkMover::Walk(Ref<platform::NavAgent> agent) {
    const Vector3 end = EndPoint(*agent);
    platform::Transform& at = transform();
    while (agent && at.position() != end) {
        // MoveTowards stops at the end point instead of overshooting: at speed 3 and a 0.02 s
        // frame the step is at most 0.06 units.
        at.SetPosition(Vector3::MoveTowards(at.position(), end, agent->speed * platform::Time::deltaTime()));
        co_await platform::NextFrame();
    }
}
