/*
 * Checks how the dpad navigation chooses, moves and drops the focus as screens are shown, changed
 * and exited. Fake screens and elements supply rectangles, depths and blocking flags, and write
 * their focus callbacks to a journal whose order can be compared. A screen goes through
 * OnShowScreen and OnShowScreenComplete before its elements can take the focus. After a test
 * changes a fake directly, it reports this through OnScreenLayoutChanged, and then checks the
 * focused element's name.
 */
#include "ui/input/DpadUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using VeskaEngine::DpadUI;

namespace {

// Screens and elements that record their focus callbacks into one shared journal.
struct Journal {
    // Elements and screens append to the same list, so the order of callbacks between them can be
    // checked too.
    std::vector<std::string> lines;
};

// An element whose state the test sets directly. `rect` is what the navigation reads and
// `layoutRect` is where the element really is; they start equal and differ once a test moves the
// element, until RefreshRect copies the new place. The journal is held by reference and must
// outlive the element.
class FakeElement : public DpadUI::IElement {
public:
    FakeElement(std::string name, DpadUI::IScreen* screen, Rect rect, Journal& journal)
        : name(std::move(name)), screen(screen), rect(rect), layoutRect(rect), journal(journal) {}

    DpadUI::IScreen* _pScreen() override { return screen; }
    Rect _pRect() const override { return rect; }
    int _pDepth() const override { return depth; }
    bool _pIsVisible() const override { return visible; }
    // The rectangle follows the layout only when asked to recompute it.
    void RefreshRect() override { rect = layoutRect; }
    void OnGainedFocus() override { journal.lines.push_back(name + " gained"); }
    void OnLostFocus() override { journal.lines.push_back(name + " lost"); }

    std::string name;
    DpadUI::IScreen* screen;
    Rect rect;
    Rect layoutRect;
    int depth = 0;
    bool visible = true;
    Journal& journal;
};

// A screen that owns its elements and answers from public fields. Changing a field or adding an
// element tells the navigation nothing; the test has to report it.
class FakeScreen : public DpadUI::IScreen {
public:
    FakeScreen(std::string name, Journal& journal, int depth = 0, bool blocking = false)
        : name(std::move(name)), depth(depth), blocking(blocking), journal(journal) {}

    FakeElement* Add(const std::string& elementName, Rect rect) {
        // Elements are held by pointer, so the returned address stays valid when the vector grows.
        elements.push_back(std::make_unique<FakeElement>(elementName, this, rect, journal));
        return elements.back().get();
    }

    int _pElementCount() const override { return static_cast<int>(elements.size()); }
    // The index is not checked here; it must lie between 0 and _pElementCount() - 1.
    DpadUI::IElement* GetElement(int i) override { return elements[static_cast<std::size_t>(i)].get(); }
    DpadUI::IElement* _pInitialFocusElement() override { return initialFocus; }
    int _pDepth() const override { return depth; }
    bool _pIsBlocking() const override { return blocking; }
    bool _pIsScrollingHorizontal() const override { return scrollsHorizontally; }
    bool _pIsScrollingVertical() const override { return scrollsVertically; }
    std::optional<int> GetBlockingElementDepth() const override { return blockingElementDepth; }
    void OnElementGainedFocus(DpadUI::IElement* element) override {
        // The cast relies on the elements in these tests all being FakeElements.
        journal.lines.push_back(name + " saw " + static_cast<FakeElement*>(element)->name + " gain");
    }
    void OnElementLostFocus(DpadUI::IElement* element) override {
        journal.lines.push_back(name + " saw " + static_cast<FakeElement*>(element)->name + " lose");
    }

    std::string name;
    int depth;
    bool blocking;
    bool scrollsHorizontally = false;
    bool scrollsVertically = false;
    std::optional<int> blockingElementDepth;
    DpadUI::IElement* initialFocus = nullptr;
    std::vector<std::unique_ptr<FakeElement>> elements;
    Journal& journal;
};

class DpadUITest : public testing::Test {
public:
    // Declared first, so the engine and its log capture exist before the dpad and are still there
    // when it ends.
    kelmo::test::EngineHarness h;
    Journal journal;
    DpadUI dpad{"Menu"};

