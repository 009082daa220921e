/*
 * Tests floating text labels that are drawn for one frame and then go back to a shared pool. Draw
 * takes a label from the pool, places it and gives it text, colour and a camera; late in the frame
 * the label turns to its camera, and the pool's routine takes it back at the end. The tests step
 * the harness to pass these points, and look at labels either right after drawing, before any
 * step, or after the frame is over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "diagnostics/debug/DebugFloatingText.h"
#include "platform/core/ObjectCensus.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using platform::Color;
using platform::Quaternion;
using platform::Ref;
using platform::Vector3;

namespace {

/// Draws `perFrame` labels in each frame's OnFrame and counts the pool's labels in use late in
/// the frame, after every draw of the frame.
class LabelDrawer final : public platform::Component {
    KELMO_OBJECT(LabelDrawer, platform::Component, "Tests.LabelDrawer")
public:
    int perFrame = 0;
    std::vector<int> inUseLate;

protected:
    void OnFrame() override {
        for (int i = 0; i < perFrame; ++i)
            DebugFloatingText::Draw(Vector3{static_cast<float>(i), 0.0f, 0.0f}, Vector3::zero(), "label",
                                    Color::white(), {});
    }
    void OnLateFrame() override { inUseLate.push_back(DebugFloatingTextPool::_pInstance()->_pActiveCount()); }
};

// Labels in the pool still exist, so counting objects isn't enough. A label counts as shown if it
// is active, parents included, and belongs to a scene.
std::vector<Ref<DebugFloatingText>> ShownLabels() {
    std::vector<Ref<DebugFloatingText>> shown;
    for (const Ref<DebugFloatingText>& label : platform::ObjectCensus::FindAll<DebugFloatingText>())
        if (label->sceneObject().activeInHierarchy() && label->sceneObject().scene())
            shown.push_back(label);
    return shown;
}

Ref<platform::Transform> Camera(Vector3 position, Vector3 euler, float scale = 1.0f) {
    auto camera = platform::SceneObject::Create("Camera");
    camera->transform().SetPosition(position);
    camera->transform().SetEulerAngles(euler);
    camera->transform().SetLocalScale(Vector3::one() * scale);
    return Ref<platform::Transform>(camera->transform());
}

}  // namespace

TEST(DebugFloatingText, LabelsDrawnInAFrameAreGoneBeforeTheNext) {
    kelmo::test::EngineHarness h;
    auto drawer = platform::SceneObject::Create("Drawer")->AddComponent<LabelDrawer>();
    drawer->perFrame = 2;
    h.Step();
    drawer->perFrame = 0;
    h.Step();
    // The late count is taken before the pool collects, so it sees both labels of the first frame.
    // The 0 proves they were taken back before the second frame's count.
    EXPECT_EQ(drawer->inUseLate, (std::vector<int>{2, 0}));
    EXPECT_TRUE(ShownLabels().empty());

    // The pool is one surviving object named after its type, set up from the template.
    const Ref<DebugFloatingTextPool> pool = DebugFloatingTextPool::_pInstance();
    EXPECT_EQ(pool->sceneObject().name(), "DebugFloatingTextPool");
    EXPECT_EQ(pool->_pPoolSize(), 16);
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();

    // Disabled, the pool's routine takes this frame's labels back once more, then ends.
    pool->SetEnabled(false);
    drawer->perFrame = 1;
    h.Step();
    EXPECT_TRUE(ShownLabels().empty());
    // The routine has ended by now, so the one label drawn in each of these two frames stays: 2 in
    // all.
    h.Step(2);
    EXPECT_EQ(ShownLabels().size(), 2u);
    // Enabling starts the collecting again, and it also picks up the labels left over from the
    // disabled time.
    pool->SetEnabled(true);
    drawer->perFrame = 0;
    h.Step();
    EXPECT_TRUE(ShownLabels().empty());
}

TEST(DebugFloatingText, LabelTakesTextColourAndPlacementAndFacesItsCamera) {
    kelmo::test::EngineHarness h;
    // The camera rolled a quarter turn and scaled: (0, 1, 0) in its space is (-2, 0, 0).
    const Ref<platform::Transform> camera = Camera({10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}, 2.0f);
    DebugFloatingText::Draw({0.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, "Depth 12", Color::red(), camera);
    const std::vector<Ref<DebugFloatingText>> shown = ShownLabels();
    ASSERT_EQ(shown.size(), 1u);
    const DebugFloatingText& label = *shown[0];
    // The offset is turned and scaled by the camera but not moved by it: the camera's x = 10
    // doesn't appear in the result.
    EXPECT_VECTOR3_NEAR(label.transform().position(), (Vector3{-2.0f, 0.0f, 5.0f}), 1e-4f);
    ASSERT_TRUE(label._uiText);
    EXPECT_EQ(label._uiText->text(), "Depth 12");
    EXPECT_EQ(label._uiText->color(), Color::red());
    EXPECT_VECTOR3_NEAR(label.transform().forward(), camera->forward(), 1e-5f);
    EXPECT_VECTOR3_NEAR(label.transform().up(), camera->up(), 1e-5f);

    // Without a camera the offset is ignored and the template's rotation stays.
    DebugFloatingText::Draw({1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}, "plain", Color::white(), {});
    for (const Ref<DebugFloatingText>& other : ShownLabels()) {
        // No frame has passed, so the first label is still shown and has to be skipped.
        if (other != shown[0]) {
            EXPECT_VECTOR3_NEAR(other->transform().position(), (Vector3{1.0f, 2.0f, 3.0f}), 1e-5f);
            EXPECT_TRUE(other->transform().rotation() == Quaternion::identity());
        }
    }
}

TEST(DebugFloatingText, SameCameraTurnsTheLabelOnlyLateInTheFrame) {
    kelmo::test::EngineHarness h;
    const Ref<platform::Transform> camera = Camera(Vector3::zero(), {0.0f, 30.0f, 0.0f});
    // Taken from the pool directly instead of through Draw, so that SetCamera can be called on its
    // own and repeated.
    const Ref<DebugFloatingText> label = DebugFloatingTextPool::_pInstance()->InstantiateTyped();
    ASSERT_TRUE(label);
    label->SetCamera(camera);
    const Quaternion facing = label->transform().rotation();
    EXPECT_VECTOR3_NEAR(label->transform().forward(), camera->forward(), 1e-5f);

    camera->SetEulerAngles({0.0f, 120.0f, 10.0f});
    // Setting a new camera turns the label at once, but setting the one it already has leaves the
    // rotation alone until late in the frame.
    label->SetCamera(camera);
    EXPECT_TRUE(label->transform().rotation() == facing) << "the same camera does not turn it at once";
    h.Step();
    EXPECT_VECTOR3_NEAR(label->transform().forward(), camera->forward(), 1e-5f);
    // The up direction is compared too, because forward alone would miss the camera's roll of 10
    // degrees.
    EXPECT_VECTOR3_NEAR(label->transform().up(), camera->up(), 1e-5f);
    EXPECT_FALSE(label->sceneObject().activeSelf()) << "back in the pool at the frame's end";
}

// With the fixture configuration the pool has no template and stays uninitialised, so Draw has to
// cope with getting no label.
TEST(DebugFloatingText, WithoutItsTemplateDrawShowsNothing) {
    kelmo::test::EngineHarness h(kelmo::test::EngineHarness::FixtureConfig());
    DebugFloatingText::Draw(Vector3::zero(), Vector3::zero(), "lost", Color::white(), {});
    h.Step();
    EXPECT_TRUE(ShownLabels().empty());
    EXPECT_FALSE(DebugFloatingTextPool::_pInstance()->_pIsInitialised());

    // A label without a text component takes text and colour silently.
    auto bare = platform::SceneObject::Create("Bare")->AddComponent<DebugFloatingText>();
    // Drops whatever was logged up to here, so the check below sees just the two setters.
    h.log().Clear();
    bare->SetText("x");
    bare->SetColour(Color::red());
    EXPECT_TRUE(h.log().entries().empty());
}
