/*
 * Tests how a screen template becomes a registered copy, first through a direct LoadScreenTemplate
 * call on the facade and then through ScreenLoader, which works through its list over several
 * frames. The fixture starts an engine, builds a facade with a main canvas and supplies templates.
 * The loader tests step frames until a condition holds, then check registration, visibility and
 * order. The last test has no facade and expects one logged error and a normal finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "tests/ui/screens/ScreenTestTypes.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenLoader.h"

using namespace platform;
using kelmo::test::ScreenFixture;
using ScreenRef = Ref<ScreenBase<>>;

namespace {

struct LoaderFixture : ScreenFixture {
    // The base's engine harness is constructed before this member, so objects can already be
    // created here. The callback creates the "Main" canvas while the facade is being added.
    Ref<ScreenFacade> facade = SceneObject::Create("Facade")->AddComponent<ScreenFacade>(
        [this](ScreenFacade& f) { f._uiMainCanvas = Canvas("Main"); });

    // This method hides the type name Canvas inside the struct, hence the qualified
    // platform::Canvas.
    Ref<platform::Canvas> Canvas(const std::string& name) {
        return SceneObject::Create(name)->AddComponent<platform::Canvas>();
    }
    /// An inactive screen object to copy from.
    ScreenRef Template(const std::string& name, int depth) {
        auto object = SceneObject::Create(name);
        // Deactivated before the component goes on, so the template's screen is never added to an
        // active object.
        object->SetActive(false);
        return object->AddComponent<ScreenBase<>>([depth](ScreenBase<>& s) { s._uiScreenDepth = depth; });
    }
};

TEST(ScreenFacade, LoadScreenTemplateMakesARegisteredInactiveCopyUnderTheRightCanvas) {
    // When the secondary canvas is wanted but missing, an error is logged and the copy goes under
    // the main canvas, or under the facade's own object if that is missing too. A missing main
    // canvas alone does not log this error.
    struct Case {
        const char* name;
        bool mainCanvas;
        bool secondaryCanvas;
        bool wantsSecondary;
        const char* parent;
        bool error;
    };
    const Case cases[] = {
        {"no canvas", false, false, false, "Facade", false},
        {"main canvas", true, true, false, "Main", false},
        {"secondary", true, true, true, "Second", false},
        {"secondary missing", true, false, true, "Main", true},
        {"secondary missing, no main", false, false, true, "Facade", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case, so an error logged by one row cannot satisfy the check of the
        // next.
        LoaderFixture f;
        if (!c.mainCanvas)
            f.facade->_uiMainCanvas = {};
        if (c.secondaryCanvas)
            f.facade->_secondaryCanvas = f.Canvas("Second");
        auto source = SceneObject::Create("Popup");
        // An uneven scale, so that the copy's (1, 1, 1) below can only come from a reset and not
        // from the template.
        source->transform().SetLocalScale(Vector3(2.0f, 3.0f, 4.0f));
        ScreenRef screenTemplate = source->AddComponent<ScreenBase<>>(
            [&](ScreenBase<>& s) { s._isUseSecondaryRootCanvas = c.wantsSecondary; });

        ScreenRef copy = f.facade->LoadScreenTemplate(screenTemplate);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, screenTemplate);
        EXPECT_EQ(copy->sceneObject().name(), "Popup");  // no "(Clone)": screens are found by name
        EXPECT_EQ(copy->transform().parent()->sceneObject().name(), c.parent);
        EXPECT_TRUE(copy->transform().localScale() == Vector3(1.0f, 1.0f, 1.0f));
        EXPECT_FALSE(copy->sceneObject().activeSelf());
        EXPECT_FALSE(copy->hasWoken());  // it wakes at its first show
        EXPECT_TRUE(source->activeSelf());
        EXPECT_EQ(f.facade->FindScreen("Popup"), copy);
        EXPECT_EQ(f.h.log().Contains(LogType::Error, "[ScreenFacade] No secondary canvas"), c.error);

        f.facade->ShowScreen(copy, false, true);
        EXPECT_TRUE(copy->hasWoken());
        EXPECT_TRUE(copy->_pIsShowing());
    }
}

// The empty second entry still uses up a frame without registering anything, so Y comes two frames
// after X. Both Y and Z are marked, but only the first in list order is shown, one frame after the
// last load.
TEST(ScreenLoader, LoadsOneEntryPerFrameInOneBatchThenShowsTheFirstMarkedScreen) {
    LoaderFixture f;
    ScreenRef x = f.Template("X", 5);
    ScreenRef y = f.Template("Y", 1);
    ScreenRef z = f.Template("Z", 3);
    std::vector<std::string> trace;
    ScreenFacade::_pOnRegisterScreen().Subscribe(Delegate<void(ScreenBase<>&)>::Keyed(
        1,
        [&](ScreenBase<>& s) {
            trace.push_back(std::to_string(Time::frameCount()) + " " + s.sceneObject().name());
        },
        Ref<Object>(f.facade)));
    auto loader = SceneObject::Create("Loader")->AddComponent<ScreenLoader>([&](ScreenLoader& l) {
        l.screensToLoad = {ScreenLoaderInfo(x), ScreenLoaderInfo(), ScreenLoaderInfo(y), ScreenLoaderInfo(z)};
        l.screensToLoad[2].immediatelyShowOnLoad = true;
        l.screensToLoad[3].immediatelyShowOnLoad = true;
    });
    ASSERT_TRUE(f.StepUntil([&] { return !trace.empty(); }));
    // StepUntil tests the condition before each step and stops as soon as it holds, so this is
    // still the frame in which X was registered.
    const long long first = Time::frameCount();
    ScreenRef xCopy = f.facade->FindScreen("X");
    ASSERT_TRUE(xCopy);
    xCopy->_pDepth(9);  // inside the batch: applied when it ends
    EXPECT_EQ(xCopy->transform().GetSiblingIndex(), 0);

    long long shownAt = -1;
    // The condition also records the first frame in which Y is seen showing; the shownAt < 0 guard
    // keeps later calls from overwriting it.
    ASSERT_TRUE(f.StepUntil([&] {
        ScreenRef yCopy = f.facade->FindScreen("Y");
        if (shownAt < 0 && yCopy && yCopy->_pIsShowing())
            shownAt = Time::frameCount();
        return loader->_pInitialisationState() == InitialisationState::FINISHED;
    }));
    auto at = [&](long long offset, const char* name) { return std::to_string(first + offset) + " " + name; };
    // If X registers in frame 7, this expects "7 X", "9 Y" and "10 Z", and Y showing from frame
    // 11.
    EXPECT_EQ(trace, (std::vector<std::string>{at(0, "X"), at(2, "Y"), at(3, "Z")}));
    EXPECT_EQ(shownAt, first + 4);
    EXPECT_FALSE(f.facade->FindScreen("Z")->_pIsShowing());
    EXPECT_EQ(f.facade->_pCurrentScreen(), f.facade->FindScreen("Y"));
    // The batch's end orders the copies by depth: Y 1, Z 3, X 9.
    EXPECT_LT(f.facade->FindScreen("Y")->transform().GetSiblingIndex(),
              f.facade->FindScreen("Z")->transform().GetSiblingIndex());
    EXPECT_LT(f.facade->FindScreen("Z")->transform().GetSiblingIndex(), xCopy->transform().GetSiblingIndex());
    EXPECT_FALSE(loader->_pIsLoading());
}

TEST(ScreenLoader, AMarkedScreenRenamedAfterLoadingIsPassedOver) {
    LoaderFixture f;
    ScreenRef y = f.Template("Y", 1);
    ScreenRef z = f.Template("Z", 3);
    auto loader = SceneObject::Create("Loader")->AddComponent<ScreenLoader>([&](ScreenLoader& l) {
        l.screensToLoad = {ScreenLoaderInfo(y), ScreenLoaderInfo(z)};
        l.screensToLoad[0].immediatelyShowOnLoad = true;
        l.screensToLoad[1].immediatelyShowOnLoad = true;
    });
    // Stops once Y's copy is registered, so the rename happens before the loader gets to showing
    // marked screens. The old name then no longer finds the copy, and the next marked entry, Z, is
    // shown.
    ASSERT_TRUE(f.StepUntil([&] { return static_cast<bool>(f.facade->FindScreen("Y")); }));
    ScreenRef yCopy = f.facade->FindScreen("Y");
    yCopy->sceneObject().SetName("Renamed");
    ASSERT_TRUE(
        f.StepUntil([&] { return loader->_pInitialisationState() == InitialisationState::FINISHED; }));
    EXPECT_FALSE(yCopy->_pIsShowing());
    EXPECT_TRUE(f.facade->FindScreen("Z")->_pIsShowing());
}

TEST(ScreenLoader, WithoutAFacadeItLogsAndFinishes) {
    ScreenFixture f;
    auto source = SceneObject::Create("X")->AddComponent<ScreenBase<>>();
    auto loader = SceneObject::Create("Loader")->AddComponent<ScreenLoader>(
        [&](ScreenLoader& l) { l.screensToLoad = {ScreenLoaderInfo(source)}; });
    ASSERT_TRUE(
        f.StepUntil([&] { return loader->_pInitialisationState() == InitialisationState::FINISHED; }));
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[ScreenLoader] LoadScreens: Screen Facade not found"));
    EXPECT_EQ(f.h.log().Count(LogType::Error), 1u);
    EXPECT_FALSE(loader->_pIsLoading());
}

}  // namespace
