/*
 * Writes a running account of the game to the log, each line with the game time. Events for
 * inventory, fish, coins and catches arrive through delegates from Attach on; everything else is
 * found by Poll, which compares the game's present state with the values kept from the poll before
 * and writes a line where they differ. The two sides share the balances and the counters that tell
 * banked units from gained ones, so Poll has to run after every frame. StoredSummary lists what
 * the preferences store holds, using the upgrades Poll has met.
 */
#include "app/Narration.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/encounters/Encounter.h"
#include "game/encounters/Shark.h"
#include "game/interact/RodInteractable.h"
#include "game/tutorial/FtueController.h"
#include "game/world/BoatUpgrade.h"
#include "game/world/DebrisStack.h"
#include "game/world/GameManager.h"
#include "game/world/Player.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/NumberText.h"

namespace kelmo::app {

using EBehaviour = GameDefines::EBehaviour;
using platform::Ref;

namespace {

std::string GameTime() {
    return platform::FormatNumber(platform::Time::timeAsDouble(), "F2") + " s";
}

std::string Number(double value) {
    return platform::ToText(value);
}

// A number that matches no enumerator falls through the switch to "unknown". Leaving out a default
// lets compilers warn when a stage is added without a name here.
const char* StageName(int stage) {
    switch (static_cast<FtueController::EStage>(stage)) {
        case FtueController::EStage::GATHER_RESOURCES:
            return "GATHER_RESOURCES";
        case FtueController::EStage::UNLOCK_ROD:
            return "UNLOCK_ROD";
        case FtueController::EStage::FISH:
            return "FISH";
        case FtueController::EStage::SELL_FISH:
            return "SELL_FISH";
        case FtueController::EStage::COMPLETE:
            return "COMPLETE";
    }
    return "unknown";
}

std::string BehaviourLine(EBehaviour behaviour) {
    switch (behaviour) {
        case EBehaviour::WALK_BOAT:
            return "the player walks the boat";
        case EBehaviour::DIVE:
            return "the player dives";
        case EBehaviour::SWIM:
            return "the player swims";
        case EBehaviour::BOARD:
            return "the player boards the boat";
        default:
            return "the player's behaviour is " + EnumText(behaviour);
    }
}

// Keys of the delegates the narrator subscribes with (no engine object owns them).
constexpr std::uint64_t kInventoryKey = 0x4E415252'00000001ull;
constexpr std::uint64_t kFishKey = 0x4E415252'00000002ull;
constexpr std::uint64_t kCoinsKey = 0x4E415252'00000003ull;
constexpr std::uint64_t kCatchKey = 0x4E415252'00000004ull;

// Adds up the entries of one type, so a list that holds the type twice, say 3 and 4, gives 7, and
// one without it gives 0.
template <class List, class Type>
int AmountOf(const List& entries, Type type) {
    int total = 0;
    for (const auto& entry : entries) {
        if (entry._type == type)
            total += entry._amount;
    }
    return total;
}

}  // namespace

void WriteSessionLine(const std::string& what) {
    platform::Log::Info("session [" + GameTime() + "]: " + what);
}

void WriteBotLine(const std::string& what) {
    platform::Log::Info("autoplay [" + GameTime() + "]: " + what);
}

// The subscribed callbacks hold `this`, so they have to go before the narrator does. The lambdas
// passed here are empty because the key, not the body, pairs each delegate with the one Attach
// subscribed; the keys in both places must stay the same.
SessionNarrator::~SessionNarrator() {
    if (!attached_)
        return;
    InventoryController::_OnInventoryChanged().Unsubscribe(
        platform::Delegate<void()>::Keyed(kInventoryKey, [] {}));
    InventoryController::_OnNumFishChanged().Unsubscribe(platform::Delegate<void()>::Keyed(kFishKey, [] {}));
    CurrencyController::_OnCoinValueChanged().Unsubscribe(
        platform::Delegate<void()>::Keyed(kCoinsKey, [] {}));
    RodInteractable::_OnCatchFish().Unsubscribe(platform::Delegate<void()>::Keyed(kCatchKey, [] {}));
}

// A second call does nothing. From here until destruction the narrator must stay at the same
// address, since the callbacks have captured it.
void SessionNarrator::Attach() {
    if (attached_)
        return;
    attached_ = true;
    InventoryController::_OnInventoryChanged().Subscribe(
        platform::Delegate<void()>::Keyed(kInventoryKey, [this] { OnInventoryChanged(); }));
    InventoryController::_OnNumFishChanged().Subscribe(
        platform::Delegate<void()>::Keyed(kFishKey, [this] { OnFishChanged(); }));
    CurrencyController::_OnCoinValueChanged().Subscribe(
        platform::Delegate<void()>::Keyed(kCoinsKey, [this] { OnCoinsChanged(); }));
    RodInteractable::_OnCatchFish().Subscribe(
        platform::Delegate<void()>::Keyed(kCatchKey, [this] { OnCatchFish(); }));
}

// The event carries no amounts, so the change is worked out against the totals kept in resources_.
// A total going from 7 to 4 gives -3 and is told as "paid 3".
void SessionNarrator::OnInventoryChanged() {
    const InventoryController::Inventory* inventory = InventoryController::_pInventory();
    if (!inventory)
        return;
    for (const auto type : {GameDefines::EResourceType::WOOD, GameDefines::EResourceType::PLASTIC}) {
        const auto index = static_cast<std::size_t>(type);
        // resources_ is indexed by the enum's value. Slots added here start at 0, so a type not
        // counted before reports its whole amount as the change.
        if (resources_.size() <= index)
            resources_.resize(index + 1, 0);
        const int now = AmountOf(inventory->_resources, type);
        const int change = now - resources_[index];
        // Stored before the early exit and the log line, so the next event is measured from this
        // total.
        resources_[index] = now;
        if (change == 0)
            continue;
        const std::string name = EnumText(type);
        if (change > 0) {
            // Units of a boarding's stack land one by one as their icons arrive.
            const Ref<DebrisStack> stack = DebrisStack::_pInstance();
            // A gain counts as banked while units of a boarding are still expected, or while the
            // stack itself says it is banking. In the second case Poll has not yet seen the
            // boarding, so the units go into bankedBeforePoll_ for PollPlayer to take off its
            // count. Without that, later gains of another kind would be told as banked.
            const bool banked = unitsToBank_ > 0 || (stack && stack->_pIsBanking());
            if (unitsToBank_ > 0)
                unitsToBank_ = std::max(0, unitsToBank_ - change);
            else if (banked)
                bankedBeforePoll_ += change;  // landed at once, before the boarding was polled
            WriteSessionLine(std::string(banked ? "banked " : "gained ") + std::to_string(change) + " " +
                             name + ", inventory " + name + " " + std::to_string(now));
        } else
            WriteSessionLine("paid " + std::to_string(-change) + " " + name + ", inventory " + name + " " +
                             std::to_string(now));
    }
}

void SessionNarrator::OnFishChanged() {
    const InventoryController::Inventory* inventory = InventoryController::_pInventory();
    if (!inventory)
        return;
    for (const auto type :
         {GameDefines::EFishType::CLOWNFISH, GameDefines::EFishType::TUNA, GameDefines::EFishType::WHALE}) {
        const auto index = static_cast<std::size_t>(type);
        if (fish_.size() <= index)
            fish_.resize(index + 1, 0);
        const int now = AmountOf(inventory->_fish, type);
        const int change = now - fish_[index];
        fish_[index] = now;
        if (change == 0)
            continue;
        const std::string name = EnumText(type);
        const std::string hull = "hull " + std::to_string(InventoryController::GetNumFish()) + " fish";
        if (change > 0) {
            // A gain is told as "caught" only when OnCatchFish has run before it. One pending
            // catch covers one line, whatever the amount in it; gains without one read "hull
            // gains".
            const bool caught = pendingCatches_ > 0;
            if (caught)
                --pendingCatches_;
            WriteSessionLine(std::string(caught ? "caught " : "hull gains ") + std::to_string(change) + " " +
                             name + ", " + hull);
        } else {
            WriteSessionLine(std::to_string(-change) + " " + name + " leaves the hull, " + hull);
        }
    }
}

void SessionNarrator::OnCoinsChanged() {
    const double now = CurrencyController::_pCoins();
    // Without an earlier balance the whole amount counts as the change. Going from 50 to 35 gives
    // -15, told as "spent 15 coins, balance 35".
    const double change = coins_ ? now - *coins_ : now;
    coins_ = now;
    WriteSessionLine(std::string(change >= 0 ? "credited " : "spent ") + Number(std::fabs(change)) +
                     " coins, balance " + Number(now));
}

// The kind of fish is not known here; the pending count lets OnFishChanged name it when the hull's
// contents change.
void SessionNarrator::OnCatchFish() {
    ++pendingCatches_;
    WriteSessionLine("a rod catches a fish");
}

void SessionNarrator::Poll() {
    // An empty coins_ marks that no starting point has been taken yet, so this block runs at most
    // once.
    if (!coins_ && InventoryController::_pInventory()) {
        // The balances and the inventory as loaded: the starting point of the changes narrated.
        coins_ = CurrencyController::_pCoins();
        const InventoryController::Inventory* inventory = InventoryController::_pInventory();
        // The order of these two lists has to follow the enums' values, because the change
        // handlers index the same vectors by enum value.
        resources_ = {AmountOf(inventory->_resources, GameDefines::EResourceType::WOOD),
                      AmountOf(inventory->_resources, GameDefines::EResourceType::PLASTIC)};
        fish_ = {AmountOf(inventory->_fish, GameDefines::EFishType::CLOWNFISH),
                 AmountOf(inventory->_fish, GameDefines::EFishType::TUNA),
                 AmountOf(inventory->_fish, GameDefines::EFishType::WHALE)};
        WriteSessionLine("loaded: coins " + Number(*coins_) + ", wood " + std::to_string(resources_[0]) +
                         ", plastic " + std::to_string(resources_[1]) + ", fish " +
                         std::to_string(InventoryController::GetNumFish()));
    }
    const Ref<GameManager> manager = GameManager::Existing();
    // The polls below need an initialised game; PollWorld uses the manager without a check of its
    // own and relies on this one.
    if (!manager || !GameManager::_pIsInitialised())
        return;
    const int stage = static_cast<int>(FtueController::_pStage());
    if (stage_ != stage) {
        stage_ = stage;
        WriteSessionLine(std::string("tutorial stage ") + StageName(stage));
    }
    PollPlayer();
    PollWorld();
    PollUpgrades();
    PollTutorial();
}

namespace {

// Lists only what is still owed: with 3 wood and 0 plastic remaining, just the wood appears. A
// missing record and a fully paid one both read "no resources".
std::string PriceText(const BoatUpgrade& upgrade) {
    std::string text;
    if (const auto& remaining = upgrade.GetRemainingResources()) {
        for (const InventoryController::Resource& entry : remaining->_resources) {
            if (entry._amount > 0)
                text +=
                    (text.empty() ? "" : ", ") + EnumText(entry._type) + " " + std::to_string(entry._amount);
        }
    }
    return text.empty() ? "no resources" : text;
}

std::string PositionText(platform::Vector3 p) {
    return "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")";
}

}  // namespace

