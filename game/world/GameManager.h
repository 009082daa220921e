#pragma once
// GameManager: the singleton of the play scene. When it initialises (inside its singleton wake)
// it restores the saved level and capacity levels, selects the level record, creates the boat,
// the player and the saved crew, scatters the first debris around the boat and sets the world
// speed, then raises `_OnInitialised`; it counts as initialised only once that returns, so the
// event's handlers still see it uninitialised. Each initialised frame it scrolls the sea past
// the boat, runs the encounter cycle, drops timed debris and counts the camera shake down. The
// boat never moves: the water sections, the debris and the encounters move along −Z at the world
// speed.
//
// Saved data (global group, ints, written in this order on every save event): "GmSkLi" the level
// index, "GmSkHc" the hull capacity level, "GmSkCc" the carry capacity level, "GmSkNc" the crew
// count. Missing keys read 0; a negative capacity level reads 0; a crew count is bounded to
// 0..MAX_RESTORED_CREW (a warning above) and is otherwise not limited by the level's crew limit.
//
// Static reads (`_pPlayer`, `GetPlayerBehaviour`, `Existing`, the camera operations) never
// create or initialise a manager, so handlers that run while it initialises may call them.
// Nothing here logs apart from the crew-count warning, and nothing throws: what needs a level, a
// boat, a player or an encounter does nothing without it.

#include <string_view>
#include <vector>

#include "game/encounters/Encounter.h"
#include "game/world/Boat.h"
#include "game/world/CharacterBase.h"
#include "game/world/FishData.h"
#include "game/world/GameDefines.h"
#include "game/world/LevelData.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Material.h"
#include "platform/scene/Transform.h"
#include "runtime/startup/VeskaMonoSingleton.h"

class InteractableBase;

class GameManager : public VeskaMonoSingleton<GameManager> {
    KELMO_OBJECT(GameManager, VeskaMonoSingleton<GameManager>, "GameManager")
public:
    static constexpr float WATER_SECTION_MIN_Z = -135.0f;
    static constexpr float WATER_SECTION_RESET_Z = 270.0f;
    /// An approaching encounter stops the world this far ahead of its end point.
    static constexpr float ENCOUNTER_STOP_DIST = 20.0f;
    /// Seconds between encounter spawning attempts.
    static constexpr float SPAWN_ENCOUNTER_ATTEMPT_INTERVAL = 5.0f;
    static constexpr std::string_view SK_LEVEL_INDEX = "GmSkLi";
    static constexpr std::string_view SK_HULL_CAPACITY_INDEX = "GmSkHc";
    static constexpr std::string_view SK_CARRY_CAPACITY_INDEX = "GmSkCc";
    static constexpr std::string_view SK_NUM_CREW = "GmSkNc";
    /// The most crew members start-up creates from a saved count.
    static constexpr int MAX_RESTORED_CREW = 64;

    GameManager() = default;

    /// The manager when one exists, initialised or not; never creates nor initialises one.
    static platform::Ref<GameManager> Existing();

    // Properties.
    /// The player; empty without a manager or a player.
    static platform::Ref<CharacterBase> _pPlayer();
    const platform::Ref<Boat>& _pBoat() const { return _boat; }
    float _pGlobalSpeed() const { return _currentGlobalSpeed; }
    float _pDeltaTime() const { return _deltaTime; }
    int _pNumCrew() const { return static_cast<int>(_crew.size()); }
    int _pCarryCapacity() const { return _carryCapacity; }
    int _pHullCapacity() const { return _hullCapacity; }
    static const platform::Ref<LevelData>& _pLevelData() { return _levelData; }
    const platform::Ref<Encounter>& _pCurrentEncounter() const { return _currentEncounter; }
    bool _pHasReachedEncounter() const { return _hasReachedEncounter; }
    const std::vector<platform::Ref<CharacterBase>>& _pCrew() const { return _crew; }
    int _pCurrentLevel() const { return _currentLevel; }
    int _pHullCapacityLevel() const { return _hullCapacityLevel; }
    int _pCarryCapacityLevel() const { return _carryCapacityLevel; }
    /// Debris pieces this manager has placed so far (first scatter and timed).
    int _pDebrisPlaced() const { return _debrisPlaced; }

    /// Raised once at the end of the initialisation. Handlers carry their owner.
    static platform::Event<>& _OnInitialised();
    /// Raised whenever the hull capacity is set: at start-up and after each hull purchase.
    static platform::Event<>& _OnHullCapacityChanged();

    // World.
    /// Eases the world speed to `targetSpeed` over `duration` seconds, then calls `oncomplete`.
    /// Dropped entirely (no tween, no completion) while another speed tween runs.
    void TweenGlobalSpeed(float targetSpeed, float duration, platform::Delegate<void()> oncomplete = {});
    /// Back to full speed over `duration` unless an encounter has been reached.
    void RestoreGlobalMaxSpeed(float duration);
    /// The wave height of the water material at the manager's position.
    float GetWaterLevel() const;
    /// NONE without a manager or a player.
    static GameDefines::EBehaviour GetPlayerBehaviour();
    /// The save-event handler: writes the four keys.
    void Save();

