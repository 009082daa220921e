#include "app/SessionScript.h"

#include <algorithm>
#include <cmath>

#include "app/Narration.h"
#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/encounters/Encounter.h"
#include "game/interact/RodInteractable.h"
#include "game/interact/TriggerInteractables.h"
#include "game/overlays/EncounterPanels.h"
#include "game/overlays/ScreenOverlayCabin.h"
#include "game/overlays/ScreenOverlayEncounter.h"
#include "game/tutorial/FtueController.h"
#include "game/world/BoatUpgrade.h"
#include "game/world/DebrisStack.h"
#include "game/world/GameManager.h"
#include "game/world/Player.h"
#include "game/world/Resource.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace kelmo::app {

using EBehaviour = GameDefines::EBehaviour;
using platform::Ref;
using platform::Vector2;
using platform::Vector3;

namespace {

EBehaviour PlayerBehaviour() {
    return GameManager::GetPlayerBehaviour();
}

int CarriedUnits() {
    int carried = 0;
    for (const auto& [type, count] : DebrisStack::_pStack())
        carried += count;
    return carried;
}

using EStage = FtueController::EStage;

bool StageReached(EStage stage) {
    return static_cast<int>(FtueController::_pStage()) >= static_cast<int>(stage);
}

template <class T>
Ref<T> OnBoat() {
    const Ref<GameManager> manager = GameManager::Existing();
    if (!manager || !manager->_pBoat())
        return {};
    return manager->_pBoat()->sceneObject().FindComponentInChildren<T>();
}

Ref<BoardBoatInteractable> BoardingZone() {
    const Ref<GameManager> manager = GameManager::Existing();
    if (!manager || !manager->_pBoat())
        return {};
    return manager->_pBoat()->sceneObject().FindComponentInChildren<BoardBoatInteractable>();
}

}  // namespace

Ref<BoatUpgrade> SessionScript::FindUpgrade(const std::string& id) {
    for (const Ref<BoatUpgrade>& upgrade : platform::Scenes::FindAll<BoatUpgrade>(true)) {
        if (upgrade->_pId() == id)
            return upgrade;
    }
    return {};
}

Ref<platform::UiButton> SessionScript::WiredButton(const platform::SceneObject& root, const char* method) {
    for (const Ref<platform::UiButton>& button : root.FindComponentsInChildren<platform::UiButton>()) {
        if (!button->IsInteractable())
            continue;
        for (const platform::UiWiredCall& call : button->clickWired()) {
            if (call.method == method)
                return button;
        }
    }
    return {};
}

Vector2 SessionScript::StickTowards(Vector3 from, Vector3 to) {
    const Vector2 flat{to.x - from.x, to.z - from.z};
    if (flat.magnitudeSquared() == 0.0f)
        return {};
    return flat.normalized();
}

Ref<Player> SessionScript::FindPlayer() {
    return platform::RefCast<Player>(GameManager::_pPlayer());
}

int SessionScript::InventoryUnits() const {
    const InventoryController::Inventory* inventory = InventoryController::_pInventory();
    if (!inventory)
        return 0;
    int units = 0;
    for (const auto& entry : inventory->_resources)
        units += entry._amount;
    return units;
}

Ref<Resource> SessionScript::NearestDebris(Vector3 from) const {
    Ref<Resource> best;
    float bestDistance = kNearDistance;
    const Ref<GameManager> manager = GameManager::Existing();
    const Vector3 boat =
        manager && manager->_pBoat() ? manager->_pBoat()->transform().position() : Vector3::zero();
    for (const Ref<Resource>& piece : platform::Scenes::FindAll<Resource>()) {
        if (piece->_pState() != Resource::EState::DEBRIS || piece->_pIsCollected())
            continue;
        if (std::find(givenUp_.begin(), givenUp_.end(), static_cast<std::uint64_t>(piece->InstanceId())) !=
            givenUp_.end())
            continue;
        const Vector3 at = piece->transform().position();
        // A piece over the hull or close beside it is not for a swimmer.
        if (std::fabs(at.x - boat.x) < kHullClearance - 2.0f && at.z < boat.z + kBowReach)
            continue;
        const float distance = Vector2{at.x - from.x, at.z - from.z}.magnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = piece;
        }
    }
    return best;
}

