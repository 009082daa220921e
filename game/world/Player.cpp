/*
 * Drives the player as a state machine. SwitchBehaviour prepares a state and either installs a
 * per-frame step in _behavourUpdate or clears it and starts a routine that moves the body by
 * tweens. The steps read the joystick, move the character controller and fill one shared progress
 * dial, whose completion callback leads out of the state. A routine hides the joystick and
 * switches the controller off while it owns the position, then hands both back before its own
 * callback. Step and routine must not move the body at the same time, which is why routine states
 * clear the step.
 */
#include "game/world/Player.h"

#include "game/encounters/Encounter.h"
#include "game/interact/InteractableBase.h"
#include "game/tutorial/FtueController.h"
#include "game/world/GameManager.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Water.h"
#include "platform/tween/Tween.h"
#include "ui/input/Joystick.h"

KELMO_REGISTER_TYPE(Player)

using EBehaviour = GameDefines::EBehaviour;
using EInteractableType = GameDefines::EInteractableType;
using platform::Delegate;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

void Player::Reflect(platform::TypeBuilder<Player>& t) {
    t.Field("_swimHeight", &Player::_swimHeight, platform::kSerialized);
    t.Field("_swimSpeed", &Player::_swimSpeed, platform::kSerialized);
    t.Field("_waterMaterial", &Player::_waterMaterial, platform::kSerialized);
    t.Field("_waterDropsPfx", &Player::_waterDropsPfx, platform::kSerialized);
    t.Field("_diveTime", &Player::_diveTime, platform::kSerialized);
    t.Field("_boardTime", &Player::_boardTime, platform::kSerialized);
    t.Field("_progressDial", &Player::_progressDial, platform::kSerialized);
    t.Field("_progressDialFill", &Player::_progressDialFill, platform::kSerialized);
    t.Field("_character", &Player::_character, platform::kSerialized);
    t.Field("_characterController", &Player::_characterController, platform::kSerialized);
}

void Player::OnWake() {
    CharacterBase::OnWake();
    // The manager creates the player during its own initialisation, after the boat, so this first
    // switch relies on GameManager::Existing returning a manager that is not yet initialised.
    SwitchBehaviour(EBehaviour::WALK_BOAT);
}

void Player::SwitchBehaviour(EBehaviour behaviour, BehaviourParameters parameters) {
    CharacterBase::SwitchBehaviour(behaviour, parameters);
    // The base switch has already run here. Without a manager or a boat, the parent, step, dial
    // and controller stay as they were.
    const Ref<GameManager> manager = GameManager::Existing();
    if (!manager || !manager->_pBoat())
        return;
    const Ref<Boat> boat = manager->_pBoat();
    switch (behaviour) {
        case EBehaviour::WALK_BOAT:
            transform().SetParent(boat->_pBoatMainTrans(), true);
            ResetProgressDial();
            TweenAnimatorLayerWeight(GameDefines::ANIMATOR_LOCOMOTION_LAYER, 1, 0.5f);
            TweenAnimatorLayerWeight(GameDefines::ANIMATOR_SWIM_LAYER, 0, 0.5f);
            ResetModelPosition();
            _behavourUpdate = Delegate<bool()>(*this, &Player::WalkBoatStep);
            break;
        case EBehaviour::DIVE: {
            transform().SetParent(static_cast<Transform*>(nullptr), true);
            ResetProgressDial();
            // The world comes to rest within a second of the player leaving the boat; BoardBoat
            // asks for full speed again. The request is dropped if another speed tween is running.
            manager->TweenGlobalSpeed(0.0f, 1.0f);
            Joystick::ToggleVisibility(false);
            _behavourUpdate = {};
            SetControllerEnabled(false);
            // Taken in world space from where the player stands and faces now: DIVE_DIST ahead and
            // DIVE_DEPTH below.
            const Vector3 target =
                transform().position() + transform().forward() * DIVE_DIST + Vector3::down() * DIVE_DEPTH;
            StartRoutine(Dive(target, Delegate<void()>(*this, &Player::OnDiveComplete)));
            break;
        }
        case EBehaviour::SWIM:
            ResetProgressDial();
            platform::Tweens::MoveAxis(transform(), platform::TweenAxis::Y, GameDefines::WATER_LEVEL, 1.0f);
            // The dive left the controller disabled, and swimming moves through it.
            SetControllerEnabled(true);
            if (_animator)
                _animator->SetTrigger(GameDefines::ANIM_SWIM_STRINGTOHASH);
            _behavourUpdate = Delegate<bool()>(*this, &Player::SwimStep);
            break;
        case EBehaviour::BOARD:
            _behavourUpdate = {};
            // Raised before the routine starts, so listeners hear of the boarding while the player
            // is still in the water.
            _OnBoardBoat().Raise();
            ResetProgressDial();
            StartRoutine(BoardBoat(Delegate<void()>(*this, &Player::OnLandOnBoat)));
            break;
        case EBehaviour::JUMP: {
            ResetProgressDial();
            _behavourUpdate = {};
            // The caller must pass the landing point as the first parameter. An empty list,
            // another type or an empty reference starts no jump.
            if (parameters.empty())
                break;
            const auto* point = std::get_if<Ref<Transform>>(&parameters.front());
            if (point && *point)
                StartRoutine(JumpTo(*point, 2.0f, 0.5f, Delegate<void()>(*this, &Player::OnLandOnBoat)));
            break;
        }
        case EBehaviour::RETURN_TO_BOAT:
            _behavourUpdate = Delegate<bool()>(*this, &Player::ReturnToBoatStep);
            break;
        case EBehaviour::JUMP_TO_ENCOUNTER: {
            ResetProgressDial();
            _behavourUpdate = {};
            if (parameters.empty())
                break;
            const auto* encounter = std::get_if<Ref<Encounter>>(&parameters.front());
            if (!encounter || !*encounter || !(*encounter)->_pJumpLandPoint())
                break;
            // Parented before the jump starts, so that the player is carried along if the
            // encounter moves.
            transform().SetParent(Ref<Transform>(&(*encounter)->transform()), true);
            StartRoutine(JumpTo((*encounter)->_pJumpLandPoint(), 4.0f, 0.5f,
                                Delegate<void()>(*this, &Player::OnLandOnEncounter)));
            break;
        }
        case EBehaviour::WALK_ENCOUNTER:
            ResetProgressDial();
            _behavourUpdate = Delegate<bool()>(*this, &Player::WalkEncounterStep);
            break;
        // The walk on the boat resumes in OnJumpBackComplete, which also closes the encounter with
        // the manager.
        case EBehaviour::JUMP_TO_BOAT:
            ResetProgressDial();
            transform().SetParent(boat->_pBoatMainTrans(), true);
            _behavourUpdate = {};
            if (boat->_pPlayerSpawnPoint())
                StartRoutine(JumpTo(boat->_pPlayerSpawnPoint(), 4.0f, 0.75f,
                                    Delegate<void()>(*this, &Player::OnJumpBackComplete)));
            break;
        default:
            break;
    }
}

