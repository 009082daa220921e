/*
 * Supplies the shared fixture for the gathering tests, which put a level, a manager and a screen
 * together from code. StartGame builds the game side and fills in the level, the player and the
 * touching collider that MakeStack, Piece and Touch then rely on, so it comes before them.
 * MakeScreen builds the display side and needs nothing from StartGame, so a test may run the two
 * in either order; ShowScreen needs MakeScreen first. Pieces come out of the registry's pools
 * through the level, and a touch is delivered by a direct call instead of by moving bodies until
 * they overlap.
 */
#pragma once
// A level whose wood and plastic pools hold real pieces, a game manager with its player, the
// inventory, and a game screen with slot and icon pools registered in a screen facade.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/economy/InventoryController.h"
#include "game/hud/ResourceHudSlot.h"
#include "game/hud/ScreenGame.h"
#include "game/hud/UIMover.h"
#include "game/world/DebrisStack.h"
#include "game/world/Resource.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/UiImage.h"
#include "tests/game/world/GameWorldTestTypes.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenHelper.h"

namespace kelmo::test {

/// Reaches a component's trigger step as the physics world would.
struct TriggerAccess : platform::Component {
    // Names the member through the derived struct, the form C++ accepts when a protected base
    // member is wanted, and then applies the pointer to a plain Component. The call still reaches
    // the override of the concrete type, so a Resource handles the touch itself.
    static void Enter(platform::Component& component, platform::Collider& other) {
        (component.*&TriggerAccess::OnTriggerEnter)(other);
    }
};

class GatheringTest : public GameWorldTest {
protected:
    using EResourceType = GameDefines::EResourceType;
    using EBehaviour = GameDefines::EBehaviour;

    /// A pool of `count` pieces of `type` with a visual child, initialised.
    static platform::Ref<PrefabPool> MakeResourcePool(const std::string& name, EResourceType type, int count,
                                                      float height = 0.5f) {
        // The template gets its type, height and visual in the callback of AddComponent, and the
        // pool copies from it later. Anything a piece must have from the start belongs on this
        // template, not on one copy.
        auto prefab = platform::SceneObject::Create(name + " Template");
        auto visual =
            platform::SceneObject::Create("Visual", platform::Ref<platform::Transform>(&prefab->transform()));
        prefab->AddComponent<Resource>([&](Resource& r) {
            r._resourceType = type;
            r._stackHeight = height;
            r._visual = platform::Ref<platform::Transform>(&visual->transform());
        });
        // The template is a model and not a piece of the level, so it is switched off before the
        // pool gets it.
        prefab->SetActive(false);
        auto pool = platform::SceneObject::Create(name)->AddComponent<PrefabPool>([&](PrefabPool& p) {
            PrefabPool::PrefabInfo row;
            row._prefab = prefab;
            row._count = count;
            p._prefabs.push_back(row);
        });
        // Initialised here, so the caller gets a pool that can hand out pieces at once. The slot
        // and icon pools further down are returned without this call.
        pool->Initialize();
        return pool;
    }

    /// Level, registry (60 wood, 60 plastic), inventory and manager; the player walks the boat.
    /// `beforeManager` runs once the inventory is there, before the manager initialises.
    void StartGame(const std::vector<LevelData::CapacityData>& carry = {{5, 0}},
                   const std::function<void()>& beforeManager = {}) {
        // Order matters from here on: the pools come first, the carry capacity is set before the
        // level is placed, the inventory exists before `beforeManager` runs, and the player is
        // read only after MakeManager.
        registry = platform::SceneObject::Create("Pools")->AddComponent<ObjectPool>([&](ObjectPool& r) {
            r._woodPool = MakeResourcePool("Wood", EResourceType::WOOD, 60);
            r._plasticPool = MakeResourcePool("Plastic", EResourceType::PLASTIC, 60);
        });
        level = MakeLevel();
        // The first number of a row is the room in the stack: with {{1, 0}} one piece fits and a
        // second is refused.
        level->_carryCapacity = carry;
        PlaceLevel(level);
        RunJob<InventoryController>("Inventory");
        if (beforeManager)
            beforeManager();
        manager = MakeManager();
        player = GameManager::_pPlayer();
        // The touching body is an object of its own, apart from the player. Touches therefore
        // don't depend on where the player stands, while the rule for accepting them still follows
        // the behaviour set on `player`.
        body = platform::SceneObject::Create("Player Body");
        body->SetTag("Player");
        playerCollider = body->AddComponent<platform::SphereShape>();
    }

    /// A debris stack under the player.
    platform::Ref<DebrisStack> MakeStack() {
        // Dereferences `player`, so StartGame must have run. As a child without an offset of its
        // own, the stack starts where the player is and moves along.
        auto object = platform::SceneObject::Create("Debris Stack",
                                                    platform::Ref<platform::Transform>(&player->transform()));
        fullMarker = platform::SceneObject::Create("Full");
        return object->AddComponent<DebrisStack>([&](DebrisStack& s) { s._fullCanvas = fullMarker; });
    }

    /// A fresh piece of `type` in `state` at `position`.
    platform::Ref<Resource> Piece(EResourceType type, Resource::EState state,
                                  platform::Vector3 position = {}) {
        // Each call takes one more piece out of the pool of 60. The check below is an EXPECT
        // because GoogleTest's ASSERT macros can't be used in a function that returns a value.
        auto object = level->GetResourceFromPool(type, position);
        EXPECT_TRUE(object);
        auto resource = object->FindComponent<Resource>();
        resource->SetState(state);
        return resource;
    }

