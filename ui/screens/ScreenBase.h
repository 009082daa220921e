#pragma once
// ScreenBase: every screen of the application (HUD and overlays included) is a ScreenBase
// component, as a rule of a derived class, on a scene object that as a rule carries a canvas.
//
// Show and exit. A screen is shown in one flow at a time (`ShowScreen`) and exited
// (`ExitScreen`). The tween widgets (`IScreenTweener`) under it, collected once by its first
// show, stretch both over unscaled time:
// - a show with no automatic tween-in widget completes inside the call; otherwise it completes
//   when the longest widget duration has passed (checked each frame) or when `EndTweenIn` is
//   called (widgets without a duration);
// - an exit ends the same way (`EndTweenOut`), and has a soft point where its blocking widgets
//   have ended: the soft callbacks run there, or at the exit's end at the latest. A completed
//   exit deactivates the screen's scene object.
// Callback chains: the show's callbacks run at its completion and are then cleared (callbacks
// added while they run are dropped with them); the exit's hard and soft callbacks are taken out
// and cleared before they run. Every callback runs once; a show or exit that needs no time runs
// its callbacks before the call returns.
//
// Layers are other screens shown and exited together with this one (a shared background, a bar
// several screens carry); destroyed layers read as missing and are skipped. The depth is the
// canvas sorting order; a set safe-area rectangle is fitted to the device safe area at every
// show and every frame. The navigation calls act on the flow of the screen's latest show.
//
// Flows are plain objects held by `std::shared_ptr` (the screen facade owns them); a screen
// keeps only weak handles on them, so a flow that is gone reads as none.
//
// `ScreenBase<>` is the plain screen; `ScreenBase<T>` (below) adds a static handle on the one
// registered screen of type T.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGroup.h"
#include "runtime/startup/JobCounter.h"
#include "ui/screens/IScreenTweener.h"

class ScreenFlow;

template <class T = void>
class ScreenBase;

template <>
class ScreenBase<void> : public platform::Component {
    KELMO_OBJECT(ScreenBase, platform::Component, "ScreenBase")
public:
    using Callback = std::function<void()>;
    using ScreenAction = std::function<void(ScreenBase&)>;
    using ScreenAsyncAction = std::function<void(ScreenBase&, Callback done)>;
    using ScreenPredicate = std::function<bool(ScreenBase&)>;

    enum class ScreenTweenType { Idle = 0, TweenIn = 1, TweenOut = 2 };

    ScreenBase() = default;

    static void Reflect(platform::TypeBuilder<ScreenBase>& t);

    // Show and exit.
    /// Shows the screen in `screenFlow`; `onComplete` runs once when this show completes. A
    /// screen shown in another flow refuses (error logged; nothing changes, `onComplete` never
    /// runs). Showing a screen that is showing completes at once and restarts no tween.
    /// `isScreenTransition` has no effect.
    void ShowScreen(const std::shared_ptr<ScreenFlow>& screenFlow, bool isScreenTransition,
                    Callback onComplete = {});
    /// Starts the exit and returns the longest automatic tween-out duration, or -1 when no
    /// started tween-out gives one (always -1 when forced). With `isScreenTransition`, the exit
    /// reports to its flow's transition (one exit job and one block job per call).
    float ExitScreen(bool isScreenTransition, bool isForceExitImmediate);
    /// Abandons a show: a visible screen drops its pending show callbacks and exits at once.
    void CancelShowScreen();
    /// End the running tween-in / tween-out now; in another tween state they log an error.
    void EndTweenIn();
    void EndTweenOut();
    /// Runs the registration hook.
    void RegisterScreen() { OnRegisterScreen(); }
    /// Called by the screen facade once a batch of screens has been registered.
    virtual void OnNewScreensRegistered() {}

    bool _pIsShowing() const { return _isShowing; }
    bool _pIsManualShow() const { return _isManualShow; }
    ScreenTweenType _pCurrentTweenType() const { return _tweenType; }
    bool _pIsTweening() const { return _tweenType != ScreenTweenType::Idle; }
    std::string _pScreenName() const;
    /// The flow showing the screen now; null while it is not shown.
    std::shared_ptr<ScreenFlow> _pScreenFlow() const { return _screenFlow.lock(); }
    bool IsReadyToExitTransition() const { return _isReadyToExitTransition; }

    platform::Event<>& _pOnShowScreen() { return _onShowScreenEvent; }
    platform::Event<>& _pOnShowComplete() { return _onShowCompleteEvent; }
    platform::Event<>& _pOnExitScreen() { return _onExitScreenEvent; }
    platform::Event<>& _pOnExitComplete() { return _onExitCompleteEvent; }
    platform::Event<bool>& _pOnLayoutChanged() { return _onLayoutChangedEvent; }
    /// Raised whenever a screen's depth changes, with that screen.
    static platform::Event<ScreenBase&>& _pOnScreenDepthChanged();

    // Canvas, depth, alpha.
    const platform::Ref<platform::Canvas>& _pCanvas() const { return _canvas; }
    /// The canvas group's alpha; 1 (and writing does nothing) without a canvas group.
    float _pAlpha() const;
    void _pAlpha(float value);
    int _pDepth() const { return _uiScreenDepth; }
    /// A new depth is applied to the canvas and raises `_pOnScreenDepthChanged`.
    void _pDepth(int value);
    bool _pIsLayer() const { return _isLayer; }
    bool _pIsUseSecondaryRootCanvas() const { return _isUseSecondaryRootCanvas; }
    bool _pUseSafeArea() const { return _screenSafeRect.IsSet(); }

