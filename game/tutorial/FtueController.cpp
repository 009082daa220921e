/*
 * Leads a new player through gathering debris, unlocking the rod, fishing and selling the catch,
 * as one routine that awaits a sub-routine per stage. The stage is saved as it advances, so a
 * restart resumes at the beginning of the unfinished stage. The stages share one arrow, which they
 * move and toggle, and one list of hidden upgrades, which they give back before handing over.
 * Independently, OnFrame turns a pointer at the player towards the arrow whenever the arrow is
 * active but out of view.
 */
#include "game/tutorial/FtueController.h"

#include <string>

#include "game/economy/InventoryController.h"
#include "game/interact/InteractableBase.h"
#include "game/world/BoatUpgrade.h"
#include "game/world/DebrisStack.h"
#include "game/world/GameManager.h"
#include "game/world/Resource.h"
#include "platform/core/Log.h"
#include "platform/math/Box.h"
#include "platform/scene/Scene.h"
#include "runtime/savedata/SaveDataFacade.h"

KELMO_REGISTER_TYPE(FtueController)

using EBehaviour = GameDefines::EBehaviour;
using EInteractableType = GameDefines::EInteractableType;
using platform::Ref;
using platform::Vector3;
using Facade = VeskaEngine::SaveData::SaveDataFacade;

void FtueController::Reflect(platform::TypeBuilder<FtueController>& t) {
    t.Field("_arrow", &FtueController::_arrow, platform::kSerialized);
    t.Field("_playerPointer", &FtueController::_playerPointer, platform::kSerialized);
}

// Without a saved stage the tutorial begins at GATHER_RESOURCES. Run is started last because it
// reads the stage loaded here and its stages switch the arrow on, which a later hide would undo.
void FtueController::OnWake() {
    _stage = static_cast<EStage>(Facade::GetInt(SAVE_KEY, static_cast<int>(EStage::GATHER_RESOURCES)));
    _camera = platform::Camera::main();
    if (_playerPointer)
        _playerPointer->sceneObject().SetActive(false);
    ToggleArrowActive(false);
    StartRoutine(Run());
}

void FtueController::OnFrame() {
    // At COMPLETE this returns without touching the pointer, so Run has to hide it when it
    // finishes.
    if (_stage == EStage::COMPLETE || !_arrow || !_playerPointer)
        return;
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    if (!player)
        return;
    if (!_arrow->sceneObject().activeSelf() || IsArrowSeen()) {
        _playerPointer->sceneObject().SetActive(false);
        return;
    }
    _playerPointer->sceneObject().SetActive(true);
    _playerPointer->SetPosition(player->transform().position());
    const Vector3 arrow = _arrow->position();
    // The arrow's height is replaced by the pointer's own, so the pointer turns without tilting:
    // from height 0, an arrow at (6, 4.3, -1) is aimed at as (6, 0, -1).
    _playerPointer->LookAt(Vector3(arrow.x, _playerPointer->position().y, arrow.z));
}

void FtueController::ToggleArrowActive(bool isActive) {
    if (_arrow)
        _arrow->sceneObject().SetActive(isActive);
}

// The position is relative to the arrow's parent, whereas OnFrame and IsArrowSeen read the arrow's
// world position.
void FtueController::SetArrowPosition(Vector3 localPosition) {
    if (_arrow)
        _arrow->SetLocalPosition(localPosition);
}

// Upgrades hidden here are remembered for UnhideUpgrades. An empty id keeps only upgrades that
// have no id themselves, so GatherResources, which passes one, hides each active upgrade that has
// an id.
void FtueController::HideUpgradesExcept(std::string_view upgradeId) {
    for (const Ref<BoatUpgrade>& upgrade : platform::Scenes::FindAll<BoatUpgrade>(true)) {
        // Upgrades that were already inactive stay off the list; otherwise UnhideUpgrades would
        // show ones this class never hid.
        if (!upgrade->sceneObject().activeSelf())
            continue;
        const bool keep = upgradeId.empty() ? upgrade->_pId().empty() : upgrade->_pId() == upgradeId;
        if (keep)
            continue;
        upgrade->Hide();
        _hiddenUpgrades.push_back(upgrade);
    }
}

