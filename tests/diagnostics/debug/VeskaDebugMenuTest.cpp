/*
 * Tests a single menu page and its buttons, first on their own and then drawn under a running
 * manager. Building a button takes the next id of its page but does not put it on the page;
 * AddButton does that. A page keeps the text it displays apart from the function that can produce
 * it, and refreshing copies the function's result into the display. Drawing tests read back the
 * recorded GUI calls, so a pass has to be drawn before its labels or button rectangles can be
 * inspected. Showing a page matters too, since that is when texts supplied by functions are first
 * read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagnostics/debug/VeskaDebugMenu.h"
#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "diagnostics/debug/VeskaDebugMenuManager.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

namespace {

// Builds a button without adding it to the page. The counter is captured as a pointer, so it must
// outlive the button; with null a press does nothing.
std::shared_ptr<VeskaDebugMenuButton> Fixed(VeskaDebugMenu& page, const std::string& text,
                                            int* presses = nullptr) {
    return std::make_shared<VeskaDebugMenuButton>(page, text, [presses] {
        if (presses)
            ++*presses;
    });
}

}  // namespace

TEST(VeskaDebugMenu, NewPageHoldsOnlyItsBackButtonNumberedZero) {
    VeskaDebugMenu page("TOOLS");
    ASSERT_EQ(page.debugMenuButtons().size(), 1u);
    const VeskaDebugMenuButton& back = *page.debugMenuButtons()[0];
    // The page's constructor builds the back button itself, so id 0 is taken before a caller can
    // create a button.
    EXPECT_EQ(back._pButtonId(), "TOOLS_Button_0");
    EXPECT_EQ(&back._pMenu(), &page);
    EXPECT_FALSE(back.buttonText().has_value()) << "the back button's text is read when the page shows it";
    EXPECT_EQ(page.debugText(), "");
    EXPECT_FALSE(page._pInfoText().has_value());
    EXPECT_FALSE(page._pIsShowing());
    EXPECT_FALSE(page._pContinuouslyRefreshInfoText());
    EXPECT_TRUE(VeskaDebugMenu("LIVE", true)._pContinuouslyRefreshInfoText());
}

// An empty override counts as no override and brings "..." back. A change is seen when the button
// is next shown, as its text is stored.
TEST(VeskaDebugMenu, BackButtonTextIsTheOverrideUnlessEmpty) {
    VeskaDebugMenu page("TOOLS");
    VeskaDebugMenuButton& back = *page.debugMenuButtons()[0];
    back.OnShow();
    EXPECT_EQ(back.buttonText(), "...");
    page._pOverrideBackButtonText("Close");
    back.OnShow();
    EXPECT_EQ(back.buttonText(), "Close");
    page._pOverrideBackButtonText("");
    back.OnShow();
    EXPECT_EQ(back.buttonText(), "...");
}

// The numbering is kept by page, so building a button for B between two of A leaves no gap in A.
// Numbers are handed out on construction, whether or not the button is added later.
TEST(VeskaDebugMenu, ButtonIdsNumberTheButtonsOfTheirPage) {
    VeskaDebugMenu page("A");
    VeskaDebugMenu other("B");
    auto first = Fixed(page, "one");
    auto foreign = Fixed(other, "x");
    auto second = Fixed(page, "two");
    EXPECT_EQ(first->_pButtonId(), "A_Button_1");
    EXPECT_EQ(second->_pButtonId(), "A_Button_2");
    EXPECT_EQ(foreign->_pButtonId(), "B_Button_1");
    EXPECT_EQ(first->buttonText(), "one");
    // A button belongs to its page only once added.
    EXPECT_EQ(page.debugMenuButtons().size(), 1u);
}

// Buttons are compared by identity, not by text. Adding one again neither duplicates nor moves it,
// and null is ignored, so the count is the back button plus two.
TEST(VeskaDebugMenu, AddingTheSameButtonTwiceKeepsOneEntryInPlace) {
    VeskaDebugMenu page("A");
    auto one = Fixed(page, "one");
    auto two = Fixed(page, "two");
    page.AddButton(one);
    page.AddButton(two);
    page.AddButton(one);
    page.AddButton(nullptr);
    ASSERT_EQ(page.debugMenuButtons().size(), 3u);
    EXPECT_EQ(page.debugMenuButtons()[1], one);
    EXPECT_EQ(page.debugMenuButtons()[2], two);
}

TEST(VeskaDebugMenu, InfoTextFunctionReplacesTheEarlierOneAndCanAddARefreshButton) {
    VeskaDebugMenu page("INFO");
    auto extra = Fixed(page, "extra");
    page.AddButton(extra);
    int calls = 0;
    // The refresh button is added unless the last argument is false. Its id is 2 here because the
    // back button has 0 and the extra one has 1.
    page.AddInfoTextFunction([&calls] { return "first " + std::to_string(++calls); });
    ASSERT_EQ(page.debugMenuButtons().size(), 3u);
    const VeskaDebugMenuButton& refresh = *page.debugMenuButtons()[2];
    EXPECT_EQ(refresh.buttonText(), "Refresh Info");
    EXPECT_EQ(refresh._pButtonId(), "INFO_Button_2");

    EXPECT_EQ(page.debugText(), "") << "setting the function does not run it";
    refresh.onPress()();
    EXPECT_EQ(page.debugText(), "first 1");

    // Replacing the function with false leaves the existing refresh button in place. That button
    // asks the page to refresh and is not tied to the first function, so it yields the new text
    // below.
    page.AddInfoTextFunction([] { return std::string("second"); }, false);
    EXPECT_EQ(page.debugMenuButtons().size(), 3u);
    // Reading this property gives the new function's result although no refresh has happened yet,
    // so it does not return the displayed text, which is still "first 1".
    EXPECT_EQ(page._pInfoText(), "second");
    refresh.onPress()();
    EXPECT_EQ(page.debugText(), "second");
}

// The refresh button goes through the virtual RefreshText. A derived page can therefore extend
// what a press does, as long as it still calls the base version to update the text.
TEST(VeskaDebugMenu, RefreshInfoRunsAnOverriddenRefresh) {
    struct Counting : VeskaDebugMenu {
        Counting() : VeskaDebugMenu("C") {}
        int refreshes = 0;
        void RefreshText() override {
            ++refreshes;
            VeskaDebugMenu::RefreshText();
        }
    } page;
    page.AddInfoTextFunction([] { return std::string("t"); });
    page.debugMenuButtons().back()->onPress()();
    EXPECT_EQ(page.refreshes, 1);
    EXPECT_EQ(page.debugText(), "t");
}

TEST(VeskaDebugMenu, LineEndsAndTabs) {
    // The line feed comes first here, the reverse of the usual "\r\n", so code that splits page
    // text has to search for this exact pair.
    EXPECT_EQ(VeskaDebugMenu::NEW_LINE, "\n\r");
    EXPECT_EQ(VeskaDebugMenu::TAB, "\t");
    EXPECT_EQ(VeskaDebugMenu::DOUBLE_TAB, "\t\t");
}

// Construction does not call the function, so the button has no text until it is refreshed or
// shown. Afterwards it keeps the last result until the next refresh.
TEST(VeskaDebugMenuButton, TextFunctionIsReadOnEachRefresh) {
    VeskaDebugMenu page("P");
    int n = 0;
    // The explicit TextFunction picks the constructor for computed text. The empty braces give a
    // button without an action, which callers can detect by testing onPress.
    VeskaDebugMenuButton button(
        page, VeskaDebugMenuButton::TextFunction([&n] { return "n=" + std::to_string(n); }), {});
    EXPECT_FALSE(button.buttonText().has_value());
    button.RefreshButtonText();
    EXPECT_EQ(button.buttonText(), "n=0");
    n = 3;
    button.OnShow();
    EXPECT_EQ(button.buttonText(), "n=3");
    EXPECT_FALSE(static_cast<bool>(button.onPress()));
}

TEST(VeskaDebugMenuButton, FixedTextStaysOnRefresh) {
    VeskaDebugMenu page("P");
    int presses = 0;
    auto button = Fixed(page, "Go", &presses);
    button->RefreshButtonText();
    EXPECT_EQ(button->buttonText(), "Go");
    button->onPress()();
    EXPECT_EQ(presses, 1);
}

// Pages under a running menu manager, drawn through the recorded GUI.
namespace {

using namespace platform;

// Sets the resolution before creating the manager, because the manager works out its layout from
// the screen when it starts. The step completes that start, so a test body can draw straight away.
class DebugMenuPageTest : public testing::Test {
public:
    kelmo::test::EngineHarness h;
    Ref<VeskaDebugMenuManager> manager;

    DebugMenuPageTest() {
        Screen::SetResolution(1000, 768);
        manager = SceneObject::Create("DebugMenu")->AddComponent<VeskaDebugMenuManager>();
        h.Step();
    }

    // One GUI pass of `type` drawing the page.
    static void Draw(VeskaDebugMenu& page, GuiEventType type = GuiEventType::Repaint) {
        // A page must be drawn between these two calls. The calls recorded in the pass can still
        // be read after it has ended.
        Gui::BeginPass(type);
        page.DrawGui();
        Gui::EndPass();
    }
    // Real cells and blank ones are both recorded as buttons. Blanks are drawn with the GUI
    // disabled, and that flag is what tells them apart.
    static std::vector<GuiCall> Buttons(bool enabled) {
        std::vector<GuiCall> out;
        for (const GuiCall& call : Gui::calls()) {
            if (call.kind == GuiCallKind::Button && call.enabled == enabled)
                out.push_back(call);
        }
        return out;
    }
    // Presses the centre of the page's recorded button `index`.
    static void Press(VeskaDebugMenu& page, std::size_t index) {
        // The first pass records where the buttons lie, and the second one delivers the press to
        // that spot. The index counts the enabled buttons from the back button at 0, and at()
        // throws if there is no such button.
        Draw(page);
        const Rect cell = Buttons(true).at(index).rect;
        Gui::QueuePress({cell.x + cell.width / 2, cell.y + cell.height / 2});
        Draw(page, GuiEventType::Press);
    }
};

}  // namespace

// One screen holds 24 cells in the normal grid and 4 in a single column. With the back button and
// two more in place, 21 or 1 cells remain blank.
TEST_F(DebugMenuPageTest, BlankCellsFillOneScreenOfTheGrid) {
    struct Case {
        bool singleColumn;
        std::size_t blanks;
    };
    for (const Case& c : {Case{false, 21}, Case{true, 1}}) {
        VeskaDebugMenu page("GRID");
        page._pIsSingleColumn(c.singleColumn);
        page.AddButton(Fixed(page, "one"));
        page.AddButton(Fixed(page, "two"));
        Draw(page);
        EXPECT_EQ(Buttons(true).size(), 3u);
        const std::vector<GuiCall> blanks = Buttons(false);
        EXPECT_EQ(blanks.size(), c.blanks) << c.singleColumn;
        EXPECT_FLOAT_EQ(blanks.at(0).color.a, 0.5f);
        EXPECT_TRUE(Gui::enabled()) << "the GUI is enabled again after the grid";
    }
    // Thirty buttons and the back button make 31, more than the 24 cells of a screen, so nothing
    // is left to fill.
    VeskaDebugMenu full("FULL");
    for (int i = 0; i < 30; ++i)
        full.AddButton(Fixed(full, "b"));
    Draw(full);
    EXPECT_TRUE(Buttons(false).empty());
}

TEST_F(DebugMenuPageTest, DrawingShowsTitleButtonTextsAndInfoText) {
    VeskaDebugMenu page("TOOLS");
    page.AddButton(Fixed(page, "Go"));
    page.AddInfoTextFunction([] { return std::string("hello") + VeskaDebugMenu::NEW_LINE; }, false);
    // Without this the back button would have no text yet. RefreshText is not called separately:
    // showing and drawing the page are enough for the info text to appear.
    page.Show(0);
    Draw(page);
    std::vector<std::string> labels;
    for (const GuiCall& call : Gui::calls()) {
        if (call.kind == GuiCallKind::Label)
            labels.push_back(call.text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"TOOLS", "...", "Go", "hello\n\r"}));
    // The title is the first call recorded, before the buttons and the info text.
    EXPECT_EQ(Gui::calls()[0].rect.width, manager->_menuTitleArea().width);
    EXPECT_EQ(Gui::calls()[0].style.name, "debug menu title");
}

TEST_F(DebugMenuPageTest, AClickOnARecordedButtonRunsItsActionAndMayRebuildThePage) {
    VeskaDebugMenu page("CLICK");
    int presses = 0;
    page.AddButton(Fixed(page, "count", &presses));
    // The action removes the very button that is being pressed, while the page is still going
    // through its buttons. Drawing has to survive this, so a pressed button must not depend on the
    // page's list to stay alive.
    page.AddButton(std::make_shared<VeskaDebugMenuButton>(page, std::string("rebuild"), [&page] {
        page.RemoveAllButtons();
        page.AddButton(Fixed(page, "fresh"));
    }));
    Press(page, 1);
    EXPECT_EQ(presses, 1);
    Press(page, 2);
    ASSERT_EQ(page.debugMenuButtons().size(), 2u);
    EXPECT_EQ(page.debugMenuButtons()[1]->buttonText(), "fresh");

    auto target = std::make_shared<VeskaDebugMenu>("TARGET");
    page.AddButton(std::make_shared<VeskaDebugMenuButton>(page, target));
    // NavigateTo takes shared ownership, but this page lives on the stack. The empty deleter keeps
    // the shared pointer from deleting it.
    manager->NavigateTo(std::shared_ptr<VeskaDebugMenu>(&page, [](VeskaDebugMenu*) {}));
    // The page now holds the back button, "fresh" and the navigation button, so index 2 opens the
    // target, one level above this page.
    Press(page, 2);
    EXPECT_EQ(manager->navigationStack().back(), target);
    EXPECT_EQ(target->menuDepth(), 1);
    Press(*target, 0);  // back
    EXPECT_EQ(manager->navigationStack().back().get(), &page);
    // The manager still has this page open, so the menus are left before the page goes out of
    // scope.
    manager->ExitAllMenus();
}

TEST_F(DebugMenuPageTest, TextContentIsSizedToTheTextOnceDefined) {
    VeskaDebugMenu page("SIZE");
    page.RecalculateSizes();
    const Rect area = manager->infoTextDisplayArea();
    // With no text defined the content fills the info area, less the scroll bar and a gap of 5.
    EXPECT_FLOAT_EQ(page.textContentRect().width, area.width - manager->_pScrollBarWidth() - 5.0f);
    EXPECT_FLOAT_EQ(page.textContentRect().height, area.height);
    // Setting the text resizes the content at once, without another call to RecalculateSizes. The
    // width is that of the line plus 1.
    page._pInfoText(std::string("abcd"));
    const Vector2 measured = manager->infoTextStyle().MeasureLine("abcd");
    EXPECT_FLOAT_EQ(page.textContentRect().width, measured.x + 1.0f);
    EXPECT_FLOAT_EQ(page.textContentRect().height, measured.y);
    EXPECT_FLOAT_EQ(page.textContentRect().x, area.x);

    // The button area spans every cell, less the scroll bar.
    page.AddButton(Fixed(page, "x"));
    // With two buttons the row runs from the left edge of the first cell to the right edge of the
    // second. Adding the button updates this area without a further call.
    const Rect first = manager->GetButtonPosition(0, &page);
    const Rect second = manager->GetButtonPosition(1, &page);
    EXPECT_FLOAT_EQ(page.buttonRect().width,
                    second.x + second.width - first.x - manager->_pScrollBarWidth() - 5.0f);
}

TEST_F(DebugMenuPageTest, InfoAreaDelegateRunsOnlyUntilTextIsDefined) {
    VeskaDebugMenu page("AREA");
    int drawn = 0;
    // Draws the info area itself in place of text. It captures the counter by reference, so the
    // counter has to stay alive as long as the page may be drawn.
    page.AddInfoAreaFunction([&drawn](const Rect&, const GuiStyle& style) {
        EXPECT_EQ(style.name, "debug menu info");
        ++drawn;
    });
    Draw(page);
    EXPECT_EQ(drawn, 1);
    page.AddInfoTextFunction([] { return std::string(); }, false);
    // Adding the function is not enough to define the text; the refresh stores its result. From
    // then on the delegate is skipped, even though the stored text is empty.
    page.RefreshText();
    Draw(page);
    EXPECT_EQ(drawn, 1) << "an empty text is still a text";
}

// The setter changes what is displayed and the getter reports what the page's own function gives,
// so a value that was set does not come back from the getter. A page with a function overwrites
// the set text on its next refresh, while one without keeps it.
TEST(VeskaDebugMenu, InfoTextSetterKeepsThePagesOwnFunction) {
    VeskaDebugMenu plain("PLAIN");
    plain._pInfoText(std::string("shown"));
    EXPECT_EQ(plain.debugText(), "shown");
    EXPECT_FALSE(plain._pInfoText().has_value());
    plain.RefreshText();
    EXPECT_EQ(plain.debugText(), "shown") << "no function of its own: the text stays";
    // Setting no text clears the display, and debugText then reads as empty.
    plain._pInfoText(std::nullopt);
    EXPECT_EQ(plain.debugText(), "");

    VeskaDebugMenu live("LIVE");
    live.AddInfoTextFunction([] { return std::string("own"); }, false);
    live._pInfoText(std::string("once"));
    EXPECT_EQ(live.debugText(), "once");
    live.RefreshText();
    EXPECT_EQ(live.debugText(), "own");
}

TEST(VeskaDebugMenu, RemovingButtons) {
    VeskaDebugMenu page("R");
    auto one = Fixed(page, "one");
    auto two = Fixed(page, "two");
    page.AddButton(one);
    page.AddButton(two);
    page.AddButton(Fixed(page, "three"));
    page.AddButton(Fixed(page, "four"));
    page.RemoveButton(one);
    // Removing a button that is no longer on the page has no effect, so the count drops by one and
    // not two.
    page.RemoveButton(one);
    ASSERT_EQ(page.debugMenuButtons().size(), 4u);
    EXPECT_EQ(page.debugMenuButtons()[1], two) << "later buttons move one cell back";
    page.RemoveAllButtons();
    ASSERT_EQ(page.debugMenuButtons().size(), 1u);
    // Removing everything leaves a newly built back button. Ids 0 to 4 went to the old one and the
    // four others, so the new one gets 5.
    EXPECT_EQ(page.debugMenuButtons()[0]->_pButtonId(), "R_Button_5");
}

// The depth is set before the shown event and reset before the hidden one, so a handler sees 3 and
// then -1. A handler for hiding cannot read the depth the page had.
TEST(VeskaDebugMenu, ShowAndHideRunHooksAndEvents) {
    VeskaDebugMenu page("S");
    std::vector<std::string> seen;
    page._onShown += platform::Delegate<void(VeskaDebugMenu&)>::Keyed(
        1, [&seen](VeskaDebugMenu& p) { seen.push_back("shown " + std::to_string(p.menuDepth())); });
    page._onHidden += platform::Delegate<void(VeskaDebugMenu&)>::Keyed(
        2, [&seen](VeskaDebugMenu& p) { seen.push_back("hidden " + std::to_string(p.menuDepth())); });
    page.Show(3);
    EXPECT_EQ(page.debugMenuButtons()[0]->buttonText(), "...");
    // Counts how often the text function runs, so "n1" also shows that adding the button evaluated
    // it exactly once.
    int n = 0;
    auto late = std::make_shared<VeskaDebugMenuButton>(
        page, VeskaDebugMenuButton::TextFunction([&n] { return "n" + std::to_string(++n); }),
        VeskaDebugMenuButton::Action());
    page.AddButton(late);
    EXPECT_EQ(late->buttonText(), "n1") << "added to a showing page: refreshed at once";
    page.Hide();
    EXPECT_EQ(seen, (std::vector<std::string>{"shown 3", "hidden -1"}));
    EXPECT_EQ(page._pDepth(), -1);
}

// The label is copied from the target's name when the button is built, so a later rename does not
// reach it.
TEST(VeskaDebugMenu, NavigateButtonKeepsTheTitleItWasBuiltWith) {
    VeskaDebugMenu page("P");
    struct Renaming : VeskaDebugMenu {
        Renaming() : VeskaDebugMenu("OLD") {}
        void Rename() { _debugMenuName = "NEW"; }
    };
    auto target = std::make_shared<Renaming>();
    VeskaDebugMenuButton button(page, target);
    target->Rename();
    button.RefreshButtonText();
    EXPECT_EQ(button.buttonText(), "OLD");
    EXPECT_EQ(button.navigateToOnPress(), target);
    // A navigation button stores its target and has no action of its own. Whoever handles a press
    // must test the action before calling it and look at the target as well.
    EXPECT_FALSE(static_cast<bool>(button.onPress()));
}

TEST(VeskaDebugMenu, DpadAnswersAndTextForms) {
    VeskaDebugMenu page("SYSTEM INFO");
    // Uses up ids 1 to 3 without building buttons, so the next button gets 4.
    for (int i = 0; i < 3; ++i)
        page.GenerateButtonId();
    VeskaDebugMenuButton button(page, std::string("b"), {});
    EXPECT_EQ(button.ToString(), "SYSTEM INFO_Button_4 [VeskaDebugMenuButton]");
    EXPECT_EQ(button._pScreen(), &page);
    EXPECT_EQ(button._pRect(), platform::Rect());
    button.SetRect({1, 2, 3, 4});
    EXPECT_EQ(button._pRect(), platform::Rect(1, 2, 3, 4));
    EXPECT_EQ(button._pDepth(), 0);
    EXPECT_TRUE(button._pIsVisible());

    // The nested button adds its own suffix to its parent's id and answers with the parent's page,
    // so it needs no number from the page.
    VeskaDebugMenuButton::DpadUINestedButton nested(button, "slider");
    EXPECT_EQ(nested._pButtonId(), "SYSTEM INFO_Button_4_slider");
    EXPECT_EQ(&nested._pMenu(), &page);
    EXPECT_EQ(nested._pScreen(), &page);

    // The element count is separate from the button list: it is 0 although the page has its back
    // button, and asking for an element gives null.
    EXPECT_EQ(page._pElementCount(), 0);
    EXPECT_EQ(page.GetElement(0), nullptr);
    EXPECT_TRUE(page._pIsBlocking());
    EXPECT_TRUE(page._pIsScrollingVertical());
    EXPECT_FALSE(page._pIsScrollingHorizontal());
    EXPECT_FALSE(page.GetBlockingElementDepth().has_value());
}