void SessionNarrator::PollUpgrades() {
    // New upgrades are looked for twice a second (a walk over every object); the known ones are
    // followed on every frame.
    if (scanCountdown_-- <= 0) {
        // The test above reads the counter before lowering it, so after a scan the next 30 polls
        // skip and the 31st scans again, about half a second at 60 frames per second.
        scanCountdown_ = 30;
        for (const Ref<BoatUpgrade>& upgrade : platform::Scenes::FindAll<BoatUpgrade>(true)) {
            const bool known = std::any_of(upgrades_.begin(), upgrades_.end(),
                                           [&](const SeenUpgrade& u) { return u.upgrade == upgrade; });
            // An upgrade that has no id yet or is not initialised is not recorded, so a later scan
            // looks at it again.
            if (known || upgrade->_pId().empty() || !upgrade->_pIsInitialised())
                continue;
            const std::string id = upgrade->_pId();
            // The callback holds a copy of the id and nothing of the narrator, whose destructor
            // does not remove it. The instance id goes through a 32-bit unsigned type first: -2
            // becomes 4294967294 with the upper half zero, where a direct cast would fill that
            // half with ones. That also keeps it apart from the narrator's own keys, whose upper
            // half is not zero.
            upgrade->_OnUnlocked.Subscribe(platform::Delegate<void()>::Keyed(
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(upgrade->InstanceId())),
                [id] { WriteSessionLine("upgrade " + id + " unlocks"); }, Ref<platform::Object>(upgrade)));
            const bool unlocked = upgrade->IsUnlocked();
            // The price and visibility are recorded as they are now, so the loop below reports
            // only what changes after this line.
            upgrades_.push_back({id, upgrade, unlocked, PriceText(*upgrade), false,
                                 upgrade->sceneObject().activeInHierarchy()});
            WriteSessionLine("upgrade " + id +
                             (unlocked ? " unlocked" : " locked, still to pay: " + PriceText(*upgrade)) +
                             (upgrades_.back().shown ? "" : ", hidden"));
        }
    }
    for (SeenUpgrade& seen : upgrades_) {
        const Ref<BoatUpgrade>& upgrade = seen.upgrade;
        // An entry whose upgrade is gone is passed over but kept, so GameKeys can still list its
        // saved values.
        if (!upgrade)
            continue;
        // Prices are compared as text, so a line appears exactly when the wording would differ.
        // Once unlocked, an upgrade's price is no longer followed.
        if (!upgrade->IsUnlocked()) {
            const std::string price = PriceText(*upgrade);
            if (price != seen.price)
                WriteSessionLine("upgrade " + seen.id + " still to pay: " + price);
            seen.price = price;
        }
        // Any scale other than one counts as a punch. Only the change into that state is written,
        // so an animation lasting many frames gives one line.
        const bool punching = !(upgrade->transform().localScale() == platform::Vector3::one());
        if (punching && !seen.punching)
            WriteSessionLine("upgrade " + seen.id + " punches");
        seen.punching = punching;
        const bool shown = upgrade->sceneObject().activeInHierarchy();
        if (shown != seen.shown)
            WriteSessionLine("upgrade " + seen.id + (shown ? " shown" : " hidden"));
        seen.shown = shown;
    }
}

