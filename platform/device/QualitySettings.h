#pragma once
// QualitySettings: the graphics quality levels of the project (assets/project.json, "quality")
// and the one in use. The engine starts at the project's default level. Headless a level
// changes nothing that is drawn; every change is recorded, with whether its expensive changes
// were applied at once, so tests and the host can see what was asked.

#include <string>
#include <vector>

namespace platform {

/// One change of the quality level.
struct QualityChange {
    int level = 0;
    bool expensiveChangesApplied = false;
    friend bool operator==(const QualityChange&, const QualityChange&) = default;
};

class QualitySettings {
public:
    /// The level names, cheapest first as the project lists them; may be empty.
    static const std::vector<std::string>& names();
    /// The level in use, an index into `names`; -1 when the project has no levels.
    static int level();
    /// The name of the level in use; empty when the project has no levels.
    static std::string levelName();
    /// Switches to the level at `index`, with its expensive changes applied now or later. An
    /// index outside `names` logs an error and changes nothing. Setting the level in use again
    /// is recorded too.
    static void SetLevel(int index, bool applyExpensiveChanges = true);
    /// Every change made in this run, in order.
    static const std::vector<QualityChange>& changes();

    /// The engine's start: the project's levels and its default level (-1 without levels).
    static void Configure(std::vector<std::string> names, int defaultLevel);
};

}  // namespace platform
