/*
 * Keeps a small set of pooled element objects matched to the part of a long list that is in view.
 * Waking resolves the owner, builds the structure and pool and measures the template; enabling
 * runs a full refresh, and each frame reads the viewport size and scroll position again. These
 * readings feed two numbers, the first index and the target count, and a change in either leads to
 * `RefreshActiveAllocation`, the one place that decides which elements leave and which are
 * created. The setters return early on equal values, so an unmoved list does no allocation work
 * per frame.
 */
#include "ui/screens/ScrollingPooledList.h"

#include <algorithm>
#include <cmath>

#include "foundation/extensions/GeneralExtensions.h"
#include "platform/core/Delegate.h"
#include "platform/core/Errors.h"
#include "platform/math/Color.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiImage.h"

KELMO_REGISTER_TYPE(VeskaEngine::ScrollingPooledListBase)
KELMO_REGISTER_TYPE(VeskaEngine::HorizontalScrollingPooledList)
KELMO_REGISTER_TYPE(VeskaEngine::VerticalScrollingPooledList)

namespace VeskaEngine {

using platform::RectTransform;
using platform::Ref;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

void ScrollingPooledListBase::Reflect(platform::TypeBuilder<ScrollingPooledListBase>& t) {
    t.Field("_owner", &ScrollingPooledListBase::_owner, platform::kSerialized);
    t.Field("_listElementUITemplate", &ScrollingPooledListBase::_listElementUITemplate,
            platform::kSerialized);
    t.Field("_listElementUIPoolSize", &ScrollingPooledListBase::_listElementUIPoolSize,
            platform::kSerialized);
    t.Field("_listPadding", &ScrollingPooledListBase::_listPadding, platform::kSerialized);
    t.Field("_listElementSpacing", &ScrollingPooledListBase::_listElementSpacing, platform::kSerialized);
    t.Field("_listElementAllocPadding", &ScrollingPooledListBase::_listElementAllocPadding,
            platform::kSerialized);
    t.Field("_maskSoftness", &ScrollingPooledListBase::_maskSoftness, platform::kSerialized);
    t.Field("_setElementAnchoring", &ScrollingPooledListBase::_setElementAnchoring, platform::kSerialized);
    t.Field("_scrollViewTrans", &ScrollingPooledListBase::_scrollViewTrans, platform::kSerialized);
    t.Field("_contentTrans", &ScrollingPooledListBase::_contentTrans, platform::kSerialized);
    t.Field("_scrollView", &ScrollingPooledListBase::_scrollView, platform::kSerialized);
    t.Field("_listElementUIPool", &ScrollingPooledListBase::_listElementUIPool, platform::kSerialized);
}

float ScrollingPooledListBase::PadStart() const {
    return static_cast<float>(Vertical() ? _listPadding.top : _listPadding.left);
}

float ScrollingPooledListBase::PadEnd() const {
    return static_cast<float>(Vertical() ? _listPadding.bottom : _listPadding.right);
}

int ScrollingPooledListBase::ElementCount() const {
    // A missing owner or a negative count is treated as an empty list.
    return _ownerInt ? std::max(0, _ownerInt->_pElementCount()) : 0;
}

void ScrollingPooledListBase::OnWake() {
    FindOwner();
    // The structure comes before the pool, because `CreateListElementPool` throws without a
    // content transform to put the elements in.
    CreateUIStructure();
    if (!_listElementUIPool)
        CreateListElementPool();
    if (_listElementUIPool && !_listElementUIPool->_pIsInitialised())
        _listElementUIPool->Initialize();
    InitialiseListElementSize();
    _activeElementUIs.clear();
    // Set last: until then `RefreshActiveAllocation` returns at once, so measuring the template
    // above cannot create elements during wake.
    _hasActiveList = true;
}

void ScrollingPooledListBase::OnFrame() {
    // The size is read first, so the count target is current before a scroll change moves the
    // window.
    RefreshViewportSize();
    RefreshActiveFirst();
}

void ScrollingPooledListBase::FindOwner() {
    _ownerInt = {};
    if (!_owner)
        return;
    // A scene object is not itself the owner, so its components are searched; another kind of
    // object must implement `IOwner` directly.
    if (auto* object = dynamic_cast<SceneObject*>(_owner.Get())) {
        _ownerInt = object->FindComponent<IOwner>();
        return;
    }
    _ownerInt = platform::RefCast<IOwner>(_owner);
}

void ScrollingPooledListBase::CreateUIStructure() {
    if (!_scrollViewTrans) {
        Ref<SceneObject> viewport = SceneObject::Create("Viewport", Ref<platform::Transform>(&transform()));
        viewport->transform().SetLocalPosition(Vector3());
        viewport->transform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        _scrollViewTrans = Extensions::EnsureComponent<RectTransform>(*viewport);
        // Anchors at opposite corners with zero offsets stretch the viewport over the whole list,
        // so it follows the list's size.
        _scrollViewTrans->SetPivot(VECTOR2_CENTRE);
        _scrollViewTrans->SetAnchorMin(VECTOR2_BOTTOM_LEFT);
        _scrollViewTrans->SetAnchorMax(VECTOR2_TOP_RIGHT);
        _scrollViewTrans->SetOffsetMin(Vector2());
        _scrollViewTrans->SetOffsetMax(Vector2());
    }
    if (!_contentTrans) {
        Ref<SceneObject> content =
            SceneObject::Create("Content", Ref<platform::Transform>(&_scrollViewTrans->transform()));
        content->transform().SetLocalPosition(Vector3());
        content->transform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        _contentTrans = Extensions::EnsureComponent<RectTransform>(*content);
        // The content is pinned to the leading edge and stretched across the other axis. Its
        // length along the scroll axis starts at zero and is set later by `RefreshContentSize`.
        if (Vertical()) {
            _contentTrans->SetPivot(VECTOR2_TOP);
            _contentTrans->SetAnchorMin(VECTOR2_TOP_LEFT);
            _contentTrans->SetAnchorMax(VECTOR2_TOP_RIGHT);
        } else {
            _contentTrans->SetPivot(VECTOR2_LEFT);
            _contentTrans->SetAnchorMin(VECTOR2_BOTTOM_LEFT);
            _contentTrans->SetAnchorMax(VECTOR2_TOP_LEFT);
        }
        _contentTrans->SetOffsetMin(Vector2());
        _contentTrans->SetOffsetMax(Vector2());
        // Alpha 0 keeps this image invisible.
        content->AddComponent<platform::UiImage>(
            [](platform::UiImage& image) { image.SetColor(platform::Color(1.0f, 1.0f, 1.0f, 0.0f)); });
    }
    SceneObject& viewportObject = _scrollViewTrans->sceneObject();
    if (!_scrollView) {
        const bool vertical = Vertical();
        _scrollView =
            viewportObject.AddComponent<platform::ScrollView>([vertical](platform::ScrollView& view) {
                view.SetVertical(vertical);
                view.SetHorizontal(!vertical);
            });
    }
    // Done for a designer-given scroll view too, so it always works on the same two transforms
    // that the window calculation reads.
    _scrollView->SetViewport(_scrollViewTrans);
    _scrollView->SetContent(_contentTrans);
    Ref<platform::RectMask> mask = Extensions::EnsureComponent<platform::RectMask>(viewportObject);
    // At zero the mask is left alone, so softness set on an existing mask survives.
    if (_maskSoftness > 0) {
        const auto softness = static_cast<float>(_maskSoftness);
        mask->SetEdgeSoftness(Vertical() ? Vector2(0.0f, softness) : Vector2(softness, 0.0f));
    }
}

void ScrollingPooledListBase::CreateListElementPool() {
    if (!_contentTrans)
        throw platform::InvalidOperationError("Must create UI structure first");
    Ref<SceneObject> poolObject = SceneObject::Create("ElementPool", Ref<platform::Transform>(&transform()));
    poolObject->transform().SetLocalPosition(Vector3());
    poolObject->transform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    Ref<platform::Transform> container(&_contentTrans->transform());
    _listElementUIPool = poolObject->AddComponent<PrefabPool>([&](PrefabPool& pool) {
        // Manual, so that `OnWake` initialises the pool after the state handlers below are
        // subscribed.
        pool._initType = EInitializeType::MANUAL;
        PrefabPool::PrefabInfo row;
        row._prefab = _listElementUITemplate;
        row._count = _listElementUIPoolSize;
        pool._prefabs = {row};
        pool._instanceName = "Element";
        pool._instanceContainerOverride = container;
        // Switched off because `ShowElementUI` and `HideElementUI` set the state instead; the
        // default would compete with the canvas handling there.
        pool._isEnableDefaultInstanceStateSetting = false;
        pool._isShuffleInstances = false;
        pool._isCreateOffline = false;
        pool._onInstantiateFailed = PrefabPool::EInstantiateFailedPolicy::FAIL;
    });
    const Ref<platform::Object> owner(this);
    // The handlers are attached only to a pool built here; a designer-given pool keeps whatever
    // state handling it was set up with.
    _listElementUIPool->_OnSetInstanceStateAllocated.Subscribe(
        platform::Delegate<void(const Ref<SceneObject>&)>::Keyed(1, &ShowElementUI, owner));
    _listElementUIPool->_OnSetInstanceStateFree.Subscribe(
        platform::Delegate<void(const Ref<SceneObject>&)>::Keyed(2, &HideElementUI, owner));
}

void ScrollingPooledListBase::ShowElementUI(const Ref<SceneObject>& element) {
    if (!element)
        return;
    // An element with a canvas of its own is shown by that canvas; it still has to be active
    // once, for the pool makes its objects inactive.
    if (Ref<platform::Canvas> canvas = element->FindComponent<platform::Canvas>()) {
        if (!element->activeSelf())
            element->SetActive(true);
        canvas->SetEnabled(true);
        return;
    }
    element->SetActive(true);
}

void ScrollingPooledListBase::HideElementUI(const Ref<SceneObject>& element) {
    if (!element)
        return;
    if (Ref<platform::Canvas> canvas = element->FindComponent<platform::Canvas>()) {
        // The object stays active and only its canvas is disabled, so showing it again needs no
        // activation.
        canvas->SetEnabled(false);
        return;
    }
    element->SetActive(false);
}

void ScrollingPooledListBase::InitialiseListElementSize() {
    // Without a template or its rect the element size stays 0. The count target then stays 0 as
    // well, and no element is created.
    if (!_listElementUITemplate)
        return;
    Ref<RectTransform> rect = _listElementUITemplate->FindComponent<RectTransform>();
    if (!rect)
        return;
    const platform::Rect r = rect->rect();
    SetListElementSize(Vertical() ? r.height : r.width);
}

void ScrollingPooledListBase::FullReset() {
    // Returning everything first makes the owner clear and fill each element again. A plain
    // refresh does not refill elements that stay inside the window.
    DestroyAllActiveElementUIs();
    FullRefresh();
}

void ScrollingPooledListBase::FullRefresh() {
    RefreshViewportSize();
    RefreshContentSize();
    RefreshActiveFirst();
    RefreshActiveCountTarget();
    // Called even if nothing above changed, so gaps left by an empty pool are tried again.
    RefreshActiveAllocation();
}

void ScrollingPooledListBase::OnElementCountChanged() {
    RefreshContentSize();
    // Clamps the first index to the new count. The allocation below is still needed when that
    // index stays the same: growing from 3 to 5 elements can move only the end of the window.
    // Elements that remain live are not filled again.
    RefreshActiveFirst();
    RefreshActiveAllocation();
}

void ScrollingPooledListBase::RefreshViewportSize() {
    if (!_scrollViewTrans)
        return;
    const platform::Rect r = _scrollViewTrans->rect();
    SetViewportSize(Vertical() ? r.height : r.width);
}

void ScrollingPooledListBase::SetViewportSize(float size) {
    // Exact comparison is enough, as it only skips work when the same size is read again on the
    // next frame.
    if (size == _viewportSize)
        return;
    _viewportSize = size;
    RefreshActiveCountTarget();
}

void ScrollingPooledListBase::SetListElementSize(float size) {
    if (size == _listElementSize)
        return;
    _listElementSize = size;
    RefreshContentSize();
    RefreshActiveCountTarget();
}

void ScrollingPooledListBase::RefreshContentSize() {
    if (!_ownerInt || _listElementSize <= 0.0f || !_contentTrans)
        return;
    const auto n = static_cast<float>(ElementCount());
    // There is one gap fewer than elements, hence the subtraction. Ten elements of 50 with spacing
    // 5 and padding 10 at both ends give 10 + 550 - 5 + 10 = 565. For an empty list the result can
    // fall below zero when the spacing exceeds the padding, so it is clamped.
    const float length = PadStart() + Pitch() * n - _listElementSpacing + PadEnd();
    _contentTrans->SetSizeKeepingAnchors(
        Vertical() ? platform::RectAxis::Vertical : platform::RectAxis::Horizontal, std::max(0.0f, length));
}

void ScrollingPooledListBase::RefreshActiveFirst() {
    if (!_contentTrans)
        return;
    const float pitch = Pitch();
    if (pitch <= 0.0f)
        return;
    const Vector2 position = _contentTrans->anchoredPosition();
    // Scrolling forward moves vertical content up (positive y) but horizontal content left
    // (negative x), so x is negated to make the offset grow in both cases.
    const float offset = Vertical() ? position.y : -position.x;
    // The element under the leading edge is live even when it is only partly visible.
    const float first =
        std::floor((offset - PadStart()) / pitch) - static_cast<float>(_listElementAllocPadding);
    // Clamped while still a float, because converting a value outside the range of `int` is
    // undefined. With pitch 55, leading padding 10, allocation padding 1 and offset 130, floor(120
    // / 55) - 1 gives 1.
    SetActiveFirst(static_cast<int>(std::clamp(first, -1.0e9f, 1.0e9f)));
}

void ScrollingPooledListBase::SetActiveFirst(int first) {
    const int n = ElementCount();
    // The empty list is handled apart, since `std::clamp` requires its lower bound not to exceed
    // its upper one, and n - 1 would be -1.
    first = n == 0 ? 0 : std::clamp(first, 0, n - 1);
    if (first == _activeElementFirst)
        return;
    _activeElementFirst = first;
    RefreshActiveAllocation();
}

void ScrollingPooledListBase::RefreshActiveCountTarget() {
    if (_listElementSize <= 0.0f || _viewportSize <= 0.0f)
        return;
    // The extra one covers a window that cuts elements at both ends. With viewport 200 and pitch
    // 55, ceil gives 4, yet at 40 past the leading padding elements 0 to 4 are touched, which is
    // five. One element of allocation padding makes the target 4 + 2 + 1 = 7.
    const int target =
        static_cast<int>(std::ceil(_viewportSize / Pitch())) + 2 * _listElementAllocPadding + 1;
    SetActiveCountTarget(std::max(0, target));
}

void ScrollingPooledListBase::SetActiveCountTarget(int count) {
    if (count == _activeElementCountTarget)
        return;
    _activeElementCountTarget = count;
    RefreshActiveAllocation();
}

void ScrollingPooledListBase::RefreshActiveAllocation() {
    if (!_ownerInt || !_hasActiveList)
        return;
    const int n = ElementCount();
    const int first = _activeElementFirst;
    // The window stops at the last element: first 1, target 7 and 5 elements give last = 1 +
    // min(7, 4) - 1 = 4.
    const int last = first + std::min(_activeElementCountTarget, n - first) - 1;
    // After the owner's count shrinks, `first` may still be stale: 5 with only 3 elements gives
    // last 2. The size is then held at zero and every live element is released.
    const int windowSize = std::max(0, last - first + 1);
    _liveScratch.assign(static_cast<std::size_t>(windowSize), 0);
    // Releasing comes before creating, so objects that leave the window are back in the pool for
    // the indices that enter it. Released slots are only marked here, which keeps the slot numbers
    // valid during the loop.
    for (std::size_t slot = 0; slot < _activeElementUIs.size(); ++slot) {
        const int idx = _activeElementUIs[slot]._idx;
        if (idx < 0)
            continue;
        if (idx < first || idx > last) {
            DestroyActiveElementUI(slot);
        } else {
            _liveScratch[static_cast<std::size_t>(idx - first)] = 1;
        }
    }
    // Every window index without a live element is created, so one the pool could not give
    // before is tried again.
    for (int index = first; index <= last; ++index) {
        if (!_liveScratch[static_cast<std::size_t>(index - first)])
            CreateActiveElementUI(index);
    }
    CleanActiveElementUIs();
}

void ScrollingPooledListBase::CreateActiveElementUI(int index) {
    if (!_listElementUIPool)
        return;
    Ref<SceneObject> element = _listElementUIPool->AllocateFromPool();
    // An exhausted pool leaves this index without an element until a later allocation pass.
    if (!element)
        return;
    // Placed before the owner fills it, so the owner receives an element already in position. It
    // is recorded as live only after that call, so `ForEachActiveElement` does not yet include it
    // while the owner is filling it.
    SetActiveElementUITransform(*element, index);
    _ownerInt->InitialiseElementUI(*element, index);
    for (ActiveElementUI& slot : _activeElementUIs) {
        if (slot._idx == -1) {
            slot = ActiveElementUI{element, index};
            return;
        }
    }
    _activeElementUIs.push_back(ActiveElementUI{element, index});
}

void ScrollingPooledListBase::DestroyActiveElementUI(std::size_t slot) {
    // A copy, because the slot is cleared before the object goes back. The owner is told first,
    // while the object is still out of the pool and its index is known.
    const ActiveElementUI entry = _activeElementUIs[slot];
    if (entry._go && _ownerInt)
        _ownerInt->UninitialiseElementUI(*entry._go, entry._idx);
    _activeElementUIs[slot] = ActiveElementUI{};
    if (_listElementUIPool && entry._go)
        _listElementUIPool->ReturnToPool(entry._go);
}

void ScrollingPooledListBase::DestroyAllActiveElementUIs() {
    for (std::size_t slot = 0; slot < _activeElementUIs.size(); ++slot) {
        if (_activeElementUIs[slot]._idx != -1)
            DestroyActiveElementUI(slot);
    }
    CleanActiveElementUIs();
}

void ScrollingPooledListBase::CleanActiveElementUIs() {
    // Runs from the back, so an erase shifts only entries already checked. Testing before the
    // decrement ends the loop at zero without wrapping the unsigned index.
    for (std::size_t i = _activeElementUIs.size(); i-- > 0;) {
        if (_activeElementUIs[i]._idx == -1)
            _activeElementUIs.erase(_activeElementUIs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ScrollingPooledListBase::SetActiveElementUITransform(SceneObject& element, int index) const {
    Ref<RectTransform> rect = element.FindComponent<RectTransform>();
    if (!rect)
        return;
    // With padding 10 and pitch 55, index 3 starts at 10 + 165 = 175 from the leading edge.
    const float along = PadStart() + Pitch() * static_cast<float>(index);
    if (Vertical()) {
        // This sets only the inset across the scroll axis; with the flag off, the template's own
        // anchoring stays. The far-side padding is negated because that offset is measured back
        // from the upper anchor.
        if (_setElementAnchoring) {
            rect->SetAnchorMin(VECTOR2_TOP_LEFT);
            rect->SetOffsetMin(Vector2(static_cast<float>(_listPadding.left), 0.0f));
            rect->SetAnchorMax(VECTOR2_TOP_RIGHT);
            rect->SetOffsetMax(Vector2(-static_cast<float>(_listPadding.right), 0.0f));
        }
        // Last, because the offsets above also write the scroll axis, which this call then sets to
        // the real position and size.
        rect->PlaceFromParentEdge(platform::RectEdge::Top, along, _listElementSize);
    } else {
        if (_setElementAnchoring) {
            rect->SetAnchorMin(VECTOR2_BOTTOM_LEFT);
            rect->SetOffsetMin(Vector2(0.0f, static_cast<float>(_listPadding.bottom)));
            rect->SetAnchorMax(VECTOR2_TOP_LEFT);
            rect->SetOffsetMax(Vector2(0.0f, -static_cast<float>(_listPadding.top)));
        }
        rect->PlaceFromParentEdge(platform::RectEdge::Left, along, _listElementSize);
    }
}

void ScrollingPooledListBase::ForEachActiveElement(
    const std::function<void(SceneObject&, int)>& action) const {
    if (!action)
        return;
    // The snapshot lets the action refresh or reset the list without invalidating the loop. An
    // element released by the action is still visited with its old index.
    const std::vector<ActiveElementUI> snapshot = _activeElementUIs;
    for (const ActiveElementUI& entry : snapshot) {
        if (entry._go && entry._idx != -1)
            action(*entry._go, entry._idx);
    }
}

float ScrollingPooledListBase::GetElementPosition(int elementIdx) const {
    // The same formula as in `SetActiveElementUITransform`, so it also holds for elements that are
    // not live. The index is not range-checked. Index 3 in the example there gives -175 for a
    // vertical list and 175 for a horizontal one.
    const float position = PadStart() + Pitch() * static_cast<float>(elementIdx);
    return Vertical() ? -position : position;
}

}  // namespace VeskaEngine
