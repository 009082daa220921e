#pragma once
// AgentLinkMover: carries the navigation agent on its object across off-mesh links. From its
// start it switches the agent's own link crossing off; whenever the agent then stands on a link
// it crosses it: with a jump (`JUMP`, 0.6 s, the animator's "IsJumping" on meanwhile), walking at
// the agent's speed (`NORMAL_SPEED`), or at once (`TELEPORT`), and completes the link.

#include "platform/anim/StateAnimator.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavAgent.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

class AgentLinkMover : public platform::Component {
    KELMO_OBJECT(AgentLinkMover, platform::Component, "AgentLinkMover")
public:
    enum class EOffMeshLinkMoveMethod { TELEPORT = 0, NORMAL_SPEED = 1, JUMP = 2 };

    AgentLinkMover();

    static void Reflect(platform::TypeBuilder<AgentLinkMover>& t);

    // Designer field.
    EOffMeshLinkMoveMethod _method = EOffMeshLinkMoveMethod::JUMP;

protected:
    void OnWake() override;
    void OnStart() override;

private:
    platform::Routine CrossLinks();
    platform::Routine Jump(platform::Ref<platform::NavAgent> agent);
    platform::Routine Walk(platform::Ref<platform::NavAgent> agent);
    /// The link's end lifted by the agent's base offset.
    static platform::Vector3 EndPoint(const platform::NavAgent& agent);

    int ANIM_JUMP_STRINGTOHASH = 0;
    platform::Ref<platform::StateAnimator> _animator;
};

KELMO_ENUM(AgentLinkMover::EOffMeshLinkMoveMethod, "AgentLinkMover.EOffMeshLinkMoveMethod",
           {{AgentLinkMover::EOffMeshLinkMoveMethod::TELEPORT, "TELEPORT"},
            {AgentLinkMover::EOffMeshLinkMoveMethod::NORMAL_SPEED, "NORMAL_SPEED"},
            {AgentLinkMover::EOffMeshLinkMoveMethod::JUMP, "JUMP"}})
