/*
 * Builds one line of text from the live game manager's values. A missing manager gives nothing,
 * while a missing level record only replaces the level's name with a fixed phrase, so the rest of
 * the line still appears.
 */
#include "app/GameReport.h"

#include "game/world/GameManager.h"
#include "platform/text/NumberText.h"

namespace kelmo::app {

std::optional<std::string> GameSummary() {
    const platform::Ref<GameManager> manager = GameManager::Existing();
    if (!manager)
        return std::nullopt;
    const platform::Ref<LevelData>& level = GameManager::_pLevelData();
    return "game: level " + std::to_string(manager->_pCurrentLevel()) + " (" +
           (level ? level->name() : std::string("no level record")) + "), hull capacity " +
           std::to_string(manager->_pHullCapacity()) + ", carry capacity " +
           std::to_string(manager->_pCarryCapacity()) + ", crew " + std::to_string(manager->_pNumCrew()) +
           ", debris placed " + std::to_string(manager->_pDebrisPlaced()) + ", world speed " +
           platform::ToText(manager->_pGlobalSpeed());
}

}  // namespace kelmo::app