void SessionNarrator::PollTutorial() {
    // The tutorial controller may appear later than the first poll, so the search repeats until
    // one is found and is then skipped.
    if (!tutorial_) {
        const auto found = platform::Scenes::FindAll<FtueController>();
        if (found.empty())
            return;
        tutorial_ = found.front();
    }
    const auto shows = [](const Ref<platform::Transform>& part) {
        return part && part->sceneObject().activeInHierarchy();
    };
    const bool arrow = shows(tutorial_->_arrow);
    const platform::Vector3 at = tutorial_->_arrow ? tutorial_->_arrow->localPosition() : platform::Vector3{};
    // A move matters only while the arrow is visible; a hidden arrow can change place without a
    // line. The position is local to the arrow's parent.
    if (arrow != arrowShown_ || (arrow && !(at == arrowAt_)))
        WriteSessionLine(arrow ? "the tutorial's arrow shows at " + PositionText(at)
                               : "the tutorial's arrow hides");
    arrowShown_ = arrow;
    arrowAt_ = at;
    const bool pointer = shows(tutorial_->_playerPointer);
    if (pointer != pointerShown_)
        WriteSessionLine(pointer ? "the tutorial's pointer shows" : "the tutorial's pointer hides");
    pointerShown_ = pointer;
}

void SessionNarrator::PollPlayer() {
    const Ref<Player> player = platform::RefCast<Player>(GameManager::_pPlayer());
    if (!player)
        return;
    const bool dialShowing = player->_pDialProgress() > 0.0f;
    // The poll comes after the frame in which the dial first moved, so the start is set back by
    // that frame's length. First seen at 10.00 s with a frame of 0.02 s, the dial started at 9.98
    // s, and a dive seen at 11.48 s reports 1.50 s.
    if (dialShowing && !dialShowing_)
        dialStart_ = platform::Time::timeAsDouble() - platform::Time::deltaTime();
    dialShowing_ = dialShowing;
    const EBehaviour behaviour = player->_pBehaviour();
    if (behaviour_ != behaviour) {
        std::string line = BehaviourLine(behaviour);
        // Only a dive straight from walking the boat reports the dial. dialStart_ is not cleared
        // when the dial empties, so the time still holds if the progress is already back at zero
        // in this poll.
        if (behaviour == EBehaviour::DIVE && behaviour_ == EBehaviour::WALK_BOAT) {
            lastDialSeconds_ = platform::Time::timeAsDouble() - dialStart_;
            line += " (the dial filled in " + platform::FormatNumber(*lastDialSeconds_, "F2") + " s)";
        }
        // The carried units become the number OnInventoryChanged may call banked. Those that
        // landed before this poll are taken off: 5 on the stack with 2 already landed leaves 3 to
        // expect. The clamp keeps the count from going below zero when more landed than the stack
        // shows.
        if (behaviour == EBehaviour::BOARD) {
            for (const auto& [type, count] : DebrisStack::_pStack())
                unitsToBank_ += count;
            unitsToBank_ = std::max(0, unitsToBank_ - bankedBeforePoll_);
            bankedBeforePoll_ = 0;
        }
        behaviour_ = behaviour;
        WriteSessionLine(line);
    }
    int carried = 0;
    for (const auto& [type, count] : DebrisStack::_pStack())
        carried += count;
    // Only a rise is told. A drop is still remembered, so after going from 5 to 0 the next piece
    // picked up is reported as 1.
    if (carried > carried_) {
        const Ref<GameManager> manager = GameManager::Existing();
        WriteSessionLine("the player carries " + std::to_string(carried) + " of " +
                         std::to_string(manager ? manager->_pCarryCapacity() : 0) + " pieces");
    }
    carried_ = carried;
}

