#pragma once
// HarpoonGun: a prop whose harpoon the space key fires at a whale. The gun keeps aiming at its
// target until it fires; the harpoon flies at 100 units per second, and once it hits, the whale's
// animator is told it is dead, the splash and impact effects play, and a second later the whale is
// reeled towards the reel-to point at 20 units per second with the harpoon in it. Missing
// references skip the steps that need them.

#include "platform/anim/ClipPlayer.h"
#include "platform/anim/StateAnimator.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class HarpoonGun : public platform::Component {
    KELMO_OBJECT(HarpoonGun, platform::Component, "HarpoonGun")
public:
    enum class EState { IDLE = 0, FIRE = 1, REEL = 2 };

    static constexpr float HARPOON_SPEED = 100.0f;
    static constexpr float REEL_SPEED = 20.0f;

    HarpoonGun() = default;

    EState _pState() const { return _state; }

    static void Reflect(platform::TypeBuilder<HarpoonGun>& t);

    // Designer fields.
    platform::Ref<platform::ClipPlayer> _fireAnimation;
    platform::Ref<platform::Transform> _harpoon;
    platform::Ref<platform::Transform> _gun;
    platform::Ref<platform::Transform> _hinge;
    platform::Ref<platform::Transform> _target;
    platform::Ref<platform::Transform> _whale;
    platform::Ref<platform::Transform> _reelToPoint;
    platform::Ref<platform::StateAnimator> _whaleAnimator;
    platform::Ref<platform::ParticleEffect> _firePfx;
    platform::Ref<platform::ParticleEffect> _splashPfx;
    platform::Ref<platform::ParticleEffect> _impactPfx;

protected:
    void OnFrame() override;

private:
    EState _state = EState::IDLE;
    float _timer = 0.0f;
};