void Player::SetInteractable(Ref<InteractableBase> interactable) {
    CharacterBase::SetInteractable(std::move(interactable));
}

void Player::StartWorkInteractable() {
    CharacterBase::StartWorkInteractable();
    // The base call comes first, so the interactable is told once the character's own start of
    // work is done.
    if (_currentInteractable)
        _currentInteractable->OnCharacterStartWork(Ref<CharacterBase>(this));
}

void Player::EndWorkInteractable() {
    CharacterBase::EndWorkInteractable();
    ResetProgressDial();
}

void Player::UpdateAnimator() {
    if (!_animator)
        return;
    float speed = 0.0f;
    // A filling dial or a purchase reports speed 0, even if the controller is still being pushed
    // by the stick.
    if (!(_dialProgress > 0.0f) && _behaviour != EBehaviour::PURCHASING && _characterController)
        speed = _characterController->velocity().magnitude();
    _animator->SetFloat(GameDefines::ANIM_MOVE_SPEED_STRINGTOHASH, speed);
}

void Player::UpdateProgressDial(Delegate<void()> onComplete) {
    if (_progressDial)
        _progressDial->SetActive(_dialProgress > 0.0f);
    // No target yet with no progress reads as an empty dial.
    const float fill = _dialTarget > 0.0f || _dialProgress > 0.0f ? _dialProgress / _dialTarget : 0.0f;
    if (_progressDialFill)
        _progressDialFill->SetFillAmount(fill);
    // The dial's image keeps its fill within 0 to 1; the completion reads the same kept value.
    const float kept = fill >= 1.0f ? 1.0f : fill;
    // Called last because the handler may switch behaviour and reset the dial. The progress is not
    // cleared here, so a handler that does neither would be called again on the next full update.
    if (onComplete.IsCallable() && kept >= 1.0f)
        onComplete();
}

// Leaves _dialTarget alone; the steps that add progress set it anew each time.
void Player::ResetProgressDial() {
    if (_progressDial)
        _progressDial->SetActive(false);
    _dialProgress = 0.0f;
    if (_progressDialFill)
        _progressDialFill->SetFillAmount(0.0f);
}

// ---- Frame steps ----

bool Player::WalkBoatStep() {
    // Movement has to run first: it stores the input direction that GroundCheck and DiveCheck read
    // in the same frame.
    Movement(_walkSpeed);
    UpdateAnimator();
    GroundCheck();
    DiveCheck();
    return true;
}

