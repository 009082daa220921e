/*
 * Checks the immediate mode GUI: text measuring, nested areas and scroll views, layout, button
 * presses and misuse. Drawing calls made between BeginPass and EndPass are recorded with their
 * final screen rectangle, color, style and enabled state, and the tests read that recording
 * through Gui::calls(). Some tests open passes by hand; others let the engine run them by stepping
 * frames with a GuiProbe in the scene. The pass type decides what a call does: layout measures,
 * press looks for a button, repaint gives the final places.
 */
#include "platform/gui/Gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputDriver.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// Runs whatever the test gives it in each GUI event.
class GuiProbe : public Component {
    KELMO_OBJECT(GuiProbe, Component, "Tests.GuiProbe")
public:
    std::function<void()> draw;
    // Filled before draw runs, so events are counted even for a probe without a draw function.
    std::vector<GuiEventType> events;

protected:
    void OnGui() override {
        events.push_back(Gui::currentEvent());
        if (draw)
            draw();
    }
};

// Has no OnGui, as the counterpart to GuiProbe when the callback flags of a type are checked.
class Quiet : public Component {
    KELMO_OBJECT(Quiet, Component, "Tests.GuiQuiet")
};

// Keeps the order in which the calls were made, so tests can pick a rectangle by its index.
std::vector<Rect> Rects(std::span<const GuiCall> calls, GuiCallKind kind) {
    std::vector<Rect> out;
    for (const GuiCall& call : calls) {
        if (call.kind == kind)
            out.push_back(call.rect);
    }
    return out;
}

}  // namespace

TEST(GuiStyle, MeasuresByTheMonospaceMetric) {
    // The line size is that of the widest line without wrapping; the height is measured after
    // wrapping at width. At size 16, "hello world" is 11 * 8 = 88 wide, so at 80 it breaks at the
    // space into two lines, 40 high. A word too long is split: 25 letters at 10 a line need 3
    // lines. A width below one character still places one per line. An empty text keeps one line,
    // a trailing break adds one, and the fish counts as one character.
    struct Case {
        std::string text;
        int fontSize;
        Vector2 line;
        float width;  // for the wrapped height
        float height;
    };
    // Size 16: 8 pixels a character, 20 a line; size 20: 10 and 25.
    const std::vector<Case> cases = {
        {"", 16, {0, 20}, 100, 20},
        {"abc", 16, {24, 20}, 100, 20},
        {"ab\ncdef", 16, {32, 40}, 100, 40},
        {"a\r\nb", 16, {8, 40}, 100, 40},
        {"trailing\n", 16, {64, 40}, 100, 40},
        {"Fisch\U0001F41F", 16, {48, 20}, 100, 20},
        {"abcd", 20, {40, 25}, 100, 25},
        {"hello world", 16, {88, 20}, 80, 40},
        {"hello wor", 16, {72, 20}, 80, 20},
        {"hello  world", 16, {96, 20}, 88, 40},
        {"abcdefghijklmnopqrstuvwxy", 16, {200, 20}, 80, 60},
        {"aa\nbb cc", 16, {40, 40}, 40, 40},
        {"one two three", 16, {104, 20}, 40, 60},
        {"ab", 16, {16, 20}, 3, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " @" + std::to_string(c.width));
        GuiStyle style{.fontSize = c.fontSize};
        EXPECT_EQ(style.MeasureLine(c.text), c.line);
        EXPECT_FLOAT_EQ(style.HeightAtWidth(c.text, c.width), c.height);
    }
    // The size comes from the style, else its font, else the default.
    EXPECT_EQ((GuiStyle{.font = Font::FromSystemFont("Arial", 10)}).EffectiveFontSize(), 10);
    EXPECT_EQ((GuiStyle{.font = Font::FromSystemFont("Arial", 10), .fontSize = 30}).EffectiveFontSize(), 30);
    EXPECT_EQ(GuiStyle{}.EffectiveFontSize(), GuiStyle::kDefaultFontSize);

    GuiSkin skin;
    skin.customStyles.push_back(GuiStyle{.name = "title", .fontSize = 40});
    ASSERT_NE(skin.FindStyle("title"), nullptr);
    EXPECT_EQ(skin.FindStyle("title")->fontSize, 40);
    // Built-in styles are found by a spaced, lower case name, and the pointer leads to the skin's
    // own member, not to a copy.
    EXPECT_EQ(skin.FindStyle("vertical scroll bar"), &skin.scrollBarVertical);
    EXPECT_EQ(skin.FindStyle("missing"), nullptr);
}

