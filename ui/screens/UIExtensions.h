#pragma once
// UIExtensions: scroll-view utilities: the box a rectangle spans in another transform's space,
// a distance as a fraction of what a scroll view can scroll, and centring a scroll view on one
// of its elements.

#include "platform/core/Ref.h"
#include "platform/math/Box.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

class UIExtensions {
public:
    UIExtensions() = delete;

    /// The axis-aligned box that `source`'s four corners span in `target`'s local space; an
    /// empty box (centre and size zero) without a source.
    static platform::Box TransformBoundsTo(const platform::RectTransform* source,
                                           const platform::Transform& target);
    /// `distance` over the content's length beyond the view along `axis` (0 x, 1 y); 0 when the
    /// content is no longer than the view (it cannot scroll).
    static float NormalizeScrollDistance(const platform::ScrollView& scrollView, int axis, float distance);
    /// Scrolls so that `target`'s centre comes as near the view's centre as the content allows.
    static void ScrollToCenterVertical(platform::ScrollView& scrollView,
                                       const platform::RectTransform& target);
    static void ScrollToCenterHorizontal(platform::ScrollView& scrollView,
                                         const platform::RectTransform& target);

private:
    static const platform::RectTransform* View(const platform::ScrollView& scrollView);
    static void ScrollToCenter(platform::ScrollView& scrollView, const platform::RectTransform& target,
                               int axis);
};