void SessionScript::SwimToDebris() {
    const Ref<Player> player = FindPlayer();
    if (!player)
        return;
    const Vector3 here = player->_pPosition();
    if (!target_ || target_->_pIsCollected() || target_->_pState() != Resource::EState::DEBRIS) {
        target_ = NearestDebris(here);
        targetBest_ = 1e9f;
        targetFrames_ = 0;
        if (!target_)
            return;
    }
    const Vector3 at = target_->transform().position();
    const float distance = Vector2{at.x - here.x, at.z - here.z}.magnitude();
    if (distance < targetBest_ - 0.5f) {
        targetBest_ = distance;
        targetFrames_ = 0;
    } else if (++targetFrames_ > kStuckFrames) {
        // Out of reach (behind the hull or the swimming bounds): the next nearest one.
        givenUp_.push_back(static_cast<std::uint64_t>(target_->InstanceId()));
        target_ = {};
        return;
    }
    hands_.Push(StickTowards(here, at));
}

void SessionScript::SwimBack() {
    const Ref<Player> player = FindPlayer();
    const Ref<BoardBoatInteractable> zone = BoardingZone();
    const Ref<GameManager> manager = GameManager::Existing();
    if (!player || !zone || !manager || !manager->_pBoat())
        return;
    const Vector3 here = player->_pPosition();
    const Vector3 boat = manager->_pBoat()->transform().position();
    const Vector3 dock = zone->transform().position();
    if (player->_pCanBoardBoat()) {
        // Inside the boarding zone: push against the hull until the dial fills.
        hands_.Push(StickTowards(here, boat));
        return;
    }
    // Around the hull: out to the side, back along it to a point behind the boarding zone, then
    // straight at the zone (the hull's stern face is where the boarding rays land).
    const float side = here.x < boat.x ? -1.0f : 1.0f;
    const float clearX = boat.x + side * kHullClearance;
    const float behindZ = dock.z - kBehindStern;
    // Once lined up with the zone or behind the stern, straight at the zone until aboard.
    if (here.z < dock.z - 1.5f || (std::fabs(here.x - dock.x) < kDockHalfWidth && here.z < dock.z + 0.3f))
        headingIn_ = true;
    Vector3 waypoint = dock;
    if (!headingIn_)
        waypoint = std::fabs(here.x - boat.x) >= kHullClearance - 0.5f ? Vector3{clearX, here.y, behindZ}
                                                                       : Vector3{clearX, here.y, here.z};
    hands_.Push(StickTowards(here, waypoint));
}

bool SessionScript::WalkTowards(Vector3 target, float strength) {
    const Ref<Player> player = FindPlayer();
    if (!player)
        return false;
    const Vector3 here = player->_pPosition();
    if (Vector2{target.x - here.x, target.z - here.z}.magnitude() < kArrived) {
        hands_.Release();
        return true;
    }
    const Vector2 towards = StickTowards(here, target);
    hands_.Push({towards.x * strength, towards.y * strength});
    return false;
}

bool SessionScript::WalkInto(const Ref<InteractableBase>& zone) {
    const Ref<Player> player = FindPlayer();
    if (!player || !zone)
        return false;
    if (player->_pCurrentInteractable() == zone) {
        hands_.Release();
        return true;
    }
    // At the centre and still not taken (the zone holds the interaction back for now): wait there.
    WalkTowards(zone->transform().position());
    return false;
}

void SessionScript::BuyFirstRod() {
    const Ref<BoatUpgrade> rod = FindUpgrade(kFirstRodId);
    const Ref<Player> player = FindPlayer();
    if (!rod || !player)
        return;
    const Ref<PurchaseInteractable> zone = rod->sceneObject().FindComponentInChildren<PurchaseInteractable>();
    if (!zone)
        return;
    if (player->_pCurrentInteractable() != Ref<InteractableBase>(zone)) {
        WalkTowards(zone->transform().position());
        return;
    }
    // Inside the zone: face the upgrade and keep the stick pushed gently towards it.
    const Vector2 towards = StickTowards(player->_pPosition(), rod->transform().position());
    hands_.Push({towards.x * 0.3f, towards.y * 0.3f});
}

void SessionScript::IgnoreEncounter() {
    const Ref<ScreenOverlayEncounter> overlay = ScreenBase<ScreenOverlayEncounter>::_pInstance();
    if (overlay && overlay->_pIsShowing()) {
        hands_.Release();
        const Ref<platform::UiButton> ignore = WiredButton(overlay->sceneObject(), "OnBtnIgnore");
        if (ignore && ++framesSinceClick_ > 60 && hands_.Click(*ignore))
            framesSinceClick_ = 0;
        return;
    }
    framesSinceClick_ = 60;
    const Ref<Boat> boat = GameManager::Existing() ? GameManager::Existing()->_pBoat() : Ref<Boat>();
    WalkInto(boat ? boat->_obstructionInteractable : Ref<InteractableBase>());
}

