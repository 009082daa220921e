/*
 * Registers the fish record with the reflection system and lists its designer fields as
 * serialized, so their values come from asset data, not code.
 */
#include "game/world/FishData.h"

KELMO_REGISTER_TYPE(FishData)

void FishData::Reflect(platform::TypeBuilder<FishData>& t) {
    t.Field("_type", &FishData::_type, platform::kSerialized);
    t.Field("_name", &FishData::_name, platform::kSerialized);
    t.Field("_icon", &FishData::_icon, platform::kSerialized);
    t.Field("_sellPrice", &FishData::_sellPrice, platform::kSerialized);
    t.Field("_catchProbability", &FishData::_catchProbability, platform::kSerialized);
}