void FtueController::UnhideUpgrades() {
    for (const Ref<BoatUpgrade>& upgrade : _hiddenUpgrades) {
        // Stages can wait a long time between hiding and showing, so an upgrade may have been
        // destroyed meanwhile.
        if (upgrade)
            upgrade->Show();
    }
    _hiddenUpgrades.clear();
}

Ref<BoatUpgrade> FtueController::GetUpgrade(std::string_view upgradeId) {
    for (const Ref<BoatUpgrade>& upgrade : platform::Scenes::FindAll<BoatUpgrade>(true)) {
        if (upgrade->_pId() == upgradeId)
            return upgrade;
    }
    return {};
}

bool FtueController::IsArrowSeen() const {
    // Without a camera nothing is in view, so the pointer leads the way.
    if (!_camera || !_arrow)
        return false;
    // Testing a box instead of a single point lets the arrow count as seen when its centre lies
    // just outside the view.
    const platform::Box box(_arrow->position(), Vector3(1.0f, 1.0f, 1.0f));
    return platform::Frustum::BoxTouchesPlanes(platform::Frustum::PlanesOf(*_camera), box);
}

void FtueController::Save() {
    Facade::SetInt(SAVE_KEY, static_cast<int>(_stage));
}

// Stage changes go through here so that the stage in memory and the saved one move together.
void FtueController::SetStage(EStage stage) {
    _stage = stage;
    Save();
}

bool FtueController::IsPlayerAt(EInteractableType type) {
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    if (!player)
        return false;
    const Ref<InteractableBase>& interactable = player->_pCurrentInteractable();
    return interactable && interactable->_pInteractableType() == type;
}

// The tests are consecutive ifs, not an else chain: each stage sets the next one, which lets the
// following test pass in the same run. A saved FISH skips the first two stages, then fishes and
// sells. A stage that sets COMPLETE makes the remaining tests fail and goes straight to the
// cleanup.
platform::Routine FtueController::Run() {
    co_await platform::WaitUntil([] { return VeskaMonoSingleton<GameManager>::_pExists(); });
    co_await platform::WaitUntil([] { return static_cast<bool>(GameManager::_pPlayer()); });
    if (_stage == EStage::GATHER_RESOURCES)
        co_await GatherResources();
    if (_stage == EStage::UNLOCK_ROD)
        co_await UnlockRod();
    if (_stage == EStage::FISH)
        co_await Fish();
    if (_stage == EStage::SELL_FISH)
        co_await SellFish();
    SetStage(EStage::COMPLETE);
    ToggleArrowActive(false);
    if (_playerPointer)
        _playerPointer->sceneObject().SetActive(false);
}

platform::Routine FtueController::GatherResources() {
    SetArrowPosition(Vector3(6.0f, 4.3f, -1.0f));
    ToggleArrowActive(true);
    HideUpgradesExcept({});
    co_await platform::WaitUntil([] { return GameManager::GetPlayerBehaviour() == EBehaviour::DIVE; });

    ToggleArrowActive(false);
    // The list is taken once, after the dive begins, and the same entries are used to switch the
    // arrows off again. Collecting may destroy some of them, hence the null test in the second
    // loop only.
    const std::vector<Ref<Resource>> resources = platform::Scenes::FindAll<Resource>();
    for (const Ref<Resource>& resource : resources)
        resource->ToggleFtueArrow(true);
    co_await platform::WaitUntil([] { return DebrisStack::NumItemsInStack() != 0; });

    for (const Ref<Resource>& resource : resources) {
        if (resource)
            resource->ToggleFtueArrow(false);
    }
    SetArrowPosition(Vector3(0.0f, 4.3f, -9.5f));
    ToggleArrowActive(true);
    co_await platform::WaitUntil([] { return GameManager::GetPlayerBehaviour() == EBehaviour::BOARD; });

    ToggleArrowActive(false);
    // Boarding alone does not end the stage: the debris stack must also empty, and one more second
    // passes before the upgrades return. Quitting before the save below repeats the whole stage.
    co_await platform::WaitUntil([] { return DebrisStack::NumItemsInStack() == 0; });
    co_await platform::WaitSeconds(1.0f);
    UnhideUpgrades();
    SetStage(EStage::UNLOCK_ROD);
}

