/*
 * Checks how scene-wide queries find components and objects, and which scene an object belongs to
 * once it is marked as a survivor or created by a load hook. The tests build small scenes by
 * switching the active scene before creating objects, then compare query results with labelled
 * Recorder components. The last test drives the boot itself, because its hooks must be registered
 * before Boot runs them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/platform/content/ContentTypes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Recorder;

namespace {

// The label identifies a component in query results and prefixes its entries in the shared call
// log.
Ref<Recorder> Add(const Ref<SceneObject>& o, const char* label) {
    return o->AddComponent<Recorder>([&](Recorder& r) { r.label = label; });
}

TEST(SceneQueries, FirstActiveWalksLoadedScenesInOrderThenTheSurvivors) {
    kelmo::test::EngineHarness h;
    Scene& second = Scenes::CreateScene("Second");
    auto survivor = SceneObject::Create("Survivor");
    Add(survivor, "survivor");
    Scenes::MarkSurvivor(survivor);
    Scenes::SetActiveScene(second);
    auto inSecond = SceneObject::Create("InSecond");
    auto secondRecorder = Add(inSecond, "second");
    // Returns to the scene at index 0, so the objects created last lie in the scene that is
    // searched first. The expected order can then come only from the scene order and not from
    // creation order.
    Scenes::SetActiveScene(Scenes::GetSceneAt(0));
    auto off = SceneObject::Create("Off");
    Add(off, "off")->SetEnabled(false);
    auto inactive = SceneObject::Create("Inactive");
    Add(inactive, "inactive");
    inactive->SetActive(false);

    EXPECT_EQ(&survivor->transform().root(), &survivor->transform());
    EXPECT_EQ(survivor->scene(), &Scenes::survivorScene());
    // The survivor was created before this one, yet it loses because the survivor scene is
    // searched last.
    EXPECT_EQ(Scenes::FindFirstActive<Recorder>(), secondRecorder);  // disabled and inactive skipped
    // The three are off, second and survivor: a disabled component still counts here, unlike in
    // FindFirstActive. Passing true adds the one on the inactive object.
    EXPECT_EQ(Scenes::FindAll<Recorder>().size(), 3u);
    EXPECT_EQ(Scenes::FindAll<Recorder>(true).size(), 4u);
    std::vector<std::string> labels;
    for (auto& r : Scenes::FindAll<Recorder>(true))
        labels.push_back(r->label);
    EXPECT_THAT(labels, testing::ElementsAre("off", "inactive", "second", "survivor"));
}

TEST(SceneQueries, MarkingAChildKeepsTheWholeHierarchyTogether) {
    kelmo::test::EngineHarness h;
    auto root = SceneObject::Create("Root");
    auto child = SceneObject::Create("Child", Ref<Transform>(root->transform()));
    // Marks the child through its transform. The root has to move along, since otherwise parent
    // and child would end up in different scenes.
    Scenes::MarkSurvivor(child->FindComponent<Transform>());
    EXPECT_EQ(root->scene(), &Scenes::survivorScene());
    EXPECT_EQ(child->transform().parent(), &root->transform());
    EXPECT_EQ(child->scene(), &Scenes::survivorScene());
}

TEST(SceneQueries, LoadHookObjectsLiveInTheStartUpSceneUntilTheFirstSingleLoad) {
    // The call log is global, so entries from earlier tests must go before this one looks for
    // "hook:destroy".
    kelmo::test::Calls().clear();
    kelmo::test::EngineHarness h{kelmo::test::EngineHarness::FixtureConfig()};
    std::vector<int> order;
    h.engine().AddLoadHook([&] {
        order.push_back(1);
        Add(SceneObject::Create("FromHook"), "hook");
    });
    h.engine().AddLoadHook([&] {
        order.push_back(2);
        auto kept = SceneObject::Create("KeptFromHook");
        Scenes::MarkSurvivor(kept);
    });
    h.engine().Boot();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(Scenes::activeScene().name(), "StartUp");
    Scenes::LoadScene("Other");
    h.Step();
    EXPECT_EQ(Scenes::activeScene().name(), "Other");
    // The kept object carries no Recorder, so an empty result shows that the object from the first
    // hook is gone.
    EXPECT_FALSE(Scenes::FindFirstActive<Recorder>());
    EXPECT_THAT(kelmo::test::Calls(), testing::Contains("hook:destroy"));
    bool keptFound = false;
    Scenes::VisitObjects(true, [&](const SceneObject& o) {
        // The |= keeps an earlier match while the visit goes on to other objects.
        keptFound |= o.name() == "KeptFromHook";
        return true;
    });
    EXPECT_TRUE(keptFound);
}

}  // namespace
