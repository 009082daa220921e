/*
 * Moves a crew member by turning each behaviour switch into agent, animator and routine work. The
 * frame callback watches for arrival: a walk to a device then becomes work, and roaming starts the
 * search for another destination. _isCalculatingPath links the two sides, being raised before a
 * search starts and lowered once a destination is set, and it holds back the arrival test
 * meanwhile. The jump to the boat and the escape move the transform with tweens instead of the
 * agent.
 */
#include "game/world/CrewCharacter.h"

#include "game/encounters/SunkenBoat.h"
#include "game/interact/InteractableBase.h"
#include "game/world/Boat.h"
#include "platform/engine/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"

KELMO_REGISTER_TYPE(CrewCharacter)

using EBehaviour = GameDefines::EBehaviour;
using platform::Ref;
using platform::Vector3;

void CrewCharacter::OnWake() {
    // The base wake's work, done here.
    _transform = Ref<platform::Transform>(&transform());
    _agent = sceneObject().FindComponent<platform::NavAgent>();
    if (_agent)
        _agent->speed = _walkSpeed;
    _path = platform::NavPath();
    // The first switch comes last in the wake, because its cases already use the agent found above
    // and may start a routine.
    if (sceneObject().FindComponentInParents<SunkenBoat>(true))
        SwitchBehaviour(EBehaviour::ON_SUNKEN_BOAT);
    else
        SwitchBehaviour(EBehaviour::ROAM);
}

void CrewCharacter::OnFrame() {
    CharacterBase::OnFrame();
    // Escape sets the move speed to 1 itself; going on from here would put it back to 0 on the
    // next frame.
    if (_behaviour == EBehaviour::SWIM_FROM_SHARK)
        return;
    // Zero is written first so that the early return below leaves the character standing still.
    // The real speed replaces it once the agent is enabled and has its path.
    if (_animator)
        _animator->SetFloat(GameDefines::ANIM_MOVE_SPEED_STRINGTOHASH, 0.0f);
    if (!_agent || _agent->pathPending() || _isCalculatingPath || !_agent->enabled())
        return;
    if (_animator)
        _animator->SetFloat(GameDefines::ANIM_MOVE_SPEED_STRINGTOHASH, _agent->velocity().magnitude());
    if (_agent->remainingDistance() > _agent->stoppingDistance)
        return;
    if (_behaviour == EBehaviour::WALK_TO_INTERACTABLE) {
        // WORK disables the agent, so the next frame stops at the enabled test above and the
        // arrival is not handled twice.
        SwitchBehaviour(EBehaviour::WORK);
    } else if (_behaviour == EBehaviour::ROAM) {
        // The routine starts with a wait of 1 to 3 s while the agent still counts as arrived.
        // Without the flag, each frame of that wait would start another search.
        _isCalculatingPath = true;
        StartRoutine(RandomDestination());
    }
}

void CrewCharacter::StartWorkInteractable() {
    SwitchBehaviour(EBehaviour::WALK_TO_INTERACTABLE);
}

void CrewCharacter::SetRandomDestination() {
    // Useful while roaming: in another behaviour the routine ends after its wait without choosing
    // a destination.
    _isCalculatingPath = true;
    StartRoutine(RandomDestination());
}

void CrewCharacter::SetAgentEnabled(bool enabled) {
    if (_agent)
        _agent->SetEnabled(enabled);
}

void CrewCharacter::SetAnimatorBool(int hash, bool value) {
    if (_animator)
        _animator->SetBool(hash, value);
}

