#pragma once
// DpadUI: one input focus moved between UI elements by directional input (d-pad or arrow keys),
// for screens that cannot be touched. It knows nothing of drawing: screens and elements take part
// through `IScreen` and `IElement`, and the owner of the screens reports each screen's show, show
// completion, exit, exit completion and layout changes. After every report the focus rests on an
// active, targetable element or on none.
//
// Lifetime: the navigator holds screens and elements by plain pointer and owns none of them. A
// screen must be reported exiting (`OnExitScreen`, then `OnExitScreenComplete`) before it or any
// of its elements is destroyed. Focus callbacks run synchronously inside the call that moves the
// focus.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace VeskaEngine {

class DpadUI {
public:
    class IElement;

    /// A screen taking part in navigation.
    class IScreen {
    public:
        virtual ~IScreen() = default;
        virtual int _pElementCount() const = 0;
        virtual IElement* GetElement(int i) = 0;
        /// Where the focus goes when the screen has finished showing; null for none.
        virtual IElement* _pInitialFocusElement() = 0;
        /// Higher is in front.
        virtual int _pDepth() const = 0;
        /// A blocking screen hides every screen of lower depth from navigation.
        virtual bool _pIsBlocking() const = 0;
        /// Whether elements outside the display along that axis can be scrolled into view (and so
        /// stay targetable).
        virtual bool _pIsScrollingHorizontal() const = 0;
        virtual bool _pIsScrollingVertical() const = 0;
        /// The element depth below which the screen blocks its own elements; none when it does not.
        virtual std::optional<int> GetBlockingElementDepth() const = 0;
        virtual void OnElementGainedFocus(IElement* element) = 0;
        virtual void OnElementLostFocus(IElement* element) = 0;
    };

    /// An element that can take the focus.
    class IElement {
    public:
        virtual ~IElement() = default;
        virtual IScreen* _pScreen() = 0;
        /// In display pixels, in the coordinate system of the directions given to `ChangeFocus`.
        virtual platform::Rect _pRect() const = 0;
        /// The element's depth within its screen.
        virtual int _pDepth() const = 0;
        virtual bool _pIsVisible() const = 0;
        /// Recomputes the rectangle.
        virtual void RefreshRect() = 0;
        virtual void OnGainedFocus() = 0;
        virtual void OnLostFocus() = 0;
    };

    /// Raised with the old and the new focus (either may be null) after the focus has moved.
    using DOnFocusElementChanged = platform::Delegate<void(IElement*, IElement*)>;

    static constexpr float CLOSE_ANGLE_MAX_DEFAULT = 10.0f;
    static constexpr float ALLOW_ANGLE_MAX_DEFAULT = 60.0f;

    explicit DpadUI(std::string name);
    DpadUI(const DpadUI&) = delete;
    DpadUI& operator=(const DpadUI&) = delete;

    IElement* _pFocusElement() const { return _focusElem; }
    /// Moves the focus to `element` (null clears it), whether it is targetable or not; the old
    /// element and its screen hear of the loss first, then the new element and its screen of the
    /// gain, then `_pOnFocusElementChanged` is raised. Nothing when it already has the focus.
    void _pFocusElement(IElement* element) { SetFocusElementInt(element); }
    int _pActiveScreenCount() const { return static_cast<int>(_activeScreens.size()); }
    /// "[DpadUI:" + name + "] ".
    const std::string& _pLogTag() const { return _logTag; }

    /// Moves the focus to the best targetable element in direction `dir`: among those inside 60
    /// degrees, those inside 10 degrees win, then the smaller gap between the rectangles (the
    /// earlier activated on a tie). Keeps the focus when none qualifies (a zero direction selects
    /// nothing). Without a focus it warns and does nothing.
    void ChangeFocus(platform::Vector2 dir);

    /// The screen takes part in blocking at once; its elements become active at show completion.
    void OnShowScreen(IScreen* screen);
    /// Activates the screen's elements and offers the focus to its initial focus element.
    void OnShowScreenComplete(IScreen* screen);
    /// The screen's elements stop being targets; the screen still blocks until exit completion.
    void OnExitScreen(IScreen* screen);
    void OnExitScreenComplete(IScreen* screen);
    /// With `hasContentChanged`, activates `newElements` or, without them, all the screen's
    /// current elements afresh; then refreshes every element rectangle of the screen and the
    /// blocking levels.
    void OnScreenLayoutChanged(IScreen* screen, bool hasContentChanged = false,
                               const std::vector<IElement*>* newElements = nullptr);

    platform::Event<IElement*, IElement*> _pOnFocusElementChanged;

private:
    void SetFocusElementInt(IElement* newFocus);
    void ActivateScreen(IScreen* screen);
    void DeactivateScreen(IScreen* screen);
    void ActivateElements(IScreen* screen);
    void ActivateElement(IElement* element);
    void DeactivateElements(IScreen* screen);
    void RefreshElementRects(IScreen* screen);
    void RefreshBlockingDepth();
    void EnsureValidFocusElement(IElement* initFocus = nullptr);
    bool IsActive(IElement* element) const;
    bool IsElementTargetable(IElement* element, const std::optional<platform::Rect>& elemRect = {}) const;
    IElement* GetBestLinkedElement(IElement* fromElem, platform::Vector2 inDir, float closeAngleMax,
                                   float allowAngleMax) const;
    /// The gap from `fromRect` to `toRect` as a direction and a length; for rectangles that
    /// overlap or touch on both axes, the (unnormalised) centre difference and 0.
    static void GetLinkVector(const platform::Rect& fromRect, const platform::Rect& toRect,
                              platform::Vector2& dir, float& dist);

    std::string _instanceId;
    std::string _logTag;
    std::vector<IScreen*> _activeScreens;
    std::vector<IElement*> _activeElements;
    IElement* _focusElem = nullptr;
    std::optional<int> _blockingScreenDepth;
    std::optional<int> _blockingElementDepth;
};

}  // namespace VeskaEngine
