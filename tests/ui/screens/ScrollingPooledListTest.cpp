/*
 * Tests a scrolling list that shows a long run of elements through a small pool of reused objects.
 * The fixture builds a list over an owner that supplies the element count and records which object
 * shows which element. Many tests move the content, step a frame and compare the active indices
 * with the expected window. Others cover count changes, a pool too small for the window, generated
 * and designer-made parts, elements with their own canvas, and centring.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiImage.h"
#include "tests/support/EngineHarness.h"
#include "ui/screens/ScrollingPooledList.h"
#include "ui/screens/UIExtensions.h"

using namespace platform;
using VeskaEngine::HorizontalScrollingPooledList;
using VeskaEngine::ScrollingPooledListBase;
using VeskaEngine::VerticalScrollingPooledList;

namespace kelmo::test {

/// The list's data: a count, and a record of which object shows which element.
class ListOwner : public Component, public ScrollingPooledListBase::IOwner {
    KELMO_OBJECT(ListOwner, Component, "Tests.ListOwner", ScrollingPooledListBase::IOwner)
public:
    int count = 50;
    std::map<std::int32_t, int> shown;  // object id -> element index
    std::vector<std::string> calls;

    int _pElementCount() const override { return count; }
    void InitialiseElementUI(SceneObject& elementUI, int elementIdx) override {
        shown[elementUI.InstanceId()] = elementIdx;
        // Calls are kept in order, as "+9" or "-1", so a test can tell that one element was
        // released before another was taken.
        calls.push_back("+" + std::to_string(elementIdx));
    }
    void UninitialiseElementUI(SceneObject& elementUI, int elementIdx) override {
        // The entry is removed by the object's id, so an object that changes element must be
        // uninitialised before it is initialised again, or its new entry would be erased.
        shown.erase(elementUI.InstanceId());
        calls.push_back("-" + std::to_string(elementIdx));
    }
    std::set<int> Indices() const {
        std::set<int> out;
        for (const auto& [id, index] : shown)
            out.insert(index);
        return out;
    }
};

}  // namespace kelmo::test

KELMO_REGISTER_TYPE(kelmo::test::ListOwner)

namespace {

using kelmo::test::ListOwner;

// Both ends are included: Range(0, 7) holds eight indices. A last below first gives an empty set.
std::set<int> Range(int first, int last) {
    std::set<int> out;
    for (int i = first; i <= last; ++i)
        out.insert(i);
    return out;
}

struct ListSetup {
    int padTop = 20;
    int padBottom = 30;
    int allocPadding = 1;
    int poolSize = 12;
    int count = 50;
    bool withOwner = true;
    bool elementCanvas = false;
};

// A vertical list 400 x 500 of elements 100 high, 10 apart, padded 20 top, 30 bottom, 5 left and
// 7 right: a pitch of 110.
struct ListFixture {
    // Declared first, so the engine exists before the references below are filled and is destroyed
    // after them.
    kelmo::test::EngineHarness h;
    Ref<ListOwner> owner;
    Ref<SceneObject> elementTemplate;
    Ref<VerticalScrollingPooledList> list;

    explicit ListFixture(const ListSetup& setup = {}) {
        owner = SceneObject::Create("Owner")->AddComponent<ListOwner>(
            [&](ListOwner& o) { o.count = setup.count; });
        elementTemplate = SceneObject::Create("Row");
        elementTemplate->SetActive(false);
        elementTemplate->AddComponent<RectTransform>()->SetSizeDelta({300, 100});
        elementTemplate->AddComponent<UiImage>();
        if (setup.elementCanvas)
            elementTemplate->AddComponent<Canvas>();
        auto object = SceneObject::Create("List");
        object->AddComponent<RectTransform>()->SetSizeDelta({400, 500});
        list = object->AddComponent<VerticalScrollingPooledList>([&](VerticalScrollingPooledList& l) {
            // The list is given the owner's scene object, not the component, so it has to find the
            // IOwner there. Without an owner the field is left as it was.
            if (setup.withOwner)
                l._owner = Ref<Object>(&owner->sceneObject());
            l._listElementUITemplate = elementTemplate;
            l._listElementUIPoolSize = setup.poolSize;
            l._listPadding = UiPadding{.left = 5, .right = 7, .top = setup.padTop, .bottom = setup.padBottom};
            l._listElementSpacing = 10;
            l._listElementAllocPadding = setup.allocPadding;
            l._maskSoftness = 8;
        });
        h.Step();
    }
    // Sets the content's position directly, a larger offset showing later elements. Nothing here
    // clamps it, so a test can scroll far past the end. The frame stepped afterwards lets the list
    // pick up the new position.
    void ScrollTo(float offset) {
        list->_pContent()->SetAnchoredPosition({0, offset});
        h.Step();
    }
    std::set<int> Live() const {
        std::set<int> out;
        for (const auto& e : list->_pActiveElementUIs())
            out.insert(e._idx);
        return out;
    }
};

TEST(ScrollingPooledList, ContentLengthAndCountTargetFollowTheElements) {
    ListFixture f;
    EXPECT_FLOAT_EQ(f.list->_pContent()->rect().height, 5540.0f);  // 20 + 110 x 50 - 10 + 30
    EXPECT_EQ(f.list->_pActiveElementCountTarget(), 8);            // ceil(500 / 110) + 2 + 1
    EXPECT_EQ(f.Live(), Range(0, 7));
    EXPECT_EQ(f.owner->Indices(), Range(0, 7));
    EXPECT_FLOAT_EQ(f.list->GetElementPosition(3), -350.0f);

    // Element 3 hangs 20 + 330 below the content's top, inset 5 left and 7 right.
    for (const auto& e : f.list->_pActiveElementUIs()) {
        if (e._idx != 3)
            continue;
        auto rect = e._go->FindComponent<RectTransform>();
        EXPECT_EQ(e._go->transform().parent(), &f.list->_pContent()->transform());
        EXPECT_EQ(e._go->name(), "Element");
        EXPECT_TRUE(e._go->activeSelf());
        EXPECT_FLOAT_EQ(rect->offsetMax().y, -350.0f);
        EXPECT_FLOAT_EQ(rect->rect().height, 100.0f);
        EXPECT_FLOAT_EQ(rect->offsetMin().x, 5.0f);
        EXPECT_FLOAT_EQ(rect->offsetMax().x, -7.0f);
        // 400 - 5 - 7: the width follows the content, and the template's own 300 is not kept.
        EXPECT_FLOAT_EQ(rect->rect().width, 388.0f);
    }
}

TEST(ScrollingPooledList, TheWindowStartsAtThePartlyVisibleElement) {
    struct Case {
        const char* name;
        int padTop;
        int allocPadding;
        float offset;
        int first;
        int last;
    };
    // The first index is the element at the offset less the top padding, then less the allocation
    // padding, held between 0 and the last element. For offset 240 with 20 on top, (240 - 20) /
    // 110 = 2, minus 1 gives 1, and a window of 8 reaches to 8. Without allocation padding the
    // window is 5 + 0 + 1 = 6 long, hence 0 to 5.
    const Case cases[] = {
        {"offset 230", 0, 1, 230, 1, 8},
        {"offset 10, no allocation padding", 0, 0, 10, 0, 5},
        {"padded top, at the start", 20, 1, 0, 0, 7},
        {"padded top, offset 240", 20, 1, 240, 1, 8},
        {"near the end", 0, 1, 5390, 48, 49},
        {"beyond the end", 0, 1, 90000, 49, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f(ListSetup{.padTop = c.padTop, .allocPadding = c.allocPadding});
        f.ScrollTo(c.offset);
        EXPECT_EQ(f.list->_pActiveElementFirst(), c.first);
        EXPECT_EQ(f.Live(), Range(c.first, c.last));
        EXPECT_EQ(f.owner->Indices(), Range(c.first, c.last));
    }
}

TEST(ScrollingPooledList, ScrollingByOnePitchReusesOneObject) {
    // The pool is exactly as large as the window, so there is no spare object: element 1 has to be
    // given back before 9 can be shown. Offset 340 puts element 3 at the top, which makes the
    // window 2 to 9.
    ListFixture f(ListSetup{.padTop = 0, .poolSize = 8});
    f.ScrollTo(230);
    ASSERT_EQ(f.Live(), Range(1, 8));
    std::int32_t showedOne = 0;
    for (const auto& [id, index] : f.owner->shown)
        if (index == 1)
            showedOne = id;
    f.owner->calls.clear();
    f.ScrollTo(340);
    EXPECT_EQ(f.owner->calls, (std::vector<std::string>{"-1", "+9"}));
    EXPECT_EQ(f.owner->shown.at(showedOne), 9);
    EXPECT_EQ(f.list->_pListElementUIPool()->_pActiveCount(), 8);
    f.owner->calls.clear();
    f.h.Step(3);  // nothing moves: nothing is allocated
    EXPECT_TRUE(f.owner->calls.empty());
}

TEST(ScrollingPooledList, AShortPoolFillsTheWindowFromItsStartAndRetriesLater) {
    ListFixture f(ListSetup{.padTop = 0, .poolSize = 6});
    EXPECT_EQ(f.Live(), Range(0, 5));
    f.ScrollTo(230);  // window 1..8: element 0's object goes to 6
    EXPECT_EQ(f.Live(), Range(1, 6));
    f.owner->count = 3;
    // Takes effect within the call, with no frame stepped. The offset is still 230, so the window
    // starts at 1 and ends at the new last element, 2. The length becomes 3 x 110 - 10 + 30 = 350.
    f.list->OnElementCountChanged();
    EXPECT_EQ(f.Live(), Range(1, 2));
    EXPECT_FLOAT_EQ(f.list->_pContent()->rect().height, 350.0f);
    f.owner->count = 50;
    f.ScrollTo(0);
    f.list->OnElementCountChanged();
    EXPECT_EQ(f.Live(), Range(0, 5));
}

TEST(ScrollingPooledList, AnEmptyListHasNoElements) {
    ListFixture f(ListSetup{.count = 0});
    // Held at 0 and not at the last index, which would be 0 - 1 = -1.
    EXPECT_EQ(f.list->_pActiveElementFirst(), 0);
    EXPECT_TRUE(f.list->_pActiveElementUIs().empty());
    EXPECT_FLOAT_EQ(f.list->_pContent()->rect().height, 40.0f);  // 20 + 30 - 10
    EXPECT_EQ(f.list->_pListElementUIPool()->_pActiveCount(), 0);
}

TEST(ScrollingPooledList, AnEmptyListWithoutPaddingIsNeverShorterThanNothing) {
    ListFixture f(ListSetup{.padTop = 0, .padBottom = 0, .count = 0});
    EXPECT_FLOAT_EQ(f.list->_pContent()->rect().height, 0.0f);  // not 0 + 0 - 10
}

TEST(ScrollingPooledList, WithoutAnOwnerTheListIsBuiltButEmpty) {
    ListFixture f(ListSetup{.withOwner = false});
    EXPECT_TRUE(f.list->_pContent());
    EXPECT_TRUE(f.list->_pListElementUIPool()->_pIsInitialised());
    EXPECT_EQ(f.list->_pListElementUIPool()->_pPoolSize(), 12);
    EXPECT_TRUE(f.list->_pActiveElementUIs().empty());
    // Both calls must cope with the missing owner: there is no element count to read, so nothing
    // may be taken from the pool, although it is already initialised.
    f.list->ManualRefresh();
    f.list->OnElementCountChanged();
    EXPECT_EQ(f.list->_pListElementUIPool()->_pActiveCount(), 0);
}

TEST(ScrollingPooledList, BuildsWhatTheDesignerLeftOut) {
    {
        ListFixture f;
        auto viewport = f.list->_pViewport();
        EXPECT_EQ(viewport->transform().parent(), &f.list->transform());
        EXPECT_TRUE(viewport->anchorMin() == Vector2(0, 0));
        EXPECT_TRUE(viewport->anchorMax() == Vector2(1, 1));
        EXPECT_TRUE(viewport->pivot() == Vector2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(viewport->rect().height, 500.0f);
        auto content = f.list->_pContent();
        EXPECT_EQ(content->sceneObject().name(), "Content");
        // Anchored along the viewport's top edge with its pivot there, so the content keeps its
        // top in place and grows downwards when its length changes.
        EXPECT_TRUE(content->anchorMin() == Vector2(0, 1));
        EXPECT_TRUE(content->anchorMax() == Vector2(1, 1));
        EXPECT_TRUE(content->pivot() == Vector2(0.5f, 1));
        EXPECT_EQ(content->sceneObject().FindComponent<UiImage>()->color().a, 0.0f);
        auto scroll = f.list->_pScrollView();
        EXPECT_EQ(&scroll->sceneObject(), &viewport->sceneObject());
        EXPECT_TRUE(scroll->vertical());
        EXPECT_FALSE(scroll->horizontal());
        EXPECT_EQ(scroll->content(), content);
        // The softness applies only along the scroll direction: (0, 8) here, (6, 0) for the
        // horizontal list below.
        EXPECT_TRUE(viewport->sceneObject().FindComponent<RectMask>()->edgeSoftness() == Vector2(0, 8));
        EXPECT_EQ(f.list->_pListElementUIPool()->sceneObject().name(), "ElementPool");
    }
    // The first fixture's block has ended, so its engine is gone before this one starts.
    kelmo::test::EngineHarness h;
    auto row = SceneObject::Create("Row");
    row->SetActive(false);
    row->AddComponent<RectTransform>()->SetSizeDelta({80, 60});
    auto object = SceneObject::Create("List");
    object->AddComponent<RectTransform>()->SetSizeDelta({400, 100});
    auto list = object->AddComponent<HorizontalScrollingPooledList>([&](HorizontalScrollingPooledList& l) {
        l._listElementUITemplate = row;
        l._listElementUIPoolSize = 2;
        l._maskSoftness = 6;
    });
    // No frame has been stepped, so all of this has to exist when AddComponent returns.
    EXPECT_TRUE(list->_pContent()->pivot() == Vector2(0, 0.5f));
    EXPECT_TRUE(list->_pContent()->anchorMin() == Vector2(0, 0));
    EXPECT_TRUE(list->_pContent()->anchorMax() == Vector2(0, 1));
    EXPECT_TRUE(list->_pScrollView()->horizontal());
    EXPECT_FALSE(list->_pScrollView()->vertical());
    EXPECT_TRUE(list->_pViewport()->sceneObject().FindComponent<RectMask>()->edgeSoftness() == Vector2(6, 0));
    // The size is taken along the scroll direction, so it is the width of the 80 x 60 row.
    EXPECT_FLOAT_EQ(list->_pListElementSize(), 80.0f);
}

TEST(ScrollingPooledList, ADesignerViewportAndContentAreUsedAsTheyAre) {
    kelmo::test::EngineHarness h;
    auto row = SceneObject::Create("Row");
    row->SetActive(false);
    row->AddComponent<RectTransform>()->SetSizeDelta({300, 100});
    auto object = SceneObject::Create("List");
    object->AddComponent<RectTransform>()->SetSizeDelta({400, 500});
    auto viewportObject = SceneObject::Create("MyViewport", Ref<Transform>(&object->transform()));
    auto viewport = viewportObject->AddComponent<RectTransform>();
    // Uneven values that differ from those the list gives to parts it builds itself, so any
    // overwriting shows.
    viewport->SetAnchorMin({0.1f, 0.2f});
    viewport->SetPivot({0.3f, 0.4f});
    auto content = SceneObject::Create("MyContent", Ref<Transform>(&viewportObject->transform()))
                       ->AddComponent<RectTransform>();
    content->SetPivot({0.25f, 0.75f});
    auto list = object->AddComponent<VerticalScrollingPooledList>([&](VerticalScrollingPooledList& l) {
        l._listElementUITemplate = row;
        l._listElementUIPoolSize = 1;
        l._scrollViewTrans = viewport;
        l._contentTrans = content;
    });
    EXPECT_TRUE(viewport->anchorMin() == Vector2(0.1f, 0.2f));
    EXPECT_TRUE(viewport->pivot() == Vector2(0.3f, 0.4f));
    EXPECT_TRUE(content->pivot() == Vector2(0.25f, 0.75f));
    EXPECT_FALSE(content->sceneObject().FindComponent<UiImage>());
    EXPECT_EQ(list->_pScrollView()->viewport(), viewport);
    EXPECT_EQ(object->transform().childCount(), 2u);  // the viewport and the pool
}

TEST(ScrollingPooledList, AnElementWithItsOwnCanvasIsActivatedAndShownByItsCanvas) {
    ListFixture f(ListSetup{.poolSize = 9, .elementCanvas = true});
    int hidden = 0;
    for (const auto& e : f.list->_pActiveElementUIs()) {
        EXPECT_TRUE(e._go->activeSelf());
        EXPECT_TRUE(e._go->FindComponent<Canvas>()->enabled());
    }
    f.ScrollTo(9999);  // only element 49 is left: the others are hidden by their canvas
    // Released objects stay under the content, which is why they are looked for here. Of the
    // pool's 9, one shows element 49 and the other 8 have their canvas switched off.
    for (std::size_t i = 0; i < f.list->_pContent()->transform().childCount(); ++i) {
        SceneObject& child = f.list->_pContent()->transform().GetChild(i).sceneObject();
        if (auto canvas = child.FindComponent<Canvas>(); canvas && !canvas->enabled())
            ++hidden;
    }
    EXPECT_EQ(hidden, 8);
}

TEST(UIExtensions, CentringClampsAndAContentThatCannotScrollMovesNothing) {
    {
        ListFixture f;
        auto& scroll = *f.list->_pScrollView();
        // Gives an empty Ref for an element that is not active, and the callers dereference the
        // result, so they may only ask for elements in the current window.
        auto elementRect = [&](int index) {
            for (const auto& e : f.list->_pActiveElementUIs())
                if (e._idx == index)
                    return e._go->FindComponent<RectTransform>();
            return Ref<RectTransform>();
        };
        // No frame is stepped between this and the centring, so elements 0 to 7 are still active
        // although the view has moved to the middle. After a step, element 0 would have been
        // released and could not be looked up.
        scroll.SetVerticalNormalizedPosition(0.5f);
        UIExtensions::ScrollToCenterVertical(scroll, *elementRect(0));
        EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);  // as far up as it goes
        f.h.Step();
        // Element 7 spans 790 to 890 below the content's top, so centring it takes an offset of
        // 840 - 250 = 590 out of 5540 - 500 = 5040, strictly between both ends.
        UIExtensions::ScrollToCenterVertical(scroll, *elementRect(7));
        const float position = scroll.verticalNormalizedPosition();
        EXPECT_GT(position, 0.0f);
        EXPECT_LT(position, 1.0f);
    }

    // A content no longer than its view: no distance, so no NaN.
    ListFixture few(ListSetup{.count = 2});
    // Two elements make a content of 20 + 2 x 110 - 10 + 30 = 260 in a view of 500, so there is no
    // positive scroll range to divide by and the result has to be 0.
    EXPECT_EQ(UIExtensions::NormalizeScrollDistance(*few.list->_pScrollView(), 1, 100.0f), 0.0f);
    UIExtensions::ScrollToCenterVertical(*few.list->_pScrollView(), *few.list->_pContent());
    EXPECT_FALSE(std::isnan(few.list->_pScrollView()->verticalNormalizedPosition()));
    // A null source has to give bounds of zero size.
    EXPECT_EQ(UIExtensions::TransformBoundsTo(nullptr, few.list->transform()).size(), Vector3());
}

}  // namespace
