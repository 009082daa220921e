#pragma once
// The host's summary line of the game: read while the content still runs (before the quit).

#include <optional>
#include <string>

namespace kelmo::app {

/// "game: level 0 (Level1), hull capacity 10, carry capacity 5, crew 0, debris placed 40, world
/// speed 3"; nothing while no game manager exists (the game scene is not loaded).
std::optional<std::string> GameSummary();

}  // namespace kelmo::app
