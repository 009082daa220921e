/*
 * Checks that the query for the start marker answers false with a warning until a marker component
 * has woken, and afterwards answers true without one, even when that marker has been destroyed.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "runtime/scheduling/RunFromMain.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using VeskaEngine::RunFromMain;

namespace {

TEST(RunFromMain, WithoutTheMarkerItWarnsAndOnceOneWokeItStaysTrue) {
    kelmo::test::EngineHarness h;
    EXPECT_FALSE(RunFromMain::_pDidRunFromMain());
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[RunFromMain] Did not run from Main"));

    auto marker = SceneObject::Create("Main")->AddComponent<RunFromMain>();
    DestroyNow(Ref<Object>(marker));
    // Drops the warning of the first query, so the count below covers only the second.
    h.log().Clear();
    EXPECT_TRUE(RunFromMain::_pDidRunFromMain());
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u);
    EXPECT_EQ(TypeName<RunFromMain>(), "VeskaEngine.RunFromMain");
}

}  // namespace
