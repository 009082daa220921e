/*
 * Exercises the layers that a screen carries with it: how they are listed, shown, shared between
 * screens, walked and asked about the back key, along with the safe area, depth and text helpers
 * of the same class. A layer list is only a record while its owner is hidden; showing the owner in
 * a flow shows its layers in that flow too. A layer belongs to at most one flow at a time, and
 * several tests check that a refused, destroyed or hidden layer does not stop the rest. Most tests
 * build their screens through the fixture and read the results from the screens, the flow and the
 * log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/device/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGroup.h"
#include "tests/ui/screens/ScreenTestTypes.h"

using namespace platform;
using kelmo::test::BackScreen;
using kelmo::test::ScreenFixture;
using testing::ElementsAre;
using ScreenRef = Ref<ScreenBase<>>;

namespace {

// An empty or destroyed reference is written as "missing" instead of being skipped, so a
// comparison also catches dead entries left in a list.
std::vector<std::string> Names(const std::vector<ScreenRef>& screens) {
    std::vector<std::string> out;
    for (const ScreenRef& s : screens)
        out.push_back(s ? s->_pScreenName() : "missing");
    return out;
}

TEST(ScreenLayers, AddWhileHiddenOnlyRecordsAndTheOwnersNextShowShowsIt) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto owner = f.Screen("Owner");
    auto layer = f.Screen("Layer");
    owner->AddLayer(layer);
    // Neither the repeated layer nor the empty reference below may add an entry, so the list still
    // holds one name.
    owner->AddLayer(layer);
    owner->AddLayer({});
    EXPECT_THAT(Names(owner->_pLayers()), ElementsAre("Layer"));
    EXPECT_FALSE(layer->_pIsShowing());

    flow->ShowScreen(owner, false, false);
    EXPECT_TRUE(layer->_pIsShowing());
    EXPECT_EQ(layer->_pScreenFlow(), flow);

    // Added to a showing owner: shown at once in its flow; removed: exits.
    auto late = f.Screen("Late");
    owner->AddLayer(late);
    EXPECT_EQ(late->_pScreenFlow(), flow);
    owner->RemoveLayer(late);
    EXPECT_FALSE(late->_pIsShowing());
    EXPECT_THAT(Names(owner->_pLayers()), ElementsAre("Layer"));
}

TEST(ScreenLayers, ASharedLayerStaysAcrossATransitionAndOthersExitAndShow) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto a = f.Screen("A");
    auto b = f.Screen("B");
    auto shared = f.Screen("Shared");
    auto onlyA = f.Screen("OnlyA");
    auto onlyB = f.Screen("OnlyB");
    a->SetLayers(std::vector<ScreenRef>{shared, onlyA});
    // The shared layer is first in one list and second in the other, so it has to be matched by
    // membership, not by position.
    b->SetLayers(std::vector<ScreenRef>{onlyB, shared});
    flow->ShowScreen(a, false, false);
    int sharedShows = 0;
    int sharedExits = 0;
    // Subscribed after the first screen is up, so the counters see only what the transition does
    // to the shared layer. Both must stay at zero: an exit followed by a new show would leave it
    // showing but would be counted.
    shared->_pOnShowScreen().Subscribe(Delegate<void()>::Keyed(1, [&] { ++sharedShows; }));
    shared->_pOnExitScreen().Subscribe(Delegate<void()>::Keyed(2, [&] { ++sharedExits; }));

    flow->ShowScreen(b, false, true);
    EXPECT_EQ(sharedShows, 0);
    EXPECT_EQ(sharedExits, 0);
    EXPECT_TRUE(shared->_pIsShowing());
    EXPECT_FALSE(onlyA->_pIsShowing());
    EXPECT_TRUE(onlyB->_pIsShowing());
    EXPECT_EQ(flow->_pCurrentScreen(), b);
}

TEST(ScreenLayers, ALayerShownByAnotherFlowIsRefusedButStaysListedAndTheTransitionEnds) {
    ScreenFixture f;
    auto main = ScreenFlow::Create();
    auto other = ScreenFlow::Create();
    auto bar = f.Screen("Bar");
    auto a = f.Screen("A");
    // The layer is already showing in the other flow before its new owner lists it.
    other->ShowScreen(bar, false, false);
    a->AddLayer(bar);
    bool done = false;
    main->ShowScreen(a, false, false, [&] { done = true; });
    // The refused layer must still count as finished, otherwise the transition would wait for it
    // and never call back.
    EXPECT_TRUE(done);
    EXPECT_EQ(main->_pCurrentScreen(), a);
    EXPECT_EQ(bar->_pScreenFlow(), other);
    EXPECT_THAT(Names(a->_pLayers()), ElementsAre("Bar"));
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "'Bar' already has a different screen flow set"));

    // Added to the showing owner later: refused the same way, still listed.
    auto b = f.Screen("B");
    b->AddLayer(a);
    auto c = f.Screen("C");
    other->ShowScreen(c, false, false);
    a->AddLayer(c);
    EXPECT_EQ(c->_pScreenFlow(), other);
    EXPECT_THAT(Names(a->_pLayers()), ElementsAre("Bar", "C"));
}

TEST(ScreenLayers, SetLayersToNoneExitsEveryShowingLayer) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto owner = f.Screen("Owner");
    auto l1 = f.Screen("L1");
    auto l2 = f.Screen("L2");
    owner->SetLayers(std::vector<ScreenRef>{l1, l2});
    flow->ShowScreen(owner, false, false);
    // The destroyed layer is still listed when the list is emptied, so the walk over old layers
    // has to step over it and still exit the live one.
    f.h.engine().DestroyNow(Ref<Object>(l2->sceneObject()));
    owner->SetLayers({});
    EXPECT_TRUE(owner->_pLayers().empty());
    EXPECT_FALSE(l1->_pIsShowing());
    EXPECT_TRUE(owner->_pIsShowing());
}

TEST(ScreenLayers, ForEachLayerSkipsMissingLayersAndSeesLayersAddedDuringTheWalk) {
    ScreenFixture f;
    auto owner = f.Screen("Owner");
    auto l1 = f.Screen("L1");
    auto gone = f.Screen("Gone");
    auto l3 = f.Screen("L3");
    auto added = f.Screen("Added");
    owner->SetLayers(std::vector<ScreenRef>{l1, gone, l3});
    f.h.engine().DestroyNow(Ref<Object>(gone->sceneObject()));

    std::vector<std::string> seen;
    // The true includes the owner itself, which comes first. L1 appends a layer while it is being
    // visited, the destroyed one is skipped, the filter rejects L3, and the appended layer is then
    // reached. The walk must therefore survive growth of the list under it.
    owner->ForEachLayer(
        true,
        [&](ScreenBase<>& s) {
            seen.push_back(s._pScreenName());
            if (s._pScreenName() == "L1")
                owner->AddLayer(added);
        },
        [](ScreenBase<>& s) { return s._pScreenName() != "L3"; });
    EXPECT_THAT(seen, ElementsAre("Owner", "L1", "Added"));

    EXPECT_EQ(owner->FindLayer(false, [](ScreenBase<>& s) { return s._pScreenName() == "L3"; }), l3);
    // An empty predicate matches the first candidate: the owner when it is included, otherwise its
    // first layer, and nothing when there are no layers.
    EXPECT_EQ(owner->FindLayer(true, {}), owner);
    EXPECT_EQ(owner->FindLayer(false, {}), l1);
    EXPECT_FALSE(l1->FindLayer(false, {}).IsSet());
}

TEST(ScreenLayers, ForEachLayerAsyncCompletesInsideTheCallOrReturnsTheCounter) {
    ScreenFixture f;
    auto owner = f.Screen("Owner");
    auto l1 = f.Screen("L1");
    auto l2 = f.Screen("L2");
    owner->SetLayers(std::vector<ScreenRef>{l1, l2});

    int completions = 0;
    // Without a function there is nothing to wait for, so completion runs inside the call and no
    // counter is returned.
    auto none = owner->ForEachLayerAsync(true, {}, [&] { ++completions; });
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(completions, 1);

    // Every job reports done before its call returns, so this ends like the empty case. A caller
    // can take a null result to mean that completion has already run.
    auto immediate = owner->ForEachLayerAsync(
        true, [](ScreenBase<>&, ScreenBase<>::Callback done) { done(); }, [&] { ++completions; });
    EXPECT_EQ(immediate, nullptr);
    EXPECT_EQ(completions, 2);

    ScreenBase<>::Callback later;
    auto pending = owner->ForEachLayerAsync(
        true,
        [&](ScreenBase<>& s, ScreenBase<>::Callback done) {
            // The owner and L1 finish at once, while L2's callback is kept, which leaves exactly
            // one job open when the call returns.
            if (s._pScreenName() == "L2")
                later = done;
            else
                done();
        },
        [&] { ++completions; });
    ASSERT_NE(pending, nullptr);
    EXPECT_TRUE(pending->_pHasJobs());
    EXPECT_EQ(completions, 2);
    // Finishing the last open job runs the completion from inside this call.
    later();
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(pending->_pHasJobs());
}

TEST(ScreenLayers, BackKeyGoesToTheScreenThenToShowingLayersUntilHandled) {
    struct Case {
        bool screenHandles, firstHandles;
        int firstAsked, secondAsked;
    };
    // The columns give who handles the key and how often each layer is asked. In the second row
    // the screen declines and the first layer accepts, so the second layer is never asked; in the
    // third both are asked and the key stays unhandled.
    const Case cases[] = {{true, false, 0, 0}, {false, true, 1, 0}, {false, false, 1, 1}};
    ScreenFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenHandles << c.firstHandles);
        auto flow = ScreenFlow::Create();
        auto screen = SceneObject::Create("S")->AddComponent<BackScreen>();
        auto hidden = SceneObject::Create("Hidden")->AddComponent<BackScreen>();
        auto first = SceneObject::Create("First")->AddComponent<BackScreen>();
        auto second = SceneObject::Create("Second")->AddComponent<BackScreen>();
        screen->handles = c.screenHandles;
        first->handles = c.firstHandles;
        screen->AddLayer(first);
        screen->AddLayer(second);
        flow->ShowScreen(screen, false, false);
        // Added after the show and then forced to exit, so it is listed but not showing. The last
        // row is the telling one: nobody handles the key, the walk reaches the end of the list,
        // and this layer must still not be asked.
        screen->AddLayer(hidden);
        hidden->ExitScreen(false, true);

        bool handled = false;
        screen->NotifyDeviceBackButtonPressed(handled);
        EXPECT_EQ(screen->asked, 1);
        EXPECT_EQ(first->asked, c.firstAsked);
        EXPECT_EQ(second->asked, c.secondAsked);
        EXPECT_EQ(hidden->asked, 0);
        EXPECT_EQ(handled, c.screenHandles || c.firstHandles);

        // A key that arrives already handled is not offered even to the screen, so its count stays
        // at one.
        bool already = true;
        screen->NotifyDeviceBackButtonPressed(already);
        EXPECT_EQ(screen->asked, 1);
    }
}

TEST(ScreenLayers, SafeAreaSetsTheRectanglesAnchorsOncePerChange) {
    ScreenFixture f;
    Screen::SetResolution(1080, 2340);
    // The area spans y 80 to 2280 of 2340, which gives anchors of 80 / 2340 = 0.0342 and 2280 /
    // 2340 = 0.9744. It takes the full width, so x runs from 0 to 1.
    Screen::SetSafeArea(Rect(0, 80, 1080, 2200));
    auto flow = ScreenFlow::Create();
    auto screen = f.Screen("A");
    auto safe =
        SceneObject::Create("Safe", Ref<Transform>(screen->transform()))->AddComponent<RectTransform>();
    screen->_screenSafeRect = safe;
    EXPECT_TRUE(screen->_pUseSafeArea());
    screen->ShowScreen(flow, false);
    EXPECT_NEAR(safe->anchorMin().x, 0.0f, 1e-4);
    EXPECT_NEAR(safe->anchorMin().y, 0.0342f, 1e-4);
    EXPECT_NEAR(safe->anchorMax().x, 1.0f, 1e-4);
    EXPECT_NEAR(safe->anchorMax().y, 0.9744f, 1e-4);

    // An unchanged area is not applied again; a changed one is, on the next frame.
    safe->SetAnchorMin({0.5f, 0.5f});
    // The 0.5 written by hand serves as a marker: if the screen applied the unchanged area again,
    // it would be overwritten.
    f.h.Step(2);
    EXPECT_NEAR(safe->anchorMin().y, 0.5f, 1e-6);
    Screen::SetSafeArea(Rect(0, 0, 1080, 2340));
    f.h.Step();
    EXPECT_NEAR(safe->anchorMin().y, 0.0f, 1e-6);
    EXPECT_NEAR(safe->anchorMax().y, 1.0f, 1e-6);
}

TEST(ScreenLayers, DepthIsTheCanvasOrderAndRaisesItsEventOnlyOnChange) {
    ScreenFixture f;
    auto object = SceneObject::Create("A");
    // The canvas starts at 7 and the screen at depth 3, so the check below shows which of the two
    // wins.
    auto canvas = object->AddComponent<Canvas>([](Canvas& c) { c.SetSortingOrder(7); });
    auto group = object->AddComponent<UiGroup>();
    auto screen = object->AddComponent<ScreenBase<>>([](ScreenBase<>& s) { s._uiScreenDepth = 3; });
    EXPECT_EQ(screen->_pCanvas(), canvas);
    EXPECT_EQ(canvas->sortingOrder(), 3);  // a canvas taken from the object gets the depth at once

    std::vector<std::string> raised;
    // The event is static and shared by all screens, which is why it passes the screen whose depth
    // changed.
    ScreenBase<>::_pOnScreenDepthChanged().Subscribe(Delegate<void(ScreenBase<>&)>::Keyed(
        1, [&](ScreenBase<>& s) { raised.push_back(s._pScreenName()); }));
    // Setting the depth it already has must not raise the event.
    screen->_pDepth(3);
    EXPECT_TRUE(raised.empty());
    screen->_pDepth(12);
    EXPECT_THAT(raised, ElementsAre("A"));
    EXPECT_EQ(canvas->sortingOrder(), 12);

    // The alpha is written through to the group on the same object. A screen without a group reads
    // as fully opaque.
    screen->_pAlpha(0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(f.Screen("NoGroup")->_pAlpha(), 1.0f);
}

TEST(ScreenLayers, ColourWalkBlendsAlongTheLoop) {
    ScreenFixture f;
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    const std::vector<Color> colours{red, blue};
    struct Case {
        float progress;
        Color expected;
    };
    // The walk is a closed loop, so two colours make two halves: red to blue, then blue back to
    // red. 0.25 and 0.75 are the middles of those halves and give the same mix. Progress 1 is not
    // wrapped to the first colour but gives white.
    const Case cases[] = {
        {0.25f, {0.5f, 0, 0.5f, 1}}, {0.75f, {0.5f, 0, 0.5f, 1}}, {0.0f, red}, {1.0f, Color::white()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        const Color got = ScreenBase<>::getColourFromArray(colours, c.progress);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6);
        EXPECT_NEAR(got.g, c.expected.g, 1e-6);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6);
    }
    // One colour makes no walk, so the result is white, whose channels add up to 3, and a message
    // is logged.
    const std::vector<Color> one{red};
    const Color white = ScreenBase<>::getColourFromArray(one, 0.5f);
    EXPECT_EQ(white.r + white.g + white.b, 3.0f);
    EXPECT_TRUE(f.h.log().Contains(
        LogType::Log, "ScreenBase: Must have at least 2 colours in order to use 'getColourFromArray'!"));
}

TEST(ScreenLayers, TextUtilities) {
    ScreenFixture f;
    // Capitals and digits get a space before them and the first letter is raised. A space already
    // in the text is kept and gains another, so "hud2 x" ends with two spaces before the x, and a
    // run of capitals is split letter by letter.
    const std::pair<const char*, const char*> cases[] = {{"screenGame", "Screen Game"},
                                                         {"", ""},
                                                         {"a", "A"},
                                                         {"hud2 x", "Hud 2  x"},
                                                         {"ScreenHUD", "Screen H U D"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ScreenBase<>::formatCamelCaseForDebug(in), out) << in;
    // The plain base class hands the key back unchanged and logs an error.
    EXPECT_EQ(ScreenBase<>::Localise("KEY"), "KEY");
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[ScreenBase] Localisation not supported!"));
}

}  // namespace
