/*
 * Builds the playable scene from the saved progress and the level's designer data, then runs the
 * world around a boat that stays in place while sea, debris and encounters move towards it.
 * Initialisation restores levels and capacities, then creates the boat, the player and the crew.
 * After that each frame scrolls the water, spawns and moves the encounter, times the debris and
 * counts down the camera shake. One global speed drives both water and encounter; it eases to zero
 * when an encounter arrives and back up when it ends. Interactions act on the current encounter,
 * and most finish through EndEncounter.
 */
#include "game/world/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/economy/InventoryController.h"
#include "game/encounters/Merchant.h"
#include "game/encounters/SunkenBoat.h"
#include "game/interact/InteractableBase.h"
#include "game/tutorial/FtueController.h"
#include "game/world/GameData.h"
#include "game/world/Player.h"
#include "game/world/Resource.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Analytics.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/render/Water.h"
#include "platform/tween/Tween.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "runtime/startup/VeskaDataAssetReference.h"

KELMO_REGISTER_TYPE(GameManager)

using EBehaviour = GameDefines::EBehaviour;
using platform::Ref;
using platform::Vector3;
using VeskaEngine::SaveData::SaveDataFacade;

namespace {

// Levels come from the store, where an edited save can hold any int: the next level must not
// overflow.
int NextLevel(int level) {
    // Level 3 gives 4, while the largest int stays as it is, since adding 1 to it would be
    // undefined behaviour.
    return level < std::numeric_limits<int>::max() ? level + 1 : level;
}

}  // namespace

void GameManager::Reflect(platform::TypeBuilder<GameManager>& t) {
    t.Field("_followCamera", &GameManager::_followCamera, platform::kSerialized);
    t.Field("_waterMaterial", &GameManager::_waterMaterial, platform::kSerialized);
    t.Field("_waterSections", &GameManager::_waterSections, platform::kSerialized);
    t.Field("_debrisSpawnPointRoot", &GameManager::_debrisSpawnPointRoot, platform::kSerialized);
    t.Field("_encounterSpawnPoint", &GameManager::_encounterSpawnPoint, platform::kSerialized);
    t.Field("_encounterEndPoint", &GameManager::_encounterEndPoint, platform::kSerialized);
}

// The event is a local static, built on the first call, so listeners can subscribe before any
// manager exists and whatever the order of static initialisation. It belongs to no instance and
// outlives each manager.
platform::Event<>& GameManager::_OnInitialised() {
    static platform::Event<> event;
    return event;
}

platform::Event<>& GameManager::_OnHullCapacityChanged() {
    static platform::Event<> event;
    return event;
}

// Hands out _self only while _pExists() holds; otherwise static callers get an empty reference,
// which they must test.
Ref<GameManager> GameManager::Existing() {
    return _pExists() ? _self : Ref<GameManager>();
}

Ref<CharacterBase> GameManager::_pPlayer() {
    const Ref<GameManager> manager = Existing();
    return manager ? manager->_player : Ref<CharacterBase>();
}

// NONE also stands for "no manager" or "no player yet", so callers need no null test of their own.
EBehaviour GameManager::GetPlayerBehaviour() {
    const Ref<CharacterBase> player = _pPlayer();
    return player ? player->_pBehaviour() : EBehaviour::NONE;
}

// ---- Start-up and saving ----

void GameManager::OnWake() {
    // Known before the singleton's wake initialises, so static reads during the initialisation
    // reach this manager without initialising it again.
    if (!_pExists())
        _self = Ref<GameManager>(this);
    VeskaMonoSingleton<GameManager>::OnWake();
    platform::Analytics::Start();
}

