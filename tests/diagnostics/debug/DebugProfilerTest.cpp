/*
 * Tests the profiler in two ways: as a host component that draws itself in the engine loop, and as
 * a bare DebugProfiler driven by hand. In the fixture tests a driver component runs the test's
 * marks once per stepped frame, and the outcome is read back as the text of the GUI box. Inside
 * those marks the clock moves only when a test adds time to it, so the expected milliseconds are
 * exact. Place must run before a test uses host or driver. The bare tests call Reset before their
 * marks, then look at the captured log, the GUI calls or the section pointers.
 */
#include "diagnostics/debug/DebugProfilerBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "diagnostics/debug/DebugProfiler.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using VeskaEngine::DebugProfilerBase;
using VeskaEngine::MainProfiler;

namespace {

// Steps the engine's real time inside the frame, as work between two marks would.
void Spend(double seconds) {
    // Writes the shared engine clock directly, so a section left open across the call grows by
    // this amount and no test has to sleep.
    Time::State().realTime += seconds;
}

// Runs the test's marks on the host profiler in each frame.
class ProfiledWork : public Component {
    KELMO_OBJECT(ProfiledWork, Component, "Tests.ProfiledWork")
public:
    Ref<DebugProfilerBase> host;
    // Stays installed from one step to the next, so a test that wants a quiet frame has to clear
    // it.
    std::function<void(DebugProfilerBase&)> work;

protected:
    void OnFrame() override {
        // A test that steps without setting work still runs this each frame, and calling an empty
        // std::function would throw.
        if (work && host)
            work(*host);
    }
};

class DebugProfilerTest : public testing::Test {
public:
    kelmo::test::EngineHarness h;
    Ref<DebugProfilerBase> host;
    Ref<ProfiledWork> driver;

