/*
 * Checks a pool that comes into being on the first call of its static _pInstance accessor, takes
 * its template from an overridden _pPrefab, and grows when it runs out. Two small pool types drive
 * it: one loads a template resource, the other returns an empty reference and so stays
 * uninitialised. Each test builds its own EngineHarness before it touches a pool, because the
 * template, the scenes and the captured log all depend on the running engine. From there a test
 * asks for the instance, takes labels with InstantiateTyped, gives them back with Destroy, and
 * compares pool counts and log entries.
 */
#include <gtest/gtest.h>

#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/pools/OnDemandPrefabPool.h"
#include "tests/runtime/pools/PoolsPackage.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

/// A floating debug text; the template resource "DebugLabel" carries one.
class DebugLabel : public platform::Component {
    KELMO_OBJECT(DebugLabel, platform::Component, "Tests.DebugLabel")
public:
    std::string _text;
    static void Reflect(platform::TypeBuilder<DebugLabel>& t) {
        // The text travels from the template to its copies as serialized data: a fresh label reads
        // "debug" below although the member has no such default here.
        t.Field("_text", &DebugLabel::_text, platform::kSerialized);
    }
};

class DebugLabelPool;
using DebugLabelPoolBase = VeskaEngine::OnDemandPrefabPool<DebugLabelPool, DebugLabel>;

/// An on-demand pool of the "DebugLabel" template resource.
class DebugLabelPool : public DebugLabelPoolBase {
    KELMO_OBJECT(DebugLabelPool, DebugLabelPoolBase, "Tests.DebugLabelPool")
public:
    // The pool gets its template through this override, so the resource name here must match the
    // one in the test package.
    platform::Ref<platform::SceneObject> _pPrefab() const override {
        return platform::Resources::Load<platform::SceneObject>("DebugLabel");
    }
};

class UnsetLabelPool;
using UnsetLabelPoolBase = VeskaEngine::OnDemandPrefabPool<UnsetLabelPool, DebugLabel>;

/// An on-demand pool whose subclass supplies no template.
class UnsetLabelPool : public UnsetLabelPoolBase {
    KELMO_OBJECT(UnsetLabelPool, UnsetLabelPoolBase, "Tests.UnsetLabelPool")
public:
    // An empty reference is a legal answer: the pool object is still created, but it stays
    // uninitialised and every request made of it in the test below fails with a log entry.
    platform::Ref<platform::SceneObject> _pPrefab() const override { return {}; }
};

// Looks at direct children only and needs an exact name match, so an instance that was handed out
// and moved elsewhere, or one that is active, is not counted.
int InactiveChildrenNamed(const SceneObject& parent, const std::string& name) {
    int count = 0;
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        const SceneObject& child = parent.GetChild(i);
        if (!child.activeSelf() && child.name() == name)
            ++count;
    }
    return count;
}

TEST(OnDemandPrefabPool, FirstAccessCreatesOneSurvivingPoolOfSixteenInactiveInstances) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    // Asked before the first access, to show that nothing exists until _pInstance is called.
    EXPECT_EQ(Scenes::FindAll<DebugLabelPool>(true).size(), 0u);

    Ref<DebugLabelPool> pool = DebugLabelPool::_pInstance();
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->sceneObject().name(), "DebugLabelPool");
    EXPECT_TRUE(pool->_pIsInitialised());
    EXPECT_EQ(pool->_pPoolSize(), DebugLabelPool::INIT_POOL_SIZE);
    EXPECT_EQ(pool->sceneObject().childCount(), 16u);
    EXPECT_EQ(InactiveChildrenNamed(pool->sceneObject(), "DebugLabel (Clone)"), 16);
    // A second access must give back the same pool and not build another.
    EXPECT_EQ(DebugLabelPool::_pInstance(), pool);

    // The reference held across the scene change is the evidence of survival: a reference to a
    // destroyed pool tests false, as the last test in this group shows.
    Scenes::LoadScene("Harbour");
    h.Step(2);
    ASSERT_TRUE(pool);
    EXPECT_EQ(DebugLabelPool::_pInstance(), pool);
    EXPECT_EQ(Scenes::FindAll<DebugLabelPool>(true).size(), 1u);
    EXPECT_EQ(InactiveChildrenNamed(pool->sceneObject(), "DebugLabel (Clone)"), 16);
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

