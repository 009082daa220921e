#pragma once
// GameData: the designer data of the whole game: the start balances of a new player and the
// levels. Found through the scene's data-asset reference; no code writes its fields.

#include <vector>

#include "game/world/LevelData.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"

class GameData : public platform::DataAsset {
    KELMO_OBJECT(GameData, platform::DataAsset, "GameData")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[GameData] ";

    GameData() = default;

    double _pStartCoins() const { return _startCoins; }
    double _pStartGems() const { return _startGems; }

    /// The level at `index` (from 0); empty outside the list.
    platform::Ref<LevelData> GetLevel(int index) const;

    static void Reflect(platform::TypeBuilder<GameData>& t);

    // Designer fields.
    double _startCoins = 0.0;
    double _startGems = 0.0;
    std::vector<platform::Ref<LevelData>> _levels;
};
