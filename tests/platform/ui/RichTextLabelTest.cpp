#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/RichTextLabel.h"
#include "tests/platform/ui/UiFixtures.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::MakeCanvas;
using kelmo::test::MakeRect;

namespace {

TEST(RichTextLabel, TagsTakeNoRoomAndLinksKeepTheirIds) {
    kelmo::test::EngineHarness h;
    auto rt = SceneObject::Create("Label")->AddComponent<RectTransform>();
    auto label = rt->sceneObject().AddComponent<RichTextLabel>();
    label->SetText("<color=green>+3</color> <b>gold</b> <link=plain>a</link><link=\"q\">b</link> <x>");
    EXPECT_EQ(label->visibleText(), "+3 gold ab <x>");
    ASSERT_EQ(label->links().size(), 2u);
    EXPECT_EQ(label->LinkId(0), "plain");
    EXPECT_EQ(label->links()[1].id, "q");
    EXPECT_EQ(label->links()[1].firstCharacter, 9);
    EXPECT_EQ(label->links()[1].characterCount, 1);
    EXPECT_THROW(label->LinkId(2), IndexOutOfRangeError);
}

// 100 x 60 at the screen's centre, font 20: ten characters a line, lines 20 tall from the top
// edge at y 990; the rect's left edge at x 490.
//   line 0: "Tap here " (link a: "here", columns 4-7)
//   line 1: "or there " (link b starts: "there", columns 3-7, and the blank)
//   line 2: "now"       (link b goes on: columns 0-2)
TEST(RichTextLabel, LinkHitsFollowTheWrappedTextOnBothCanvasKinds) {
    kelmo::test::EngineHarness h;
    Screen::SetResolution(1080, 1920);
    auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    for (bool withCamera : {false, true}) {
        SCOPED_TRACE(withCamera ? "camera canvas" : "overlay canvas");
        auto canvas = MakeCanvas("Canvas", [&](Canvas& c) {
            if (withCamera) {
                c.SetRenderMode(RenderMode::ScreenSpaceCamera);
                c.SetWorldCamera(camera);
            }
        });
        auto rt = MakeRect("Label", *canvas, {0, 0}, {100, 60});
        auto label = rt->sceneObject().AddComponent<RichTextLabel>();
        label->SetFontSize(20);
        label->SetText("Tap <link=\"a\">here</link> or <link=\"b\">there now</link>");
        EXPECT_EQ(label->lineCount(), 3);
        const Ref<Camera> eventCamera = canvas->eventCamera();
        struct Probe {
            Vector3 at;
            int link;
        };
        const Probe probes[] = {
            {{535, 980, 0}, 0},   {{565, 989, 0}, 0},  {{575, 980, 0}, -1}, {{505, 980, 0}, -1},
            {{525, 960, 0}, 1},   {{575, 960, 0}, 1},  {{495, 940, 0}, 1},  {{525, 940, 0}, -1},
            {{535, 1000, 0}, -1}, {{535, 920, 0}, -1},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(testing::Message() << p.at.x << ", " << p.at.y);
            EXPECT_EQ(label->LinkIndexAt(p.at, eventCamera), p.link);
        }
        EXPECT_EQ(label->LinkId(label->LinkIndexAt({495, 940, 0}, eventCamera)), "b");
        // A narrower rect wraps again: "here" moves to a line of its own.
        rt->SetSizeDelta({60, 100});
        EXPECT_EQ(label->LinkIndexAt({515, 980, 0}, eventCamera), 0);  // left edge 510, line 1
        DestroyNow(Ref<Object>(&canvas->sceneObject()));
    }
}

}  // namespace