TEST(OnDemandPrefabPool, ExhaustionDoublesThePoolAndEveryGrowthLogsTheIncrease) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    Ref<DebugLabelPool> pool = DebugLabelPool::_pInstance();
    // Sixteen requests use up the initial size exactly, so the log must still be free of errors
    // here; growth waits for the request that finds nothing free.
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(pool->InstantiateTyped()) << i;
    EXPECT_EQ(h.log().Count(LogType::Error), 0u);

    Ref<DebugLabel> seventeenth = pool->InstantiateTyped();
    ASSERT_TRUE(seventeenth);
    EXPECT_EQ(pool->_pPoolSize(), 32);
    EXPECT_EQ(seventeenth->sceneObject().name(), "DebugLabel (Clone)");
    EXPECT_EQ(h.log().Count(LogType::Error), 1u);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "Pool size increased: DebugLabelPool"));

    // Sixteen more requests, the 18th to the 33rd. The first fifteen use up the 32 instances, and
    // the last one doubles the pool to 64 and logs the second increase.
    for (int i = 17; i < 33; ++i)
        ASSERT_TRUE(pool->InstantiateTyped()) << i;
    EXPECT_EQ(pool->_pPoolSize(), 64);
    EXPECT_EQ(pool->_pActiveCount(), 33);
    EXPECT_EQ(h.log().Count(LogType::Error), 2u);
    // Growth is expected here: no "Has grown" warning, and usage is not tracked.
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u) << h.log().Dump();
}

TEST(OnDemandPrefabPool, TypedInstancesComeActiveAndGoBackUnderThePoolOnDestroy) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    Ref<DebugLabelPool> pool = DebugLabelPool::_pInstance();
    Ref<DebugLabel> label = pool->InstantiateTyped();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->_text, "debug");
    EXPECT_TRUE(label->sceneObject().activeInHierarchy());
    EXPECT_EQ(pool->_pActiveCount(), 1);

    auto elsewhere = SceneObject::Create("Elsewhere");
    // Puts the label under a foreign parent and away from the origin, so that the checks after
    // Destroy can tell that the pool undid both.
    label->transform().SetParent(&elsewhere->transform(), false);
    label->transform().SetLocalPosition({3.0f, 4.0f, 5.0f});

    pool->Destroy(label);
    // The label can still be read after Destroy because the pool only switches it off and keeps it
    // for the next request.
    EXPECT_FALSE(label->sceneObject().activeSelf());
    EXPECT_EQ(label->transform().parent(), &pool->transform());
    EXPECT_EQ(label->transform().localPosition(), Vector3::zero());
    // The test sets no scale itself, so 2 is what the pooled label carries: going back zeroes the
    // position but does not force the scale to 1.
    EXPECT_EQ(label->transform().localScale(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(pool->_pActiveCount(), 0);

    // An empty reference is reported as an unexpected instance, and the active count stays at 0
    // instead of dropping below it.
    pool->Destroy(Ref<DebugLabel>());
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[PrefabPool] ReturnToPool: Unexpected instance: "));
    EXPECT_EQ(pool->_pActiveCount(), 0);
}

TEST(OnDemandPrefabPool, WithoutATemplateItHandsOutNothingAndLogsNotInitializedEachTime) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    Ref<UnsetLabelPool> pool = UnsetLabelPool::_pInstance();
    ASSERT_TRUE(pool);
    EXPECT_FALSE(pool->_pIsInitialised());
    // Two failed requests must give two errors, so the message is not limited to the first
    // failure.
    EXPECT_FALSE(pool->InstantiateTyped());
    EXPECT_FALSE(pool->InstantiateTyped());
    EXPECT_EQ(h.log().Count(LogType::Error), 2u);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[PrefabPool:UnsetLabelPool] Not initialized"));
}

TEST(OnDemandPrefabPool, ADestroyedPoolIsCreatedAgainAndAHandPlacedOneIsNotTheInstance) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    // Adding the component directly does not make it the shared instance, even though it is the
    // only pool of its type at this point.
    Ref<DebugLabelPool> byHand = SceneObject::Create("By hand")->AddComponent<DebugLabelPool>();
    EXPECT_EQ(byHand->_pPoolSize(), 16);  // it sets itself up all the same

    Ref<DebugLabelPool> first = DebugLabelPool::_pInstance();
    EXPECT_FALSE(first == byHand);
    // Destroying the scene object takes its pool component along at once, with no frame step in
    // between, which is why the reference already tests false on the next check.
    DestroyNow(Ref<Object>(&first->sceneObject()));
    EXPECT_FALSE(first);

    Ref<DebugLabelPool> second = DebugLabelPool::_pInstance();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second == first);
    EXPECT_EQ(second->_pPoolSize(), 16);
    // The replacement must also be usable, not merely present.
    EXPECT_TRUE(second->InstantiateTyped());
}

}  // namespace

// The template resource names this component, so the type has to be registered for the resource to
// be turned into an object that carries it.
KELMO_REGISTER_TYPE(DebugLabel)
