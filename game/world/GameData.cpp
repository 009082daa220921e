/*
 * Registers the game-wide designer record with reflection and looks levels up by index, answering
 * any index outside the list with an empty reference instead of failing.
 */
#include "game/world/GameData.h"

KELMO_REGISTER_TYPE(GameData)

void GameData::Reflect(platform::TypeBuilder<GameData>& t) {
    t.Field("_startCoins", &GameData::_startCoins, platform::kSerialized);
    t.Field("_startGems", &GameData::_startGems, platform::kSerialized);
    t.Field("_levels", &GameData::_levels, platform::kSerialized);
}

platform::Ref<LevelData> GameData::GetLevel(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _levels.size())
        return {};
    return _levels[static_cast<std::size_t>(index)];
}
