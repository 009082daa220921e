#pragma once
// A virtualised scrolling list for the canvas UI: any number of equal-sized elements, of which
// only those in the visible window (plus `_listElementAllocPadding` beyond each end) exist as
// element objects. The objects come from a template pool and are handed to the data owner
// (`IOwner`) to fill when they enter the window and to clear when they leave it; scrolling by one
// pitch reuses one object. The subclasses fix the scroll axis.
//
// On wake the list builds what the designer did not provide: a viewport filling the list, a
// content under it (hanging from the top edge for a vertical list, from the left for a
// horizontal one), a scroll view on the viewport, a rect mask on it (soft edges along the scroll
// axis when `_maskSoftness` > 0) and the element pool. Designer-given parts are used as they are.
// Without an owner the structure and the pool are built but no element is created.
//
// The window: with pitch p = element size + spacing and the scroll offset s, the first live
// element is floor((s - leading padding) / p) - allocation padding (clamped to the elements),
// so every partly visible element is live; the count is ceil(viewport / p) + 2 x padding + 1.
// Each frame the viewport size and the first index are read again; objects are allocated only
// when the window changes, and a window index without a live element (a pool that was empty) is
// tried again then. Elements are inset by the padding across the scroll axis.

#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiGridLayout.h"
#include "runtime/pools/PrefabPool.h"

namespace VeskaEngine {

class ScrollingPooledListBase : public platform::Component {
    KELMO_OBJECT(ScrollingPooledListBase, platform::Component, "VeskaEngine.ScrollingPooledListBase")
public:
    static constexpr const char* LOG_TAG = "[ScrollingPooledListBase] ";
    static constexpr platform::Vector2 VECTOR2_CENTRE{0.5f, 0.5f};
    static constexpr platform::Vector2 VECTOR2_BOTTOM_LEFT{0.0f, 0.0f};
    static constexpr platform::Vector2 VECTOR2_LEFT{0.0f, 0.5f};
    static constexpr platform::Vector2 VECTOR2_TOP_LEFT{0.0f, 1.0f};
    static constexpr platform::Vector2 VECTOR2_TOP{0.5f, 1.0f};
    static constexpr platform::Vector2 VECTOR2_TOP_RIGHT{1.0f, 1.0f};

    /// The list's data: how many elements there are, and filling or clearing an element
    /// object for one of them.
    class IOwner {
        KELMO_INTERFACE(IOwner, "VeskaEngine.ScrollingPooledListBase.IOwner")
    public:
        virtual ~IOwner() = default;
        virtual int _pElementCount() const = 0;
        virtual void InitialiseElementUI(platform::SceneObject& elementUI, int elementIdx) = 0;
        virtual void UninitialiseElementUI(platform::SceneObject& elementUI, int elementIdx) = 0;
    };

    /// A live element object and the index it shows; index -1 marks a free slot.
    struct ActiveElementUI {
        platform::Ref<platform::SceneObject> _go;
        int _idx = -1;
    };

    static void Reflect(platform::TypeBuilder<ScrollingPooledListBase>& t);

    /// 0 horizontal, 1 vertical.
    virtual int _pScrollAxis() const = 0;

    void ManualRefresh() { FullRefresh(); }
    /// Gives every live element back, then refreshes.
    void FullReset();
    /// For the owner, after its element count changed.
    void OnElementCountChanged();
    /// `action(object, index)` for each live element, in slot order.
    void ForEachActiveElement(const std::function<void(platform::SceneObject&, int)>& action) const;
    /// The element's position inside the content along the scroll axis (negative downwards for
    /// a vertical list).
    float GetElementPosition(int elementIdx) const;

    const platform::Ref<platform::ScrollView>& _pScrollView() const { return _scrollView; }
    float _pListElementSize() const { return _listElementSize; }
    int _pActiveElementFirst() const { return _activeElementFirst; }
    int _pActiveElementCountTarget() const { return _activeElementCountTarget; }
    const std::vector<ActiveElementUI>& _pActiveElementUIs() const { return _activeElementUIs; }
    const platform::Ref<PrefabPool>& _pListElementUIPool() const { return _listElementUIPool; }
    const platform::Ref<platform::RectTransform>& _pContent() const { return _contentTrans; }
    const platform::Ref<platform::RectTransform>& _pViewport() const { return _scrollViewTrans; }

    // Designer fields.
    platform::Ref<platform::Object> _owner;
    platform::Ref<platform::SceneObject> _listElementUITemplate;
    int _listElementUIPoolSize = 0;
    platform::UiPadding _listPadding;
    float _listElementSpacing = 0.0f;
    int _listElementAllocPadding = 0;
    int _maskSoftness = 0;
    bool _setElementAnchoring = true;
    platform::Ref<platform::RectTransform> _scrollViewTrans;
    platform::Ref<platform::RectTransform> _contentTrans;
    platform::Ref<platform::ScrollView> _scrollView;
    platform::Ref<PrefabPool> _listElementUIPool;

protected:
    void OnWake() override;
    void OnEnable() override { FullRefresh(); }
    void OnFrame() override;

private:
    bool Vertical() const { return _pScrollAxis() == 1; }
    float Pitch() const { return _listElementSize + _listElementSpacing; }
    float PadStart() const;
    float PadEnd() const;
    int ElementCount() const;

    void FindOwner();
    void CreateUIStructure();
    void CreateListElementPool();
    void InitialiseListElementSize();
    void FullRefresh();
    void RefreshViewportSize();
    void SetViewportSize(float size);
    void RefreshContentSize();
    void RefreshActiveFirst();
    void SetActiveFirst(int first);
    void RefreshActiveCountTarget();
    void SetActiveCountTarget(int count);
    void SetListElementSize(float size);
    void RefreshActiveAllocation();
    void CreateActiveElementUI(int index);
    void DestroyActiveElementUI(std::size_t slot);
    void DestroyAllActiveElementUIs();
    void CleanActiveElementUIs();
    void SetActiveElementUITransform(platform::SceneObject& element, int index) const;
    static void ShowElementUI(const platform::Ref<platform::SceneObject>& element);
    static void HideElementUI(const platform::Ref<platform::SceneObject>& element);

    platform::Ref<IOwner> _ownerInt;
    std::vector<ActiveElementUI> _activeElementUIs;
    bool _hasActiveList = false;
    float _viewportSize = 0.0f;
    float _listElementSize = 0.0f;
    int _activeElementFirst = 0;
    int _activeElementCountTarget = 0;
    std::vector<char> _liveScratch;
};

class HorizontalScrollingPooledList : public ScrollingPooledListBase {
    KELMO_OBJECT(HorizontalScrollingPooledList, ScrollingPooledListBase,
                 "VeskaEngine.HorizontalScrollingPooledList")
public:
    static constexpr const char* LOG_TAG = "[HorizontalScrollingPooledList] ";
    static void Reflect(platform::TypeBuilder<HorizontalScrollingPooledList>& t) { (void)t; }
    int _pScrollAxis() const override { return 0; }
};

class VerticalScrollingPooledList : public ScrollingPooledListBase {
    KELMO_OBJECT(VerticalScrollingPooledList, ScrollingPooledListBase,
                 "VeskaEngine.VerticalScrollingPooledList")
public:
    static constexpr const char* LOG_TAG = "[VerticalScrollingPooledList] ";
    static void Reflect(platform::TypeBuilder<VerticalScrollingPooledList>& t) { (void)t; }
    int _pScrollAxis() const override { return 1; }
};

}  // namespace VeskaEngine