    // Encounters.
    /// 1 at the spawn point, 0 at the stopping distance, clamped.
    float GetNormalisedEncounterZPos(float currentZPos) const;
    void OnIgnoreEncounter();
    void OnFinishGatheringResourcesFromEncounter();
    void SellFish();
    void SaveSurvivor();
    void JumpToEncounter();
    void ForceMerchantForFtue();
    /// The odds that an attempt takes the merchant: the chance of the last odds row, in array
    /// order, whose hull fullness the fish in the hull reach (fish ÷ hull capacity; with a
    /// capacity of 0 every row counts); 0 without a level or when no row is reached.
    float GetMerchantChance() const;

    // Crew.
    bool IsCrewCapacityReached() const;
    bool IsCrewAvailable() const;
    void AssignCrew();
    bool IsCrewAssigned(const platform::Ref<InteractableBase>& interactable) const;

    // Capacities.
    void OnPurchaseHullCapacity();
    void OnPurchaseCarryCapacity();
    double GetHullCapacityUpgradeCost() const;
    double GetCarryCapacityUpgradeCost() const;
    int GetNextHullCapacity() const;
    int GetNextCarryCapacity() const;
    int GetCarryCapacity() const;
    bool IsHullCapacityMaxLevel() const;
    bool IsCarryCapacityMaxLevel() const;
    bool IsHullFull() const;
    /// The next catch fills the hull.
    bool PeekHullCapacityReached() const;
    platform::Ref<FishData> GetRandomFish() const;

    // Camera.
    /// The camera of priority 1 (the previous one drops to 0); ignored for none or without a
    /// manager.
    static void SetCamera(const platform::Ref<platform::VirtualCamera>& camera);
    static void ResetCamera();
    /// Shakes the active virtual camera's noise for `duration` seconds of unscaled time, then
    /// sets its amplitude gain to 0. Ignored while a shake runs.
    static void ShakeCamera(float intensity, float duration, float frequency);

    static void Reflect(platform::TypeBuilder<GameManager>& t);

    // Designer fields.
    /// The camera that follows the player; the default camera.
    platform::Ref<platform::VirtualCamera> _followCamera;
    platform::Ref<platform::Material> _waterMaterial;
    /// The sea's tiles, scrolled and wrapped in array order.
    std::vector<platform::Ref<platform::Transform>> _waterSections;
    /// It and its active descendants are where timed debris is placed.
    platform::Ref<platform::Transform> _debrisSpawnPointRoot;
    platform::Vector3 _encounterSpawnPoint;
    platform::Vector3 _encounterEndPoint;

    // Shared state.
    static inline platform::Ref<platform::VirtualCamera> _currentCamera;
    static inline platform::Ref<platform::CameraDirector> _cameraBrain;
    static inline platform::Ref<platform::CameraNoise> _channelPerlin;
    static inline float _shakeDuration = 0.0f;

protected:
    void OnInitialise() override;
    /// The singleton's wake, then the analytics client's start.
    void OnWake() override;
    /// The singleton's destroy step; then the save handler is removed and the current camera
    /// cleared.
    void OnDestroy() override;
    void OnFrame() override;

private:
    void SetHullCapacity();
    void SetCarryCapacity();
    void ScatterFirstDebris();
    void SpawnTimedDebris();
    void PlaceDebris(const platform::Ref<platform::SceneObject>& piece, platform::Vector3 position);
    void TrySpawnEncounter();
    bool IsMerchantDue() const;
    void MoveEncounter();
    void OnEncounterReached();
    void EndEncounter();
    void ToggleEncounterInteractableActive(bool isActive);
    void ClearPlayerInteractable();
    void OnSpeedTweenComplete();
    float ReadGlobalSpeed() { return _currentGlobalSpeed; }
    void WriteGlobalSpeed(float speed) { _currentGlobalSpeed = speed; }
    void CountShakeDown();

    static inline platform::Ref<LevelData> _levelData;
    static inline platform::Ref<GameManager> _self;

    std::vector<platform::Ref<CharacterBase>> _crew;
    std::vector<platform::Ref<platform::Transform>> _debrisSpawnPoints;
    platform::Ref<CharacterBase> _player;
    platform::Ref<Boat> _boat;
    platform::Ref<Encounter> _currentEncounter;
    int _currentLevel = 0;
    int _hullCapacityLevel = 0;
    int _carryCapacityLevel = 0;
    int _carryCapacity = 0;
    int _hullCapacity = 0;
    float _maxGlobalSpeed = 0.0f;
    float _currentGlobalSpeed = 0.0f;
    float _debrisSpawnTimer = 0.0f;
    float _deltaTime = 0.0f;
    bool _hasReachedEncounter = false;
    float _encounterMoveDelay = 0.0f;
    bool _isTweeningSpeed = false;
    float _nextSpawnAttemptTime = 0.0f;
    platform::Delegate<void()> _speedTweenComplete;
    int _debrisPlaced = 0;
};
