// The locked-upgrade panel's layout and updates, the world-space canvas facing the camera, and the
// indicator holding its icon's orientation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hud/Indicator.h"
#include "game/hud/LockedUI.h"
#include "game/hud/WorldSpaceUI.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/upgrades/UpgradeTestRig.h"

using namespace platform;
using EResourceType = GameDefines::EResourceType;
using kelmo::test::Price;
using Panel = std::vector<std::string>;

namespace {

constexpr EResourceType WOOD = EResourceType::WOOD;
constexpr EResourceType PLASTIC = EResourceType::PLASTIC;
// Matched against the log text, so both spaces after the bracket matter.
constexpr const char* kTooFewSlots = "[LockedUI]  not enough slots for resources";

class WorldSpaceMarkersTest : public kelmo::test::GameTest {
protected:
    // Resource slots only; the coin slot is checked on its own.
    static Panel Slots(const Ref<LockedUI>& panel) {
        Panel shown;
        for (const auto& slot : panel->_resourceSlots)
            shown.push_back(kelmo::test::Shown(slot));
        return shown;
    }
    static Ref<Camera> MakeMainCamera(Vector3 euler) {
        auto object = SceneObject::Create("Main Camera");
        object->SetTag("Main");
        object->transform().SetEulerAngles(euler);
        return object->AddComponent<Camera>();
    }
};

TEST_F(WorldSpaceMarkersTest, ThePanelShowsEachEntryLeftToPayInSlotOrderAndNeedsASlotForEveryEntry) {
    struct Case {
        const char* name;
        Price entries;
        Panel shown;
        bool tooFewSlots;
        Panel afterPlastic3;  // after an instalment update of PLASTIC to 3
    };
    // Slots follow the order of the entries, not of the types. A slot hidden at 0 stays hidden
    // when a later update names its type. Four entries on three slots are refused as a whole, so
    // the earlier 7 remains, and the plastic update then finds no slot to change.
    const Case cases[] = {
        {"an entry at 0 leaves its slot hidden",
         {{WOOD, 10}, {PLASTIC, 0}},
         {"10", "-", "-"},
         false,
         {"10", "-", "-"}},
        {"two entries", {{PLASTIC, 1}, {WOOD, 2}}, {"1", "2", "-"}, false, {"3", "2", "-"}},
        {"nothing to pay", {}, {"-", "-", "-"}, false, {"-", "-", "-"}},
        {"four entries on three slots",
         {{WOOD, 1}, {PLASTIC, 1}, {WOOD, 1}, {PLASTIC, 1}},
         {"7", "-", "-"},
         true,
         {"7", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = kelmo::test::MakeLockedPanel(3);
        // Filled once beforehand, so that a slot left over from the earlier price would show up as
        // a 7.
        panel->InitialiseResources({{WOOD, 7}});
        const std::size_t errors = h.log().Count(LogType::Error);
        panel->InitialiseResources(c.entries);
        EXPECT_EQ(Slots(panel), c.shown);
        EXPECT_EQ(h.log().Count(LogType::Error) - errors, c.tooFewSlots ? 1u : 0u);
        panel->UpdateSlot(PLASTIC, 3);
        EXPECT_EQ(Slots(panel), c.afterPlastic3);
    }
    EXPECT_TRUE(h.log().Contains(LogType::Error, kTooFewSlots));
}

TEST_F(WorldSpaceMarkersTest, AnUpdateHidesASlotAtZeroOrShowsTheRemainderWithAPulse) {
    auto panel = kelmo::test::MakeLockedPanel(3);
    panel->InitialiseResources({{WOOD, 5}, {PLASTIC, 2}});
    const Ref<LockedUIResourceSlot> wood = panel->_resourceSlots[0];
    panel->UpdateSlot(WOOD, 4);
    EXPECT_EQ(Slots(panel), (Panel{"4", "2", "-"}));
    h.Step(3);
    EXPECT_NE(wood->transform().localScale(), Vector3::one()) << "pulsing";
    // Arrives while the first pulse is still running. The scale returns to 1 within the call, so
    // pulses cannot add up and leave the slot too large.
    panel->UpdateSlot(WOOD, 3);
    EXPECT_EQ(wood->transform().localScale(), Vector3::one()) << "a new pulse starts from 1";
    // Long enough for the second pulse to finish.
    h.Step(20);
    EXPECT_EQ(wood->transform().localScale(), Vector3::one()) << "and ends at 1";
    panel->UpdateSlot(WOOD, 0);
    EXPECT_EQ(Slots(panel), (Panel{"-", "2", "-"}));
}

TEST_F(WorldSpaceMarkersTest, TheCoinSlotShowsWholeCoinsAndOnceHiddenStaysHidden) {
    auto panel = kelmo::test::MakeLockedPanel(3);
    struct Case {
        double amount;
        const char* shown;
    };
    // All cases run on one panel, so their order matters. Fractions are cut off: 2.9 shows 2, and
    // 0.5 shows 0 but stays visible because something is still due. 1e300 is held at the largest
    // 32-bit int. 0 hides the slot, and the 5 after it does not bring it back.
    for (const Case c : {Case{2.9, "2"}, Case{1, "1"}, Case{0.5, "0"}, Case{1e300, "2147483647"},
                         Case{0, "-"}, Case{5, "-"}}) {
        panel->UpdateCoinSlot(c.amount);
        EXPECT_EQ(kelmo::test::Shown(panel->_coinSlot), c.shown) << c.amount;
    }
    // A new panel, since the first one's coin slot is hidden already and would prove nothing about
    // a negative amount.
    auto other = kelmo::test::MakeLockedPanel(3);
    other->UpdateCoinSlot(-0.5);
    EXPECT_EQ(kelmo::test::Shown(other->_coinSlot), "-");
}

TEST_F(WorldSpaceMarkersTest, TheIndicatorKeepsItsIconAHalfTurnFromTheRootsParent) {
    auto arrowParent = SceneObject::Create("Arrow Parent");
    arrowParent->transform().SetEulerAngles({0, 0, 10});
    auto root = SceneObject::Create("Arrow", Ref<Transform>(&arrowParent->transform()))
                    ->AddComponent<RectTransform>();
    auto icon =
        SceneObject::Create("Icon", Ref<Transform>(&root->transform()))->AddComponent<RectTransform>();
    root->sceneObject().AddComponent<Indicator>([&](Indicator& i) {
        i._root = root;
        i._icon = icon;
    });
    struct Case {
        float root;
        float icon;
    };
    // The icon's world angle stays at the parent's 10 plus 180 = 190, so its local angle is 180
    // minus the root's. A root at 30 gives 150; at 270 it gives -90, read back as 270; at 200 it
    // gives -20, read back as 340.
    for (const Case c : {Case{30, 150}, Case{0, 180}, Case{270, 270}, Case{200, 340}}) {
        root->transform().SetLocalEulerAngles({0, 0, c.root});
        // The icon is corrected as frames pass, so a step is needed after turning the root.
        h.Step();
        EXPECT_NEAR(icon->transform().localEulerAngles().z, c.icon, 1e-3f) << c.root;
        EXPECT_EQ(icon->transform().rotation(), Quaternion::Euler(0, 0, 190)) << c.root;
    }
}

TEST_F(WorldSpaceMarkersTest, AWorldSpaceCanvasTakesTheMainCameraAndFacesItWhileAsked) {
    const Vector3 view(20, 35, 0);
    auto camera = MakeMainCamera(view);
    struct Case {
        const char* name;
        bool lookAtCamera;
        Quaternion expected;
    };
    // Facing means taking on the camera's own rotation, not pointing at its position, so the
    // expected value is `view` wherever the canvas stands.
    for (const Case& c : {Case{"facing", true, Quaternion::Euler(view)},
                          Case{"left as placed", false, Quaternion::Euler(0, 90, 0)}}) {
        SCOPED_TRACE(c.name);
        auto object = SceneObject::Create("Panel Canvas");
        object->transform().SetPosition({3, 2, 1});
        object->transform().SetEulerAngles({0, 90, 0});
        object->AddComponent<RectTransform>();
        auto canvas =
            object->AddComponent<Canvas>([](Canvas& k) { k.SetRenderMode(RenderMode::WorldSpace); });
        object->AddComponent<WorldSpaceUI>([&](WorldSpaceUI& w) {
            w._canvas = canvas;
            w._lookAtCamera = c.lookAtCamera;
        });
        // The camera is assigned as soon as the component is added, before any frame runs, and in
        // both cases, whether or not the canvas turns.
        EXPECT_EQ(canvas->worldCamera(), camera);
        h.Step(2);
        EXPECT_EQ(object->transform().rotation(), c.expected);
        EXPECT_EQ(object->transform().position(), Vector3(3, 2, 1));
    }
}

TEST_F(WorldSpaceMarkersTest, WithoutAMainCameraTheCanvasWaitsForOne) {
    auto object = SceneObject::Create("Panel Canvas");
    // Added with its default settings and no canvas. It still turns once there is a camera, so
    // facing the camera is the default.
    object->AddComponent<WorldSpaceUI>();
    h.Step(2);
    EXPECT_EQ(object->transform().rotation(), Quaternion::identity());
    // The camera appears after the component was set up, so the component must go on looking for
    // one; a single step is enough to find it.
    MakeMainCamera({0, 180, 0});
    h.Step();
    EXPECT_EQ(object->transform().rotation(), Quaternion::Euler(0, 180, 0));
}

TEST_F(WorldSpaceMarkersTest, TheShippedPanelTemplateHasThreeResourceSlotsACoinSlotAndAWorldSpaceCanvas) {
    // Created before the template is copied, so the copy can find a main camera when it wakes.
    auto camera = MakeMainCamera({30, 0, 0});
    Object* loaded = AssetDatabase::Current().Load("templates/LockedPanel");
    ASSERT_TRUE(loaded) << h.log().Dump();
    // Load returns a plain Object, and the cast checks that the asset really is a scene object
    // before it is copied.
    auto* source = dynamic_cast<SceneObject*>(loaded);
    ASSERT_TRUE(source);
    const Ref<SceneObject> copy = Instantiate(Ref<SceneObject>(source));
    const Ref<LockedUI> panel = copy->FindComponent<LockedUI>();
    const Ref<Canvas> canvas = copy->FindComponent<Canvas>();
    ASSERT_TRUE(panel && canvas && copy->FindComponent<WorldSpaceUI>());
    EXPECT_EQ(canvas->renderMode(), RenderMode::WorldSpace);
    EXPECT_EQ(canvas->worldCamera(), camera);
    ASSERT_EQ(panel->_resourceSlots.size(), 3u);
    ASSERT_TRUE(panel->_coinSlot);
    for (const auto& slot : panel->_resourceSlots) {
        ASSERT_TRUE(slot && slot->_resourceImg && slot->_amountText);
        // Shows that the copy's panel refers to its own slots and not to those of the template it
        // was copied from.
        EXPECT_TRUE(slot->transform().IsChildOf(copy->transform()));
    }
    // The same amounts as in the hand-built panel tests, so the shipped template must show the
    // same text.
    panel->InitialiseResources({{WOOD, 10}, {PLASTIC, 0}});
    panel->UpdateCoinSlot(2.9);
    EXPECT_EQ(Slots(panel), (Panel{"10", "-", "-"}));
    EXPECT_EQ(kelmo::test::Shown(panel->_coinSlot), "2");
    h.Step(2);
    EXPECT_EQ(copy->transform().rotation(), Quaternion::Euler(30, 0, 0)) << "facing the camera";
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

}  // namespace
