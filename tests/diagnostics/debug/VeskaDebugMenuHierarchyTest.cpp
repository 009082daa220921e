/*
 * Tests the debug menu pages by pressing buttons by their text and comparing page names, button
 * lists and shown text. The hierarchy page starts at the scene's root objects and moves down to
 * children and up to parents. A component button opens the inspector page, which shows one
 * reflected value and offers its fields or elements as further buttons. The inspector keeps a
 * stack of targets, one level deeper for each value opened, and "<--" goes back one. A page has to
 * be shown with NavigateTo before its buttons are pressed, except where a test sets the
 * inspector's target directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "diagnostics/debug/VeskaDebugMenuManager.h"
#include "diagnostics/debug/VeskaDebugMenu_SceneHierarchy.h"
#include "diagnostics/debug/VeskaDebugMenu_SystemObject.h"
#include "platform/reflect/ReflectedValue.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using kelmo::test::EngineHarness;

namespace {

namespace fs = std::filesystem;

enum class Tide { LOW, HIGH };

// Has one field for each kind of value the inspector is tested with: a number, a list, an object
// reference, a string and an enum.
class Rudder : public Component {
    KELMO_OBJECT(Rudder, Component, "Tests.Rudder")
public:
    float _angle = 12.5f;
    std::vector<int> _blades{7, 8, 9};
    // Never set, so the inspector has a null reference to show.
    Ref<Transform> _pin;
    std::string _label = "port";
    Tide _tide = Tide::HIGH;
    float _pAngle() const { return _angle; }

    // The order of these calls is the order in which the inspector lists the fields. Fields
    // without kSerialized are listed too.
    static void Reflect(TypeBuilder<Rudder>& t) {
        t.Field("_angle", &Rudder::_angle, kSerialized);
        t.Field("_blades", &Rudder::_blades, kSerialized);
        t.Field("_pin", &Rudder::_pin, kSerialized);
        t.Field("_label", &Rudder::_label);
        t.Field("_tide", &Rudder::_tide);
        // Registered as a property, and so expected to be absent from the inspector's buttons.
        t.Property("_pAngle", &Rudder::_pAngle);
    }
};

std::vector<std::string> Texts(const VeskaDebugMenu& page) {
    std::vector<std::string> out;
    // A button may have no text at all, which must not look the same as an empty one.
    for (const auto& button : page.debugMenuButtons())
        out.push_back(button->buttonText().value_or("<none>"));
    return out;
}

// Presses the page's first button with that text.
void Press(VeskaDebugMenu& page, const std::string& text) {
    for (const auto& button : page.debugMenuButtons()) {
        if (button->buttonText() == text) {
            // The first pair of brackets fetches the callback and the second runs it. A press can
            // rebuild the page's button list, so the loop has to be left at once, before its
            // iterator is used again.
            button->onPress()();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text << " on " << page.debugMenuName();
}

class DebugMenuHierarchyTest : public testing::Test {
public:
    // Takes the configuration as a parameter so that a derived fixture can start the engine on its
    // own scene files.
    explicit DebugMenuHierarchyTest(EngineConfig config = EngineHarness::DefaultConfig())
        : h(std::move(config)) {
        manager = SceneObject::Create("DebugMenu")->AddComponent<VeskaDebugMenuManager>();
        // Runs one frame with the manager in place before a test navigates anywhere.
        h.Step();
    }

    // Declared first, so the engine exists before manager and page are made and is destroyed after
    // them.
    EngineHarness h;
    Ref<VeskaDebugMenuManager> manager;
    std::shared_ptr<VeskaDebugMenu_SceneHierarchy> page =
        std::make_shared<VeskaDebugMenu_SceneHierarchy>("SCENE HIERARCHY");

    // Boat/Hull with a Rudder on the hull; returns the rudder.
    Ref<Rudder> BuildBoat() {
        Ref<SceneObject> boat = SceneObject::Create("Boat");
        Ref<SceneObject> hull = SceneObject::Create("Hull", Ref<Transform>(&boat->transform()));
        return hull->AddComponent<Rudder>();
    }
    // Gives the same page object at each call; opening another component changes its target and
    // does not create a new page.
    VeskaDebugMenu_SystemObject& Inspector() { return *page->componentMenu(); }
    // Opens the rudder of /Boat/Hull from the hierarchy page.
    void OpenRudder() {
        // Each press makes the next button available, so the order matters. Component buttons
        // carry "# " before the type name.
        manager->NavigateTo(page);
        Press(*page, "Boat");
        Press(*page, "Hull");
        Press(*page, "# Rudder");
    }
};

}  // namespace

// The texts given for the enum are the ones the inspector prints, so Tide::HIGH is shown as
// "HIGH".
KELMO_REGISTER_TYPE(Rudder)
KELMO_ENUM(Tide, "Tests.Tide", {{Tide::LOW, "LOW"}, {Tide::HIGH, "HIGH"}})

class DebugMenuHierarchyContentTest : public DebugMenuHierarchyTest {
public:
    static EngineConfig Config() {
        // Static, so the folder outlives each engine that reads from it. Every test writes the
        // same files again.
        static kelmo::test::TempFolder folder;
        const fs::path root(folder.path());
        fs::create_directories(root / "scenes");
        std::ofstream(root / "scenes/index.json") << R"({"scenes": ["Sea"]})";
        // The names mix upper and lower case to test the sorting, and one root is inactive. Of the
        // three roots with hide flags, the tests expect the one with 1 to be listed and those with
        // 8 and 61 to be left out.
        std::ofstream(root / "scenes/Sea.json") << R"({"objects": [
            {"name": "beta"}, {"name": "Locked", "hideFlags": 8}, {"name": "Gamma", "active": false},
            {"name": "Hidden", "hideFlags": 61}, {"name": "Alpha", "children": [{"name": "Child"}]},
            {"name": "Marked", "hideFlags": 1}]})";
        EngineConfig config = EngineHarness::DefaultConfig();
        config.appPackageDir = folder.path();
        return config;
    }
    DebugMenuHierarchyContentTest() : DebugMenuHierarchyTest(Config()) {
        Scenes::LoadScene("Sea");
        // A frame passes after the load before a test reads the roots.
        h.Step();
    }
};

TEST_F(DebugMenuHierarchyContentTest, RootsSortedCaseInsensitiveWithoutHiddenOnes) {
    manager->NavigateTo(page);
    std::vector<std::string> roots;
    for (const auto& root : VeskaDebugMenu_SceneHierarchy::rootObjects())
        roots.push_back(root->name());
    // The manager's own object is a root as well. Ignoring case puts "beta" second; a plain
    // character comparison would place it last, after the capitals.
    EXPECT_EQ(roots, (std::vector<std::string>{"Alpha", "beta", "DebugMenu", "Gamma", "Marked"}));
    EXPECT_EQ(Texts(*page),
              (std::vector<std::string>{"...", "Alpha", "beta", "DebugMenu", "Gamma", "Marked"}));
    EXPECT_EQ(page->debugMenuName(), "SCENE HIERARCHY");
}

TEST_F(DebugMenuHierarchyContentTest, AnInactiveRootIsListedAndToggledOn) {
    manager->NavigateTo(page);
    Press(*page, "Gamma");
    EXPECT_EQ(page->debugMenuName(), "SCENE HIERARCHY: /Gamma");
    // Index 0 is "...", so the toggle comes next when an object is current.
    VeskaDebugMenuButton& toggle = *page->debugMenuButtons()[1];
    toggle.RefreshButtonText();
    EXPECT_EQ(toggle.buttonText(), "[OFF]");
    toggle.onPress()();
    EXPECT_TRUE(page->_pCurrObj()->sceneObject().activeSelf());
    // The label is worked out on refresh, so it is asked for again after the press.
    toggle.RefreshButtonText();
    EXPECT_EQ(toggle.buttonText(), "[ON]");

    // Gamma has no parent, so going up leaves no current object and the page lists the roots
    // again.
    Press(*page, "^");
    EXPECT_EQ(page->_pCurrObj(), nullptr);
    EXPECT_EQ(page->debugMenuName(), "SCENE HIERARCHY");
    // Five roots and the "..." button.
    EXPECT_EQ(Texts(*page).size(), 6u) << "back to the roots";
}

TEST_F(DebugMenuHierarchyTest, WalkingDownToAComponentAndBackUp) {
    BuildBoat();
    manager->NavigateTo(page);
    Press(*page, "Boat");
    // Children come before components, and only components have the "# " mark.
    EXPECT_EQ(Texts(*page), (std::vector<std::string>{"...", "[ON]", "^", "Hull", "# Transform"}));
    Press(*page, "Hull");
    EXPECT_EQ(page->debugMenuName(), "SCENE HIERARCHY: /Boat/Hull");
    EXPECT_EQ(Texts(*page), (std::vector<std::string>{"...", "[ON]", "^", "# Transform", "# Rudder"}));
    Press(*page, "^");
    EXPECT_EQ(page->debugMenuName(), "SCENE HIERARCHY: /Boat");

    // A current object destroyed meanwhile counts as none at the next refresh.
    Destroy(Ref<Object>(&page->_pCurrObj()->sceneObject()));
    // The frame lets the destruction take effect before the page is refreshed.
    h.Step();
    page->RefreshButtons();
    // Hull went with its parent, so only the manager's object remains.
    EXPECT_EQ(Texts(*page), (std::vector<std::string>{"...", "DebugMenu"}));
    EXPECT_EQ(VeskaDebugMenu_SceneHierarchy::GetActiveStateButtonLabel(nullptr), "[OFF]");
}

TEST_F(DebugMenuHierarchyTest, InspectorListsFieldsAndOpensThemLevelByLevel) {
    BuildBoat();
    OpenRudder();
    VeskaDebugMenu_SystemObject& inspector = Inspector();
    EXPECT_EQ(manager->navigationStack().back().get(), &inspector);
    EXPECT_EQ(inspector.debugMenuName(), "/Boat/Hull/Rudder (Rudder)");
    EXPECT_EQ(inspector.debugText(), "Hull (Tests.Rudder)");
    std::vector<std::string> texts = Texts(inspector);
    // Two fixed buttons and the five declared fields make seven. Others may stand between them, so
    // only the two ends of the list are compared, and this check keeps the iterator arithmetic
    // within range.
    ASSERT_GE(texts.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 2),
              (std::vector<std::string>{"...", "Refresh Info"}));
    EXPECT_EQ(std::vector<std::string>(texts.end() - 5, texts.end()),
              (std::vector<std::string>{"_angle", "_blades", "_pin", "_label", "_tide"}))
        << "fields only, in declared order";

    Press(inspector, "_angle");
    // Opening a field adds its name to the path after a dot, and the brackets hold the type of the
    // value.
    EXPECT_EQ(inspector.debugMenuName(), "/Boat/Hull/Rudder._angle (float)");
    EXPECT_EQ(inspector.debugText(), "12.5");
    EXPECT_EQ(Texts(inspector), (std::vector<std::string>{"...", "Refresh Info", "<--"}));
    // Type and value differ from the current target on purpose: the path alone decides whether a
    // level is added.
    inspector.SetTarget("/Boat/Hull/Rudder._angle", ReflectedType::Of<int>(), ReflectedValue::Box(1));
    EXPECT_EQ(inspector.depth(), 2u) << "the current path again pushes nothing";
    Press(inspector, "<--");
    EXPECT_EQ(inspector.depth(), 1u);
    EXPECT_EQ(Texts(inspector).size(), texts.size()) << "no \"<--\" on the first level";

    Press(inspector, "_blades");
    texts = Texts(inspector);
    // Counted from the end, because the fixed buttons come first.
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{"Element 0", "Element 1", "Element 2"}));
    Press(inspector, "Element 1");
    // An element adds its index in square brackets; index 1 of 7, 8, 9 is 8.
    EXPECT_EQ(inspector.debugMenuName(), "/Boat/Hull/Rudder._blades[1] (int)");
    EXPECT_EQ(inspector.debugText(), "8");
}

TEST_F(DebugMenuHierarchyTest, PrimitiveNullAndDestroyedTargets) {
    Ref<Rudder> rudder = BuildBoat();
    OpenRudder();
    VeskaDebugMenu_SystemObject& inspector = Inspector();
    struct Case {
        const char* field;
        const char* text;
    };
    // None of these can be opened further: the string is shown whole, the enum by name and the
    // empty reference as null. Each press of "<--" returns to the field list for the next case.
    for (const Case& c : {Case{"_label", "port"}, Case{"_tide", "HIGH"}, Case{"_pin", "null"}}) {
        Press(inspector, c.field);
        EXPECT_EQ(inspector.debugText(), c.text) << c.field;
        EXPECT_EQ(Texts(inspector), (std::vector<std::string>{"...", "Refresh Info", "<--"})) << c.field;
        Press(inspector, "<--");
    }

    Press(inspector, "_angle");
    // Destroyed while the inspector is one level below it, showing the number.
    Destroy(Ref<Object>(rudder.Get()));
    h.Step();
    inspector.RefreshText();
    EXPECT_EQ(inspector.debugText(), "12.5") << "a plain value is a copy of its own";
    Press(inspector, "<--");
    // The level above refers to the component itself, which now reads as null and offers no
    // fields.
    EXPECT_EQ(inspector.debugText(), "null");
    EXPECT_EQ(Texts(inspector), (std::vector<std::string>{"...", "Refresh Info"}));
}

TEST_F(DebugMenuHierarchyTest, ATargetWithoutADeclaredTypeTakesItsOwnType) {
    Ref<Rudder> rudder = BuildBoat();
    VeskaDebugMenu_SystemObject& inspector = Inspector();
    // With an empty declared type the inspector takes the type from the value, as the name on the
    // next line shows.
    inspector.SetTarget("thing", ReflectedType(), ReflectedValue::OfObject(rudder.Get()));
    EXPECT_EQ(inspector.debugMenuName(), "thing (Rudder)");
    EXPECT_EQ(Texts(inspector).back(), "_tide");
    Press(inspector, "_blades");
    // Replaces the target while a field is open. The new path starts afresh and is not joined to
    // the rudder's.
    inspector.SetTarget("list", ReflectedType(), ReflectedValue::Box(std::vector<int>{1, 2}));
    EXPECT_EQ(inspector.debugMenuName(), "list (List)");
    Press(inspector, "Element 0");
    EXPECT_EQ(inspector.debugMenuName(), "list[0] (int)");

    inspector.Reset();
    EXPECT_EQ(inspector.debugMenuName(), "");
    EXPECT_EQ(inspector.debugText(), "null");
    // The first button has no text yet, because this inspector was given targets directly and
    // never navigated to.
    EXPECT_EQ(Texts(inspector), (std::vector<std::string>{"<none>", "Refresh Info"})) << "never shown";
    // Going back with no level left does nothing, and the depth stays at zero.
    inspector.SetTargetPrevious();
    EXPECT_EQ(inspector.depth(), 0u);
}