    // Runs both halves of showing a screen, for tests that do not look at the state in between.
    void Show(FakeScreen& screen) {
        dpad.OnShowScreen(&screen);
        dpad.OnShowScreenComplete(&screen);
    }
    // Gives "none" for no focus, so a failed comparison prints names and not addresses.
    std::string FocusName() const {
        const auto* focus = static_cast<const FakeElement*>(dpad._pFocusElement());
        return focus != nullptr ? focus->name : "none";
    }
};

struct DirectionCase {
    std::string label;
    std::vector<Rect> others;  // placed after the focused element at (0, 0, 100, 100)
    Vector2 dir;
    std::string expected;  // "e1", "e2", ... or "e0" when the focus stays
};

// Runs each layout from a focused e0 at the origin. The cases fix the rules for a target: it must
// lie within a cone around the direction, a straight one beats a slanted one even if it is farther
// away, and the earlier of two equals wins.
TEST_F(DpadUITest, ChangeFocusPicksTheBestElementInTheDirection) {
    // 30 and 70 degrees are measured on the gap between the rectangles.
    const float gap30 = 100.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    // The slanted rectangles start at y = 200, which is 100 above the top of e0. A sideways gap of
    // 100 / tan(70°), about 36.4, makes the angle 70 degrees; about 173.2 makes it 30 degrees.
    const float gap70 = 100.0f / std::tan(70.0f * 3.14159265f / 180.0f);
    // In "straight and farther" the slanted rectangle is about 200 away (gaps of 173.2 and 100)
    // and the straight one 500, yet the straight one is expected. In the overlap case the gaps are
    // 50 and 0, so e2 wins although it is listed later.
    const std::vector<DirectionCase> cases = {
        {"three in a row: the middle one", {{200, 0, 100, 100}, {400, 0, 100, 100}}, Vector2::right(), "e1"},
        {"three in a row, listed far first",
         {{400, 0, 100, 100}, {200, 0, 100, 100}},
         Vector2::right(),
         "e2"},
        {"nothing to the left", {{200, 0, 100, 100}}, Vector2::left(), "e0"},
        {"straight and farther beats 30 degrees",
         {{100 + gap30, 200, 100, 100}, {600, 0, 100, 100}},
         Vector2::right(),
         "e2"},
        {"30 degrees alone", {{100 + gap30, 200, 100, 100}}, Vector2::right(), "e1"},
        {"70 degrees selects nothing", {{100 + gap70, 200, 100, 100}}, Vector2::right(), "e0"},
        {"a zero direction selects nothing", {{200, 0, 100, 100}}, Vector2::zero(), "e0"},
        {"equal gaps keep the earlier", {{300, 0, 100, 100}, {300, 0, 100, 100}}, Vector2::right(), "e1"},
        // Overlapping rectangles: gap 0, the centre difference decides the cone.
        {"an overlapping one beats a nearer gap",
         {{150, 0, 100, 100}, {50, 0, 100, 100}},
         Vector2::right(),
         "e2"},
        {"overlapping straight above", {{0, 50, 100, 100}}, Vector2::up(), "e1"},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own journal, screen and navigation, so no focus carries over from the
        // case before.
        Journal cj;
        FakeScreen screen("Main", cj);
        DpadUI nav("Case");
        screen.Add("e0", {0, 0, 100, 100});
        for (std::size_t i = 0; i < c.others.size(); ++i)
            screen.Add("e" + std::to_string(i + 1), c.others[i]);
        screen.initialFocus = screen.elements[0].get();
        nav.OnShowScreen(&screen);
        nav.OnShowScreenComplete(&screen);
        // The directions are measured from e0, so the case means nothing if the focus starts
        // elsewhere.
        ASSERT_EQ(nav._pFocusElement(), screen.elements[0].get());

        nav.ChangeFocus(c.dir);
        EXPECT_EQ(static_cast<FakeElement*>(nav._pFocusElement())->name, c.expected);
    }
    // Finding no target is a normal result: the cases that keep e0 must not log anything.
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

// Follows the focus through the life of a popup. The popup blocks from the start of its show to
// the end of its exit, but its own elements can be focused only between the completed show and the
// start of the exit. In both gaps nothing has the focus.
TEST_F(DpadUITest, ABlockingPopupTakesTheFocusWhenItsShowCompletes) {
    FakeScreen main("Main", journal);
    main.Add("play", {100, 100, 200, 80});
    main.Add("quit", {100, 300, 200, 80});
    Show(main);
    EXPECT_EQ(FocusName(), "play");

    FakeScreen popup("Popup", journal, 1, true);
    popup.Add("no", {100, 500, 200, 80});
    popup.initialFocus = popup.Add("yes", {400, 500, 200, 80});
    std::vector<std::pair<std::string, std::string>> changes;
    dpad._pOnFocusElementChanged +=
        DpadUI::DOnFocusElementChanged::Keyed(1, [&changes](DpadUI::IElement* from, DpadUI::IElement* to) {
            // Either side of a change can be null, when the focus comes from or goes to nothing.
            auto name = [](DpadUI::IElement* e) {
                return e != nullptr ? static_cast<FakeElement*>(e)->name : std::string("none");
            };
            changes.emplace_back(name(from), name(to));
        });
    // Drops what showing the main screen wrote, so the list compared below starts with the popup.
    journal.lines.clear();

    // The elements behind are blocked and the popup's are not active yet.
    dpad.OnShowScreen(&popup);
    // The focus goes at once and does not wait for the popup's show to complete.
    EXPECT_EQ(FocusName(), "none");
    dpad.OnShowScreenComplete(&popup);
    EXPECT_EQ(FocusName(), "yes");
    dpad.ChangeFocus(Vector2::left());
    EXPECT_EQ(FocusName(), "no");
    dpad.ChangeFocus(Vector2::down());  // "quit" and "play" lie below, behind the popup
    EXPECT_EQ(FocusName(), "no");
    // A blocked screen still counts as active: these are the main screen and the popup.
    EXPECT_EQ(dpad._pActiveScreenCount(), 2);

    // Exiting: the popup still blocks until its exit completes.
    dpad.OnExitScreen(&popup);
    EXPECT_EQ(FocusName(), "none");
    dpad.OnExitScreenComplete(&popup);
    // "play" is the main screen's first element and also the last one that had the focus there.
    EXPECT_EQ(FocusName(), "play");

    // An element is told before its screen, and in the move from "yes" to "no" the loss comes
    // before the gain.
    const std::vector<std::string> expected = {
        "play lost", "Main saw play lose", "yes gained",  "Popup saw yes gain",
        "yes lost",  "Popup saw yes lose", "no gained",   "Popup saw no gain",
        "no lost",   "Popup saw no lose",  "play gained", "Main saw play gain",
    };
    EXPECT_EQ(journal.lines, expected);
    // Showing and exiting each pass through "none", while a move inside the popup is one direct
    // change from "yes" to "no".
    const std::vector<std::pair<std::string, std::string>> expectedChanges = {
        {"play", "none"}, {"none", "yes"}, {"yes", "no"}, {"no", "none"}, {"none", "play"}};
    EXPECT_EQ(changes, expectedChanges);
}

// A blocking element depth works inside the screen as well as behind it. With a depth of 2, "low"
// at depth 1 is out of reach and "high" at depth 2 is not, and the other screen is blocked
// although `blocking` is false.
TEST_F(DpadUITest, AScreenCanBlockItsOwnLowerElementsAndTheScreensBehind) {
    FakeScreen back("Back", journal, 0);
    back.Add("behind", {0, 0, 100, 100});
    FakeScreen page("Page", journal, 1);
    FakeElement* low = page.Add("low", {200, 0, 100, 100});
    FakeElement* high = page.Add("high", {400, 0, 100, 100});
    low->depth = 1;
    high->depth = 2;
    page.blockingElementDepth = 2;
    Show(back);
    Show(page);
    EXPECT_EQ(FocusName(), "high");
    // Both "low" and "behind" lie to the left, so the focus stays only because they are blocked.
    dpad.ChangeFocus(Vector2::left());
    EXPECT_EQ(FocusName(), "high");

    // Without the block the lower element and the screen behind are targets again.
    page.blockingElementDepth.reset();
    dpad.OnScreenLayoutChanged(&page);
    // The nearer element is taken first: from x = 400 the gap to "low" is 100 and the gap to
    // "behind" is 300.
    dpad.ChangeFocus(Vector2::left());
    EXPECT_EQ(FocusName(), "low");
    dpad.ChangeFocus(Vector2::left());
    EXPECT_EQ(FocusName(), "behind");
}

// An element wholly outside the display can be a target only if its screen scrolls along the axis
// on which it is outside. Each screen has a single element, so having any focus at all means that
// this element was accepted.
TEST_F(DpadUITest, ElementsOutsideTheDisplayNeedAScrollingScreen) {
    const float w = static_cast<float>(Screen::width());
    const float hgt = static_cast<float>(Screen::height());
    struct Case {
        std::string label;
        Rect rect;
        bool scrollsHorizontally;
        bool scrollsVertically;
        bool targetable;
    };
    // Negative y is below the display. A rectangle at y = -300 with height 100 ends at -200 and is
    // outside; one at y = -100 ends exactly at 0, and touching the edge is enough. The positions
    // beyond the top and right come from the current display size.
    const std::vector<Case> cases = {
        {"below, fixed screen", {0, -300, 100, 100}, false, false, false},
        {"below, vertically scrolling", {0, -300, 100, 100}, false, true, true},
        {"above, vertically scrolling", {0, hgt + 10, 100, 100}, false, true, true},
        {"below, horizontally scrolling only", {0, -300, 100, 100}, true, false, false},
        {"right of it, fixed", {w + 10, 0, 100, 100}, false, false, false},
        {"right of it, horizontally scrolling", {w + 10, 0, 100, 100}, true, false, true},
        {"right of it, vertically scrolling only", {w + 10, 0, 100, 100}, false, true, false},
        {"touching the bottom edge", {0, -100, 100, 100}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Journal cj;
        FakeScreen screen("List", cj);
        screen.scrollsHorizontally = c.scrollsHorizontally;
        screen.scrollsVertically = c.scrollsVertically;
        screen.Add("row", c.rect);
        DpadUI nav("Case");
        nav.OnShowScreen(&screen);
        nav.OnShowScreenComplete(&screen);
        EXPECT_EQ(nav._pFocusElement() != nullptr, c.targetable);
    }
}

// Goes through three kinds of report: a content change with a list of the new elements, a plain
// layout change, and a content change without a list.
TEST_F(DpadUITest, ALayoutChangeRefreshesRectanglesAndActivatesNewElements) {
    FakeScreen screen("List", journal);
    FakeElement* first = screen.Add("first", {0, 0, 100, 100});
    Show(screen);
    EXPECT_EQ(FocusName(), "first");

    // An element added later takes part only once the content change is reported.
    FakeElement* second = screen.Add("second", {200, 0, 100, 100});
    dpad.ChangeFocus(Vector2::right());
    EXPECT_EQ(FocusName(), "first");
    const std::vector<DpadUI::IElement*> added = {second};
    // `true` says that the content changed, and the list names the elements to activate.
    dpad.OnScreenLayoutChanged(&screen, true, &added);
    dpad.ChangeFocus(Vector2::right());
    EXPECT_EQ(FocusName(), "second");

    // The focused element scrolls out of a fixed screen: the focus moves on.
    second->layoutRect = {0, -500, 100, 100};
    // Moving the layout alone changes nothing yet; the report below is what makes the element
    // refresh its rectangle.
    EXPECT_EQ(second->rect.y, 0.0f);
    dpad.OnScreenLayoutChanged(&screen);
    EXPECT_EQ(second->rect.y, -500.0f);
    // From y = -500 the element reaches up to -400, outside a screen that does not scroll, so the
    // focus falls back to the element still on the display.
    EXPECT_EQ(FocusName(), "first");

    // A content change without a list re-reads the screen's elements: a removed one is gone.
    first->visible = false;
    // The second element is put back in view, so its position cannot be the reason when it is not
    // chosen later.
    second->rect = second->layoutRect = {200, 0, 100, 100};
    // The element is taken out of the screen but kept alive to the end of the test, because the
    // navigation may still hold its pointer until the change is reported.
    const std::unique_ptr<FakeElement> removed = std::move(screen.elements[1]);
    screen.elements.pop_back();
    dpad.OnScreenLayoutChanged(&screen, true);
    // "first" is hidden and "second" no longer belongs to the screen, so nothing is left to focus.
    EXPECT_EQ(FocusName(), "none");
}

TEST_F(DpadUITest, MisuseIsReported) {
    // No screen has been shown yet, so there is no focused element to move from.
    dpad.ChangeFocus(Vector2::right());
    EXPECT_TRUE(
        h.log().Contains(LogType::Warning, "[DpadUI:Menu] Cannot change focus because no current focus"));

    FakeScreen screen("Main", journal);
    screen.Add("only", {0, 0, 100, 100});
    dpad.OnShowScreen(nullptr);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[DpadUI:Menu] Expected screen to have IScreen"));
    // The empty entry is skipped; the real screen still works beside it.
    Show(screen);
    EXPECT_EQ(FocusName(), "only");
    // The null screen is reported as an error but still counted, beside the real one, until its
    // exit completes.
    EXPECT_EQ(dpad._pActiveScreenCount(), 2);
    dpad.OnExitScreenComplete(nullptr);
    EXPECT_EQ(dpad._pActiveScreenCount(), 1);

    // An element without a screen is fixed and stays behind any block.
    FakeElement orphan("orphan", nullptr, {0, 0, 100, 100}, journal);
    // The orphan belongs to no screen's element list, so it can only come in through the list of
    // added elements.
    const std::vector<DpadUI::IElement*> added = {&orphan};
    dpad.OnScreenLayoutChanged(&screen, true, &added);
    // With an argument this call sets the focus. The plain layout report that follows must leave
    // it there, as nothing blocks the orphan yet.
    dpad._pFocusElement(&orphan);
    dpad.OnScreenLayoutChanged(&screen);
    EXPECT_EQ(FocusName(), "orphan");
    screen.blocking = true;
    dpad.OnScreenLayoutChanged(&screen);
    // Both elements have the same rectangle, so position plays no part: the orphan loses the focus
    // because the screen now blocks what is behind it, while that screen's own element stays
    // reachable.
    EXPECT_EQ(FocusName(), "only");
}

}  // namespace