// The order matters. The saved levels are read before the capacities are worked out from them, and
// the boat is created before the player and crew, who need its spawn points and are placed under
// its main transform. Each stage is skipped when something it depends on is absent.
void GameManager::OnInitialise() {
    VeskaMonoSingleton<GameManager>::OnInitialise();
    _self = Ref<GameManager>(this);

    if (const Ref<platform::Camera> main = platform::Camera::main())
        _cameraBrain = main->sceneObject().FindComponent<platform::CameraDirector>();

    // The root itself is the first spawn point, followed by the transforms visited under each of
    // its children. The list is cleared first, so repeated initialisation cannot add points twice.
    // Without a root it stays empty and timed debris places nothing.
    _debrisSpawnPoints.clear();
    if (_debrisSpawnPointRoot) {
        _debrisSpawnPoints.push_back(_debrisSpawnPointRoot);
        const platform::SceneObject& root = _debrisSpawnPointRoot->sceneObject();
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            root.GetChild(i).VisitSubtree(false, [&](const platform::SceneObject& o) {
                _debrisSpawnPoints.emplace_back(&o.transform());
                return true;
            });
        }
    }

    // The level index needs no clamp: GetLevel answers an index outside its list with an empty
    // reference, and the code here tests _levelData before using it.
    _currentLevel = SaveDataFacade::GetInt(SK_LEVEL_INDEX, 0);
    // A negative capacity level only comes from an edited save; it reads as the starting level.
    _hullCapacityLevel = std::max(0, SaveDataFacade::GetInt(SK_HULL_CAPACITY_INDEX, 0));
    _carryCapacityLevel = std::max(0, SaveDataFacade::GetInt(SK_CARRY_CAPACITY_INDEX, 0));

    const Ref<GameData> gameData = VeskaDataAssetReference::GetDataAsset<GameData>();
    _levelData = gameData ? gameData->GetLevel(_currentLevel) : Ref<LevelData>();

    if (_levelData) {
        // This raises the hull capacity event before _OnInitialised, so a listener can be called
        // while there is still no boat or player.
        SetHullCapacity();
        SetCarryCapacity();
        if (const Ref<Boat>& boatTemplate = _levelData->_pBoatTemplate())
            _boat = platform::Instantiate(boatTemplate);
    }

    // The player wakes inside this copy and sees the manager uninitialised.
    if (_levelData && _boat && _boat->_pPlayerSpawnPoint()) {
        if (const Ref<CharacterBase>& playerTemplate = _levelData->_pPlayerTemplate()) {
            const Ref<platform::SceneObject> copy =
                platform::Instantiate(Ref<platform::SceneObject>(&playerTemplate->sceneObject()),
                                      _boat->_pPlayerSpawnPoint()->position(),
                                      platform::Quaternion::identity(), _boat->_pBoatMainTrans().Get());
            // A copy without a Player component leaves _player empty; the methods that use it test
            // for that.
            if (copy)
                _player = copy->FindComponent<Player>();
        }
    }

    if (_levelData && _boat && _boat->_pCrewSpawnPoint() && _levelData->_pCrewTemplate()) {
        // A negative count needs no handling, because the loop below then runs zero times. A count
        // above the limit is cut down so that a bad save cannot fill the scene with characters.
        int count = SaveDataFacade::GetInt(SK_NUM_CREW, 0);
        if (count > MAX_RESTORED_CREW) {
            platform::Log::Warning("GameManager: the saved crew count " + std::to_string(count) +
                                   " is above " + std::to_string(MAX_RESTORED_CREW) + "; " +
                                   std::to_string(MAX_RESTORED_CREW) + " crew members are created");
            count = MAX_RESTORED_CREW;
        }
        const Ref<platform::SceneObject> crewTemplate(&_levelData->_pCrewTemplate()->sceneObject());
        for (int i = 0; i < count; ++i) {
            // A crew member's wake may have destroyed the boat.
            if (!_boat || !_boat->_pCrewSpawnPoint())
                break;
            const Ref<platform::SceneObject> copy =
                platform::Instantiate(crewTemplate, _boat->_pCrewSpawnPoint()->position(),
                                      platform::Quaternion::identity(), _boat->_pBoatMainTrans().Get());
            if (const Ref<CharacterBase> member =
                    copy ? copy->FindComponent<CharacterBase>() : Ref<CharacterBase>())
                _crew.push_back(member);
        }
    }

    // The boat's encounter interaction stays off until an encounter has actually arrived;
    // OnEncounterReached turns it on.
    ToggleEncounterInteractableActive(false);
    ScatterFirstDebris();

    // Without level data the speed is 0 and the sea stands still. The maximum keeps the designer's
    // value, so the current speed can drop for an encounter and later be restored from it.
    const float speed = _levelData ? _levelData->_pGlobalSpeed() : 0.0f;
    _maxGlobalSpeed = speed;
    _currentGlobalSpeed = speed;

    // Subscribed only after the saved levels and crew have been read back, so a save event during
    // the steps above cannot overwrite them with starting values.
    SaveDataFacade::_pOnSave().Subscribe(platform::Delegate<void()>(*this, &GameManager::Save));
    // Raised last, so listeners find the world, the capacities and the speed already set up.
    _OnInitialised().Raise();
}

