/*
 * Drives the shark with a per-frame state switch and hands the catch to a timed routine.
 * KillSurvivor stores the quarry before switching state, which detaches the fin; the frame update
 * then steers the fin until it is close enough and switches to eating. Each position lookup
 * refreshes the last known place while the survivor lives, so the routine can finish without it.
 */
#include "game/encounters/Shark.h"

#include <cstdint>

#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "runtime/savedata/SaveDataFacade.h"

KELMO_REGISTER_TYPE(Shark)

using platform::Ref;
using platform::Vector3;

void Shark::Reflect(platform::TypeBuilder<Shark>& t) {
    t.Field("_rotateSpeed", &Shark::_rotateSpeed, platform::kSerialized);
    t.Field("_chaseSpeed", &Shark::_chaseSpeed, platform::kSerialized);
    t.Field("_fin", &Shark::_fin, platform::kSerialized);
    t.Field("_deathPfx", &Shark::_deathPfx, platform::kSerialized);
}

void Shark::OnWake() {
    _state = EState::CIRCLE_BOAT;
}

void Shark::SwitchState(EState state) {
    _state = state;
    if (state == EState::EAT_SURVIVOR)
        StartRoutine(EatSurvivor());
    else if (state == EState::SWIM_AFTER_SURVIVOR && _fin)
        _fin->SetParent(nullptr, true);
}

void Shark::KillSurvivor(Ref<CharacterBase> survivor) {
    _survivor = std::move(survivor);
    // The position is seeded here so that a fallback exists before the first lookup. A null
    // survivor still enters the chase, and the next frame drops the fin.
    if (_survivor)
        _survivorLastPosition = _survivor->_pPosition();
    SwitchState(EState::SWIM_AFTER_SURVIVOR);
}

void Shark::Sink() {
    platform::Tweens::MoveAxis(transform(), platform::TweenAxis::Y, -10.0f, 0.5f);
}

Vector3 Shark::SurvivorPosition() {
    if (_survivor)
        _survivorLastPosition = _survivor->_pPosition();
    return _survivorLastPosition;
}

void Shark::LoseFin() {
    // OnFrame calls this on every frame without a survivor, so the flag keeps the sinking from
    // being restarted.
    if (_finLost || !_fin)
        return;
    _finLost = true;
    const Ref<platform::Object> fin(&_fin->sceneObject());
    platform::Tweens::MoveAxis(*_fin, platform::TweenAxis::Y, -10.0f, 0.5f)
        .OnComplete(platform::Delegate<void()>::Keyed(
            static_cast<std::uint64_t>(fin.InstanceId()), [fin] { platform::Destroy(fin); }, fin));
}

void Shark::OnFrame() {
    const float dt = platform::Time::deltaTime();
    switch (_state) {
        case EState::CIRCLE_BOAT:
            transform().Rotate(Vector3(0.0f, _rotateSpeed * dt, 0.0f));
            break;
        case EState::SWIM_AFTER_SURVIVOR: {
            if (!_fin)
                break;
            if (!_survivor) {
                LoseFin();
                break;
            }
            const Vector3 target = SurvivorPosition();
            const Vector3 finPosition = _fin->position();
            // The height difference is dropped so that the fin turns level instead of pitching
            // towards the survivor.
            const Vector3 d(target.x - finPosition.x, 0.0f, target.z - finPosition.z);
            const platform::Quaternion look = platform::Quaternion::LookAlong(d);
            // The fin advances along its present heading and turns separately, by 0.04 of the
            // remaining angle at dt 0.02, so it approaches in a curve.
            const Vector3 next = finPosition + _fin->forward() * (_chaseSpeed * dt);
            _fin->SetPositionAndRotation(next,
                                         platform::Quaternion::Slerp(_fin->rotation(), look, 2.0f * dt));
            // Height counts in this distance: 8 units away on the flat and 6 in height is exactly
            // 10 and starts the catch.
            if ((target - next).magnitude() <= EAT_DISTANCE)
                SwitchState(EState::EAT_SURVIVOR);
            break;
        }
        case EState::EAT_SURVIVOR:
            // The routine moves the fin from here on, so losing the survivor now no longer
            // triggers LoseFin.
            break;
    }
}

platform::Routine Shark::EatSurvivor() {
    if (!_fin || !_survivor)
        co_return;
    Vector3 at = SurvivorPosition();
    // Aiming at the fin's own height keeps it level while it dives.
    platform::Tweens::LookAt(*_fin, Vector3(at.x, _fin->position().y, at.z), 1.0f);
    platform::Tweens::Move(*_fin, at + Vector3(0.0f, -10.0f, 0.0f), 2.0f);
    co_await platform::WaitSeconds(2.0f);
    // The dive's goal was fixed at its start; the position is read again so the effect appears
    // where the survivor is now.
    at = SurvivorPosition();
    if (_deathPfx) {
        _deathPfx->transform().SetPosition(Vector3(at.x, GameDefines::WATER_LEVEL, at.z));
        _deathPfx->Play();
    }
    co_await platform::WaitSeconds(3.0f);
    VeskaEngine::SaveData::SaveDataFacade::SetBool(SAVE_KEY_USED_CAMERA, true);
    // The fin is tested again because it may have been destroyed during the waits.
    if (_fin)
        platform::Destroy(Ref<platform::Object>(&_fin->sceneObject()));
}