    // Layers.
    /// The layer list (a screen without layers has an empty one); entries may be missing.
    const std::vector<platform::Ref<ScreenBase>>& _pLayers() const { return _layers; }
    /// Records the layer once; a showing owner shows it in its flow at once.
    void AddLayer(const platform::Ref<ScreenBase>& layer);
    /// Removes the layer; when both are showing, the layer exits first.
    void RemoveLayer(const platform::Ref<ScreenBase>& layer);
    /// Empties the list; a showing owner exits its showing layers first.
    void RemoveAllLayers();
    /// `RemoveAllLayers`, then `AddLayer` for each in order.
    void SetLayers(std::span<const platform::Ref<ScreenBase>> layers);
    /// `action` on this screen (when `includeSelf`, without the predicate), then on each present
    /// layer that matches. The list may change under the walk: its length is read at each step.
    void ForEachLayer(bool includeSelf, const ScreenAction& action, const ScreenPredicate& layerMatch = {});
    /// `asyncAction(screen, done)` on the same screens as `ForEachLayer`; `onComplete` runs when
    /// every `done` has been called. Returns the counter while work is outstanding, else null
    /// (then `onComplete` has already run).
    std::shared_ptr<VeskaEngine::JobCounter> ForEachLayerAsync(bool includeSelf,
                                                               const ScreenAsyncAction& asyncAction,
                                                               Callback onComplete,
                                                               const ScreenPredicate& layerMatch = {});
    /// This screen or the first present layer that matches; without a predicate, this screen
    /// (when `includeSelf`) or the list's first entry.
    platform::Ref<ScreenBase> FindLayer(bool includeSelf, const ScreenPredicate& pred) const;

    /// The back key: this screen's hook, then each showing layer's hook until one handles it.
    void NotifyDeviceBackButtonPressed(bool& isHandled);
    void NotifyLayoutChanged(bool hasContentChanged) { _onLayoutChangedEvent.Raise(hasContentChanged); }

    // Navigation on the flow of the latest show.
    void Navigate(const platform::Ref<ScreenBase>& nextScreen, bool doClearHistory,
                  bool doAddCurrentScreenToHistory, Callback onComplete = {});
    void NavigateBack(Callback onComplete = {});
    void EndFlow(Callback onComplete = {});
    /// Shows `popupOverlay` in a flow of its own through the registered screen facade (an error
    /// without one); `onPopupOverlayEnd` runs when that flow ends.
    void ShowPopupOverlay(const platform::Ref<ScreenBase>& popupOverlay, Callback onShowComplete,
                          Callback onPopupOverlayEnd);

    // Utilities.
    /// "screenGame" gives "Screen Game"; "" gives "".
    static std::string formatCamelCaseForDebug(const std::string& camelCase);
    /// The colour at `decimalProgress` (0..1) along a closed loop of colours.
    static platform::Color getColourFromArray(std::span<const platform::Color> colours,
                                              float decimalProgress);
    static std::string Localise(const std::string& key);

    void RefreshCanvasSortingOrder();
    void RefeshScreenSafe();
    void ApplySafeArea(const platform::Rect& rect);
    platform::Rect GetSafeArea() const;

    // Designer fields.
    bool _isManualShow = false;
    platform::Ref<platform::Canvas> _canvas;
    int _uiScreenDepth = 0;
    bool _isLayer = false;
    bool _isUseSecondaryRootCanvas = false;
    std::vector<platform::Ref<ScreenBase>> _layers;
    platform::Ref<platform::RectTransform> _screenSafeRect;

protected:
    void OnWake() override;
    void OnFrame() override;

    virtual void OnRegisterScreen() {}
    virtual void OnInitialise() {}
    virtual void OnShowScreen();
    virtual void OnExitScreen();
    virtual void OnScreenShowComplete();
    virtual void OnScreenExitComplete();
    virtual void OnScreenSoftExitComplete();
    virtual void OnDeviceBackButtonPressed(bool& isHandled) { (void)isHandled; }

private:
    void Initialise();
    void NavigateBackByName() { NavigateBack(); }
    static const char* TweenTypeName(ScreenTweenType type);

    platform::Event<> _onShowScreenEvent;
    platform::Event<> _onShowCompleteEvent;
    platform::Event<> _onExitScreenEvent;
    platform::Event<> _onExitCompleteEvent;
    platform::Event<bool> _onLayoutChangedEvent;
    std::vector<Callback> _onNextShowComplete;
    std::vector<Callback> _onNextHardExitComplete;
    std::vector<Callback> _onNextSoftExitComplete;
    std::vector<platform::Ref<IScreenTweener>> _tweeners;
    bool _isVisible = false;
    bool _isShowing = false;
    bool _initialised = false;
    float _screenHardExitTime = -1.0f;
    float _screenSoftExitTime = -1.0f;
    float _screenStartTime = -1.0f;
    platform::Ref<platform::UiGroup> _panel;
    std::weak_ptr<ScreenFlow> _screenFlow;
    std::weak_ptr<ScreenFlow> _screenFlowForNavigateEndFlow;
    platform::Rect _lastSafeArea;
    ScreenTweenType _tweenType = ScreenTweenType::Idle;
    bool _isReadyToExitTransition = true;
};

/// The typed base of concrete screens: `_pInstance()` is the latest registered T (empty before
/// any registration, and once that screen is destroyed).
template <class T>
class ScreenBase : public ScreenBase<> {
    KELMO_OBJECT(ScreenBase, ScreenBase<>, "ScreenBase<T>")
public:
    static platform::Ref<T> _pInstance() { return _instance; }

protected:
    void OnRegisterScreen() override {
        ScreenBase<>::OnRegisterScreen();
        _instance = platform::Ref<T>(dynamic_cast<T*>(this));
    }

private:
    static inline platform::Ref<T> _instance;
};