void GameManager::OnDestroy() {
    // Read before the base class tears down, because that may change the answer. Only the real
    // instance clears _self; destroying a duplicate must leave the live manager reachable.
    const bool wasInstance = IsSingletonInstance();
    VeskaMonoSingleton<GameManager>::OnDestroy();
    // A destroyed manager writes nothing.
    SaveDataFacade::_pOnSave().Unsubscribe(platform::Delegate<void()>(*this, &GameManager::Save));
    if (wasInstance)
        _self = {};
    _currentCamera = {};
}

void GameManager::Save() {
    SaveDataFacade::SetInt(SK_LEVEL_INDEX, _currentLevel);
    SaveDataFacade::SetInt(SK_HULL_CAPACITY_INDEX, _hullCapacityLevel);
    SaveDataFacade::SetInt(SK_CARRY_CAPACITY_INDEX, _carryCapacityLevel);
    SaveDataFacade::SetInt(SK_NUM_CREW, _pNumCrew());
}

// ---- The world ----

void GameManager::OnFrame() {
    // A duplicate manager, or one not yet initialised, must not move the world, or the shared
    // scene could be stepped twice in a frame.
    if (!IsSingletonInstance() || !_pIsInitialised())
        return;
    _deltaTime = platform::Time::deltaTime();

    // The sea moves towards negative z by speed times frame time: at speed 5 and 0.02 seconds,
    // each section shifts by -0.1.
    const Vector3 step = Vector3(0.0f, 0.0f, 1.0f) * (-_currentGlobalSpeed * _deltaTime);
    for (const auto& section : _waterSections) {
        if (!section)
            continue;
        Vector3 position = section->position() + step;
        // A section that reaches the near limit jumps back to the far position, so a fixed set of
        // sections serves as an endless sea.
        if (position.z <= WATER_SECTION_MIN_Z)
            position.z = WATER_SECTION_RESET_Z;
        section->SetPosition(position);
    }

    // Spawning comes before moving, so an encounter without a move delay starts travelling in the
    // frame it appears.
    TrySpawnEncounter();
    MoveEncounter();

    // SpawnTimedDebris sets the next interval itself, so the timer is not reset here.
    _debrisSpawnTimer -= _deltaTime;
    if (_debrisSpawnTimer <= 0.0f)
        SpawnTimedDebris();

    CountShakeDown();
}

// Only one speed tween runs at a time. A request made during another is dropped together with its
// callback, so a caller that depends on the callback has to ask again, as MoveEncounter does on
// each frame.
void GameManager::TweenGlobalSpeed(float targetSpeed, float duration, platform::Delegate<void()> oncomplete) {
    if (_isTweeningSpeed)
        return;
    _isTweeningSpeed = true;
    _speedTweenComplete = std::move(oncomplete);
    platform::Tweens::Value(platform::Delegate<float()>(*this, &GameManager::ReadGlobalSpeed),
                            platform::Delegate<void(float)>(*this, &GameManager::WriteGlobalSpeed),
                            targetSpeed, duration)
        .OnComplete(platform::Delegate<void()>(*this, &GameManager::OnSpeedTweenComplete));
}

void GameManager::OnSpeedTweenComplete() {
    // The flag is cleared and the callback moved out before it is called, so the callback can
    // itself start a new speed tween without being refused or having its own callback wiped
    // afterwards. The member is then reset explicitly, since a moved-from delegate need not be
    // empty.
    _isTweeningSpeed = false;
    const platform::Delegate<void()> oncomplete = std::move(_speedTweenComplete);
    _speedTweenComplete = {};
    if (oncomplete.IsCallable())
        oncomplete();
}

void GameManager::RestoreGlobalMaxSpeed(float duration) {
    // While the boat is stopped at an encounter the speed must stay down; EndEncounter raises it
    // again.
    if (!_hasReachedEncounter)
        TweenGlobalSpeed(_maxGlobalSpeed, duration);
}

float GameManager::GetWaterLevel() const {
    // The surface is sampled at the manager's own position, so every caller gets the same height,
    // not the height beneath itself.
    return platform::Water::SurfaceHeight(_waterMaterial, transform().position());
}

