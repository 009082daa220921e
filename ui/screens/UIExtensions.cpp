/*
 * Computes where a rectangle lies in a scroll view's own space and turns that into a new scroll
 * position. ScrollToCenter does the work for both axes: it takes the view from View, boxes the
 * target with TransformBoundsTo, and lets NormalizeScrollDistance convert the gap between the
 * centres into a share of the scrollable length. The two public scroll methods just fix the axis.
 * No state is kept between calls.
 */
#include "ui/screens/UIExtensions.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/scene/SceneObject.h"

const platform::RectTransform* UIExtensions::View(const platform::ScrollView& scrollView) {
    // The viewport is optional; without one the scroll view's own rectangle serves as the view.
    // Callers must still check for null, as that lookup can find nothing.
    if (scrollView.viewport())
        return scrollView.viewport().Get();
    return scrollView.sceneObject().FindComponent<platform::RectTransform>().Get();
}

platform::Box UIExtensions::TransformBoundsTo(const platform::RectTransform* source,
                                              const platform::Transform& target) {
    if (!source)
        return platform::Box();
    std::array<platform::Vector3, 4> corners;
    source->GetWorldCorners(corners);
    // The limits start inverted, so the first corner replaces both of them.
    constexpr float big = std::numeric_limits<float>::max();
    platform::Vector3 min(big, big, big);
    platform::Vector3 max(-big, -big, -big);
    for (const platform::Vector3& corner : corners) {
        // Each corner is converted separately because rotation moves the extremes: a unit square
        // turned by 45 degrees spans about 1.41 on each axis.
        const platform::Vector3 local = target.InverseTransformPoint(corner);
        min = platform::Vector3(std::min(min.x, local.x), std::min(min.y, local.y), std::min(min.z, local.z));
        max = platform::Vector3(std::max(max.x, local.x), std::max(max.y, local.y), std::max(max.z, local.z));
    }
    platform::Box box;
    box.SetMinMax(min, max);
    return box;
}

float UIExtensions::NormalizeScrollDistance(const platform::ScrollView& scrollView, int axis,
                                            float distance) {
    const platform::RectTransform* view = View(scrollView);
    if (!view)
        return 0.0f;
    const platform::Rect viewRect = view->rect();
    const platform::Box viewBox(platform::Vector3(viewRect.center().x, viewRect.center().y, 0.0f),
                                platform::Vector3(viewRect.width, viewRect.height, 0.0f));
    const platform::RectTransform* content = scrollView.content().Get();
    // The content is measured in the view's space so that both sizes share one scale before they
    // are subtracted.
    const platform::Box contentBox =
        content ? TransformBoundsTo(content, view->transform()) : platform::Box();
    const float hidden =
        axis == 0 ? contentBox.size().x - viewBox.size().x : contentBox.size().y - viewBox.size().y;
    // Content no longer than the view cannot scroll: no distance, rather than a division by 0.
    if (hidden <= 0.0f)
        return 0.0f;
    return distance / hidden;
}

void UIExtensions::ScrollToCenter(platform::ScrollView& scrollView, const platform::RectTransform& target,
                                  int axis) {
    const platform::RectTransform* view = View(scrollView);
    if (!view)
        return;
    const platform::Box targetBox = TransformBoundsTo(&target, view->transform());
    const platform::Vector2 viewCentre = view->rect().center();
    if (axis == 1) {
        // With the view centre at 0 and the target at -150, the offset is 150; if 600 units are
        // hidden, the position drops by 0.25, for example from 1 to 0.75. The clamp stops targets
        // near an end from scrolling past it.
        const float offset = viewCentre.y - targetBox.center.y;
        scrollView.SetVerticalNormalizedPosition(std::clamp(
            scrollView.verticalNormalizedPosition() - NormalizeScrollDistance(scrollView, 1, offset), 0.0f,
            1.0f));
    } else {
        const float offset = viewCentre.x - targetBox.center.x;
        scrollView.SetHorizontalNormalizedPosition(std::clamp(
            scrollView.horizontalNormalizedPosition() - NormalizeScrollDistance(scrollView, 0, offset), 0.0f,
            1.0f));
    }
}

void UIExtensions::ScrollToCenterVertical(platform::ScrollView& scrollView,
                                          const platform::RectTransform& target) {
    ScrollToCenter(scrollView, target, 1);
}

void UIExtensions::ScrollToCenterHorizontal(platform::ScrollView& scrollView,
                                            const platform::RectTransform& target) {
    ScrollToCenter(scrollView, target, 0);
}
