/*
 * Runs the harpoon as a small state machine advanced once per frame: aiming, flight, then reeling.
 * The space key starts the flight, reaching the target starts the reeling, and a timer holds the
 * whale back for the first second of it. Positions are read afresh every frame, so a moving target
 * is followed.
 */
#include "game/encounters/HarpoonGun.h"

#include "platform/core/Time.h"
#include "platform/input/DeviceInput.h"
#include "platform/math/Vector3.h"

KELMO_REGISTER_TYPE(HarpoonGun)

using platform::Vector3;

namespace {
void PlayIfSet(const platform::Ref<platform::ParticleEffect>& effect) {
    if (effect)
        effect->Play();
}
}  // namespace

void HarpoonGun::Reflect(platform::TypeBuilder<HarpoonGun>& t) {
    t.Field("_fireAnimation", &HarpoonGun::_fireAnimation, platform::kSerialized);
    t.Field("_harpoon", &HarpoonGun::_harpoon, platform::kSerialized);
    t.Field("_gun", &HarpoonGun::_gun, platform::kSerialized);
    t.Field("_hinge", &HarpoonGun::_hinge, platform::kSerialized);
    t.Field("_target", &HarpoonGun::_target, platform::kSerialized);
    t.Field("_whale", &HarpoonGun::_whale, platform::kSerialized);
    t.Field("_reelToPoint", &HarpoonGun::_reelToPoint, platform::kSerialized);
    t.Field("_whaleAnimator", &HarpoonGun::_whaleAnimator, platform::kSerialized);
    t.Field("_firePfx", &HarpoonGun::_firePfx, platform::kSerialized);
    t.Field("_splashPfx", &HarpoonGun::_splashPfx, platform::kSerialized);
    t.Field("_impactPfx", &HarpoonGun::_impactPfx, platform::kSerialized);
}

void HarpoonGun::OnFrame() {
    const float dt = platform::Time::deltaTime();
    // Aiming pauses only during the flight; while reeling the gun tracks the target again.
    if (_state != EState::FIRE && _gun && _target)
        _gun->LookAt(_target->position());
    if (platform::DeviceInput::KeyWentDown(platform::Key::Space)) {
        _state = EState::FIRE;
        if (_fireAnimation)
            _fireAnimation->Play();
        PlayIfSet(_firePfx);
    }
    // Flight and reeling both need the target; the key press above has already been handled
    // without it.
    if (!_target)
        return;
    const Vector3 target = _target->position();
    if (_state == EState::FIRE && _harpoon) {
        // The step stops at the target instead of passing it: at dt 0.02 it is 2 units, so a
        // harpoon 1.5 away lands exactly on it and the hit test below cannot be jumped over.
        _harpoon->SetPosition(Vector3::MoveTowards(_harpoon->position(), target, HARPOON_SPEED * dt));
        // The comparison is on the squared distance, so the hit radius is about 0.32 units.
        if ((_harpoon->position() - target).magnitudeSquared() <= 0.1f) {
            _state = EState::REEL;
            if (_whaleAnimator)
                _whaleAnimator->SetBool("IsDead", true);
            PlayIfSet(_splashPfx);
            PlayIfSet(_impactPfx);
        }
    } else if (_state == EState::REEL) {
        _timer += dt;
        if (_timer > 1.0f) {
            if (_harpoon)
                _harpoon->SetPosition(target);
            if (_whale && _reelToPoint)
                _whale->SetPosition(
                    Vector3::MoveTowards(_whale->position(), _reelToPoint->position(), REEL_SPEED * dt));
        }
    }
}
