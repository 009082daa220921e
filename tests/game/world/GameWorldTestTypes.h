#pragma once
// Small stand-ins for the game's characters and encounters, and a fixture that builds a level
// with its templates, the pool registry and a game manager the way the game scene holds them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/economy/ObjectPool.h"
#include "game/encounters/Encounter.h"
#include "game/encounters/Merchant.h"
#include "game/interact/InteractableBase.h"
#include "game/world/Boat.h"
#include "game/world/GameData.h"
#include "game/world/GameManager.h"
#include "game/world/LevelData.h"
#include "game/world/Player.h"
#include "platform/content/AssetDatabase.h"
#include "platform/core/Delegate.h"
#include "platform/scene/SceneObject.h"
#include "tests/game/GameTestSupport.h"

namespace kelmo::test {

/// A player that walks the boat from its wake on, as the real one does, and notes what it saw
/// of the manager when it woke.
class TestPlayer : public Player {
    KELMO_OBJECT(TestPlayer, Player, "Tests.TestPlayer")
public:
    static inline int woke = 0;
    static inline bool managerInitialisedAtWake = true;
    static inline bool managerPlayerSetAtWake = true;

    using CharacterBase::Dive;
    using CharacterBase::TweenAnimatorLayerWeight;

protected:
    void OnWake() override {
        CharacterBase::OnWake();
        ++woke;
        managerInitialisedAtWake = GameManager::_pIsInitialised();
        managerPlayerSetAtWake = static_cast<bool>(GameManager::_pPlayer());
        SwitchBehaviour(GameDefines::EBehaviour::WALK_BOAT);
    }
};

/// A crew member that counts the work it was told to start.
class TestCrew : public CharacterBase {
    KELMO_OBJECT(TestCrew, CharacterBase, "Tests.TestCrew")
public:
    int startedWork = 0;
    void StartWorkInteractable() override { ++startedWork; }
};

/// An encounter that counts its endings and destroys itself when it ends.
class TestEncounter : public Encounter {
    KELMO_OBJECT(TestEncounter, Encounter, "Tests.TestEncounter")
public:
    static inline int ended = 0;
    void OnEndEncounter() override {
        ++ended;
        platform::Destroy(platform::Ref<platform::Object>(&sceneObject()));
    }
};

/// A merchant whose sale finishes when the test says so.
class TestMerchant : public Merchant {
    KELMO_OBJECT(TestMerchant, Merchant, "Tests.TestMerchant")
public:
    static inline int ended = 0;
    platform::Delegate<void()> saleDone;
    void PurchaseFish(platform::Delegate<void()> onComplete) override { saleDone = std::move(onComplete); }
    void OnEndEncounter() override {
        ++ended;
        platform::Destroy(platform::Ref<platform::Object>(&sceneObject()));
    }
};

class GameWorldTest : public GameTest {
protected:
    /// An empty template: an object tree in no scene that never wakes.
    static platform::Ref<platform::SceneObject> MakeTemplate(const std::string& name) {
        auto detached = platform::SceneObject::CreateDetached(name);
        platform::Ref<platform::SceneObject> ref(detached.get());
        platform::AssetDatabase::Current().AdoptRuntimeAsset(std::move(detached));
        return ref;
    }
    template <class T>
    static platform::Ref<T> MakeTemplate(const std::string& name, const std::function<void(T&)>& init = {}) {
        return MakeTemplate(name)->AddComponent<T>(init);
    }

    /// A boat with a body, both spawn points and an encounter zone.
    static platform::Ref<Boat> MakeBoatTemplate() {
        auto root = MakeTemplate("Boat");
        auto body =
            platform::SceneObject::Create("Body", platform::Ref<platform::Transform>(&root->transform()));
        auto bodyTransform = platform::Ref<platform::Transform>(&body->transform());
        auto playerPoint = platform::SceneObject::Create("Player Spawn Point", bodyTransform);
        playerPoint->transform().SetLocalPosition({0, 1, -2});
        auto crewPoint = platform::SceneObject::Create("Crew Spawn Point", bodyTransform);
        crewPoint->transform().SetLocalPosition({0, 1, 2});
        auto zone =
            platform::SceneObject::Create("Encounter Zone", bodyTransform)->AddComponent<InteractableBase>();
        return root->AddComponent<Boat>([&](Boat& b) {
            b._boatMainTrans = bodyTransform;
            b._playerSpawnPoint = platform::Ref<platform::Transform>(&playerPoint->transform());
            b._crewSpawnPoint = platform::Ref<platform::Transform>(&crewPoint->transform());
            b._obstructionInteractable = zone;
        });
    }

    /// A pool of `count` pieces, initialised.
    static platform::Ref<PrefabPool> MakePieces(const std::string& name, int count) {
        auto pool = MakePool(name, count);
        pool->Initialize();
        return pool;
    }

    /// The pool registry with 30 wood and 30 plastic pieces.
    platform::Ref<ObjectPool> MakeRegistry() {
        return platform::SceneObject::Create("Pools")->AddComponent<ObjectPool>([&](ObjectPool& r) {
            r._woodPool = MakePieces("Wood", 30);
            r._plasticPool = MakePieces("Plastic", 30);
        });
    }

    /// A level of speed 2 with a boat, the test player and crew, three capacity rows each, debris
    /// every second and the encounter delays of the tests.
    platform::Ref<LevelData> MakeLevel() {
        auto level = platform::DataAsset::Create<LevelData>();
        level->_boatTemplate = MakeBoatTemplate();
        level->_playerTemplate = MakeTemplate<TestPlayer>("Player");
        level->_crewTemplate = MakeTemplate<TestCrew>("Crew");
        level->_globalSpeed = 2.0f;
        level->_debris = {GameDefines::EResourceType::WOOD, GameDefines::EResourceType::PLASTIC};
        level->_debrisIntervalMinMax = {1.0f, 1.0f};
        level->_encounterMoveDelayMinMax = {3.0f, 3.0f};
        level->_maxCrew = 2;
        level->_hullCapacity = {{10, 0}, {15, 100}, {20, 250}};
        level->_carryCapacity = {{5, 0}, {8, 50}, {12, 150}};
        return level;
    }

    /// The scene's data: a game data asset whose only level is `level` (none: no level).
    static void PlaceLevel(const platform::Ref<LevelData>& level) {
        auto gameData = platform::DataAsset::Create<GameData>();
        if (level)
            gameData->_levels = {level};
        PlaceDataAssets({gameData});
    }

    /// The manager on a fresh object: it initialises before this returns.
    static platform::Ref<GameManager> MakeManager(const std::function<void(GameManager&)>& init = {}) {
        return platform::SceneObject::Create("Game Manager")->AddComponent<GameManager>(init);
    }
};

}  // namespace kelmo::test
