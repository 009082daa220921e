#pragma once
// DebrisStack: the pile of debris the swimming player has gathered and carries back to the boat.
// It follows half a unit below the player, sways while it holds anything, and refuses pieces at
// the carry capacity. When the player boards, a banking run sends one icon per carried unit to
// the HUD every 0.2 s (each unit lands in the inventory when its icon arrives) and takes the top
// piece off the pile each time.
//
// Banking: a run banks what is carried when it starts: the types in the order they first joined,
// each type's count as it then stood, the most recently joined of those pieces leaving first.
// Pieces that join meanwhile stay carried for the next boarding; a boarding during a run starts
// no second run. Every carried unit is credited exactly once. Banked pieces go back to their
// pool. The counts and the carried pieces are static (the tutorial and the pieces read them);
// nothing of the stack is saved.

#include <utility>
#include <vector>

#include "game/world/GameDefines.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"

class Player;
class Resource;

class DebrisStack : public platform::Component {
    KELMO_OBJECT(DebrisStack, platform::Component, "DebrisStack")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ResourceStack] ";
    static constexpr float BELOW_WATER_LINE_AMOUNT = 0.5f;
    /// Seconds between banked units.
    static constexpr float ADD_INVENTORY_INTERVAL = 0.2f;
    /// Progress per second of a banked unit's icon.
    static constexpr float ICON_SPEED = 1.75f;

    /// Units carried per type, in the order the types first joined.
    using Counts = std::vector<std::pair<GameDefines::EResourceType, int>>;

    DebrisStack() = default;

    /// The cached stack, else the first enabled one in the loaded scenes (cached); else empty.
    static platform::Ref<DebrisStack> _pInstance();
    /// The carried pieces are at least the carry capacity (always, with capacity 0 or without a
    /// game manager).
    static bool IsFull();
    /// Distinct types carried; 0 exactly when nothing is carried.
    static int NumItemsInStack() { return static_cast<int>(_stack.size()); }
    static const Counts& _pStack() { return _stack; }
    static const std::vector<platform::Ref<platform::SceneObject>>& _pDebrisObjs() { return _debrisObjs; }

    float _pCurrentStackHeight() const { return _currentStackHeight; }
    bool _pIsBanking() const { return _isBanking; }

    /// Takes the piece onto the pile (nothing when full): it jumps to the top, the full marker
    /// shows as soon as the last place is taken.
    void AddDebrisToStack(const platform::Ref<Resource>& debris);
    /// Starts a banking run; nothing when empty or while a run goes on.
    void AddStackToInventory();
    void OnPlayerBehaviourChanged(GameDefines::EBehaviour behaviour);

    static void Reflect(platform::TypeBuilder<DebrisStack>& t);

    // Designer fields.
    float _followSpeed = 2.0f;
    float _bobIntensity = 4.0f;
    float _bobSpeed = 2.0f;
    platform::Ref<platform::ParticleEffect> _collectPfx;
    platform::Ref<platform::SceneObject> _fullCanvas;

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    platform::Routine Bank(Counts counts, std::vector<platform::Ref<platform::SceneObject>> pieces);
    void OnPieceLanded();
    void RecomputeHeight();

    static inline platform::Ref<DebrisStack> _instance;
    static inline Counts _stack;
    static inline std::vector<platform::Ref<platform::SceneObject>> _debrisObjs;

    float _currentStackHeight = 0.0f;
    platform::Ref<Player> _player;
    platform::Vector2 _bobing;
    bool _isBanking = false;
};
