#pragma once
// FtueController: the first-time tutorial of the game scene. It leads a new player through four
// stages in a fixed order: gather debris (dive, collect, board, bank), unlock the first rod with
// what was gathered, catch a fish, and sell it to a merchant it calls in. A world-space arrow
// marks where to go; while the arrow is shown but out of the main camera's view, a pointer at
// the player's position turns towards it. While a stage runs, the boat upgrades that do not
// belong to it are hidden, and shown again when it ends.
//
// The stage is static: the game manager, the player and the cabin read it to hold features
// back. It only moves forward and is written to the global save group (int "fc_s") every time
// it is set, so a restart resumes the saved stage from that stage's beginning.
//
// Settled beyond the plain stage order:
// - A rod upgrade that is already unlocked when the rod stage starts (it loads paid and never
//   raises its unlock event) moves the stage on at once; so does a re-price that leaves nothing
//   to pay.
// - Without an upgrade "BT_1_ROD_1" in the scene the tutorial logs a warning and completes.
// - At COMPLETE the arrow and the pointer are hidden; the pointer step stops from then on.

#include <string_view>
#include <vector>

#include "game/world/GameDefines.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Transform.h"

class BoatUpgrade;

class FtueController : public platform::Component {
    KELMO_OBJECT(FtueController, platform::Component, "FtueController")
public:
    /// The stages, in the only order the tutorial moves through them.
    enum class EStage { GATHER_RESOURCES = 0, UNLOCK_ROD = 1, FISH = 2, SELL_FISH = 3, COMPLETE = 4 };

    static constexpr std::string_view SAVE_KEY = "fc_s";
    /// The rod upgrade the tutorial unlocks.
    static constexpr std::string_view UPGRADE_ID = "BT_1_ROD_1";
    static constexpr const char* DEBUG_LOG_PREFIX = "[FtueController] ";

    FtueController() = default;

    static EStage _pStage() { return _stage; }
    /// The tutorial still runs: the stage is not COMPLETE.
    static bool _pIsActive() { return _stage != EStage::COMPLETE; }

    static void Reflect(platform::TypeBuilder<FtueController>& t);

    // Designer fields.
    /// The guiding arrow, placed by local position under its parent in the scene.
    platform::Ref<platform::Transform> _arrow;
    /// Shown at the player's position, turned towards an arrow that is out of view.
    platform::Ref<platform::Transform> _playerPointer;

    /// The current stage (the tutorial sets it as it advances).
    static inline EStage _stage = EStage::GATHER_RESOURCES;

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    void ToggleArrowActive(bool isActive);
    void SetArrowPosition(platform::Vector3 localPosition);
    /// Hides every active upgrade of the scene whose id is not `upgradeId`; with no id, every
    /// active upgrade that has one.
    void HideUpgradesExcept(std::string_view upgradeId);
    void UnhideUpgrades();
    /// The first upgrade of the scene (inactive ones included) with that id; empty if none.
    static platform::Ref<BoatUpgrade> GetUpgrade(std::string_view upgradeId);
    /// A unit box around the arrow's world position meets the camera's view.
    bool IsArrowSeen() const;
    static void Save();
    static void SetStage(EStage stage);
    /// The player works a device of `type`.
    static bool IsPlayerAt(GameDefines::EInteractableType type);
    void OnRodUnlocked() { _isRodUnlocked = true; }

    platform::Routine Run();
    platform::Routine GatherResources();
    platform::Routine UnlockRod();
    platform::Routine Fish();
    platform::Routine SellFish();

    std::vector<platform::Ref<BoatUpgrade>> _hiddenUpgrades;
    platform::Ref<platform::Camera> _camera;
    bool _isRodUnlocked = false;
};
