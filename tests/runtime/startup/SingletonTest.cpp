/*
 * Exercises the single-value holder in two ways: through a holder object, and through the static
 * calls that work on a slot the caller owns. Recorder components serve only as distinct identities
 * to store and compare.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "runtime/startup/Singleton.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Recorder;
using VeskaEngine::Singleton;

namespace {

TEST(Singleton, ASecondValueKeepsTheFirstAndNullClears) {
    kelmo::test::EngineHarness h;
    auto first = SceneObject::Create("First")->AddComponent<Recorder>();
    auto second = SceneObject::Create("Second")->AddComponent<Recorder>();
    Singleton<Recorder> holder;
    EXPECT_FALSE(holder._pExists());

    holder._pInstance(first);
    holder._pInstance(second);
    EXPECT_EQ(holder._pInstance(), first);
    // Unset needs the very object that is held, so passing `second` leaves `first` in place.
    EXPECT_FALSE(holder.Unset(second));
    EXPECT_FALSE(holder.Set(second));
    EXPECT_EQ(holder._pInstance(), first);

    holder._pInstance(nullptr);
    EXPECT_FALSE(holder._pExists());
    EXPECT_TRUE(holder.Set(second));
    EXPECT_EQ(holder._pInstance(), second);
    // The type name leaves out the template argument.
    EXPECT_EQ(TypeName<Singleton<Recorder>>(), "VeskaEngine.Singleton");
}

TEST(Singleton, StaticSetAndUnsetTestPlainNullAndIdentity) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("Held")->AddComponent<Recorder>();
    Ref<Recorder> slot;
    EXPECT_FALSE(Singleton<Recorder>::Set(slot, Ref<Recorder>()));
    // The slot is empty here, so null would match it by identity. Unset still reports false,
    // because a null argument never counts as a removal.
    EXPECT_FALSE(Singleton<Recorder>::Unset(slot, Ref<Recorder>()));
    EXPECT_TRUE(Singleton<Recorder>::Set(slot, object));

    // A destroyed object is still held: the holder tests plain null, and identity survives death.
    DestroyNow(Ref<Object>(object));
    EXPECT_FALSE(Singleton<Recorder>::Set(slot, SceneObject::Create("Other")->AddComponent<Recorder>()));
    EXPECT_TRUE(Singleton<Recorder>::Unset(slot, object));
    EXPECT_FALSE(slot.IsSet());
}

}  // namespace
