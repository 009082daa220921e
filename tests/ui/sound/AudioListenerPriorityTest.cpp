/*
 * Checks that one sound listener at a time is switched on, chosen by priority among the registered
 * components, and that the sound facade's own listener can follow a chosen object. The priority
 * tests build objects through Listener, change what is enabled, active or alive, and read the
 * outcome through On. The choice is made again only when a component is enabled or disabled, so
 * the order of those calls matters in each test. The last test steps whole frames instead, because
 * the placement is copied during the frame.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sound/SoundListener.h"
#include "tests/ui/sound/SoundRig.h"
#include "ui/sound/AudioListenerPriority.h"
#include "ui/sound/MakeAudioListenerFollowThisOnWake.h"

using kelmo::test::EngineHarness;
using platform::Ref;
using platform::SceneObject;
using platform::SoundListener;

namespace {

// The SoundListener goes on first, because the priority component removes itself when it finds
// none on its object. The priority is set in the callback, so it is in place when the component
// first takes part; changing it later would not by itself cause a new choice.
Ref<AudioListenerPriority> Listener(const char* name, int priority) {
    auto object = SceneObject::Create(name);
    object->AddComponent<SoundListener>();
    return object->AddComponent<AudioListenerPriority>(
        [&](AudioListenerPriority& p) { p._priority = priority; });
}

// Reads the enabled flag of the SoundListener beside the component, which is the result of the
// choice, and not the component's own enabled flag.
bool On(const Ref<AudioListenerPriority>& p) {
    return p->sceneObject().FindComponent<SoundListener>()->enabled();
}

TEST(AudioListenerPriority, TheHighestEnabledPriorityHearsAndTheEarliestWinsATie) {
    EngineHarness h;
    auto low = Listener("Low", 1);
    auto high = Listener("High", 5);
    EXPECT_FALSE(On(low));
    EXPECT_TRUE(On(high));
    // No frame is stepped here: disabling the component makes the choice again within the call.
    high->SetEnabled(false);
    EXPECT_TRUE(On(low));
    EXPECT_FALSE(On(high)) << "a skipped entry is switched off too";
    // The object goes inactive before the component is enabled again, so the refresh that follows
    // sees priority 5 on an inactive object and has to stay with priority 1.
    high->sceneObject().SetActive(false);
    high->SetEnabled(true);
    EXPECT_TRUE(On(low)) << "an inactive object does not take part";

    auto tie = Listener("Tie", 1);
    EXPECT_TRUE(On(low));
    EXPECT_FALSE(On(tie));
    // High still sits on an inactive object, so Tie is the only candidate left once Low is
    // disabled.
    low->SetEnabled(false);
    EXPECT_TRUE(On(tie));
    tie->SetEnabled(false);
    EXPECT_FALSE(On(low));
    EXPECT_FALSE(On(tie)) << "with no eligible entry every listener is off";
}

TEST(AudioListenerPriority, ADestroyedOneLeavesTheRegistryAtOnceWithoutARefresh) {
    EngineHarness h;
    auto low = Listener("Low", 1);
    auto high = Listener("High", 5);
    ASSERT_EQ(AudioListenerPriority::_pInstances().size(), 2u);
    platform::DestroyNow(Ref<platform::Object>(high));
    EXPECT_EQ(AudioListenerPriority::_pInstances(), (std::vector<Ref<AudioListenerPriority>>{low}));
    EXPECT_FALSE(On(low)) << "nothing is decided again until an enable or disable";
    // Adding a third component enables it and so forces a new choice: Low wins with 1 against 0,
    // although it was off just before.
    auto other = Listener("Other", 0);
    EXPECT_TRUE(On(low));
    EXPECT_FALSE(On(other));
}

TEST(AudioListenerPriority, WithoutAListenerItLogsAndRemovesItself) {
    EngineHarness h;
    auto object = SceneObject::Create("Bare");
    Ref<AudioListenerPriority> bare = object->AddComponent<AudioListenerPriority>();
    EXPECT_TRUE(
        h.log().Contains(platform::LogType::Error, "There is no AudioListener attached to this object"));
    // The removal takes effect by the end of a frame; after it the kept reference tests as false.
    h.Step();
    EXPECT_FALSE(bare);
    EXPECT_TRUE(AudioListenerPriority::_pInstances().empty());
}

/// Moves its object late in the frame, after the facade's own late step.
class LateMover : public platform::Component {
    KELMO_OBJECT(LateMover, platform::Component, "Tests.LateMover")
protected:
    // Adds 1 to x in each late frame, so a copy of the position taken earlier in the same frame is
    // out of date by the frame's end.
    void OnLateFrame() override {
        platform::Vector3 p = transform().position();
        p.x += 1.0f;
        transform().SetPosition(p);
    }
};
KELMO_REGISTER_TYPE(LateMover)

TEST(MakeAudioListenerFollowThisOnWake, TheFacadesListenerTakesTheTargetsPlacementLateAndAtTheFramesEnd) {
    EngineHarness h;
    auto boat = SceneObject::Create("Boat");
    boat->transform().SetPositionAndRotation({0, 1, 0}, platform::Quaternion::Euler(0, 90, 0));
    // The target is named before any facade exists. It is held statically, so the facade finds it
    // when the rig starts it.
    boat->AddComponent<MakeAudioListenerFollowThisOnWake>();
    EXPECT_EQ(SoundFacade::_pAudioListenerFollowTransform(), Ref<platform::Transform>(boat->transform()));
    kelmo::test::SoundRig rig;
    rig.Start(h);
    auto listener = rig.facade->_pListener();
    ASSERT_TRUE(listener);
    EXPECT_EQ(listener->sceneObject().name(), "Listener");
    h.Step();
    EXPECT_TRUE(listener->transform().position() == platform::Vector3(0, 1, 0));
    EXPECT_TRUE(listener->transform().rotation() == boat->transform().rotation());
    // Order 1000 puts the move after the facade's late step. The positions can then match only if
    // the facade copies the placement once more at the end of the frame.
    boat->AddComponent<LateMover>([](LateMover& m) { m.SetExecutionOrder(1000); });
    h.Step(2);
    EXPECT_TRUE(listener->transform().position() == boat->transform().position())
        << "copied at the frame's end";
    // An empty reference ends the tracking. The boat keeps moving, so one more frame is enough to
    // part the two positions.
    SoundFacade::MakeAudioListenerTrackTransform({});
    h.Step();
    EXPECT_FALSE(listener->transform().position() == boat->transform().position());
}

}  // namespace