void GameManager::ScatterFirstDebris() {
    if (!_levelData)
        return;
    // Fills the sea at the start with up to 40 pieces, 20 in each of two spheres of radius 20.
    // Together they span x from -40 to 40 and z from 20 to 60. A request that yields no piece is
    // skipped.
    for (const Vector3 centre : {Vector3(20.0f, 0.0f, 40.0f), Vector3(-20.0f, 0.0f, 40.0f)}) {
        for (int i = 0; i < 20; ++i) {
            const Ref<platform::SceneObject> piece = _levelData->GetRandomResourceFromPool();
            if (piece)
                PlaceDebris(piece, centre + platform::Random::PointInsideUnitSphere() * 20.0f);
        }
    }
}

void GameManager::SpawnTimedDebris() {
    if (!_levelData)
        return;
    const platform::Vector2 interval = _levelData->_pDebrisIntervalMinMax();
    // The timer restarts before the checks below, so a refused spawn waits a full new interval
    // instead of being tried again on the next frame.
    _debrisSpawnTimer = platform::Random::Range(interval.x, interval.y);
    // New debris appears only while the player walks the boat and no encounter has been reached.
    if (GetPlayerBehaviour() != EBehaviour::WALK_BOAT || _hasReachedEncounter)
        return;
    // Without a spawn point there is nowhere to place a piece; none is taken from its pool.
    if (_debrisSpawnPoints.empty())
        return;
    const Ref<platform::SceneObject> piece = _levelData->GetRandomResourceFromPool();
    if (!piece)
        return;
    const int index = platform::Random::Range(0, static_cast<int>(_debrisSpawnPoints.size()));
    const Ref<platform::Transform>& point = _debrisSpawnPoints[static_cast<std::size_t>(index)];
    // If the chosen spawn point no longer exists, the piece keeps the position it already had.
    PlaceDebris(piece, point ? point->position() : piece->transform().position());
}

void GameManager::PlaceDebris(const Ref<platform::SceneObject>& piece, Vector3 position) {
    piece->transform().SetPosition(position);
    // A piece without a Resource component is still placed and counted; only the state change is
    // skipped.
    if (const Ref<Resource> resource = piece->FindComponent<Resource>())
        resource->SetState(Resource::EState::DEBRIS);
    ++_debrisPlaced;
}

// ---- Encounters ----

void GameManager::TrySpawnEncounter() {
    const FtueController::EStage stage = FtueController::_pStage();
    // Encounters are held back during the other tutorial stages; ForceMerchantForFtue is the way
    // round this.
    if (stage != FtueController::EStage::SELL_FISH && stage != FtueController::EStage::COMPLETE)
        return;
    if (_currentEncounter || !_levelData)
        return;
    const float now = platform::Time::time();
    if (now < _nextSpawnAttemptTime)
        return;
    // Set before a template is chosen, so an attempt that finds none also waits the whole
    // interval.
    _nextSpawnAttemptTime = now + SPAWN_ENCOUNTER_ATTEMPT_INTERVAL;

    Ref<Encounter> encounterTemplate;
    // While the tutorial waits for its sale only the merchant comes: a resumed game must not
    // spawn anything else first, and an ignored merchant must come back.
    if (stage == FtueController::EStage::SELL_FISH || IsMerchantDue()) {
        encounterTemplate = _levelData->_pMerchant();
        // Zero lies in the past for MoveEncounter's time test, so the merchant sets off at once.
        _encounterMoveDelay = 0.0f;
    } else {
        encounterTemplate = _levelData->GetRandomEncounter();
        const platform::Vector2 delay = _levelData->_pEncounterMoveDelayMinMax();
        // Despite its name this holds a moment, not a length: at time 100 with a delay range of 5
        // to 10, the encounter starts moving between 105 and 110.
        _encounterMoveDelay = now + platform::Random::Range(delay.x, delay.y);
    }
    if (!encounterTemplate)
        return;
    _currentEncounter =
        platform::Instantiate(encounterTemplate, _encounterSpawnPoint, platform::Quaternion::identity());
    _hasReachedEncounter = false;
}

bool GameManager::IsMerchantDue() const {
    // A fresh random draw is made on each call, so asking twice in one attempt could give two
    // different answers.
    return GetMerchantChance() >= platform::Random::value();
}