void SessionNarrator::PollWorld() {
    const Ref<GameManager> manager = GameManager::Existing();
    const float speed = manager->_pGlobalSpeed();
    const bool stopped = speed == 0.0f;
    if (worldStopped_ != stopped) {
        if (stopped && worldStopped_)
            WriteSessionLine("the world stops");
        worldStopped_ = stopped;
        if (stopped)
            worldAtFullSpeed_ = false;
    }
    const Ref<LevelData>& level = GameManager::_pLevelData();
    // Full speed is the level's own speed, so without a level record this stays false. With a
    // level speed of 3, a world speeding up from 0 gives no line at 2.9 and one on reaching 3; it
    // has to drop below 3 before the line can come again.
    const bool full = level && speed > 0.0f && speed >= level->_pGlobalSpeed();
    if (full && !worldAtFullSpeed_)
        WriteSessionLine("the world sails at speed " + Number(speed));
    worldAtFullSpeed_ = full;

    const Ref<Encounter>& encounter = manager->_pCurrentEncounter();
    // The end is handled before the spawn, so when one encounter replaces another between two
    // polls both lines are written, in that order.
    if (encounter_.IsSet() && encounter != encounter_) {
        WriteSessionLine("the encounter ends");
        encounter_ = {};
        encounterReached_ = false;
    }
    if (encounter && encounter != encounter_) {
        encounter_ = encounter;
        encounterReached_ = false;
        WriteSessionLine("encounter spawned: " + EnumText(encounter->_pType()));
    }
    // The flag limits this to one line per encounter; both blocks above clear it for the next one.
    if (encounter && manager->_pHasReachedEncounter() && !encounterReached_) {
        encounterReached_ = true;
        WriteSessionLine("encounter reached: " + EnumText(encounter->_pType()));
    }

    const int hull = manager->_pHullCapacityLevel();
    // The first reading gives the hull, carry and crew values in one line, which is why the first
    // carry level below is stored without a line. Later polls report only a changed level.
    if (!hullLevel_)
        WriteSessionLine("hull capacity level " + std::to_string(hull) + " (capacity " +
                         std::to_string(manager->_pHullCapacity()) + "), carry capacity level " +
                         std::to_string(manager->_pCarryCapacityLevel()) + " (capacity " +
                         std::to_string(manager->_pCarryCapacity()) + "), crew " +
                         std::to_string(manager->_pNumCrew()));
    if (hullLevel_ && *hullLevel_ != hull)
        WriteSessionLine("hull capacity level " + std::to_string(hull) + " bought: capacity " +
                         std::to_string(manager->_pHullCapacity()));
    hullLevel_ = hull;
    const int carry = manager->_pCarryCapacityLevel();
    if (carryLevel_ && *carryLevel_ != carry)
        WriteSessionLine("carry capacity level " + std::to_string(carry) + " bought: capacity " +
                         std::to_string(manager->_pCarryCapacity()));
    carryLevel_ = carry;
}

