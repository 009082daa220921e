#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;

TEST(RectTransform, CornersSurroundThePivotAndFollowTheTransform) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("Button");
    auto rt = object->AddComponent<RectTransform>([](RectTransform& r) {
        r.SetSizeDelta({200, 100});
        r.SetPivot({0, 1});  // top left at the origin
    });
    EXPECT_EQ(rt->rect(), Rect(0, -100, 200, 100));

    object->transform().SetPosition({10, 20, 5});
    object->transform().SetLocalScale({2, 2, 2});
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    EXPECT_VECTOR3_NEAR(corners[0], Vector3(10, -180, 5), 1e-4f);   // bottom left
    EXPECT_VECTOR3_NEAR(corners[1], Vector3(10, 20, 5), 1e-4f);     // top left
    EXPECT_VECTOR3_NEAR(corners[2], Vector3(410, 20, 5), 1e-4f);    // top right
    EXPECT_VECTOR3_NEAR(corners[3], Vector3(410, -180, 5), 1e-4f);  // bottom right

    rt->GetLocalCorners(corners);
    EXPECT_VECTOR3_NEAR(corners[2], Vector3(200, 0, 0), 1e-4f);
}
