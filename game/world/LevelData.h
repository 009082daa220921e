#pragma once
// LevelData: the designer balance data of one level (object templates, speeds, timing ranges,
// weighted tables and capacity tables) with the lookup rules the game applies to them. No code
// writes its fields. Nothing here logs or throws on designer data: what is missing reads as
// null, and callers skip null results.
//
// Capacity tables: row 0 is the starting capacity (its cost is never charged); row i ≥ 1 is what
// the i-th purchase reaches and costs. A level past the last row reads the last row (a saved
// level beyond a shortened table, or the next row asked for at the top level); a negative level
// reads row 0; an empty table reads capacity 0 and cost 0, and any level is its top level.
//
// Weighted choices build a new picker on every call, adding the rows in array order, so a table
// whose weights are all 0 yields its first row.

#include <optional>
#include <vector>

#include "game/encounters/Encounter.h"
#include "game/world/Boat.h"
#include "game/world/CharacterBase.h"
#include "game/world/FishData.h"
#include "game/world/GameDefines.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

class LevelData : public platform::DataAsset {
    KELMO_OBJECT(LevelData, platform::DataAsset, "LevelData")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[LevelData] ";

    /// One row of a capacity table: the capacity (fish in the hull, or carried pieces) and the
    /// coins its purchase costs.
    struct CapacityData {
        KELMO_RECORD(CapacityData, "LevelData.CapacityData")
    public:
        int _capacity = 0;
        double _cost = 0.0;
        static void Reflect(platform::TypeBuilder<CapacityData>& t);
    };

    /// One row of the merchant odds table: above a fraction of the hull filled, the chance that
    /// the merchant comes.
    struct MerchantData {
        KELMO_RECORD(MerchantData, "LevelData.MerchantData")
    public:
        float _hullFullness = 0.0f;
        float _encounterChance = 0.0f;
        float _bonusCoins = 0.0f;
        static void Reflect(platform::TypeBuilder<MerchantData>& t);
    };

    /// One weighted encounter template.
    struct EncounterData {
        KELMO_RECORD(EncounterData, "LevelData.EncounterData")
    public:
        platform::Ref<Encounter> _encounter;
        float _probability = 0.0f;
        static void Reflect(platform::TypeBuilder<EncounterData>& t);
    };

    LevelData() = default;

    const platform::Ref<Boat>& _pBoatTemplate() const { return _boatTemplate; }
    const platform::Ref<CharacterBase>& _pPlayerTemplate() const { return _playerTemplate; }
    const platform::Ref<CharacterBase>& _pCrewTemplate() const { return _crewTemplate; }
    float _pGlobalSpeed() const { return _globalSpeed; }
    const platform::Ref<Encounter>& _pMerchant() const { return _merchant; }
    const std::vector<MerchantData>& _pMerchantData() const { return _merchantData; }
    platform::Vector2 _pDebrisIntervalMinMax() const { return _debrisIntervalMinMax; }
    platform::Vector2 _pEncounterMoveDelayMinMax() const { return _encounterMoveDelayMinMax; }
    int _pMaxCrew() const { return _maxCrew; }

    /// A weighted random encounter template; empty for an empty table, and when the drawn row
    /// has no template.
    platform::Ref<Encounter> GetRandomEncounter() const;

    /// A piece from the registry's wood pool for WOOD, from its plastic pool for PLASTIC, placed
    /// and parented as given; empty for any other type (nothing is allocated), without a pool
    /// registry, or when the pool gives nothing.
    platform::Ref<platform::SceneObject> GetResourceFromPool(
        GameDefines::EResourceType type, std::optional<platform::Vector3> position = std::nullopt,
        std::optional<platform::Quaternion> rotation = std::nullopt,
        platform::Transform* parent = nullptr) const;
    /// A piece of a type drawn uniformly from the debris list (WOOD when the list is empty),
    /// with no placement and no parent.
    platform::Ref<platform::SceneObject> GetRandomResourceFromPool() const;

    /// A fish record drawn by catch weight; missing records are passed over; empty when none is
    /// left.
    platform::Ref<FishData> GetRandomFish() const;
    /// The first fish record of that type; empty when the level has none.
    platform::Ref<FishData> GetFishDataByType(GameDefines::EFishType type) const;

    int GetHullCapacity(int level) const { return CapacityRow(_hullCapacity, level)._capacity; }
    int GetCarryCapacity(int level) const { return CapacityRow(_carryCapacity, level)._capacity; }
    double GetHullCapacityUpgradeCost(int level) const { return CapacityRow(_hullCapacity, level)._cost; }
    double GetCarryCapacityUpgradeCost(int level) const { return CapacityRow(_carryCapacity, level)._cost; }
    /// True when the table has no row after `level`.
    bool IsHullCapacityMaxLevel(int level) const { return IsMaxLevel(_hullCapacity, level); }
    bool IsCarryCapacityMaxLevel(int level) const { return IsMaxLevel(_carryCapacity, level); }

    static void Reflect(platform::TypeBuilder<LevelData>& t);

    // Designer fields.
    platform::Ref<Boat> _boatTemplate;
    platform::Ref<CharacterBase> _playerTemplate;
    platform::Ref<CharacterBase> _crewTemplate;
    /// World units per second at which the world scrolls towards the boat at full speed.
    float _globalSpeed = 0.0f;
    platform::Ref<Encounter> _merchant;
    /// Read in array order.
    std::vector<MerchantData> _merchantData;
    /// The types floating debris is drawn from.
    std::vector<GameDefines::EResourceType> _debris;
    /// Seconds: x the minimum, y the maximum.
    platform::Vector2 _debrisIntervalMinMax;
    platform::Vector2 _encounterMoveDelayMinMax;
    std::vector<EncounterData> _encounters;
    int _maxCrew = 0;
    std::vector<CapacityData> _hullCapacity;
    std::vector<CapacityData> _carryCapacity;
    std::vector<platform::Ref<FishData>> _fishData;

private:
    static CapacityData CapacityRow(const std::vector<CapacityData>& table, int level);
    static bool IsMaxLevel(const std::vector<CapacityData>& table, int level);
};
