#pragma once
// A small play scene for the player and the zones: a game manager whose boat stands at the
// origin over a deck (boat layer, top at DECK_TOP, 10 x 10), walls at the bow and the stern edges
// (obstacle layer), the player template (mover, trigger-taking body, animator, model), and the
// on-screen stick under a level camera, driven by pointer calls.

#include <gtest/gtest.h>

#include <string>

#include "game/interact/InteractableBase.h"
#include "game/tutorial/FtueController.h"
#include "game/world/BoatUpgrade.h"
#include "game/world/Player.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/world/GameWorldTestTypes.h"
#include "ui/input/Joystick.h"

namespace kelmo::test {

/// A workable device of a chosen type that records its worker like a rod or a net would.
class TestDevice : public InteractableBase {
    KELMO_OBJECT(TestDevice, InteractableBase, "Tests.TestDevice")
public:
    GameDefines::EInteractableType type = GameDefines::EInteractableType::ROD;
    GameDefines::EInteractableType _pInteractableType() const override { return type; }
    int endedWork = 0;
    void OnCharacterEndWork() override {
        ++endedWork;
        InteractableBase::OnCharacterEndWork();
    }
};

/// An upgrade that counts its payment steps.
class TestUpgrade : public BoatUpgrade {
    KELMO_OBJECT(TestUpgrade, BoatUpgrade, "Tests.TestUpgrade")
public:
    int payments = 0;
    int stops = 0;
    void StartPurchasing() override { ++payments; }
    void StopPurchasing() override { ++stops; }
};

class InteractTest : public GameWorldTest {
protected:
    static constexpr float DECK_TOP = 1.5f;
    static constexpr int kFramesPerSecond = 60;
    static constexpr int kBoatLayer = 6;
    static constexpr int kObstacleLayer = 7;

    void SetUp() override;
    void TearDown() override;

    /// Builds the scene; `configure` may change the level before the manager starts.
    void Start(const std::function<void(GameManager&)>& managerInit = {});

    /// Holds the stick at `input` (each axis -1..1); a zero input releases it.
    void Push(platform::Vector2 input);
    void Release();
    void Seconds(float seconds) { h.Step(static_cast<int>(seconds * kFramesPerSecond + 0.5f)); }

    /// Places the standing player (mover off) at `position`, facing along +z.
    void PlaceOnDeck(platform::Vector3 position);
    /// A box trigger zone with a component of type T, at `at`, of size `size`.
    template <class T>
    platform::Ref<T> MakeZone(const std::string& name, platform::Vector3 at, platform::Vector3 size,
                              const std::function<void(T&)>& init = {}) {
        auto object = platform::SceneObject::Create(name);
        object->transform().SetPosition(at);
        object->AddComponent<platform::BoxShape>([&](platform::BoxShape& b) {
            b.SetSize(size);
            b.SetIsTrigger(true);
        });
        return object->AddComponent<T>(init);
    }
    static platform::Ref<platform::SceneObject> MakeBox(const std::string& name, platform::Vector3 at,
                                                        platform::Vector3 size, int layer);

    bool StickShown() const { return stickBase->sceneObject().activeSelf(); }

    platform::Ref<GameManager> manager;
    platform::Ref<Player> player;
    platform::Ref<platform::RectTransform> stickBase;
    platform::Ref<Joystick> stick;
    platform::Ref<LevelData> level;
};

}  // namespace kelmo::test
