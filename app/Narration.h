#pragma once
// The narration of an autoplay session: one log line per event of the game, with the game time,
// so that a run can be read (and two runs compared) line by line. The game itself stays silent:
// the host listens to the game's static events (inventory, coins, catches, unlocks) and polls the
// rest once per frame (tutorial stage, the player's behaviour and dial, the carried stack, the
// world speed, capacities, encounters).
//
// Lines: "session [12.35 s]: ..." for the game's events, "autoplay [12.35 s]: ..." for the bot's
// own steps. Both are deterministic for one seed: they carry only game state and game time.

#include <optional>
#include <string>
#include <vector>

#include "game/world/GameDefines.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/prefs/IPrefsStore.h"
#include "platform/reflect/ValueType.h"

class BoatUpgrade;
class Encounter;
class FtueController;

namespace kelmo::app {

/// Writes "session [t s]: what" to the log.
void WriteSessionLine(const std::string& what);
/// Writes "autoplay [t s]: what" to the log.
void WriteBotLine(const std::string& what);

/// The name a reflected game enum gives `value` ("WALK_BOAT"), else its number.
template <class E>
std::string EnumText(E value);

class SessionNarrator {
public:
    SessionNarrator() = default;
    /// Unsubscribes from the game's events.
    ~SessionNarrator();
    SessionNarrator(const SessionNarrator&) = delete;
    SessionNarrator& operator=(const SessionNarrator&) = delete;

    /// Subscribes to the game's static events; call once, after the engine is made.
    void Attach();
    /// After each frame: narrates what changed since the last poll.
    void Poll();

    /// The game's saved keys, in the order the summary lists them: the game manager's, the
    /// inventory's, the coins', the tutorial's, the shark's and those of every boat upgrade seen
    /// in the run.
    std::vector<std::string> GameKeys() const;
    /// "stored \"GmSkLi\": 0" lines (one per key of GameKeys, "(not stored)" for a missing key),
    /// read from `store` after the quit has flushed it.
    std::string StoredSummary(const platform::IPrefsStore& store) const;

    /// Seconds the last dive's dial took to fill (from the first frame it showed to the dive).
    std::optional<double> lastDiveDialSeconds() const { return lastDialSeconds_; }

private:
    void OnInventoryChanged();
    void OnFishChanged();
    void OnCoinsChanged();
    void OnCatchFish();
    void PollPlayer();
    void PollWorld();
    void PollUpgrades();
    void PollTutorial();

    bool attached_ = false;
    std::vector<int> resources_;  // by resource type
    std::vector<int> fish_;       // by fish type
    std::optional<double> coins_;
    int pendingCatches_ = 0;
    int unitsToBank_ = 0;
    int bankedBeforePoll_ = 0;

    std::optional<int> stage_;
    std::optional<GameDefines::EBehaviour> behaviour_;
    bool dialShowing_ = false;
    double dialStart_ = 0.0;
    std::optional<double> lastDialSeconds_;
    int carried_ = 0;
    std::optional<bool> worldStopped_;
    bool worldAtFullSpeed_ = false;
    platform::Ref<Encounter> encounter_;
    bool encounterReached_ = false;
    std::optional<int> hullLevel_;
    std::optional<int> carryLevel_;
    struct SeenUpgrade {
        std::string id;
        platform::Ref<BoatUpgrade> upgrade;
        bool unlocked = false;
        std::string price;
        bool punching = false;
        bool shown = true;
    };
    std::vector<SeenUpgrade> upgrades_;
    int scanCountdown_ = 0;
    platform::Ref<FtueController> tutorial_;
    bool arrowShown_ = false;
    platform::Vector3 arrowAt_;
    bool pointerShown_ = false;
};

}  // namespace kelmo::app

template <class E>
std::string kelmo::app::EnumText(E value) {
    for (const auto& [number, name] : platform::EnumTraits<E>::Info().members) {
        if (number == static_cast<std::int64_t>(value))
            return name;
    }
    return std::to_string(static_cast<long long>(value));
}