TEST(Gui, AreasAndScrollViewsMoveWhatIsDrawnInside) {
    kelmo::test::EngineHarness h;
    Gui::BeginPass(GuiEventType::Repaint);
    Gui::BeginArea({10, 20, 500, 500});
    Gui::Label({5, 5, 50, 10}, "in area");
    // Content 400 high in a view 100 high: a vertical bar of 15 shows, the width still fits.
    const Vector2 scroll = Gui::BeginScrollView({100, 100, 200, 100}, {0, 30}, {0, 0, 180, 400});
    Gui::SetColor(Color::red());
    Gui::Label({0, 50, 100, 20}, "scrolled");
    Gui::BeginArea({10, 10, 50, 50});
    // Affects the calls that follow, so the box is recorded as disabled while the earlier
    // "scrolled" label stays enabled.
    Gui::SetEnabled(false);
    Gui::Box({1, 2, 3, 4}, "deepest");
    Gui::EndArea();
    Gui::EndScrollView();
    Gui::EndArea();
    Gui::Label({0, 0, 10, 10}, "outside");
    // Clamping: never below 0, never past the content; both bars take their size off the view.
    const Vector2 low = Gui::BeginScrollView({0, 0, 200, 100}, {-5, -5}, {0, 0, 180, 400});
    Gui::EndScrollView();
    const Vector2 high = Gui::BeginScrollView({0, 0, 200, 100}, {1000, 1000}, {0, 0, 400, 400});
    Gui::EndScrollView();
    Gui::EndPass();

    EXPECT_EQ(scroll, Vector2(0, 30));
    EXPECT_EQ(low, Vector2(0, 0));
    // Both bars show, so 185 by 85 of the view is left for content. The furthest scroll is what
    // does not fit: 400 - 185 = 215 across and 400 - 85 = 315 down.
    EXPECT_EQ(high, Vector2(400 - 185, 400 - 85));
    const std::vector<Rect> labels = Rects(Gui::calls(), GuiCallKind::Label);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], Rect(15, 25, 50, 10));
    // Across 10 + 100 + 0 = 110, down 20 + 100 - 30 + 50 = 140.
    EXPECT_EQ(labels[1], Rect(110, 140, 100, 20));  // area + view - scroll
    EXPECT_EQ(labels[2], Rect(0, 0, 10, 10));
    const std::vector<Rect> boxes = Rects(Gui::calls(), GuiCallKind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    // The inner area adds its own offset to the scrolled origin: across 10 + 100 + 10 + 1 = 121,
    // down 20 + 100 - 30 + 10 + 2 = 102.
    EXPECT_EQ(boxes[0], Rect(121, 102, 3, 4));
    // The bar sits at the right edge of the view, 10 + 100 + 200 - 15 = 295, and does not move
    // with the content.
    EXPECT_EQ(Rects(Gui::calls(), GuiCallKind::ScrollBar).front(), Rect(295, 120, 15, 100));

    // What each call recorded besides its place.
    for (const GuiCall& call : Gui::calls()) {
        if (call.text == "scrolled") {
            EXPECT_EQ(call.color, Color::red());
            EXPECT_TRUE(call.enabled);
            EXPECT_EQ(call.style.name, "label");
        }
        if (call.text == "deepest") {
            EXPECT_FALSE(call.enabled);
            EXPECT_EQ(call.style.name, "box");
        }
    }
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST(Gui, LayoutCallsStackAndLayoutScrollViewsClampToTheirMeasuredContent) {
    kelmo::test::EngineHarness h;
    std::vector<Vector2> returned;
    // Both passes must make the same calls, because the repaint relies on the content size
    // measured in the layout pass.
    auto draw = [&](GuiEventType type) {
        Gui::BeginPass(type);
        Gui::BeginArea({100, 0, 300, 300});
        Gui::LayoutLabel("fixed", nullptr, 100, 20);
        Gui::LayoutLabel("b");  // measured: 8 wide, one line high
        returned.push_back(Gui::BeginLayoutScrollView({0, 100}, 200, 50));
        for (int i = 0; i < 5; ++i)
            Gui::LayoutLabel("row", nullptr, 100, 20);
        Gui::EndLayoutScrollView();
        Gui::LayoutLabel("after", nullptr, 100, 20);
        Gui::EndArea();
        Gui::EndPass();
    };
    draw(GuiEventType::Layout);
    draw(GuiEventType::Repaint);
    // The layout event keeps the position; the repaint clamps it to 100 - 50.
    EXPECT_EQ(returned, (std::vector<Vector2>{{0, 100}, {0, 50}}));
    const std::vector<Rect> labels = Rects(Gui::calls(), GuiCallKind::Label);
    // Two labels before the view, five rows and one after it: the recording holds a single pass,
    // not both.
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels[0], Rect(100, 0, 100, 20));
    EXPECT_EQ(labels[1], Rect(100, 20, 8, 20));
    // The view starts at 40, below two labels of 20. Scrolled by 50, its first row lies at -10,
    // and the fifth is 4 * 20 = 80 further down.
    EXPECT_EQ(labels[2], Rect(100, 40 - 50, 100, 20));
    EXPECT_EQ(labels[6], Rect(100, 40 - 50 + 80, 100, 20));
    // The view takes up its own height of 50, not the 100 of its content, so the next label lies
    // at 40 + 50 = 90.
    EXPECT_EQ(labels[7], Rect(100, 90, 100, 20));
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST(Gui, APressReachesOnlyTheFirstEnabledButtonUnderItOnce) {
    kelmo::test::EngineHarness h;
    std::vector<std::string> pressed;
    bool disableFirst = false;
    Ref<GuiProbe> probe = SceneObject::Create("Gui")->AddComponent<GuiProbe>();
    // Captures by reference, so changing disableFirst between frames changes what the next frame
    // draws.
    probe->draw = [&] {
        Gui::SetEnabled(!disableFirst);
        if (Gui::Button({0, 0, 100, 100}, "first"))
            pressed.push_back("first");
        Gui::SetEnabled(true);
        if (Gui::Button({50, 0, 100, 100}, "second"))
            pressed.push_back("second");
        if (Gui::Button({300, 300, 100, 100}, "far"))
            pressed.push_back("far");
        // A button scrolled out of its view is not reached where it would lie.
        Gui::BeginScrollView({500, 0, 100, 100}, {0, 0}, {0, 0, 100, 400});
        if (Gui::Button({0, 200, 85, 50}, "hidden"))
            pressed.push_back("hidden");
        Gui::EndScrollView();
    };
    // The input layer counts from the bottom left corner, the GUI from the top left.
    auto tap = [&](Vector2 gui) {
        h.engine().inputDriver().Tap(0, {gui.x, static_cast<float>(Screen::height()) - gui.y});
    };
    h.Step(1);
    // Without a press a frame has just these two events.
    EXPECT_EQ(probe->events, (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::Repaint}));

    // The point lies in both overlapping buttons, and the one drawn first takes it. Four frames
    // cover the whole tap, so a second hit from a finger still down would show.
    tap({60, 50});
    h.Step(4);
    EXPECT_EQ(pressed, (std::vector<std::string>{"first"}));
    probe->events.clear();
    tap({60, 50});
    h.Step(1);
    // The press event comes after the layout and before the repaint of the frame in which the
    // finger goes down.
    EXPECT_EQ(probe->events,
              (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::Press, GuiEventType::Repaint}));
    h.Step(3);

    disableFirst = true;
    tap({60, 50});
    // Unclipped, the button would cover 500 to 585 across and 200 to 250 down, but its view ends
    // at 100. Both taps use finger 0, so the second follows when the first is done.
    tap({520, 220});  // on the hidden button's place, below the view
    h.Step(6);
    EXPECT_EQ(pressed, (std::vector<std::string>{"first", "first", "second"}));

    // A press a test queues, in a pass it opens itself; the recording marks the pressed button.
    disableFirst = false;
    Gui::QueuePress({350, 350});
    Gui::BeginPass(GuiEventType::Press);
    // Called directly, because a pass opened by hand does not go through the components.
    probe->draw();
    Gui::EndPass();
    EXPECT_EQ(pressed.back(), "far");
    int marked = 0;
    for (const GuiCall& call : Gui::calls())
        marked += call.pressed ? 1 : 0;
    EXPECT_EQ(marked, 1);
    // The press was used up with its pass.
    Gui::BeginPass(GuiEventType::Press);
    probe->draw();
    Gui::EndPass();
    // Still first, first, second and far: the same drawing in a new press pass finds no press
    // left.
    EXPECT_EQ(pressed.size(), 4u);
}