    // The limit counts the root as well, so Place(2) leaves room for a single section.
    void Place(int maxSections = 128) {
        host = SceneObject::Create("Profiler")
                   ->AddComponent<DebugProfilerBase>(
                       [maxSections](DebugProfilerBase& p) { p.SetMaxSections(maxSections); });
        driver = SceneObject::Create("Work")->AddComponent<ProfiledWork>();
        driver->host = host;
    }
    // The text of the profiler's box in the last repaint.
    static std::string BoxText() {
        for (const GuiCall& call : Gui::calls()) {
            if (call.kind == GuiCallKind::Box)
                return call.text;
        }
        // Differs from an empty string, so a missing box cannot pass for a box with no sections.
        return "<no box>";
    }
    // The box text without its first line (the root's time depends on the frame).
    static std::string BelowRoot() {
        const std::string text = BoxText();
        // If there is no newline, find gives npos and npos + 1 wraps to 0, so "<no box>" comes
        // back whole. For "root:16.67ms\n" alone the result is empty.
        return text.substr(text.find('\n') + 1);
    }
};

TEST_F(DebugProfilerTest, AFrameWithNothingMeasuredShowsTheRootAlone) {
    Place();
    h.Step(2);
    // 16.67 ms is a sixtieth of a second, rounded to two decimals.
    EXPECT_EQ(BoxText(), "root:16.67ms\n");
    const std::span<const GuiCall> calls = Gui::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rect,
              Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    EXPECT_EQ(calls[0].backgroundColor, Color(0, 0, 0, 0.5f));
    // The product comes before the division because 20 / 1000 is 0 in integers; a height of 1080
    // gives 21.
    EXPECT_EQ(calls[0].style.fontSize, Screen::height() * 20 / 1000);
    EXPECT_EQ(calls[0].style.textColor, Color::white());
    EXPECT_TRUE(calls[0].style.background);
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(DebugProfilerTest, TheSameLabelTwiceIsOneLineWithAccumulatedOrLastTime) {
    Place();
    driver->work = [](DebugProfilerBase& p) {
        p.BeginSection("A");
        Spend(0.002);
        p.EndSection();
        p.BeginSection("A");
        Spend(0.003);
        p.EndSection();
    };
    h.Step(1);
    EXPECT_EQ(BelowRoot(), "  A:5.00ms\n");
    // From here the line shows the latest run of A alone: 3 ms instead of 2 + 3.
    host->_pIsShowAccumulated(false);
    h.Step(1);
    EXPECT_EQ(BelowRoot(), "  A:3.00ms\n");
}

// The rows share one host and run in order, so each also shows that sections of the row before,
// such as P and its splits, do not reach the next frame.
TEST_F(DebugProfilerTest, SplitsAndCounters) {
    struct Case {
        std::string label;
        std::function<void(DebugProfilerBase&)> work;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"three splits under a closed parent",
         [](DebugProfilerBase& p) {
             // The second argument opens a first split inside P, and each SplitSection ends the
             // running split and starts the next at the same depth. P covers them all: 1 + 2 + 1 =
             // 4 ms.
             p.BeginSection("P", "s1");
             Spend(0.001);
             p.SplitSection("s2");
             Spend(0.002);
             p.SplitSection("s3");
             Spend(0.001);
             // One end closes both s3 and P, which is why "after" is printed beside P and not
             // below it.
             p.EndSection();
             p.BeginSection("after");
             p.EndSection();
         },
         "  P:4.00ms\n    s1:1.00ms\n    s2:2.00ms\n    s3:1.00ms\n  after:0.00ms\n"},
        {"a split outside a split section does nothing",
         [](DebugProfilerBase& p) {
             p.BeginSection("Q");
             // Q was begun without a split label, so there is nothing to switch. This case is
             // silent, as the empty log after the loop confirms, unlike a split with no section
             // open at all.
             p.SplitSection("ignored");
             p.EndSection();
         },
         "  Q:0.00ms\n"},
        {"a counter at 3",
         [](DebugProfilerBase& p) {
             p.BeginSection("C");
             p.Increment("hits");
             p.Increment("hits");
             p.Increment("hits");
             p.SetInt("size", 7);
             p.EndSection();
         },
         "  C:0.00ms\n    hits:3\n    size:7\n"},
        {"cleared by a new begin",
         [](DebugProfilerBase& p) {
             p.BeginSection("C");
             p.Increment("hits");
             p.EndSection();
             // A second begin in the same frame drops the counters of the first run, although the
             // times of both runs are added up by default.
             p.BeginSection("C");
             p.EndSection();
         },
         "  C:0.00ms\n"},
    };
    Place();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        driver->work = c.work;
        h.Step(1);
        EXPECT_EQ(BelowRoot(), c.expected);
    }
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(DebugProfilerTest, APoolOfTwoHoldsTheRootAndOneSection) {
    Place(2);
    driver->work = [](DebugProfilerBase& p) {
        p.BeginSection("A");
        p.BeginSection("B");  // no section left: skipped
        // A is still the current section because B never opened, so these 2 ms count for A.
        Spend(0.002);
        p.EndSection();  // ends A
    };
    h.Step(1);
    EXPECT_EQ(BelowRoot(), "  A:2.00ms\n");
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(DebugProfilerTest, AnOpenSectionAtTheEndOfTheFrameIsAFinalizeError) {
    Place();
    driver->work = [](DebugProfilerBase& p) {
        p.BeginSection("open");
        Spend(0.001);
    };
    h.Step(1);
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[DebugProfiler] Finalize error"));
    // The 1 ms spent is missing because a section's time is added when it ends, and this one never
    // did.
    EXPECT_EQ(BelowRoot(), "  open:0.00ms\n") << "drawn unfinished, then reset";
    // A frame without marks has to come out empty, or the unfinished section was carried over.
    driver->work = nullptr;
    h.log().Clear();
    h.Step(1);
    EXPECT_EQ(BelowRoot(), "");
    EXPECT_TRUE(h.log().entries().empty());
}

TEST_F(DebugProfilerTest, ADisabledHostForwardsNothingAndDrawsNothing) {
    Place();
    h.Step(1);
    // Disabling switches off the host's whole scene object, so its drawing stops along with the
    // forwarding.
    host->_pIsEnabled(false);
    EXPECT_FALSE(host->_pIsEnabled());
    EXPECT_FALSE(host->sceneObject().activeSelf());
    const DebugProfiler& profiler = *host->profiler();
    // Compared by address: a forwarded BeginSection would make a new section current.
    const auto* before = profiler._pCurrSection();
    host->BeginSection("ignored");
    host->Increment("ignored");
    EXPECT_EQ(profiler._pCurrSection(), before);
    // The list must be empty even though the first step drew a box, so it holds no leftovers from
    // earlier frames.
    h.Step(1);
    EXPECT_TRUE(Gui::calls().empty());
    host->_pIsEnabled(true);
    h.Step(1);
    EXPECT_EQ(Gui::calls().size(), 1u);
}

TEST_F(DebugProfilerTest, TheMainProfilerIsOneInactiveSurvivingObject) {
    Ref<MainProfiler> first = MainProfiler::_pInstance();
    // Counted after the first access, which may create the object; the second access must add
    // none.
    const std::size_t objects = h.engine().liveObjectCount();
    Ref<MainProfiler> second = MainProfiler::_pInstance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(h.engine().liveObjectCount(), objects);
    EXPECT_EQ(first->sceneObject().name(), "VeskaEngine.MainProfiler");
    EXPECT_FALSE(first->_pIsEnabled());
    EXPECT_NE(first->profiler(), nullptr) << "its wake ran before it was deactivated";
    EXPECT_EQ(first->sceneObject().scene(), &h.engine().survivorScene());
    EXPECT_EQ(first->Dump(), "");
    first->_pIsEnabled(true);
    h.Step(2);
    EXPECT_EQ(BoxText(), "root:16.67ms\n");
}

TEST(DebugProfiler, RenderingRestoresTheBackgroundColour) {
    kelmo::test::EngineHarness h;
    DebugProfiler profiler(8);
    profiler.Reset();
    // Reset opens the root and FinalizeFrame closes it with no time in between, hence 0.00ms
    // below.
    profiler.FinalizeFrame();
    GuiStyle style{.name = "mine", .fontSize = 11};
    Gui::BeginPass(GuiEventType::Repaint);
    // Green is unlike the half-transparent black the box is drawn with, so a colour left behind by
    // RenderGui would show.
    Gui::SetBackgroundColor(Color::green());
    profiler.RenderGui({10, 20, 300, 400}, &style);
    EXPECT_EQ(Gui::backgroundColor(), Color::green());
    Gui::EndPass();
    ASSERT_EQ(Gui::calls().size(), 1u);
    EXPECT_EQ(Gui::calls()[0].text, "root:0.00ms\n");
    EXPECT_EQ(Gui::calls()[0].rect, Rect(10, 20, 300, 400));
    EXPECT_EQ(Gui::calls()[0].backgroundColor, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(Gui::calls()[0].style.name, "mine");
}

TEST(DebugProfiler, EndsAndSplitsWithoutAnOpenSectionWarnAndDoNothing) {
    kelmo::test::EngineHarness h;
    // With a limit of zero not even the root gets a section, so there is never a current one.
    DebugProfiler empty(0);
    empty.Reset();
    empty.EndSection();
    empty.SplitSection("s");
    empty.SetInt("n", 1);
    empty.FinalizeFrame();
    EXPECT_EQ(empty.Dump(), "");
    // EndSection and SplitSection account for both warnings; SetInt and FinalizeFrame say nothing
    // on an empty profiler.
    EXPECT_EQ(h.log().Count(LogType::Warning), 2u) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[DebugProfiler] EndSection without an open section"));
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[DebugProfiler] SplitSection without an open section"));

    // An extra end after a begin the full pool skipped: the root was ended in its place.
    h.log().Clear();
    DebugProfiler two(2);
    two.Reset();
    two.BeginSection("A");
    two.BeginSection("B");
    // The first end closes A, the second closes the root, and the third finds nothing open.
    two.EndSection();
    two.EndSection();
    EXPECT_EQ(two._pCurrSection(), nullptr);
    two.EndSection();
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "EndSection without an open section"));
    // The root is already gone, which FinalizeFrame reports with the same message as a section
    // left open.
    two.FinalizeFrame();
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[DebugProfiler] Finalize error"));
}

TEST(DebugProfiler, EndingWithADumpLogsTheSectionLineByLine) {
    kelmo::test::EngineHarness h;
    DebugProfiler profiler(8);
    profiler.Reset();
    profiler.BeginSection("outer");
    profiler.Increment("n");
    profiler.BeginSection("inner");
    profiler.EndSection();
    // Spent after inner has ended, so the time belongs to outer alone.
    Spend(0.004);
    // Passing true logs the section being ended, one entry for each line. The indent starts at
    // that section rather than at the root, and its counters come before its children.
    profiler.EndSection(true);
    const auto& entries = h.log().entries();
    ASSERT_EQ(entries.size(), 3u) << h.log().Dump();
    EXPECT_EQ(entries[0].message, "outer:4.00ms");
    EXPECT_EQ(entries[1].message, "  n:1");
    EXPECT_EQ(entries[2].message, "  inner:0.00ms");
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(profiler._pCurrSection(), profiler._pRootSection());
    // The full label joins the labels from the root down with slashes.
    EXPECT_EQ(profiler._pRootSection()->firstChild()->_fullLabel(), "root/outer");
}

}  // namespace
