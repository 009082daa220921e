/*
 * Keeps one focus among the elements of the shown screens and moves it by direction. Screen
 * reports update two lists, the active screens, which decide what is blocked, and the active
 * elements, which are the candidates for focus. Each report ends by checking the focus against
 * both and replacing it if it no longer qualifies. A directional move filters the same candidates
 * by blocking, visibility and position, then ranks them by angle and gap.
 */
#include "ui/input/DpadUI.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/core/Log.h"
#include "platform/device/Screen.h"

namespace VeskaEngine {

namespace {

// The angle limits are declared in degrees, while std::cos takes radians.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The gap between two ranges on one axis: positive when `to` lies above, negative below, 0 when
// they overlap or touch.
float AxisGap(float fromMin, float fromMax, float toMin, float toMax) {
    // From 0..10 to 30..40 the gap is 20; the other way round it is -20.
    if (fromMax < toMin)
        return toMin - fromMax;
    if (fromMin > toMax)
        return toMax - fromMin;
    return 0.0f;
}

}  // namespace

DpadUI::DpadUI(std::string name) : _instanceId(std::move(name)), _logTag("[DpadUI:" + _instanceId + "] ") {}

void DpadUI::ChangeFocus(platform::Vector2 dir) {
    if (_focusElem == nullptr) {
        platform::Log::Warning(_logTag + "Cannot change focus because no current focus");
        return;
    }
    IElement* best = GetBestLinkedElement(_focusElem, dir, CLOSE_ANGLE_MAX_DEFAULT * kDegToRad,
                                          ALLOW_ANGLE_MAX_DEFAULT * kDegToRad);
    if (best != nullptr)
        SetFocusElementInt(best);
}

void DpadUI::OnShowScreen(IScreen* screen) {
    // A blocking screen can take the focus from elements behind it here, before its own elements
    // are active, so the focus may be null until show completion.
    ActivateScreen(screen);
    EnsureValidFocusElement();
}

void DpadUI::OnShowScreenComplete(IScreen* screen) {
    // The elements go in first because an initial focus element is accepted only if it is already
    // active.
    ActivateElements(screen);
    EnsureValidFocusElement(screen != nullptr ? screen->_pInitialFocusElement() : nullptr);
}

void DpadUI::OnExitScreen(IScreen* screen) {
    // While the exiting screen still blocks, elements behind it stay untargetable, so the focus
    // may be null until exit completion lifts the block.
    DeactivateElements(screen);
    EnsureValidFocusElement();
}

void DpadUI::OnExitScreenComplete(IScreen* screen) {
    DeactivateScreen(screen);
    EnsureValidFocusElement();
}

void DpadUI::OnScreenLayoutChanged(IScreen* screen, bool hasContentChanged,
                                   const std::vector<IElement*>* newElements) {
    if (hasContentChanged) {
        if (newElements != nullptr) {
            for (IElement* element : *newElements)
                ActivateElement(element);
        } else {
            // Removing and adding again drops elements the screen no longer reports, which the
            // branch above does not do. The re-added ones move to the end of the list, which
            // changes their rank in ties and as fallback focus.
            DeactivateElements(screen);
            ActivateElements(screen);
        }
    }
    // Rectangles and blocking levels come before the focus check, since targetability is judged
    // from both.
    RefreshElementRects(screen);
    RefreshBlockingDepth();
    EnsureValidFocusElement();
}

void DpadUI::SetFocusElementInt(IElement* newFocus) {
    if (newFocus == _focusElem)
        return;
    // The focus is switched before any callback runs, so a callback that reads it already sees the
    // new element.
    IElement* old = std::exchange(_focusElem, newFocus);
    if (old != nullptr) {
        old->OnLostFocus();
        if (IScreen* screen = old->_pScreen())
            screen->OnElementLostFocus(old);
    }
    if (newFocus != nullptr) {
        newFocus->OnGainedFocus();
        if (IScreen* screen = newFocus->_pScreen())
            screen->OnElementGainedFocus(newFocus);
    }
    _pOnFocusElementChanged.Raise(old, newFocus);
}

void DpadUI::ActivateScreen(IScreen* screen) {
    if (std::find(_activeScreens.begin(), _activeScreens.end(), screen) == _activeScreens.end())
        _activeScreens.push_back(screen);
    RefreshBlockingDepth();
}

void DpadUI::DeactivateScreen(IScreen* screen) {
    std::erase(_activeScreens, screen);
    RefreshBlockingDepth();
}

void DpadUI::ActivateElements(IScreen* screen) {
    if (screen == nullptr)
        return;
    const int count = screen->_pElementCount();
    for (int i = 0; i < count; ++i)
        ActivateElement(screen->GetElement(i));
}

void DpadUI::ActivateElement(IElement* element) {
    if (element == nullptr)
        return;
    // An element that is already active keeps its place in the list and only has its rectangle
    // refreshed.
    if (!IsActive(element))
        _activeElements.push_back(element);
    element->RefreshRect();
}

void DpadUI::DeactivateElements(IScreen* screen) {
    // Elements are matched by asking each one for its screen, so they must still be alive and
    // still report this screen when it exits.
    std::erase_if(_activeElements, [screen](IElement* element) { return element->_pScreen() == screen; });
}

void DpadUI::RefreshElementRects(IScreen* screen) {
    if (screen == nullptr)
        return;
    const int count = screen->_pElementCount();
    for (int i = 0; i < count; ++i) {
        if (IElement* element = screen->GetElement(i))
            element->RefreshRect();
    }
}

// Rebuilds the foremost blocking level from the active screens: a screen depth and, optionally, an
// element depth within it. A non-blocking screen with an element level also hides the screens
// behind it. For example, a blocking screen at depth 5 and a non-blocking one at depth 7 with
// element level 3 give 7 and 3, in whichever order they are visited.
void DpadUI::RefreshBlockingDepth() {
    _blockingScreenDepth.reset();
    _blockingElementDepth.reset();
    for (IScreen* screen : _activeScreens) {
        if (screen == nullptr) {
            platform::Log::Error(_logTag + "Expected screen to have IScreen");
            continue;
        }
        const int depth = screen->_pDepth();
        if (screen->_pIsBlocking()) {
            if (!_blockingScreenDepth || depth > *_blockingScreenDepth) {
                _blockingScreenDepth = depth;
                // An element level found on a screen further back does not apply to the new front
                // screen.
                _blockingElementDepth.reset();
            }
            continue;
        }
        if (_blockingScreenDepth && depth < *_blockingScreenDepth)
            continue;
        const std::optional<int> elementDepth = screen->GetBlockingElementDepth();
        if (!elementDepth)
            continue;
        // A screen further in front replaces both levels; at equal depth the higher element level
        // wins.
        if (!_blockingScreenDepth || depth > *_blockingScreenDepth || !_blockingElementDepth ||
            *elementDepth > *_blockingElementDepth) {
            _blockingScreenDepth = depth;
            _blockingElementDepth = elementDepth;
        }
    }
}

void DpadUI::EnsureValidFocusElement(IElement* initFocus) {
    // A focus that is still valid stays, even when the caller offers an initial element.
    if (_focusElem != nullptr && IsActive(_focusElem) && IsElementTargetable(_focusElem))
        return;
    if (initFocus != nullptr && IsActive(initFocus) && IsElementTargetable(initFocus)) {
        SetFocusElementInt(initFocus);
        return;
    }
    IElement* first = nullptr;
    // The fallback is the earliest activated element that can be targeted; with none, the focus is
    // cleared.
    for (IElement* element : _activeElements) {
        if (IsElementTargetable(element)) {
            first = element;
            break;
        }
    }
    SetFocusElementInt(first);
}

bool DpadUI::IsActive(IElement* element) const {
    return std::find(_activeElements.begin(), _activeElements.end(), element) != _activeElements.end();
}

bool DpadUI::IsElementTargetable(IElement* element, const std::optional<platform::Rect>& elemRect) const {
    if (element == nullptr || !element->_pIsVisible())
        return false;
    // An element without a screen cannot show that it lies in front of a blocking level or that
    // it can be scrolled into view, so it counts as behind any block and as fixed.
    const IScreen* screen = element->_pScreen();
    if (_blockingScreenDepth) {
        if (screen == nullptr || screen->_pDepth() < *_blockingScreenDepth)
            return false;
        // Element depths are compared only at the blocking depth itself. With levels 7 and 3, an
        // element of depth 2 is blocked on a screen at 7 but not on one at 8.
        if (_blockingElementDepth && screen->_pDepth() == *_blockingScreenDepth &&
            element->_pDepth() < *_blockingElementDepth)
            return false;
    }
    const platform::Rect r = elemRect ? *elemRect : element->_pRect();
    const auto displayWidth = static_cast<float>(platform::Screen::width());
    const auto displayHeight = static_cast<float>(platform::Screen::height());
    // The comparisons are strict, so a rectangle that just touches the display edge counts as on
    // it. Passing here through horizontal scrolling still leaves the vertical test to meet.
    if ((r.xMax() < 0.0f || r.xMin() > displayWidth) &&
        (screen == nullptr || !screen->_pIsScrollingHorizontal()))
        return false;
    if (r.yMax() < 0.0f || r.yMin() > displayHeight)
        return screen != nullptr && screen->_pIsScrollingVertical();
    return true;
}

DpadUI::IElement* DpadUI::GetBestLinkedElement(IElement* fromElem, platform::Vector2 inDir,
                                               float closeAngleMax, float allowAngleMax) const {
    const platform::Vector2 d = inDir.normalized();
    // For separated rectangles the dot product below is the cosine of the angle, so the limits are
    // compared as cosines, and a larger value means a smaller angle. The default 60 degrees
    // becomes 0.5 and 10 degrees about 0.985.
    const float cClose = std::cos(closeAngleMax);
    const float cAllow = std::cos(allowAngleMax);
    const platform::Rect fromRect = fromElem->_pRect();

    IElement* best = nullptr;
    bool bestClose = false;
    float bestDist = 0.0f;
    for (IElement* element : _activeElements) {
        if (element == fromElem || !IsElementTargetable(element))
            continue;
        platform::Vector2 v;
        float dist = 0.0f;
        GetLinkVector(fromRect, element->_pRect(), v, dist);
        const float dot = platform::Vector2::Dot(v, d);
        if (dot < cAllow)
            continue;
        const bool close = dot >= cClose;
        if (!close && bestClose)
            continue;
        // The first close candidate replaces a wider one whatever its distance, and distance
        // decides only within the same class. An element at 5 degrees with a gap of 100 beats one
        // at 30 degrees with a gap of 20.
        if (best == nullptr || (close && !bestClose) || dist < bestDist) {
            best = element;
            bestClose = close;
            bestDist = dist;
        }
    }
    return best;
}

void DpadUI::GetLinkVector(const platform::Rect& fromRect, const platform::Rect& toRect,
                           platform::Vector2& dir, float& dist) {
    // Gaps between edges are used, not centres, so a wide element below that overlaps horizontally
    // lies straight along the vertical axis even if its centre is far to one side. Gaps of 30 and
    // 40 give distance 50 and direction (0.6, 0.8).
    const platform::Vector2 gap{AxisGap(fromRect.xMin(), fromRect.xMax(), toRect.xMin(), toRect.xMax()),
                                AxisGap(fromRect.yMin(), fromRect.yMax(), toRect.yMin(), toRect.yMax())};
    dist = gap.magnitude();
    dir = dist != 0.0f ? gap / dist : toRect.center() - fromRect.center();
}

}  // namespace VeskaEngine