void SessionScript::WorkRod() {
    // Once the tutorial is over other encounters come too: one that stops the boat is ignored.
    const Ref<GameManager> manager = GameManager::Existing();
    if (manager && manager->_pHasReachedEncounter() && manager->_pCurrentEncounter() &&
        manager->_pCurrentEncounter()->_pType() != GameDefines::EEncounterType::MERCHANT) {
        IgnoreEncounter();
        return;
    }
    const Ref<BoatUpgrade> upgrade = FindUpgrade(kFirstRodId);
    const Ref<RodInteractable> rod =
        upgrade ? upgrade->sceneObject().FindComponentInChildren<RodInteractable>() : Ref<RodInteractable>();
    WalkInto(Ref<InteractableBase>(rod));
}

void SessionScript::GoAndSell() {
    const Ref<ScreenOverlayEncounter> overlay = ScreenBase<ScreenOverlayEncounter>::_pInstance();
    const Ref<UIMerchant> panel = overlay ? overlay->_merchant : Ref<UIMerchant>();
    if (overlay && overlay->_pIsShowing() && panel && panel->sceneObject().activeInHierarchy()) {
        hands_.Release();
        const Ref<platform::UiButton> sell = WiredButton(panel->sceneObject(), "OnBtnSell");
        // A tap that the overlay did not take (still tweening in) is repeated a second later.
        if (sell && (!sellClicked_ || ++framesSinceClick_ > 60) && hands_.Click(*sell)) {
            if (!sellClicked_)
                fishAtSell_ = InventoryController::GetNumFish();
            sellClicked_ = true;
            framesSinceClick_ = 0;
        }
        return;
    }
    const Ref<Boat> boat = GameManager::Existing() ? GameManager::Existing()->_pBoat() : Ref<Boat>();
    WalkInto(boat ? boat->_obstructionInteractable : Ref<InteractableBase>());
}

void SessionScript::GoAndBuyHull() {
    const Ref<ScreenOverlayCabin> overlay = ScreenBase<ScreenOverlayCabin>::_pInstance();
    if (overlay && overlay->_pIsShowing() && overlay->_btnHullCapacity) {
        hands_.Release();
        const platform::UiButton& buy = *overlay->_btnHullCapacity;
        if (!buy.IsInteractable() || !buy.sceneObject().activeInHierarchy()) {
            // Too dear for the balance, or the last level: after a second of looking, the bot
            // leaves it (a restored game may not have the coins).
            if (++framesUnaffordable_ == 60) {
                hullOutOfReach_ = true;
                WriteBotLine("the next hull level is out of reach (balance " +
                             std::to_string(static_cast<long long>(CurrencyController::_pCoins())) + ")");
            }
            return;
        }
        framesUnaffordable_ = 0;
        if ((!hullClicked_ || ++framesSinceClick_ > 60) && hands_.Click(buy)) {
            hullClicked_ = true;
            framesSinceClick_ = 0;
        }
        return;
    }
    WalkInto(Ref<InteractableBase>(OnBoat<CabinInteractable>()));
}