TEST(Gui, OnlyEnabledComponentsOfActiveObjectsDraw) {
    kelmo::test::EngineHarness h;
    Ref<GuiProbe> on = SceneObject::Create("On")->AddComponent<GuiProbe>();
    Ref<GuiProbe> off = SceneObject::Create("Off")->AddComponent<GuiProbe>();
    Ref<GuiProbe> hidden = SceneObject::Create("Hidden")->AddComponent<GuiProbe>();
    off->SetEnabled(false);
    hidden->sceneObject().SetActive(false);
    h.Step(2);
    // Two frames with a layout and a repaint each.
    EXPECT_EQ(on->events.size(), 4u);
    EXPECT_TRUE(off->events.empty());
    EXPECT_TRUE(hidden->events.empty());
    // The flags belong to the type and name the frame callbacks it has, so a type without any
    // shows 0.
    EXPECT_EQ(GuiProbe::StaticType().frameCallbacks, kOnGui);
    EXPECT_EQ(Quiet::StaticType().frameCallbacks, 0);
}

TEST(Gui, MisuseIsLoggedAndIgnored) {
    kelmo::test::EngineHarness h;
    Gui::Label({0, 0, 10, 10}, "outside");
    // Outside a pass a button reports no press, so a caller's click code does not run.
    EXPECT_FALSE(Gui::Button({0, 0, 10, 10}, "outside"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[Gui] Label outside a GUI pass"));
    Gui::BeginPass(GuiEventType::Repaint);
    Gui::EndArea();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[Gui] EndArea without its begin"));
    Gui::BeginScrollView({0, 0, 10, 10}, {0, 0}, {0, 0, 10, 10});
    // Closing with the wrong kind leaves the scroll view open, which is why EndPass still has
    // something to report.
    Gui::EndArea();  // not the innermost group
    Gui::EndPass();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[Gui] An area or scroll view was left open"));
    // The label and button made outside the pass are not recorded. The content is exactly as large
    // as its view, so no scroll bar adds a call either.
    EXPECT_TRUE(Gui::calls().size() == 1u && Gui::calls()[0].kind == GuiCallKind::ScrollView);
}
