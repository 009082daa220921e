#pragma once
// SessionScript: what the autoplay bot plays, as steps of a BotSteps machine. It reads game state
// only to choose where to push the stick and when a step is done; everything it does goes through
// BotHands (the stick and buttons on screen).
//
// The script, in order: boot; the world sails; walk to the dive edge and push until the dive;
// swim into debris until the stack is full or none is near; board and wait for the banking; stand
// in the first rod's purchase zone, facing it, until it unlocks; work the rod until the merchant
// is reached; walk to the bow zone and Sell; wait for the coins; walk to the cabin and buy one
// hull level. Steps that the restored state has made moot end at once: over a store whose
// tutorial has moved past gathering the bot does not dive, and a rod already unlocked is not
// bought again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/BotHands.h"
#include "app/BotSteps.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class BoatUpgrade;
class InteractableBase;
class Player;
class Resource;

namespace platform {
class SceneObject;
class UiButton;
}  // namespace platform

namespace kelmo::app {

class SessionScript {
public:
    /// Swimming: pieces farther than this from the player count as not near.
    static constexpr float kNearDistance = 35.0f;
    /// Swimming back: the distance from the boat's middle line kept while passing the hull.
    static constexpr float kHullClearance = 10.0f;
    /// Swimming back: how far behind the boarding zone the swimmer lines up with it.
    static constexpr float kBehindStern = 3.0f;
    /// Swimming back: this near the boarding zone's middle sideways the swimmer heads straight in.
    static constexpr float kDockHalfWidth = 3.0f;
    /// Pieces this far ahead of the boat's middle or nearer, beside the hull, are left alone.
    static constexpr float kBowReach = 18.0f;
    /// A target the player has not come 0.5 closer to in this many frames is given up.
    static constexpr int kStuckFrames = 90;

    explicit SessionScript(BotHands& hands) : hands_(hands) {}

    /// Adds the script's steps to `steps`.
    void AddSteps(BotSteps& steps);

    /// The steps of the gathering round (boot to the banking), the first ones the script adds.
    static constexpr std::size_t kGatheringSteps = 7;
    /// The id of the rod upgrade the tutorial has the player buy first.
    static constexpr const char* kFirstRodId = "BT_1_ROD_1";
    /// Walking on the boat: a point this near (on the ground plane) is reached.
    static constexpr float kArrived = 0.4f;

    /// The upgrade with `id` among every upgrade of the loaded scenes, inactive ones included.
    static platform::Ref<BoatUpgrade> FindUpgrade(const std::string& id);
    /// The first active, interactable button under `root` whose click is wired to `method`.
    static platform::Ref<platform::UiButton> WiredButton(const platform::SceneObject& root,
                                                         const char* method);

    /// The world direction as a stick direction (unyawed follow camera: x, z → x, y), unit
    /// length; zero for a zero vector.
    static platform::Vector2 StickTowards(platform::Vector3 from, platform::Vector3 to);

private:
    static platform::Ref<Player> FindPlayer();
    /// The nearest floating piece within kNearDistance that the bot has not given up on.
    platform::Ref<Resource> NearestDebris(platform::Vector3 from) const;
    void SwimToDebris();
    void SwimBack();
    int InventoryUnits() const;
    /// Pushes towards `target` on the ground plane at `strength` (0..1); true once within kArrived.
    bool WalkTowards(platform::Vector3 target, float strength = 1.0f);
    /// Walks into `zone` (towards its centre) until it is the player's current interactable;
    /// true once it is.
    bool WalkInto(const platform::Ref<InteractableBase>& zone);
    void BuyFirstRod();
    void WorkRod();
    /// Walks to the bow zone and taps the encounter overlay's Ignore (when it offers one).
    void IgnoreEncounter();
    void GoAndSell();
    void GoAndBuyHull();

    BotHands& hands_;
    float diveSide_ = -1.0f;
    platform::Ref<Resource> target_;
    float targetBest_ = 0.0f;
    int targetFrames_ = 0;
    std::vector<std::uint64_t> givenUp_;
    int unitsBeforeBanking_ = 0;
    int carriedAtBoarding_ = 0;
    bool gathering_ = true;
    bool headingIn_ = false;
    bool sellClicked_ = false;
    int fishAtSell_ = 0;
    int hullLevelBefore_ = 0;
    bool hullClicked_ = false;
    bool hullOutOfReach_ = false;
    int framesUnaffordable_ = 0;
    int framesSinceClick_ = 0;
};

}  // namespace kelmo::app
