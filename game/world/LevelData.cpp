/*
 * Answers the game's lookups on one level's balance tables: weighted draws of encounters and fish,
 * pooled resource pieces, and capacity rows by level. The methods are const or static and keep no
 * state between calls, so a result depends on the tables, the arguments, the random draw and, for
 * resources, the shared pool registry. Hull and carry capacities go through the same two table
 * helpers, so a change to either helper affects both.
 */
#include "game/world/LevelData.h"

#include "foundation/collections/CollectionExtensions.h"
#include "foundation/random/RandomWeightedOnProbability.h"
#include "game/economy/ObjectPool.h"

KELMO_REGISTER_TYPE(LevelData)

void LevelData::CapacityData::Reflect(platform::TypeBuilder<CapacityData>& t) {
    t.Field("_capacity", &CapacityData::_capacity, platform::kSerialized);
    t.Field("_cost", &CapacityData::_cost, platform::kSerialized);
}

void LevelData::MerchantData::Reflect(platform::TypeBuilder<MerchantData>& t) {
    t.Field("_hullFullness", &MerchantData::_hullFullness, platform::kSerialized);
    t.Field("_encounterChance", &MerchantData::_encounterChance, platform::kSerialized);
    t.Field("_bonusCoins", &MerchantData::_bonusCoins, platform::kSerialized);
}

void LevelData::EncounterData::Reflect(platform::TypeBuilder<EncounterData>& t) {
    t.Field("_encounter", &EncounterData::_encounter, platform::kSerialized);
    t.Field("_probability", &EncounterData::_probability, platform::kSerialized);
}

void LevelData::Reflect(platform::TypeBuilder<LevelData>& t) {
    t.Field("_boatTemplate", &LevelData::_boatTemplate, platform::kSerialized);
    t.Field("_playerTemplate", &LevelData::_playerTemplate, platform::kSerialized);
    t.Field("_crewTemplate", &LevelData::_crewTemplate, platform::kSerialized);
    t.Field("_globalSpeed", &LevelData::_globalSpeed, platform::kSerialized);
    t.Field("_merchant", &LevelData::_merchant, platform::kSerialized);
    t.Field("_merchantData", &LevelData::_merchantData, platform::kSerialized);
    t.Field("_debris", &LevelData::_debris, platform::kSerialized);
    t.Field("_debrisIntervalMinMax", &LevelData::_debrisIntervalMinMax, platform::kSerialized);
    t.Field("_encounterMoveDelayMinMax", &LevelData::_encounterMoveDelayMinMax, platform::kSerialized);
    t.Field("_encounters", &LevelData::_encounters, platform::kSerialized);
    t.Field("_maxCrew", &LevelData::_maxCrew, platform::kSerialized);
    t.Field("_hullCapacity", &LevelData::_hullCapacity, platform::kSerialized);
    t.Field("_carryCapacity", &LevelData::_carryCapacity, platform::kSerialized);
    t.Field("_fishData", &LevelData::_fishData, platform::kSerialized);
}

platform::Ref<Encounter> LevelData::GetRandomEncounter() const {
    if (_encounters.empty())
        return {};
    // The picker holds pointers into _encounters instead of copies of the rows. That is sound
    // because it lives no longer than this call, and the const method leaves the vector alone.
    RandomWeightedOnProbability<const EncounterData*> picker;
    for (const EncounterData& row : _encounters)
        picker.AddEntry(&row, static_cast<double>(row._probability));
    const EncounterData* drawn = picker.GetRandom();
    // The template is copied out of the row, and an empty one is passed on without a second draw.
    return drawn ? drawn->_encounter : platform::Ref<Encounter>();
}

platform::Ref<platform::SceneObject> LevelData::GetResourceFromPool(
    GameDefines::EResourceType type, std::optional<platform::Vector3> position,
    std::optional<platform::Quaternion> rotation, platform::Transform* parent) const {
    // Rejected before the registry is asked for, which leaves WOOD and PLASTIC as the two cases
    // the choice below has to tell apart.
    if (type != GameDefines::EResourceType::WOOD && type != GameDefines::EResourceType::PLASTIC)
        return {};
    // Without a registry there is nothing to allocate from; callers skip a missing piece.
    platform::Ref<ObjectPool> pools = ObjectPool::_pInstance();
    if (!pools)
        return {};
    return type == GameDefines::EResourceType::WOOD
               ? pools->AllocateWoodFromPool(position, rotation, parent)
               : pools->AllocatePlasticFromPool(position, rotation, parent);
}

platform::Ref<platform::SceneObject> LevelData::GetRandomResourceFromPool() const {
    return GetResourceFromPool(CollectionExtensions::GetRandom(_debris));
}

platform::Ref<FishData> LevelData::GetRandomFish() const {
    RandomWeightedOnProbability<platform::Ref<FishData>> picker;
    for (const auto& fish : _fishData) {
        // The weight is read from the record itself, so an empty reference has to be skipped
        // before that read. Its weight does not count towards the draw.
        if (fish)
            picker.AddEntry(fish, static_cast<double>(fish->_catchProbability));
    }
    return picker.GetRandom();
}

// A linear search in array order: when two records share a type, the earlier one hides the later.
platform::Ref<FishData> LevelData::GetFishDataByType(GameDefines::EFishType type) const {
    for (const auto& fish : _fishData) {
        if (fish && fish->_type == type)
            return fish;
    }
    return {};
}

// Clamps the level to the table and returns a copy, so an empty table can answer with a zeroed
// record. With three rows, level 1 reads row 1, while level 3 reads row 2 again.
LevelData::CapacityData LevelData::CapacityRow(const std::vector<CapacityData>& table, int level) {
    if (table.empty())
        return {};
    // A negative level comes only from an edited save; it reads the starting row.
    if (level < 0)
        return table.front();
    const auto row = static_cast<std::size_t>(level);
    return row < table.size() ? table[row] : table.back();
}

bool LevelData::IsMaxLevel(const std::vector<CapacityData>& table, int level) {
    // Both sides are widened to a signed type because an unsigned size of 0 minus 1 would wrap to
    // a huge number. With three rows the limit is 2, so level 1 gives false and level 2 true; an
    // empty table has the limit -1, so level 0 already counts as the top.
    return static_cast<long long>(level) >= static_cast<long long>(table.size()) - 1;
}