float GameManager::GetMerchantChance() const {
    if (!_levelData)
        return 0.0f;
    const int fish = InventoryController::GetNumFish();
    // Fish ÷ capacity in floats; a capacity of 0 gives NaN or infinity, which falls below no row.
    float fullness = std::numeric_limits<float>::quiet_NaN();
    if (_hullCapacity != 0)
        fullness = static_cast<float>(fish) / static_cast<float>(_hullCapacity);
    else if (fish != 0)
        fullness =
            fish > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    // The last row that the fullness reaches wins, so rows must be listed by rising fullness. With
    // rows 0.5 giving 0.2 and 0.8 giving 0.6, a hull of 10 holding 3 fish gives 0, 5 fish give 0.2
    // and 9 fish give 0.6.
    float chance = 0.0f;
    for (const LevelData::MerchantData& row : _levelData->_pMerchantData()) {
        // The negated test is deliberate: every comparison with NaN is false, so an empty hull of
        // capacity 0 matches each row and takes the last chance. Writing it as >= would give 0
        // instead.
        if (!(fullness < row._hullFullness))
            chance = row._encounterChance;
    }
    return chance;
}

void GameManager::MoveEncounter() {
    if (!_currentEncounter || _hasReachedEncounter || platform::Time::time() < _encounterMoveDelay)
        return;
    platform::Transform& encounter = _currentEncounter->transform();
    // The encounter uses the same speed as the water, so it seems to rest on the sea, and it slows
    // with it once the stop begins.
    const Vector3 position =
        Vector3::MoveTowards(encounter.position(), _encounterEndPoint, _currentGlobalSpeed * _deltaTime);
    encounter.SetPosition(position);
    // Braking starts ENCOUNTER_STOP_DIST before the end point, because the encounter keeps
    // drifting while the speed eases to 0 over one second. The condition stays true during that
    // second; the repeated requests are dropped by the running tween.
    if (position.z <= _encounterEndPoint.z + ENCOUNTER_STOP_DIST)
        TweenGlobalSpeed(0.0f, 1.0f, platform::Delegate<void()>(*this, &GameManager::OnEncounterReached));
}

// Runs when the braking tween completes, so the interaction opens only after the world has
// stopped. The flag then ends further movement and holds back debris.
void GameManager::OnEncounterReached() {
    ToggleEncounterInteractableActive(true);
    _hasReachedEncounter = true;
}

void GameManager::EndEncounter() {
    // With no current encounter the call does nothing, so a second call cannot restart the speed
    // tween or push back the next spawn.
    if (!_currentEncounter)
        return;
    // The encounter is told first, while the reference is still held; dropping it afterwards frees
    // the slot that TrySpawnEncounter checks.
    _currentEncounter->OnEndEncounter();
    _currentEncounter = {};
    _hasReachedEncounter = false;
    ToggleEncounterInteractableActive(false);
    TweenGlobalSpeed(_maxGlobalSpeed, 1.0f);
    // Counts a full interval from the end of this encounter, however long it lasted, so the next
    // cannot follow immediately.
    _nextSpawnAttemptTime = platform::Time::time() + SPAWN_ENCOUNTER_ATTEMPT_INTERVAL;
}

float GameManager::GetNormalisedEncounterZPos(float currentZPos) const {
    // Maps the approach to a range from 1 at the spawn point to 0 where braking starts. With spawn
    // z 100 and stop z 20, a position of 60 gives 0.5; positions beyond either end are clamped.
    // The two z values must differ, or the division has no meaning.
    const float stopZ = _encounterEndPoint.z + ENCOUNTER_STOP_DIST;
    return platform::Scalar::Clamp01((currentZPos - stopZ) / (_encounterSpawnPoint.z - stopZ));
}

void GameManager::ClearPlayerInteractable() {
    if (_player)
        _player->SetInteractable({});
}

void GameManager::OnIgnoreEncounter() {
    ClearPlayerInteractable();
    EndEncounter();
}

void GameManager::OnFinishGatheringResourcesFromEncounter() {
    ClearPlayerInteractable();
    EndEncounter();
}

void GameManager::SellFish() {
    if (!_levelData)
        return;
    // The cast comes back empty when there is no encounter or it is of another kind, so only a
    // merchant can buy.
    const Ref<Merchant> merchant = platform::RefCast<Merchant>(_currentEncounter);
    if (!merchant)
        return;
    // The interaction is switched off before the sale starts, so it cannot be chosen again while
    // the sale runs. The encounter stays current until the merchant calls back into EndEncounter.
    ToggleEncounterInteractableActive(false);
    ClearPlayerInteractable();
    merchant->PurchaseFish(platform::Delegate<void()>(*this, &GameManager::EndEncounter));
}

