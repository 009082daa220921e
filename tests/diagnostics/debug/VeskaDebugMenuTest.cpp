#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "diagnostics/debug/VeskaDebugMenu.h"
#include "diagnostics/debug/VeskaDebugMenuButton.h"

namespace {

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
    EXPECT_EQ(back._pButtonId(), "TOOLS_Button_0");
    EXPECT_EQ(&back._pMenu(), &page);
    EXPECT_FALSE(back.buttonText().has_value()) << "the back button's text is read when the page shows it";
    EXPECT_EQ(page.debugText(), "");
    EXPECT_FALSE(page._pInfoText().has_value());
    EXPECT_FALSE(page._pIsShowing());
    EXPECT_FALSE(page._pContinuouslyRefreshInfoText());
    EXPECT_TRUE(VeskaDebugMenu("LIVE", true)._pContinuouslyRefreshInfoText());
}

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
    page.AddInfoTextFunction([&calls] { return "first " + std::to_string(++calls); });
    ASSERT_EQ(page.debugMenuButtons().size(), 3u);
    const VeskaDebugMenuButton& refresh = *page.debugMenuButtons()[2];
    EXPECT_EQ(refresh.buttonText(), "Refresh Info");
    EXPECT_EQ(refresh._pButtonId(), "INFO_Button_2");

    EXPECT_EQ(page.debugText(), "") << "setting the function does not run it";
    refresh.onPress()();
    EXPECT_EQ(page.debugText(), "first 1");

    page.AddInfoTextFunction([] { return std::string("second"); }, false);
    EXPECT_EQ(page.debugMenuButtons().size(), 3u);
    EXPECT_EQ(page._pInfoText(), "second");
    refresh.onPress()();
    EXPECT_EQ(page.debugText(), "second");
}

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
    EXPECT_EQ(VeskaDebugMenu::NEW_LINE, "\n\r");
    EXPECT_EQ(VeskaDebugMenu::TAB, "\t");
    EXPECT_EQ(VeskaDebugMenu::DOUBLE_TAB, "\t\t");
}

TEST(VeskaDebugMenuButton, TextFunctionIsReadOnEachRefresh) {
    VeskaDebugMenu page("P");
    int n = 0;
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
