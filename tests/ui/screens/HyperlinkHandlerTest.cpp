/*
 * Taps a rich text label through the engine's input driver and checks where the address of the hit
 * link ends up. The fixture builds the event system, canvas and label, and each test taps screen
 * points and then reads the opener, the log or its own lists. A link has three possible takers,
 * tried in order: subscribers of the handler, then the static override, then the platform opener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/UrlOpener.h"
#include "platform/input/InputDriver.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiInputModule.h"
#include "tests/platform/ui/UiFixtures.h"
#include "tests/support/EngineHarness.h"
#include "ui/screens/HyperlinkHandler.h"

using namespace platform;
using VeskaEngine::HyperlinkHandler;

namespace {

// A label over the screen's centre with two links: a web address under (535, 980), and a
// file path under (525, 960).
struct LinkFixture {
    kelmo::test::EngineHarness h;
    Ref<HyperlinkHandler> handler;

    LinkFixture() {
        auto events = SceneObject::Create("EventSystem");
        events->AddComponent<UiEventSystem>();
        events->AddComponent<UiInputModule>();
        auto canvas = kelmo::test::MakeCanvas("Canvas");
        auto rect = kelmo::test::MakeRect("Label", *canvas, {0, 0}, {100, 60});
        auto label = rect->sceneObject().AddComponent<RichTextLabel>();
        label->SetFontSize(20);
        label->SetText(
            "Tap <link=\"https://kelmo.example/help\">here</link> or <link=\"file:///etc/passwd\">there "
            "now</link>");
        handler = rect->sceneObject().AddComponent<HyperlinkHandler>();
        h.Step();
    }
    void Tap(Vector2 at) {
        // The driver only holds the tap; the frames stepped after it let the input module turn it
        // into a click on the label.
        h.engine().inputDriver().Tap(0, at);
        h.Step(3);
    }
};

TEST(HyperlinkHandler, ATappedWebLinkOpensAndOtherAddressesAreRefused) {
    LinkFixture f;
    f.Tap({535, 980});
    EXPECT_EQ(UrlOpener::opened(), (std::vector<std::string>{"https://kelmo.example/help"}));
    f.Tap({600, 900});  // no link there
    f.Tap({525, 960});
    EXPECT_EQ(UrlOpener::opened().size(), 1u);
    // One error over all three taps: the refused file address accounts for it, so the miss at
    // (600, 900) has to stay silent.
    EXPECT_EQ(f.h.log().Count(LogType::Error), 1u) << f.h.log().Dump();
}

TEST(HyperlinkHandler, TheOverrideOrTheSubscribersTakeTheLinkInstead) {
    LinkFixture f;
    std::vector<std::string> overridden;
    HyperlinkHandler::SetOpenURLFunction([&](const std::string& link) { overridden.push_back(link); });
    // The override receives even the file address, so the refusal applies only on the way to the
    // opener.
    f.Tap({525, 960});
    EXPECT_EQ(overridden, (std::vector<std::string>{"file:///etc/passwd"}));

    std::vector<std::string> handled;
    f.handler->_OnHandleLink.Subscribe(Delegate<void(const std::string&)>::Keyed(
        1, [&](const std::string& link) { handled.push_back(link); }, Ref<Object>(f.handler)));
    f.Tap({535, 980});
    EXPECT_EQ(handled, (std::vector<std::string>{"https://kelmo.example/help"}));
    EXPECT_EQ(overridden.size(), 1u);
    EXPECT_TRUE(UrlOpener::opened().empty());
    // The override is static and captures a local vector by reference, so it must be cleared
    // before this test returns or a later tap would write into a dead object.
    HyperlinkHandler::SetOpenURLFunction({});
}

}  // namespace