void GameManager::SaveSurvivor() {
    if (!_boat)
        return;
    const Ref<SunkenBoat> wreck = platform::RefCast<SunkenBoat>(_currentEncounter);
    const Ref<CharacterBase> survivor = wreck ? wreck->_pSurvivor() : Ref<CharacterBase>();
    if (!survivor)
        return;
    // The survivor is taken into the crew and sent to the boat before EndEncounter lets go of the
    // wreck it came from.
    _crew.push_back(survivor);
    survivor->SwitchBehaviour(EBehaviour::RETURN_TO_BOAT, {_boat});
    ClearPlayerInteractable();
    EndEncounter();
}

void GameManager::JumpToEncounter() {
    if (!_currentEncounter)
        return;
    // The encounter is not ended here, since the player is about to board it;
    // OnFinishGatheringResourcesFromEncounter closes it later.
    ToggleEncounterInteractableActive(false);
    ClearPlayerInteractable();
    if (_player)
        _player->SwitchBehaviour(EBehaviour::JUMP_TO_ENCOUNTER, {_currentEncounter});
}

void GameManager::ForceMerchantForFtue() {
    // Skips the stage, timer and chance tests of TrySpawnEncounter, but keeps its rule that only
    // one encounter exists at a time.
    if (_currentEncounter || !_levelData || !_levelData->_pMerchant())
        return;
    _currentEncounter = platform::Instantiate(_levelData->_pMerchant(), _encounterSpawnPoint,
                                              platform::Quaternion::identity());
    _hasReachedEncounter = false;
}

void GameManager::ToggleEncounterInteractableActive(bool isActive) {
    if (_boat)
        _boat->ToggleObstructionInteractableActive(isActive);
}

// ---- Crew ----

bool GameManager::IsCrewCapacityReached() const {
    // Without level data there is no limit to compare with, and the answer is false.
    return _levelData && _pNumCrew() >= _levelData->_pMaxCrew();
}

bool GameManager::IsCrewAvailable() const {
    // A member counts as free while it holds no interactable, the same test AssignCrew uses to
    // pick one.
    return std::any_of(_crew.begin(), _crew.end(), [](const Ref<CharacterBase>& member) {
        return member && !member->_pCurrentInteractable();
    });
}

void GameManager::AssignCrew() {
    if (!_player)
        return;
    const Ref<InteractableBase> interactable = _player->_pCurrentInteractable();
    // A device that already has a worker takes no second one: it would ignore its work, and the
    // member would never be released.
    if (!interactable || interactable->_pCharacter() || IsCrewAssigned(interactable))
        return;
    interactable->PlayPfx();
    // The first free member in list order gets the job. Its interactable is set before the work
    // starts, because StartWorkInteractable takes no argument and the target must already be on
    // the member.
    for (const Ref<CharacterBase>& member : _crew) {
        if (member && !member->_pCurrentInteractable()) {
            member->SetInteractable(interactable);
            member->StartWorkInteractable();
            return;
        }
    }
}

bool GameManager::IsCrewAssigned(const Ref<InteractableBase>& interactable) const {
    // Looks from the crew's side, which also finds a member already given the interactable when
    // the interactable itself does not yet name a character.
    return std::any_of(_crew.begin(), _crew.end(), [&](const Ref<CharacterBase>& member) {
        return member && member->_pCurrentInteractable() == interactable;
    });
}

// ---- Capacities ----

void GameManager::SetHullCapacity() {
    if (!_levelData)
        return;
    // The new capacity is stored before the event is raised, so listeners that read it back see
    // the new value.
    _hullCapacity = _levelData->GetHullCapacity(_hullCapacityLevel);
    _OnHullCapacityChanged().Raise();
}

void GameManager::SetCarryCapacity() {
    if (_levelData)
        _carryCapacity = _levelData->GetCarryCapacity(_carryCapacityLevel);
}

void GameManager::OnPurchaseHullCapacity() {
    // The level is raised first because the capacity is derived from it. Only the level is saved,
    // and the capacity is worked out again on the next start. No payment is taken here.
    _hullCapacityLevel = NextLevel(_hullCapacityLevel);
    SetHullCapacity();
}