void CrewCharacter::SwitchBehaviour(EBehaviour behaviour, BehaviourParameters parameters) {
    CharacterBase::SwitchBehaviour(behaviour, parameters);
    switch (behaviour) {
        case EBehaviour::WALK_TO_INTERACTABLE:
            // A search still waiting could otherwise replace the stand point with a random
            // destination. Stopping it leaves its flag raised, so the flag is lowered below;
            // otherwise the frame callback would not notice the arrival.
            StopAllRoutines();
            SetAgentEnabled(true);
            _isCalculatingPath = false;
            if (_agent && _currentInteractable && _currentInteractable->_pStandPoint())
                _agent->GoTo(_currentInteractable->_pStandPoint()->position());
            break;
        case EBehaviour::WORK:
            SetAgentEnabled(false);
            if (_currentInteractable)
                _currentInteractable->OnCharacterStartWork(Ref<CharacterBase>(this));
            break;
        case EBehaviour::ON_SUNKEN_BOAT:
            SetAgentEnabled(false);
            SetAnimatorBool(GameDefines::ANIM_IS_WAVING_STRINGTOHASH, true);
            break;
        case EBehaviour::RETURN_TO_BOAT: {
            SetAgentEnabled(false);
            SetAnimatorBool(GameDefines::ANIM_IS_WAVING_STRINGTOHASH, false);
            SetAnimatorBool(GameDefines::ANIM_JUMP_STRINGTOHASH, true);
            // Just the first parameter is looked at, and one that holds a transform or an
            // encounter counts as no boat.
            const Ref<Boat>* boat =
                parameters.empty() ? nullptr : std::get_if<Ref<Boat>>(&parameters.front());
            if (!boat || !*boat || !(*boat)->_pPlayerSpawnPoint())
                break;
            transform().SetParent((*boat)->_pBoatMainTrans(), true);
            const Ref<CrewCharacter> self(this);
            // The agent stays disabled during the flight, so the tween alone moves the character.
            // Landing switches to ROAM, whose case enables the agent again and starts the first
            // search.
            platform::Tweens::Jump(transform(), (*boat)->_pPlayerSpawnPoint()->position(), 3.0f, 1, 0.75f)
                .WithEase(platform::Ease::Linear)
                .OnComplete(platform::Delegate<void()>::Keyed(
                    static_cast<std::uint64_t>(self.InstanceId()),
                    [self] {
                        self->SetAnimatorBool(GameDefines::ANIM_JUMP_STRINGTOHASH, false);
                        self->SwitchBehaviour(EBehaviour::ROAM);
                    },
                    Ref<platform::Object>(self)));
            break;
        }
        case EBehaviour::SWIM_FROM_SHARK:
            StartRoutine(Escape());
            break;
        // Takes ROAM and the behaviours without a case of their own. For the latter the agent is
        // enabled, but the search gives up after its wait.
        default:
            SetAgentEnabled(true);
            _isCalculatingPath = true;
            StartRoutine(RandomDestination());
            break;
    }
}

platform::Routine CrewCharacter::RandomDestination() {
    co_await platform::WaitSeconds(platform::Random::Range(1.0f, 3.0f));
    if (_behaviour != EBehaviour::ROAM)
        co_return;
    for (;;) {
        // The flag is also the way out of the loop: a pass that finds a destination lowers it, and
        // the next pass, one frame later, ends here. A failed pass leaves it raised and tries a
        // new point.
        if (!_isCalculatingPath || !_agent)
            co_return;
        // A random point of (0.5, 0, -0.2) gives an offset of (5, 0, -2). The mesh search then
        // reaches up to 10 units from there, so the final point can lie as far as 20 units away.
        const Vector3 candidate =
            transform().position() + platform::Random::PointInsideUnitSphere() * ROAM_RADIUS;
        if (const auto point = platform::Navigation::NearestPoint(candidate, ROAM_RADIUS)) {
            // The path is computed just to test the point: a destination that can be reached only
            // in part is refused, and the agent is then sent to the point itself.
            if (_agent->FindPath(*point, _path) && _path.status == platform::NavPath::Status::Complete) {
                _agent->GoTo(*point);
                _isCalculatingPath = false;
            }
        }
        if (_behaviour != EBehaviour::ROAM)
            co_return;
        co_await platform::NextFrame();
    }
}

platform::Routine CrewCharacter::Escape() {
    platform::Transform& at = transform();
    at.SetParent(nullptr, true);
    SetAnimatorBool(GameDefines::ANIM_DIVE_STRINGTOHASH, true);
    platform::Tweens::Rotate(at, platform::Quaternion::identity(), 0.25f, platform::TweenSpace::Local);
    // From (0, 1, 5) the dive ends at (0, -3, 15). No completion delegate is needed, since the
    // routine resumes here.
    co_await Dive(at.position() + Vector3::forward() * 10.0f + Vector3::down() * DIVE_DEPTH, {});

    SetAnimatorBool(GameDefines::ANIM_DIVE_STRINGTOHASH, false);
    if (_animator) {
        _animator->SetTrigger(GameDefines::ANIM_SWIM_STRINGTOHASH);
        _animator->SetFloat(GameDefines::ANIM_MOVE_SPEED_STRINGTOHASH, 1.0f);
    }
    TweenAnimatorLayerWeight(GameDefines::ANIMATOR_SWIM_LAYER, 1, 0.25f);
    TweenAnimatorLayerWeight(GameDefines::ANIMATOR_LOCOMOTION_LAYER, 0, 0.25f);
    platform::Tweens::MoveAxis(at, platform::TweenAxis::Y, GameDefines::WATER_LEVEL - 1.5f, 0.25f);
    // This move takes 5 s but the wait below 4 s, so the character still drifts forward during the
    // 0.5 s after the drown trigger and the first half of the sinking.
    platform::Tweens::MoveAxis(at, platform::TweenAxis::Z, at.position().z + 10.0f, 5.0f);
    co_await platform::WaitSeconds(4.0f);

    if (_animator)
        _animator->SetTrigger(GameDefines::ANIM_DROWN);
    co_await platform::WaitSeconds(0.5f);

    platform::Tweens::MoveAxis(at, platform::TweenAxis::Y, -5.0f, 1.0f);
    co_await platform::WaitSeconds(1.0f);
    platform::Destroy(Ref<platform::Object>(&sceneObject()));
}
