/*
 * Checks the per-type slot that holds one registered instance. Registering over a set slot logs a
 * warning but still replaces the value, and registering null empties it.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "runtime/startup/Facades.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Recorder;

namespace {

TEST(Facades, RegistrationWarnsOverAnyExistingOneAndNullClearsSilently) {
    kelmo::test::EngineHarness h;
    EXPECT_FALSE(Facades<Recorder>::Instance().IsSet());
    auto first = SceneObject::Create("First")->AddComponent<Recorder>();
    auto second = SceneObject::Create("Second")->AddComponent<Recorder>();

    Facades<Recorder>::Register(first);
    EXPECT_EQ(Facades<Recorder>::Instance(), first);
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u);

    // Registering the same instance again warns too, since only an occupied slot matters; with the
    // next call that makes two warnings.
    Facades<Recorder>::Register(first);
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "Overwritten pre-existing singleton reference for Tests.Recorder"));
    Facades<Recorder>::Register(second);
    EXPECT_EQ(Facades<Recorder>::Instance(), second);
    EXPECT_EQ(h.log().Count(LogType::Warning), 2u);

    Facades<Recorder>::Register(nullptr);
    EXPECT_FALSE(Facades<Recorder>::Instance().IsSet());
    EXPECT_EQ(h.log().Count(LogType::Warning), 2u);
    EXPECT_EQ(TypeName<Facades<Recorder>>(), "Facades");
}

// IsSet looks only at whether a reference is stored, while the bool test also asks whether the
// object is alive. After destruction they disagree, and Register goes by the former, so the
// replacement still warns.
TEST(Facades, ADestroyedInstanceStaysRegisteredUnderThePlainNullTest) {
    kelmo::test::EngineHarness h;
    auto facade = SceneObject::Create("Facade")->AddComponent<Recorder>();
    Facades<Recorder>::Register(facade);
    DestroyNow(Ref<Object>(facade));
    EXPECT_TRUE(Facades<Recorder>::Instance().IsSet());
    EXPECT_FALSE(Facades<Recorder>::Instance());
    Facades<Recorder>::Register(SceneObject::Create("Next")->AddComponent<Recorder>());
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "Overwritten pre-existing singleton reference"));
}

}  // namespace