    // The handler has finished when this returns, so a test can check the outcome without stepping
    // a frame.
    void Touch(const platform::Ref<Resource>& piece) { TriggerAccess::Enter(*piece, *playerCollider); }

    /// A slot template: an image and an amount text.
    static platform::Ref<PrefabPool> MakeSlotPool() {
        auto prefab = platform::SceneObject::Create("Slot Template");
        prefab->AddComponent<platform::RectTransform>();
        auto image =
            platform::SceneObject::Create("Icon", platform::Ref<platform::Transform>(&prefab->transform()));
        image->AddComponent<platform::RectTransform>();
        auto text =
            platform::SceneObject::Create("Amount", platform::Ref<platform::Transform>(&prefab->transform()));
        text->AddComponent<platform::RectTransform>();
        // The image and the label are created inside the callback, so the slot's references are
        // filled before AddComponent returns.
        prefab->AddComponent<ResourceHudSlot>([&](ResourceHudSlot& s) {
            s._resourceImg = image->AddComponent<platform::UiImage>();
            s._amountText = text->AddComponent<platform::RichTextLabel>();
        });
        prefab->SetActive(false);
        return platform::SceneObject::Create("Slot Pool")->AddComponent<PrefabPool>([&](PrefabPool& p) {
            p._prefabs.push_back({});
            p._prefabs.back()._prefab = prefab;
            // Four copies leave room to spare: these tests show slots for wood and plastic at
            // most.
            p._prefabs.back()._count = 4;
        });
    }

    // `count` is the number of flights that can be in the air together. With 1, a single flight
    // drains the pool and the next one has to cope without an icon.
    static platform::Ref<PrefabPool> MakeMoverPool(int count) {
        auto prefab = platform::SceneObject::Create("Icon Template");
        prefab->AddComponent<platform::RectTransform>();
        prefab->AddComponent<UIMover>(
            [&](UIMover& m) { m._image = prefab->AddComponent<platform::UiImage>(); });
        prefab->SetActive(false);
        return platform::SceneObject::Create("Icon Pool")->AddComponent<PrefabPool>([&](PrefabPool& p) {
            p._prefabs.push_back({});
            p._prefabs.back()._prefab = prefab;
            p._prefabs.back()._count = count;
        });
    }

    /// The game screen registered in a facade (not shown yet); `movers` icons in its pool.
    void MakeScreen(int movers = 4) {
        // The screen is registered last, when its pools, roots and labels are all in place.
        facade = platform::SceneObject::Create("Facade")->AddComponent<ScreenFacade>();
        auto screenObject = platform::SceneObject::Create("ScreenGame");
        const platform::Ref<platform::Transform> root(&screenObject->transform());
        auto part = [&](const std::string& name) {
            return platform::SceneObject::Create(name, root)->AddComponent<platform::RectTransform>();
        };
        auto fishSlot = part("Fish Slot");
        auto coinSlot = part("Coin Slot");
        // The coin slot and the slot root stand away from the origin, on opposite sides, so an
        // icon that starts at the origin has a distance to cover to either.
        coinSlot->transform().SetPosition({5, 5, 0});
        auto slotRoot = part("Slots");
        slotRoot->transform().SetPosition({-5, 5, 0});
        auto moverRoot = part("Icons");
        auto slotPool = MakeSlotPool();
        auto moverPool = MakeMoverPool(movers);
        screen = screenObject->AddComponent<ScreenGame>([&](ScreenGame& s) {
            s._resourceSlotPool = slotPool;
            s._uiMoverPool = moverPool;
            s._resourceSlotRoot = slotRoot;
            s._uiMoverRoot = moverRoot;
            s._fishSlot = fishSlot;
            // The amount label sits on the slot object itself, so switching the fish slot off
            // hides its number too.
            s._fishAmountText = fishSlot->sceneObject().AddComponent<platform::RichTextLabel>();
            s._coinSlot = coinSlot;
            s._coinAmountText = coinSlot->sceneObject().AddComponent<platform::RichTextLabel>();
        });
        facade->RegisterScreen(ScreenHelper::ScreenRef(screen));
    }

    // The screen counts as showing after one step. A failed ASSERT leaves this helper but not the
    // calling test.
    void ShowScreen() {
        ScreenHelper::ShowScreen("ScreenGame", false);
        h.Step();
        ASSERT_TRUE(ScreenHelper::IsScreenShowing(ScreenHelper::ScreenRef(screen)));
    }

    // Returns 0 both without an inventory and for a type that has no entry, so a 0 doesn't prove
    // that an entry exists.
    static int Amount(EResourceType type) {
        const auto* inventory = InventoryController::_pInventory();
        if (!inventory)
            return 0;
        for (const auto& entry : inventory->_resources) {
            if (entry._type == type)
                return entry._amount;
        }
        return 0;
    }

    /// Icons in the air.
    int Flying() const { return screen->_uiMoverPool->_pActiveCount(); }

    // The members from here to `playerCollider` are filled by StartGame, `fullMarker` by
    // MakeStack, and the last two by MakeScreen. Don't use one before its helper has run.
    platform::Ref<ObjectPool> registry;
    platform::Ref<LevelData> level;
    platform::Ref<GameManager> manager;
    platform::Ref<CharacterBase> player;
    platform::Ref<platform::SceneObject> body;
    platform::Ref<platform::SphereShape> playerCollider;
    platform::Ref<platform::SceneObject> fullMarker;
    platform::Ref<ScreenFacade> facade;
    platform::Ref<ScreenGame> screen;
};

}  // namespace kelmo::test
