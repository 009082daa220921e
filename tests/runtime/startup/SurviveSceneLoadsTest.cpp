/*
 * Checks that a survival component placed on a child protects the whole hierarchy, parent
 * included, when another scene is loaded. An unrelated object acts as the control: it must be gone
 * after the same load.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/startup/SurviveSceneLoads.h"
#include "tests/runtime/lifecycle/LifecyclePackage.h"

using namespace platform;

namespace {

TEST(SurviveSceneLoads, ItsHierarchySurvivesASingleLoad) {
    kelmo::test::EngineHarness h(kelmo::test::LifecyclePackage());
    auto root = SceneObject::Create("Root");
    auto child = SceneObject::Create("Child", Ref<Transform>(root->transform()));
    child->AddComponent<SurviveSceneLoads>();
    auto other = SceneObject::Create("Other");
    Scenes::LoadScene("StartUp");
    h.Step();
    // A Ref converts to false once its object is destroyed, so these three lines test liveness.
    EXPECT_TRUE(root);
    EXPECT_TRUE(child);
    EXPECT_FALSE(other);
    EXPECT_EQ(root->scene(), &Scenes::survivorScene());
    EXPECT_EQ(TypeRegistry::FindByName("SurviveSceneLoads"), &SurviveSceneLoads::StaticType());
}

}  // namespace