platform::Routine FtueController::UnlockRod() {
    const Ref<BoatUpgrade> upgrade = GetUpgrade(UPGRADE_ID);
    if (!upgrade) {
        platform::Log::Warning(std::string(DEBUG_LOG_PREFIX) + "No upgrade \"" + std::string(UPGRADE_ID) +
                               "\" in the scene: the tutorial ends here.");
        // COMPLETE makes Run skip fishing and selling as well, since both come after the rod in
        // the stage order.
        SetStage(EStage::COMPLETE);
        co_return;
    }
    HideUpgradesExcept(UPGRADE_ID);
    SetArrowPosition(Vector3(-5.5f, 4.3f, -5.5f));
    ToggleArrowActive(true);

    // A rod paid in an earlier run loads unlocked and never raises its event; re-pricing it
    // would also lock it again.
    if (!upgrade->IsUnlocked()) {
        // The flag is cleared and the handler subscribed before the price changes, because the
        // unlock could be raised inside that call and would otherwise be missed.
        _isRodUnlocked = false;
        const platform::Delegate<void()> onUnlocked(*this, &FtueController::OnRodUnlocked);
        upgrade->_OnUnlocked.Subscribe(onUnlocked);
        upgrade->ChangeResourcesForFtue();
        // Waits only if neither the event nor the upgrade's own state reports the unlock, so one
        // that happened during the price change does not leave the routine waiting for a second
        // event.
        if (!_isRodUnlocked && !upgrade->IsUnlocked())
            co_await platform::WaitUntil([this] { return _isRodUnlocked; });
        // The upgrade may have gone away during the wait. Unsubscribing takes the same delegate
        // that was subscribed.
        if (upgrade)
            upgrade->_OnUnlocked.Unsubscribe(onUnlocked);
    }
    UnhideUpgrades();
    SetStage(EStage::FISH);
}

platform::Routine FtueController::Fish() {
    HideUpgradesExcept(UPGRADE_ID);
    SetArrowPosition(Vector3(-10.85f, 4.3f, -7.15f));
    ToggleArrowActive(true);
    // Polls each frame instead of using WaitUntil because the arrow must also react: it hides
    // while the player is at a rod and returns when the player leaves. With a fish already in the
    // inventory the loop is skipped.
    while (InventoryController::GetNumFish() == 0) {
        ToggleArrowActive(!IsPlayerAt(EInteractableType::ROD));
        co_await platform::NextFrame();
    }
    ToggleArrowActive(false);
    UnhideUpgrades();
    SetStage(EStage::SELL_FISH);
}

// Does not set a stage itself; Run saves COMPLETE after it returns. Quitting before then resumes
// here, and the merchant is requested again.
platform::Routine FtueController::SellFish() {
    if (const Ref<GameManager> manager = GameManager::Existing())
        manager->ForceMerchantForFtue();
    // The manager is fetched anew on each check, so none is held across the wait and a missing one
    // just prolongs it.
    co_await platform::WaitUntil([] {
        const Ref<GameManager> manager = GameManager::Existing();
        return manager && manager->_pHasReachedEncounter();
    });
    SetArrowPosition(Vector3(0.0f, 4.3f, 12.5f));
    ToggleArrowActive(true);
    // The stage ends when no fish are left, not when the overlay closes. Ignoring the merchant
    // with fish aboard therefore keeps the loop running, with the arrow back once the player
    // leaves the encounter zone.
    while (InventoryController::GetNumFish() != 0) {
        ToggleArrowActive(!IsPlayerAt(EInteractableType::ENCOUNTER));
        co_await platform::NextFrame();
    }
    ToggleArrowActive(false);
    UnhideUpgrades();
}