void SessionScript::AddSteps(BotSteps& steps) {
    steps.Add({.goal = "boot",
               .act = {},
               .done = [] { return GameManager::_pIsInitialised() && FindPlayer(); },
               .frameBudget = 900,
               .begin = {}});
    steps.Add({.goal = "the world sails",
               .act = {},
               .done =
                   [] {
                       const Ref<GameManager> manager = GameManager::Existing();
                       const Ref<LevelData>& level = GameManager::_pLevelData();
                       return manager && level && manager->_pGlobalSpeed() > 0.0f &&
                              manager->_pGlobalSpeed() >= level->_pGlobalSpeed();
                   },
               .frameBudget = 600,
               .begin = {}});
    steps.Add({.goal = "walk to the dive edge and push until the dive",
               .act =
                   [this] {
                       hands_.Push({diveSide_, 0.0f});
                   },
               .done =
                   [this] {
                       const EBehaviour b = PlayerBehaviour();
                       return !gathering_ || b == EBehaviour::DIVE || b == EBehaviour::SWIM;
                   },
               .frameBudget = 900,
               .begin =
                   [this] {
                       // Only a tutorial at its gathering stage has the player dive.
                       gathering_ = FtueController::_pStage() == EStage::GATHER_RESOURCES;
                       // Towards the side where the nearest floating piece is.
                       const Ref<Player> player = FindPlayer();
                       const Ref<Resource> piece =
                           player ? NearestDebris(player->_pPosition()) : Ref<Resource>();
                       diveSide_ =
                           piece && piece->transform().position().x > player->_pPosition().x ? 1.0f : -1.0f;
                   }});
    steps.Add({.goal = "dive",
               .act = [this] { hands_.Release(); },
               .done = [this] { return !gathering_ || PlayerBehaviour() == EBehaviour::SWIM; },
               .frameBudget = 600,
               .begin = {}});
    steps.Add({.goal = "swim into debris until the stack is full or none is near",
               .act = [this] { SwimToDebris(); },
               .done =
                   [this] {
                       const Ref<Player> player = FindPlayer();
                       return !gathering_ || DebrisStack::IsFull() ||
                              (player && !target_ && !NearestDebris(player->_pPosition()));
                   },
               .frameBudget = 3600,
               .begin =
                   [this] {
                       givenUp_.clear();
                       target_ = {};
                       unitsBeforeBanking_ = InventoryUnits();
                   }});
    steps.Add({.goal = "board",
               .act = [this] { SwimBack(); },
               .done =
                   [this] {
                       const EBehaviour b = PlayerBehaviour();
                       if (!gathering_)
                           return true;
                       if (b != EBehaviour::BOARD && b != EBehaviour::WALK_BOAT)
                           return false;
                       // The banking run keeps the counts it banks until it ends.
                       carriedAtBoarding_ = CarriedUnits();
                       return true;
                   },
               .frameBudget = 3600,
               .begin = [this] { headingIn_ = false; }});
    steps.Add({.goal = "wait for the banking",
               .act = [this] { hands_.Release(); },
               .done =
                   [this] {
                       const Ref<DebrisStack> stack = DebrisStack::_pInstance();
                       return !gathering_ ||
                              (PlayerBehaviour() == EBehaviour::WALK_BOAT && stack && !stack->_pIsBanking() &&
                               InventoryUnits() >= unitsBeforeBanking_ + carriedAtBoarding_);
                   },
               .frameBudget = 900,
               .begin = {}});
    steps.Add({.goal = "stand in the first rod's purchase zone, facing it, until it unlocks",
               .act = [this] { BuyFirstRod(); },
               .done = [] { return StageReached(EStage::FISH); },
               .frameBudget = 1800,
               .begin = {}});
    steps.Add({.goal = "work the rod until the merchant is reached",
               .act = [this] { WorkRod(); },
               .done =
                   [] {
                       const Ref<GameManager> manager = GameManager::Existing();
                       return manager && manager->_pHasReachedEncounter() && manager->_pCurrentEncounter() &&
                              manager->_pCurrentEncounter()->_pType() ==
                                  GameDefines::EEncounterType::MERCHANT;
                   },
               .frameBudget = 4800,
               .begin = {}});
    steps.Add({.goal = "walk to the bow zone and Sell",
               .act = [this] { GoAndSell(); },
               .done = [this] { return sellClicked_ && InventoryController::GetNumFish() < fishAtSell_; },
               .frameBudget = 1200,
               .begin =
                   [this] {
                       sellClicked_ = false;
                       framesSinceClick_ = 0;
                   }});
    steps.Add({.goal = "wait for the coins",
               .act = [this] { hands_.Release(); },
               .done =
                   [] {
                       const Ref<GameManager> manager = GameManager::Existing();
                       return InventoryController::GetNumFish() == 0 && manager &&
                              !manager->_pCurrentEncounter();
                   },
               .frameBudget = 1200,
               .begin = {}});
    steps.Add({.goal = "walk to the cabin and buy one hull level",
               .act = [this] { GoAndBuyHull(); },
               .done =
                   [this] {
                       const Ref<GameManager> manager = GameManager::Existing();
                       return hullOutOfReach_ ||
                              (manager && manager->_pHullCapacityLevel() > hullLevelBefore_);
                   },
               .frameBudget = 1800,
               .begin =
                   [this] {
                       hullClicked_ = false;
                       hullOutOfReach_ = false;
                       framesUnaffordable_ = 0;
                       framesSinceClick_ = 0;
                       const Ref<GameManager> manager = GameManager::Existing();
                       hullLevelBefore_ = manager ? manager->_pHullCapacityLevel() : 0;
                   }});
}

}  // namespace kelmo::app