void GameManager::OnPurchaseCarryCapacity() {
    _carryCapacityLevel = NextLevel(_carryCapacityLevel);
    SetCarryCapacity();
}

double GameManager::GetHullCapacityUpgradeCost() const {
    // The price is looked up under the level being bought: at level 2 it is the entry for level 3.
    return _levelData ? _levelData->GetHullCapacityUpgradeCost(NextLevel(_hullCapacityLevel)) : 0.0;
}

double GameManager::GetCarryCapacityUpgradeCost() const {
    return _levelData ? _levelData->GetCarryCapacityUpgradeCost(NextLevel(_carryCapacityLevel)) : 0.0;
}

int GameManager::GetNextHullCapacity() const {
    return _levelData ? _levelData->GetHullCapacity(NextLevel(_hullCapacityLevel)) : 0;
}

int GameManager::GetNextCarryCapacity() const {
    return _levelData ? _levelData->GetCarryCapacity(NextLevel(_carryCapacityLevel)) : 0;
}

int GameManager::GetCarryCapacity() const {
    // Worked out from the level on each call instead of read from _carryCapacity, so it gives 0
    // without level data.
    return _levelData ? _levelData->GetCarryCapacity(_carryCapacityLevel) : 0;
}

bool GameManager::IsHullCapacityMaxLevel() const {
    return _levelData && _levelData->IsHullCapacityMaxLevel(_hullCapacityLevel);
}

bool GameManager::IsCarryCapacityMaxLevel() const {
    return _levelData && _levelData->IsCarryCapacityMaxLevel(_carryCapacityLevel);
}

bool GameManager::IsHullFull() const {
    // With a capacity of 0 the hull counts as full even when it holds no fish.
    return InventoryController::GetNumFish() >= _hullCapacity;
}

bool GameManager::PeekHullCapacityReached() const {
    // True one fish early: with a capacity of 10 it holds from 9 fish, while IsHullFull waits for
    // 10. The sum is made in 64 bits so that adding 1 to the largest int cannot overflow.
    return static_cast<std::int64_t>(InventoryController::GetNumFish()) + 1 >= _hullCapacity;
}

Ref<FishData> GameManager::GetRandomFish() const {
    return _levelData ? _levelData->GetRandomFish() : Ref<FishData>();
}

// ---- Camera ----

void GameManager::SetCamera(const Ref<platform::VirtualCamera>& camera) {
    if (!camera || !Existing())
        return;
    // The old camera is lowered before the new one is raised. In the opposite order, setting the
    // camera that is already current would leave it at priority 0.
    if (_currentCamera)
        _currentCamera->SetPriority(0);
    _currentCamera = camera;
    camera->SetPriority(1);
}

void GameManager::ResetCamera() {
    if (const Ref<GameManager> manager = Existing())
        SetCamera(manager->_followCamera);
}

void GameManager::ShakeCamera(float intensity, float duration, float frequency) {
    // A shake in progress is never interrupted or extended; a new request is ignored until it has
    // run out.
    if (_shakeDuration > 0.0f)
        return;
    // Looked up again here because there may have been no main camera during initialisation.
    if (!_cameraBrain) {
        if (const Ref<platform::Camera> main = platform::Camera::main())
            _cameraBrain = main->sceneObject().FindComponent<platform::CameraDirector>();
    }
    if (!_cameraBrain)
        return;
    const Ref<platform::VirtualCamera> active = _cameraBrain->activeCamera();
    if (!active)
        return;
    // The noise component is fetched for each shake, since the active camera may have changed
    // since the last one.
    _channelPerlin = active->sceneObject().FindComponent<platform::CameraNoise>();
    if (!_channelPerlin)
        return;
    _channelPerlin->SetAmplitudeGain(intensity);
    _channelPerlin->SetFrequencyGain(frequency);
    // Set last, so a shake that found no camera or noise component leaves the duration at zero or
    // below and does not block later requests.
    _shakeDuration = duration;
}

void GameManager::CountShakeDown() {
    if (!_channelPerlin || _shakeDuration <= 0.0f)
        return;
    // Uses unscaled time, so a shake ends on schedule even when the game's time is slowed or
    // paused. The noise component kept from ShakeCamera is the one silenced, even if another
    // camera has become active since.
    _shakeDuration -= platform::Time::unscaledDeltaTime();
    if (_shakeDuration <= 0.0f)
        _channelPerlin->SetAmplitudeGain(0.0f);
}