bool Player::WalkEncounterStep() {
    Movement(_walkSpeed);
    UpdateAnimator();
    // The ground ray tests LAYER_BOAT here too, so an encounter's floor is followed only where it
    // lies on that layer.
    GroundCheck();
    return true;
}

bool Player::ReturnToBoatStep() {
    Movement(_walkSpeed);
    UpdateAnimator();
    // Time alone fills this dial, with or without input: from empty, a _diveTime of 2 completes
    // after about two seconds.
    _dialTarget = _diveTime;
    _dialProgress += platform::Time::deltaTime();
    UpdateProgressDial(Delegate<void()>(*this, &Player::OnReturnDialFull));
    return true;
}

bool Player::SwimStep() {
    // Off for the direct position write, and on again before Movement, which moves the body only
    // through an enabled controller.
    SetControllerEnabled(false);
    const Vector3 at = transform().position();
    transform().SetPosition({at.x, GameDefines::WATER_LEVEL, at.z});
    SetControllerEnabled(true);
    const Vector3 here = transform().position();
    const float h = platform::Water::SurfaceHeight(_waterMaterial, here);
    // The root stays at WATER_LEVEL while the model rides the wave: a surface at 0.3 with a
    // _swimHeight of -0.5 puts the model at -0.2.
    if (_character)
        _character->SetPosition({here.x, h + _swimHeight, here.z});
    Movement(_swimSpeed);
    UpdateAnimator();
    BoatCheck();
    return true;
}

void Player::Movement(float speed) {
    const Vector3 d = Joystick::GetDirection();
    // Stick x and y become world x and z. The raw vector is kept for the other checks, while the
    // move uses its direction alone: a stick at (0.3, 0.4) gives (0.6, 0, 0.8), so a half push
    // runs at full speed.
    _inputDirection = Vector3(d.x, 0.0f, d.y);
    // Without input the last facing is kept, which the dive and boarding rays depend on.
    if (_inputDirection != Vector3::zero())
        transform().SetRotation(platform::Quaternion::LookAlong(_inputDirection.normalized(), Vector3::up()));
    if (_characterController && _characterController->enabled())
        _characterController->Move(_inputDirection.normalized() * speed * platform::Time::deltaTime());
}

void Player::GroundCheck() {
    // The ray starts one unit above the feet, so a deck slightly higher than the player is still
    // found. Without a hit, position and controller are left alone.
    platform::RayHit hit;
    if (!Raycast(transform().position() + Vector3::up(), Vector3::down(), hit, GROUND_CHECK_DIST,
                 GameDefines::LAYER_BOAT))
        return;
    if (_inputDirection != Vector3::zero()) {
        SetControllerEnabled(true);
        const Vector3 at = transform().position();
        transform().SetPosition({at.x, hit.point.y, at.z});
    } else {
        // Standing still pins the body to the deck with the controller off. On the first frame of
        // new input Movement therefore only turns the player; the branch above re-enables the
        // controller, and walking starts on the next frame.
        SetControllerEnabled(false);
        transform().SetPosition(hit.point);
    }
}

void Player::DiveCheck() {
    if (FtueController::_pIsActive() && FtueController::_pStage() != FtueController::EStage::GATHER_RESOURCES)
        return;
    const EInteractableType type =
        _currentInteractable ? _currentInteractable->_pInteractableType() : EInteractableType::NONE;
    // Returns without touching the dial, unlike the cases below, so progress shown at a rod or net
    // is not wiped each frame.
    if (type == EInteractableType::ROD || type == EInteractableType::NET)
        return;
    if (_behaviour != EBehaviour::WALK_BOAT || type == EInteractableType::PURCHASE ||
        type == EInteractableType::ENCOUNTER) {
        ResetProgressDial();
        return;
    }
    // The player must keep pushing towards open water for _diveTime seconds without a break;
    // letting go or turning back to the deck starts the count again.
    if (_inputDirection.magnitude() > 0.0f && IsValidDivePosition()) {
        _dialTarget = _diveTime;
        _dialProgress += platform::Time::deltaTime();
    } else {
        ResetProgressDial();
    }
    UpdateProgressDial(Delegate<void()>(*this, &Player::OnDiveDialFull));
}

bool Player::IsValidDivePosition() const {
    const Vector3 origin = transform().position() + Vector3::up();
    const Vector3 forward = transform().forward();
    // Probes straight down along the dive path, and one boat hit rules the dive out. The end point
    // itself is not probed: a step of 1 and a distance of 4 would test 1, 2 and 3.
    for (float d = DIVE_DIST_STEP; d < DIVE_DIST; d += DIVE_DIST_STEP) {
        if (Raycast(origin + forward * d, Vector3::down(), WATER_DEPTH_CHECK_DIST, GameDefines::LAYER_BOAT))
            return false;
    }
    return true;
}

