/*
 * Checks the life of scenes and assets from request to destruction: loading, waking, starting,
 * replacing, unloading and quitting. A load is only queued by the call and carried out by a later
 * h.Step(), so tests request, step and then inspect. Evidence comes from three places: the objects
 * found in the loaded scenes, the Calls() log written by the test components and assets, and the
 * engine log, where failed loads leave their errors. The last test leaves scenes aside and loads
 * single assets by path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/content/AssetDatabase.h"
#include "platform/content/Resources.h"
#include "platform/scene/Scene.h"
#include "tests/platform/content/ContentTypes.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::Calls;
using kelmo::test::Label;
using kelmo::test::Mover;
using kelmo::test::TestSettings;
using testing::ElementsAre;

namespace {

class SceneLoading : public testing::Test {
protected:
    // The harness is a member and therefore built before SetUp runs, so this also drops anything
    // recorded while the engine came up.
    void SetUp() override { Calls().clear(); }
    kelmo::test::EngineHarness h{kelmo::test::EngineHarness::FixtureConfig()};

    // Returns the first object with this name, or an unset Ref, which tests false. Passing true
    // includes inactive objects, which is how "Sleeping" can be found. The visitor returns false
    // to end the walk at the first match.
    static Ref<SceneObject> Find(std::string_view name) {
        Ref<SceneObject> found;
        Scenes::VisitObjects(true, [&](const SceneObject& o) {
            if (o.name() == name)
                found = Ref<SceneObject>(o);
            return !found.IsSet();
        });
        return found;
    }
};

TEST_F(SceneLoading, SceneLoadsAtTheEndOfTheFrameThenWakesInFileOrderAndStartsNextFrame) {
    Scenes::LoadScene("Level");
    EXPECT_FALSE(Find("Root"));  // never under the caller's feet
    h.Step();
    // Loading errors go to the engine log, so it is dumped when the scene did not appear.
    ASSERT_TRUE(Find("Root")) << h.log().Dump();
    EXPECT_EQ(Scenes::activeScene().name(), "Level");
    EXPECT_EQ(Scenes::activeScene().buildIndex(), 0);
    // Data assets enable when first referenced; objects wake depth-first in file order, and the
    // inactive object does not wake.
    EXPECT_THAT(Calls(), ElementsAre("Settings:asset-enable", "Root:wake", "Root:label-wake", "Child:wake",
                                     "Grandchild:label-wake", "Second:label-wake"));
    // Every object was findable before the first wake.
    EXPECT_EQ(Find("Root")->FindComponent<Mover>()->moversFoundAtWake, 2u);
    // The list above holds no start calls; clearing it here shows that both starts belong to the
    // second frame.
    Calls().clear();
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("Root:start", "Child:start"));
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(SceneLoading, FieldsTransformsAndReferencesAreRead) {
    Scenes::LoadScene("Level");
    h.Step();
    Ref<SceneObject> root = Find("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tag(), "Main");
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(root->hideFlags(), 0) << "by default";
    EXPECT_TRUE(root->transform().position() == Vector3(1, 2, 3));
    EXPECT_TRUE(root->transform().rotation() == Quaternion::Euler(0, 90, 0));
    auto mover = root->FindComponent<Mover>();
    EXPECT_FLOAT_EQ(mover->_speed, 2.5f);
    EXPECT_EQ(mover->_kind, kelmo::test::Pace::FAST);
    ASSERT_EQ(mover->_points.size(), 2u);
    EXPECT_TRUE(mover->_points[1] == Vector3(0, 1, 0));
    // References between objects of the file resolve to the live objects of the scene, even from a
    // parent to a child that comes later in the wake order.
    EXPECT_EQ(mover->_target, Ref<Transform>(Find("Child")->transform()));
    EXPECT_EQ(mover->_buddy, Find("Child")->FindComponent<Mover>());
    auto label = root->FindComponent<Label>();
    EXPECT_FALSE(label->enabled());
    EXPECT_EQ(label->_owner, mover);
    // Second still wakes last in the test above, so this negative order does not move it ahead of
    // the file order during a load.
    EXPECT_EQ(Find("Second")->FindComponent<Label>()->executionOrder(), -5);
    EXPECT_FALSE(Find("Sleeping")->activeSelf());

    // An asset is loaded once: every reference is the same object.
    ASSERT_TRUE(mover->_settings);
    EXPECT_EQ(mover->_settings, Find("Child")->FindComponent<Mover>()->_settings);
    EXPECT_EQ(mover->_settings->_lives, 3);
    EXPECT_EQ(mover->_settings->_title, "Sea");
    // Root and Child both refer to this asset, yet it was enabled and deserialized a single time.
    EXPECT_EQ(mover->_settings->enables, 1);
    EXPECT_EQ(mover->_settings->deserialized, 1);
    ASSERT_TRUE(mover->_prefab);
    EXPECT_TRUE(mover->_prefab->isTemplate());
    // A reference to a component inside a template leads into the same loaded template as a
    // reference to its root object.
    EXPECT_EQ(mover->_crateMover, mover->_prefab->FindComponent<Mover>());
    EXPECT_EQ(mover->_crateMover->_settings, mover->_settings);
}

TEST_F(SceneLoading, TemplatesAreInertAndNeverFoundByQueries) {
    Scenes::LoadScene("Level");
    h.Step(2);
    Ref<SceneObject> crate = Find("Root")->FindComponent<Mover>()->_prefab;
    EXPECT_FALSE(crate->FindComponent<Mover>()->hasWoken());
    // The two are those of Root and Child. The crate's Mover would make three, and stays out even
    // though inactive objects are asked for.
    EXPECT_EQ(Scenes::FindAll<Mover>(true).size(), 2u);
    crate->SetActive(false);  // a template's flag changes without callbacks
    crate->SetActive(true);
    EXPECT_FALSE(crate->FindComponent<Mover>()->hasWoken());
    EXPECT_THAT(Calls(), testing::Not(testing::Contains("Crate:wake")));
}

TEST_F(SceneLoading, SingleLoadDestroysTheOldSceneButNotSurvivors) {
    Scenes::LoadScene("Level");
    h.Step();
    // Marked before the load is requested, so that Second is exempt when the old scene is torn
    // down.
    Scenes::MarkSurvivor(Find("Second"));
    int changes = 0;
    std::string activeName;
    Scenes::activeSceneChanged().Subscribe(Delegate<void(Scene&)>::Keyed(1, [&](Scene& s) {
        ++changes;
        activeName = s.name();
    }));
    Calls().clear();
    Scenes::LoadScene("Other");
    h.Step();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(activeName, "Other");
    // The survivor does not keep its old scene in the count.
    EXPECT_EQ(Scenes::sceneCount(), 1u);
    EXPECT_FALSE(Find("Root"));
    EXPECT_TRUE(Find("Second"));
    EXPECT_TRUE(Find("OtherRoot"));
    // The old objects were destroyed through the normal path before the new ones woke.
    const auto& calls = Calls();
    auto destroyed = std::find(calls.begin(), calls.end(), "Root:destroy");
    auto woke = std::find(calls.begin(), calls.end(), "OtherRoot:label-wake");
    // Both must be found before they are compared: a missing wake would give end(), which lies
    // after every real position and would let the comparison pass.
    ASSERT_NE(destroyed, calls.end());
    ASSERT_NE(woke, calls.end());
    EXPECT_LT(destroyed, woke);
    // Surviving objects are walked last.
    std::vector<std::string> order;
    Scenes::VisitObjects(false, [&](const SceneObject& o) {
        order.push_back(o.name());
        return true;
    });
    EXPECT_THAT(order, ElementsAre("OtherRoot", "Second"));
}

TEST_F(SceneLoading, ASingleLoadOverSeveralScenesRaisesTheActiveSceneEventOnceForTheNewScene) {
    Scenes::LoadScene("Level");
    // Both requests wait for the same Step and are carried out in order: the first replaces the
    // scenes, the second adds to the result.
    Scenes::LoadScene("Other", SceneLoadMode::Additive);
    h.Step();
    ASSERT_EQ(Scenes::sceneCount(), 2u);
    Scene* oldLevel = Scenes::GetSceneByName("Level");
    Scene* oldOther = Scenes::GetSceneByName("Other");
    std::vector<std::string> events;
    // Subscribed after the first two loads, so the list holds only events raised by the reload
    // below.
    Scenes::activeSceneChanged().Subscribe(Delegate<void(Scene&)>::Keyed(1, [&](Scene& s) {
        // The new scene's objects are in place and not yet awake.
        Ref<SceneObject> root = Find("Root");
        // The replaced Level had a Root too, but its Mover had already woken. Finding that one, or
        // none at all, gives ":early"; only the new, unwoken Root gives ":ready".
        events.push_back(s.name() +
                         (root && !root->FindComponent<Mover>()->hasWoken() ? ":ready" : ":early"));
    }));
    Scenes::LoadScene("Level");
    h.Step();
    EXPECT_THAT(events, ElementsAre("Level:ready"));
    // Loading the same name again makes a new Scene, so code holding a Scene pointer across a
    // reload still points to the old one.
    EXPECT_NE(&Scenes::activeScene(), oldLevel);
    // The scenes it replaced stay readable, not loaded.
    EXPECT_FALSE(oldLevel->isLoaded());
    EXPECT_FALSE(oldOther->isLoaded());
    EXPECT_EQ(oldOther->rootCount(), 0u);
}

TEST_F(SceneLoading, AdditiveLoadKeepsTheLoadedScenesAndTheActiveOne) {
    Scenes::LoadScene("Level");
    h.Step();
    Scenes::LoadScene("Other", SceneLoadMode::Additive);
    h.Step();
    EXPECT_EQ(Scenes::sceneCount(), 2u);
    EXPECT_EQ(Scenes::activeScene().name(), "Level");
    EXPECT_TRUE(Find("Root"));
    EXPECT_TRUE(Find("OtherRoot"));
    Scene* other = Scenes::GetSceneByName("Other");
    ASSERT_NE(other, nullptr);
    Calls().clear();
    // Unloading is requested here and carried out by the next Step, like a load.
    auto op = Scenes::UnloadSceneAsync(*other);
    h.Step();
    EXPECT_TRUE(op->done());
    EXPECT_FALSE(Find("OtherRoot"));
    // The exact match also shows that nothing of Level was destroyed along with it.
    EXPECT_THAT(Calls(), ElementsAre("OtherRoot:label-destroy"));
    EXPECT_EQ(Scenes::sceneCount(), 1u);
}

TEST_F(SceneLoading, AsynchronousLoadReportsProgressAndCompletesTheFrameAfter) {
    auto op = Scenes::LoadSceneAsync("Level");
    ASSERT_TRUE(op);
    int completions = 0;
    op->completed().Subscribe(
        Delegate<void(LoadOperation&)>::Keyed(1, [&](LoadOperation&) { ++completions; }));
    EXPECT_FALSE(op->done());
    EXPECT_EQ(op->progress(), 0.0f);
    // The request was made between frames, so this one Step both finishes the load and raises the
    // completed event.
    h.Step();
    EXPECT_TRUE(op->done());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Find("Root"));

    // Asked inside a frame: done only in the next one.
    auto second = std::make_shared<LoadOperationPtr>();
    // The hook stays registered with the engine, which outlives this test body, so it shares
    // ownership of the pointer rather than referring to a local. It runs again in the next frame,
    // and the null check keeps it from requesting a second load.
    h.engine().AddPhaseHook(FramePhase::Input, [second] {
        if (!*second)
            *second = Scenes::LoadSceneAsync("Other", SceneLoadMode::Additive);
    });
    h.Step();
    ASSERT_TRUE(*second);
    // The first Step ran the hook and only queued the load. The operation is untouched at the end
    // of that frame and done after the following one.
    EXPECT_FALSE((*second)->done());
    EXPECT_FLOAT_EQ((*second)->progress(), 0.0f);
    h.Step();
    EXPECT_TRUE((*second)->done());
}

TEST_F(SceneLoading, BadContentIsReportedWithFileAndPlaceAndNothingLoads) {
    struct Case {
        const char* scene;
        const char* message;
    };
    // The messages are fragments searched for in the log. Places count from 0, so
    // objects[1].components[0] is the first component of the second object in the file.
    const Case cases[] = {
        {"BadType", "objects[1].components[0].type: unknown type 'Tests.NoSuchType'"},
        {"BadField", "objects[0].components[0].fields._nope: unknown field"},
        {"BadFieldType", "objects[0].components[0].fields._speed: expected a number, found a string"},
        {"Dangling", "dangling reference to id 99"},
        {"Malformed", "malformed JSON"},
        {"BadTag", "tag 'NotATag' is not defined"},
        {"BadAsset", "dangling reference to asset 'templates/Missing'"},
        {"NotInTheBuild", "cannot load: it is neither"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a message left by an earlier scene cannot satisfy this
        // one.
        h.log().Clear();
        Scenes::LoadScene(c.scene, SceneLoadMode::Additive);
        h.Step();
        EXPECT_TRUE(h.log().Contains(LogType::Error, c.message)) << c.scene << "\n" << h.log().Dump();
        // The other cases must name their file as well as the problem; these two are exempt from
        // that check.
        if (std::string(c.scene) != "NotInTheBuild" && std::string(c.scene) != "Malformed") {
            EXPECT_TRUE(h.log().Contains(LogType::Error, std::string("assets/scenes/") + c.scene + ".json"))
                << h.log().Dump();
        }
        EXPECT_EQ(Scenes::GetSceneByName(c.scene), nullptr) << c.scene;
    }
    EXPECT_FALSE(Find("Fine"));  // nothing of a bad file is half-loaded
    // No object woke and no data asset was enabled in any of the failed loads.
    EXPECT_TRUE(Calls().empty());
    // The program goes on: a good scene still loads.
    Scenes::LoadScene("Other");
    h.Step();
    EXPECT_TRUE(Find("OtherRoot"));
}

TEST_F(SceneLoading, BundleScenesLoadFromBytesAndStayAfterTheBundleCloses) {
    // The bundle is plain JSON holding whole scenes by name. While it is open, those names can be
    // loaded like scenes of the build.
    const std::string bytes = R"({"bundle": "Sea", "scenes": {"Sea": {"objects": [
        {"name": "Buoy", "components": [{"type": "Tests.Label", "fields": {"_text": "buoy"}}]}]}}})";
    Ref<AssetBundle> bundle = AssetBundle::FromBytes(bytes);
    ASSERT_TRUE(bundle);
    EXPECT_THAT(bundle->ScenePaths(), ElementsAre("Sea"));
    auto op = Scenes::LoadSceneAsync("Sea");
    h.Step();
    EXPECT_TRUE(op->done());
    EXPECT_TRUE(Find("Buoy"));
    // The scene has no place in the build list, which is shown as -1, whereas Level has index 0.
    EXPECT_EQ(Scenes::activeScene().buildIndex(), -1);
    // Passing false closes the bundle but leaves what was loaded from it. The Ref to the bundle
    // then tests false, while Buoy lives on.
    bundle->Unload(false);
    EXPECT_FALSE(bundle);
    EXPECT_TRUE(Find("Buoy"));
    h.log().Clear();
    Scenes::LoadScene("Sea");
    h.Step();
    // With the bundle closed its scene name is unknown again and gives the same error as a name
    // that never existed.
    EXPECT_TRUE(h.log().Contains(LogType::Error, "cannot load: it is neither"));

    // Unusable bytes give an empty Ref, not an exception, whether they fail to parse or are valid
    // JSON without a bundle in it.
    EXPECT_FALSE(AssetBundle::FromBytes("not a bundle"));
    EXPECT_FALSE(AssetBundle::FromBytes("{}"));
}

TEST_F(SceneLoading, DataAssetsRunTheirHooksAndQuitDestroysThem) {
    Scenes::LoadScene("Level");
    h.Step();
    Ref<TestSettings> settings = Find("Root")->FindComponent<Mover>()->_settings;
    // Made in code and referenced by no scene object, yet Quit destroys it just like the asset
    // that came with the scene.
    Ref<TestSettings> made = DataAsset::Create<TestSettings>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->enables, 1);
    Calls().clear();
    h.engine().Quit();
    EXPECT_FALSE(settings);
    EXPECT_FALSE(made);
    // Quit destroys the other objects as well, so the log may hold more than these two entries.
    EXPECT_THAT(Calls(), testing::IsSupersetOf({"Settings:asset-destroy", "Root:destroy"}));
    // Objects go first, then the data assets they may still read in OnDestroy.
    const auto& calls = Calls();
    EXPECT_LT(std::find(calls.begin(), calls.end(), "Root:destroy"),
              std::find(calls.begin(), calls.end(), "Settings:asset-destroy"));
}

// Runs without the fixture, so it clears the log and builds its own harness.
TEST(Resources, LoadsByPathOnceAndRefusesUnsafePaths) {
    Calls().clear();
    kelmo::test::EngineHarness h{kelmo::test::EngineHarness::FixtureConfig()};
    Ref<TestSettings> byTypeName = Resources::Load<TestSettings>(SimpleTypeName<TestSettings>());
    ASSERT_TRUE(byTypeName);
    EXPECT_EQ(byTypeName->_lives, 9);
    // The type's simple name equals the path "TestSettings", so both calls reach one asset and
    // return the same object.
    EXPECT_EQ(Resources::Load<TestSettings>("TestSettings"), byTypeName);
    Ref<TextResource> info = Resources::Load<TextResource>("BuildInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text(), "BUNDLE_VERSION=1.2.3\nBUILD=42\n");
    Ref<SceneObject> spawner = Resources::Load<SceneObject>("Spawner");
    ASSERT_TRUE(spawner);
    EXPECT_TRUE(spawner->isTemplate());
    // Asking for a component type returns that component from the template's root, or an empty Ref
    // when there is none: Spawner has a Label but no Mover.
    EXPECT_TRUE(Resources::Load<Label>("Spawner"));
    EXPECT_FALSE(Resources::Load<Mover>("Spawner"));
    EXPECT_FALSE(Resources::Load<SceneObject>("Missing"));
    // Each must be refused with an empty Ref. In "a/../../b" the first ".." only undoes "a", but
    // the second climbs above the resource folder.
    for (const char* unsafe : {"../scenes/Level", "/etc/passwd", "a/../../b", "..", "a\\b", ""}) {
        EXPECT_FALSE(Resources::Load(unsafe)) << unsafe;
    }
    EXPECT_THAT(Resources::ListFolder(""), ElementsAre("BuildInfo", "Spawner", "TestSettings"));
    // Of the three resources listed above, only one is of this type; the others are left out
    // without an error.
    EXPECT_EQ(Resources::LoadAll<TestSettings>("").size(), 1u);
}

}  // namespace