// The upgrade keys are put together here by hand, two for each upgrade met: the id "x" gives
// "sk_bu_x" and "sk_bu_xc". They have to match the keys the upgrades save under, or the summary
// shows them as not stored. An upgrade no scan has recorded is not listed.
std::vector<std::string> SessionNarrator::GameKeys() const {
    std::vector<std::string> keys = {std::string(GameManager::SK_LEVEL_INDEX),
                                     std::string(GameManager::SK_HULL_CAPACITY_INDEX),
                                     std::string(GameManager::SK_CARRY_CAPACITY_INDEX),
                                     std::string(GameManager::SK_NUM_CREW),
                                     std::string(InventoryController::SAVE_KEY),
                                     std::string(InventoryController::SAVE_KEY_HASH),
                                     std::string(CurrencyController::SAVE_KEY_COINS),
                                     std::string(CurrencyController::SAVE_KEY_COINS_HASH),
                                     std::string(CurrencyController::SAVE_KEY_GEMS),
                                     std::string(CurrencyController::SAVE_KEY_GEMS_HASH),
                                     std::string(FtueController::SAVE_KEY),
                                     std::string(Shark::SAVE_KEY_USED_CAMERA)};
    for (const SeenUpgrade& upgrade : upgrades_) {
        keys.push_back("sk_bu_" + upgrade.id);
        keys.push_back("sk_bu_" + upgrade.id + "c");
    }
    return keys;
}

std::string SessionNarrator::StoredSummary(const platform::IPrefsStore& store) const {
    std::string out;
    for (const std::string& key : GameKeys()) {
        std::string value = "(not stored)";
        if (const std::optional<std::string> text = store.GetString(key)) {
            value = *text;
        } else if (store.HasKey(key)) {
            // Not text: an int or a float; each reads the caller's default under the other kind.
            const std::int32_t asInt = store.GetInt(key, INT_MIN);
            // INT_MIN as the default marks a failed integer read, and a second read with 0 settles
            // the case where INT_MIN is the stored value. A stored 7 comes back as 7 at once; a
            // stored 0.5 gives INT_MIN and then 0, so it is read as a float.
            value = asInt != INT_MIN || store.GetInt(key, 0) == INT_MIN ? std::to_string(asInt)
                                                                        : Number(store.GetFloat(key));
        }
        out += "stored \"" + key + "\": " + value + "\n";
    }
    return out;
}

}  // namespace kelmo::app