void Player::BoatCheck() {
    if (_behaviour != EBehaviour::SWIM)
        return;
    if (_canBoardBoat && Raycast(transform().position() + Vector3::up(), transform().forward(),
                                 WATER_DEPTH_CHECK_DIST, GameDefines::LAYER_BOAT)) {
        // Releasing the stick while facing the hull only pauses the count, whereas losing the hull
        // from the forward ray empties it.
        if (_inputDirection.magnitude() > 0.0f) {
            _dialTarget = _boardTime;
            _dialProgress += platform::Time::deltaTime();
        }
    } else {
        ResetProgressDial();
    }
    UpdateProgressDial(Delegate<void()>(*this, &Player::OnBoardDialFull));
}

void Player::ResetModelPosition() {
    // Takes back the wave offset that SwimStep gave the model, and starts no tween when there is
    // none.
    if (_character && _character->localPosition() != Vector3::zero())
        platform::Tweens::Move(*_character, Vector3::zero(), 0.5f, platform::TweenSpace::Local);
}

void Player::SetControllerEnabled(bool enabled) {
    if (_characterController)
        _characterController->SetEnabled(enabled);
}

void Player::OnDiveComplete() {
    Joystick::ToggleVisibility(true);
    SwitchBehaviour(EBehaviour::SWIM);
}

void Player::OnJumpBackComplete() {
    // The behaviour may have changed while the jump was in the air; a late landing must not end
    // the encounter or force walking.
    if (_behaviour != EBehaviour::JUMP_TO_BOAT)
        return;
    if (const Ref<GameManager> manager = GameManager::Existing())
        manager->OnFinishGatheringResourcesFromEncounter();
    SwitchBehaviour(EBehaviour::WALK_BOAT);
}

// ---- Routines ----

platform::Routine Player::BoardBoat(Delegate<void()> onComplete) {
    Joystick::ToggleVisibility(false);
    _behavourUpdate = {};
    SetControllerEnabled(false);

    platform::RayHit deck;  // the zero point when no deck is found
    // Looks for the deck two units ahead, from 10 above down to 5 below the player's height. Only
    // its height is used, for the vertical climb.
    Raycast(transform().position() + transform().forward() * 2.0f + Vector3::up() * 10.0f, Vector3::down(),
            deck, 15.0f, GameDefines::LAYER_BOAT);
    if (_animator)
        _animator->SetTrigger(GameDefines::ANIM_BOARD_STRINGTOHASH);
    ResetModelPosition();

    co_await platform::Tweens::MoveAxis(transform(), platform::TweenAxis::Y, deck.point.y, 1.0f)
        .WithEase(platform::Ease::Linear);

    platform::RayHit landing;
    // Cast after the climb because its origin depends on the new height; this hit gives the full
    // landing position.
    Raycast(transform().position() + transform().forward() * 1.0f + Vector3::up() * 4.0f, Vector3::down(),
            landing, 10.0f, GameDefines::LAYER_BOAT);
    co_await platform::Tweens::Move(transform(), landing.point, 0.5f).WithEase(platform::Ease::Linear);

    if (_waterDropsPfx)
        _waterDropsPfx->Play();
    co_await platform::WaitSeconds(0.5f);

    // Undoes the stop made by the dive; the manager keeps the world still if an encounter has been
    // reached.
    if (const Ref<GameManager> manager = GameManager::Existing())
        manager->RestoreGlobalMaxSpeed(1.0f);
    Joystick::ToggleVisibility(true);
    SetControllerEnabled(true);
    if (onComplete.IsCallable())
        onComplete();
}

platform::Routine Player::JumpTo(Ref<Transform> point, float power, float duration,
                                 Delegate<void()> onComplete) {
    Joystick::ToggleVisibility(false);
    _behavourUpdate = {};
    SetControllerEnabled(false);
    if (_animator)
        _animator->SetBool(GameDefines::ANIM_JUMP_STRINGTOHASH, true);

    // The target is read once at take-off, so the arc does not follow a point that moves later.
    // The reference is a by-value parameter and therefore stays alive across the wait.
    co_await platform::Tweens::Jump(transform(), point->position(), power, 1, duration)
        .WithEase(platform::Ease::Linear);

    if (_animator)
        _animator->SetBool(GameDefines::ANIM_JUMP_STRINGTOHASH, false);
    // Controls are given back before the callback, so that a behaviour it switches to has the last
    // word on controller and joystick.
    SetControllerEnabled(true);
    Joystick::ToggleVisibility(true);
    if (onComplete.IsCallable())
        onComplete();
}
