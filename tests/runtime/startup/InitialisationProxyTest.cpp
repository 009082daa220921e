/*
 * Checks the proxy that lets a component without the start-up base take part in start-up. The
 * proxy is the job the facade's manager knows; it starts and polls its target and writes its
 * progress into the target's state. A target qualifies only if it implements the target interface,
 * and the tests cover wrong, sleeping and destroyed cases too.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/startup/InitialisationFacade.h"
#include "runtime/startup/InitialisationProxy.h"
#include "tests/runtime/startup/StartUpTypes.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::ProxyTarget;
using kelmo::test::Recorder;
using State = JobManager::EJobState;

namespace {

Ref<InitialisationFacade> MakeFacade() { return SceneObject::Create("Start-up")->AddComponent<InitialisationFacade>(); }

// The target needs two polls and gets one per frame, so the first frame leaves it initialising and
// the second finishes it. The bystander has the same type but no proxy, so nothing starts it.
TEST(InitialisationProxy, ItForwardsToItsTargetAndCopiesTheTargetsState) {
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade();
    auto object = SceneObject::Create("Clock", Ref<Transform>(facade->transform()));
    auto target = object->AddComponent<ProxyTarget>([](ProxyTarget& t) { t._updatesToFinish = 2; });
    auto bystander = object->AddComponent<ProxyTarget>();
    // The target is assigned in the setup function because the proxy resolves it on waking; the
    // state checked below is already set before any frame runs.
    auto proxy = object->AddComponent<InitialisationProxy>(
        [&](InitialisationProxy& p) { p._targetScript = Ref<Component>(target); });
    EXPECT_EQ(target->state, InitialisationState::WAITING_TO_START);
    EXPECT_TRUE(InitialisationProxy::IsProxied(Ref<Component>(target)));
    EXPECT_FALSE(InitialisationProxy::IsProxied(Ref<Component>(bystander)));

    h.Step();
    EXPECT_EQ(target->starts, 1);
    EXPECT_EQ(target->polls, 1);
    EXPECT_EQ(proxy->_pInitialisationState(), InitialisationState::INITIALISING);
    h.Step();
    EXPECT_EQ(proxy->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_TRUE(facade->_pHasFinished());
    EXPECT_EQ(bystander->starts, 0);
}

// With 100 updates to go, the target cannot finish by itself in two frames. Destroying the proxy
// must mark it finished, since nothing would poll it any more, and must also take the job out of
// the facade's count.
TEST(InitialisationProxy, DestroyingTheProxyFinishesItsTarget) {
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade();
    auto object = SceneObject::Create("Clock");
    auto target = object->AddComponent<ProxyTarget>([](ProxyTarget& t) { t._updatesToFinish = 100; });
    auto proxy = object->AddComponent<InitialisationProxy>(
        [&](InitialisationProxy& p) { p._targetScript = Ref<Component>(target); });
    h.Step();
    DestroyNow(Ref<Object>(proxy));
    EXPECT_EQ(target->state, InitialisationState::FINISHED);
    h.Step();
    EXPECT_TRUE(facade->_pHasFinished());
}

// The broken proxy is refused when it wakes and must be refused again when the facade queues its
// children at its start. Hence the job state is checked both before and after the frames, and the
// error may appear only once.
TEST(InitialisationProxy, ATargetWithoutTheInterfaceLogsAndIsNotQueuedEvenUnderTheFacade) {
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade();
    auto object = SceneObject::Create("Broken", Ref<Transform>(facade->transform()));
    auto notATarget = object->AddComponent<Recorder>();
    auto proxy = object->AddComponent<InitialisationProxy>(
        [&](InitialisationProxy& p) { p._targetScript = Ref<Component>(notATarget); });
    auto sibling = SceneObject::Create("Fine", Ref<Transform>(facade->transform()))
                       ->AddComponent<ProxyTarget>([](ProxyTarget& t) { t._updatesToFinish = 0; });
    SceneObject::Create("Fine proxy", Ref<Transform>(facade->transform()))
        ->AddComponent<InitialisationProxy>([&](InitialisationProxy& p) { p._targetScript = Ref<Component>(sibling); });

    EXPECT_TRUE(h.log().Contains(LogType::Error, "[InitialisationProxy] Target script 'Broken (Tests.Recorder)' does "
                                                 "not implement ITarget interface"))
        << h.log().Dump();
    EXPECT_FALSE(facade->_pJobManager()->GetJobState(proxy.Get()).has_value());
    int finished = 0;
    facade->_pOnFinished().Subscribe(Delegate<void()>::Keyed(1, [&] { ++finished; }));
    h.Step(2);
    EXPECT_FALSE(facade->_pJobManager()->GetJobState(proxy.Get()).has_value());
    // The finished event shows that the working proxy ran to its end and that the broken one does
    // not hold the batch back.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(h.log().Count(LogType::Error), 1u);
}

// The facade queues inactive children too, but this proxy has not woken and so has no resolved
// target to start. Its job stays waiting, and the facade cannot finish until the object wakes or
// goes away.
TEST(InitialisationProxy, AnInactiveProxyUnderTheFacadeHasNoTargetAndHoldsBackTheEnd) {
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade();
    auto object = SceneObject::Create("Sleeping", Ref<Transform>(facade->transform()));
    object->SetActive(false);
    auto target = object->AddComponent<ProxyTarget>();
    auto proxy = object->AddComponent<InitialisationProxy>(
        [&](InitialisationProxy& p) { p._targetScript = Ref<Component>(target); });
    h.Step(3);
    EXPECT_EQ(facade->_pJobManager()->GetJobState(proxy.Get()), State::WAITING_TO_START);
    EXPECT_EQ(target->starts, 0);
    EXPECT_FALSE(facade->_pHasFinished());
}

}  // namespace
