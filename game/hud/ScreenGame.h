#pragma once
// ScreenGame: the game's HUD. One counter slot per resource type the inventory holds (in the
// order the types are first met; slots are never removed), the fish counter (shown only with
// fish), the coin counter, the "too far" hint and, while the player swims, an arrow on the
// screen's edge pointing towards the boat when the boat is off screen. It owns the pools of its
// slots and of the flying icons.
//
// Flying icons carry the economy's rule that a gain lands when its icon arrives: the caller's
// completion credits it. An icon that cannot fly (no slot may be used, no icon from the pool)
// runs its completion at once, so the gain lands without its icon instead of being lost.

#include <optional>
#include <utility>
#include <vector>

#include "game/hud/ResourceHudSlot.h"
#include "game/hud/UIMover.h"
#include "game/world/GameDefines.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/UiSprite.h"
#include "runtime/pools/PrefabPool.h"
#include "ui/screens/ScreenBase.h"

class ScreenGame : public ScreenBase<ScreenGame> {
    KELMO_OBJECT(ScreenGame, ScreenBase<ScreenGame>, "ScreenGame")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenGame] ";

    using Callback = platform::Delegate<void()>;
    using Point = std::optional<platform::Vector3>;

    /// Where the edge clamp puts a screen point.
    struct EdgePoint {
        platform::Vector3 point;
        float angle = 0.0f;
        bool onScreen = false;
    };

    ScreenGame() = default;

    /// Flies the icon of a resource type between a world point and the type's slot. World to
    /// screen creates the slot (at "0") when missing; screen to world needs the slot; screen to
    /// screen is not flown. What cannot fly completes at once.
    void MoveResource(GameDefines::EResourceType resourceType, Point startPos, Point endPos, float speed,
                      UIMover::EMoveType moverType, Callback onComplete);
    /// The same between a world point and the coin slot.
    void MoveCoin(Point startPos, Point endPos, float speed, UIMover::EMoveType moverType,
                  Callback onComplete);
    /// A world-to-screen resource flight on the registered game screen; without one, the
    /// completion runs at once.
    static void MoveResourceOrCredit(GameDefines::EResourceType resourceType, platform::Vector3 startPos,
                                     float speed, Callback onComplete);

    void PulseSlot(GameDefines::EResourceType resourceType);
    void PulseSlot(const platform::Ref<platform::RectTransform>& rect);
    void PulseCoinSlot() { PulseSlot(_coinSlot); }
    void PulseFishSlot() { PulseSlot(_fishSlot); }
    /// Activates or deactivates `_tooFarText` when it is set.
    void ToggleTooFarText(bool isActive);

    /// The slot of a type; empty when it has none.
    platform::Ref<ResourceHudSlot> FindSlot(GameDefines::EResourceType type) const;
    /// The slots in the order their types were first met.
    const std::vector<std::pair<GameDefines::EResourceType, platform::Ref<ResourceHudSlot>>>& _pSlots()
        const {
        return _resourceToSlotDict;
    }

    /// The screen point of `world` seen by `camera`; a point level with or behind the camera is
    /// first brought just in front of it along its forward axis, so it is never mirrored.
    static platform::Vector3 WorldToScreenPointProjected(const platform::Ref<platform::Camera>& camera,
                                                         platform::Vector3 world);
    /// Strictly inside the screen: on screen, angle 0. Otherwise where the ray from the screen's
    /// centre towards `p` leaves the screen shrunk by `buffer`, and its angle in degrees (0 up,
    /// positive towards +x).
    static EdgePoint ScreenPointEdgeClamp(platform::Vector3 p, float buffer);

    static void Reflect(platform::TypeBuilder<ScreenGame>& t);

    // Designer fields.
    platform::Ref<PrefabPool> _resourceSlotPool;
    platform::Ref<PrefabPool> _uiMoverPool;
    platform::Ref<platform::RectTransform> _resourceSlotRoot;
    platform::Ref<platform::RectTransform> _uiMoverRoot;
    platform::Ref<platform::SceneObject> _tooFarText;
    platform::Ref<platform::RectTransform> _boatTrackerRoot;
    platform::Ref<platform::RectTransform> _boatTracker;
    platform::Ref<platform::RectTransform> _fishSlot;
    platform::Ref<platform::RichTextLabel> _fishAmountText;
    platform::Ref<platform::RectTransform> _coinSlot;
    platform::Ref<platform::RichTextLabel> _coinAmountText;
    platform::Ref<platform::UiSprite> _coinIcon;

protected:
    void OnRegisterScreen() override;
    void OnShowScreen() override;
    void OnFrame() override;

private:
    void Initialise();
    void RefreshResources();
    void RefreshFish();
    void RefreshCoins();
    platform::Ref<ResourceHudSlot> AddSlot(GameDefines::EResourceType type);
    void Fly(Point startPos, Point endPos, float speed, platform::Ref<platform::UiSprite> icon,
             UIMover::EMoveType moverType, Callback onComplete);
    void UpdateBoatTracker();

    std::vector<std::pair<GameDefines::EResourceType, platform::Ref<ResourceHudSlot>>> _resourceToSlotDict;
    platform::Ref<platform::Camera> _mainCamera;
};
