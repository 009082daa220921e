/*
 * Runs a screen through show, tween-in, rest, tween-out and exit. Show and exit start the tween
 * widgets and set end times; the frame update or an outside end call then closes the tween, and
 * the completion methods reset state and run the waiting callbacks. With no tween to wait for,
 * completion happens inside the show or exit call. The tween type is the shared guard that decides
 * which end call is accepted. Navigation only forwards to a flow, held by a second weak handle
 * that outlives the exit.
 */
#include "ui/screens/ScreenBase.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/Facades.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenFlow.h"

KELMO_REGISTER_TYPE(ScreenBase<>)

void ScreenBase<>::Reflect(platform::TypeBuilder<ScreenBase>& t) {
    t.Field("_isManualShow", &ScreenBase::_isManualShow, platform::kSerialized);
    t.Field("_canvas", &ScreenBase::_canvas, platform::kSerialized);
    t.Field("_uiScreenDepth", &ScreenBase::_uiScreenDepth, platform::kSerialized);
    t.Field("_isLayer", &ScreenBase::_isLayer, platform::kSerialized);
    t.Field("_isUseSecondaryRootCanvas", &ScreenBase::_isUseSecondaryRootCanvas, platform::kSerialized);
    t.Field("_layers", &ScreenBase::_layers, platform::kSerialized);
    t.Field("_screenSafeRect", &ScreenBase::_screenSafeRect, platform::kSerialized);
    // A button wired in content goes back without a completion callback.
    t.Method("NavigateBack", &ScreenBase::NavigateBackByName);
}

std::string ScreenBase<>::_pScreenName() const {
    return sceneObject().name();
}

const char* ScreenBase<>::TweenTypeName(ScreenTweenType type) {
    switch (type) {
        case ScreenTweenType::Idle:
            return "Idle";
        case ScreenTweenType::TweenIn:
            return "TweenIn";
        case ScreenTweenType::TweenOut:
            return "TweenOut";
    }
    return "Idle";
}

// The widget list is taken once, so widgets added later take no part in tweens. The flag is set
// before the hook, so a hook that shows the screen does not initialise it again.
void ScreenBase<>::Initialise() {
    _tweeners = sceneObject().FindComponentsInChildren<IScreenTweener>(true);
    _initialised = true;
    OnInitialise();
}

void ScreenBase<>::ShowScreen(const std::shared_ptr<ScreenFlow>& screenFlow, bool isScreenTransition,
                              Callback onComplete) {
    (void)isScreenTransition;
    if (!_initialised)
        Initialise();
    // A flow that no longer exists locks to null, so it does not stop the screen from being shown
    // in another one.
    std::shared_ptr<ScreenFlow> current = _screenFlow.lock();
    if (current && current != screenFlow) {
        platform::Log::Error(
            "ShowScreen: '" + _pScreenName() +
            "' already has a different screen flow set, ie already shown in a different flow!");
        return;
    }
    _screenFlow = screenFlow;
    // Exit completion resets _screenFlow but not this handle, so a screen that has exited can
    // still navigate on its latest flow.
    _screenFlowForNavigateEndFlow = screenFlow;
    sceneObject().SetActive(true);

    // Read before the flag is set below, to tell a repeated show from a first one. During the hook
    // of a first show _isVisible is already true while _isShowing is still false.
    const bool wasShowing = _isShowing;
    _isVisible = true;
    OnShowScreen();
    _isShowing = true;
    if (onComplete)
        _onNextShowComplete.push_back(std::move(onComplete));

    if (wasShowing) {
        OnScreenShowComplete();
        return;
    }

    _screenStartTime = -1.0f;
    int count = 0;
    // The walk uses a copy, so a widget that causes the list to change while it starts cannot
    // invalidate the loop.
    for (const platform::Ref<IScreenTweener>& ref : std::vector(_tweeners)) {
        IScreenTweener* tweener = ref.Get();
        if (!tweener || !tweener->_pIsAutoTweenIn())
            continue;
        const float duration = tweener->_pAutoTweenInDuration();
        tweener->BeginAutoTweenIn();
        // A widget with a negative duration is counted but sets no time. If all are like that, the
        // time stays -1 and only a call to EndTweenIn completes the show.
        if (duration >= 0.0f)
            _screenStartTime = std::max(_screenStartTime, duration);
        ++count;
    }
    // Durations of 0.3 and 0.5 started at unscaled time 10 give an end time of 10.5. A longest
    // duration of 0 still waits for a frame update.
    if (_screenStartTime >= 0.0f)
        _screenStartTime += platform::Time::unscaledTime();

    if (count >= 1) {
        _tweenType = ScreenTweenType::TweenIn;
    } else {
        OnScreenShowComplete();
    }
}

float ScreenBase<>::ExitScreen(bool isScreenTransition, bool isForceExitImmediate) {
    OnExitScreen();
    if (isScreenTransition) {
        if (std::shared_ptr<ScreenFlow> flow = _screenFlow.lock()) {
            // Both jobs begin before any tween starts, because an exit without tweens completes
            // inside this call and ends them at once.
            flow->_pTransitionManager().BeginExitScreenJob();
            flow->_pTransitionManager().BeginBlockNextScreenJob();
            // The transition is reached through its flow when the exit ends: a flow that is
            // gone by then is told nothing.
            std::weak_ptr<ScreenFlow> weak = flow;
            _onNextHardExitComplete.push_back([weak] {
                if (std::shared_ptr<ScreenFlow> f = weak.lock())
                    f->_pTransitionManager().EndExitScreenJob();
            });
            _onNextSoftExitComplete.push_back([weak] {
                if (std::shared_ptr<ScreenFlow> f = weak.lock())
                    f->_pTransitionManager().EndBlockNextScreenJob();
            });
        }
    }

    _screenHardExitTime = -1.0f;
    _screenSoftExitTime = -1.0f;
    int count = 0;
    if (!isForceExitImmediate) {
        for (const platform::Ref<IScreenTweener>& ref : std::vector(_tweeners)) {
            IScreenTweener* tweener = ref.Get();
            if (!tweener || !tweener->_pIsAutoTweenOut())
                continue;
            const float duration = tweener->_pAutoTweenOutDuration();
            tweener->BeginAutoTweenOut();
            if (duration >= 0.0f) {
                // The hard time takes in every timed widget and the soft time only the blocking
                // ones, so soft is never later than hard. A blocking 0.3 and a plain 0.5 give soft
                // 0.3 and hard 0.5.
                _screenHardExitTime = std::max(_screenHardExitTime, duration);
                if (tweener->_pIsAutoTweenOutBlocking())
                    _screenSoftExitTime = std::max(_screenSoftExitTime, duration);
            }
            ++count;
        }
    }

    // Kept before the clock is added, since the caller gets a length and not a point in time: 0.5,
    // not 10.5.
    const float result = _screenHardExitTime;
    if (_screenHardExitTime >= 0.0f) {
        const float now = platform::Time::unscaledTime();
        _screenHardExitTime += now;
        if (_screenSoftExitTime >= 0.0f)
            _screenSoftExitTime += now;
    }

    // A forced exit skips the loop and so always completes here, before the call returns.
    if (count == 0) {
        OnScreenExitComplete();
    } else {
        _tweenType = ScreenTweenType::TweenOut;
    }
    return result;
}

// Testing _isVisible also covers a show whose tween-in is still running. The show callbacks are
// cleared first, so they cannot run at a later show.
void ScreenBase<>::CancelShowScreen() {
    if (!_isVisible)
        return;
    _onNextShowComplete.clear();
    ExitScreen(false, true);
}

void ScreenBase<>::EndTweenIn() {
    if (_tweenType != ScreenTweenType::TweenIn) {
        platform::Log::Error(std::string("[ScreenBase] EndTweenIn - Tween state = ") +
                             TweenTypeName(_tweenType));
        return;
    }
    // Back to Idle before completion, so callbacks find the screen at rest and a second end call
    // is refused instead of completing the show twice.
    _tweenType = ScreenTweenType::Idle;
    OnScreenShowComplete();
}

void ScreenBase<>::EndTweenOut() {
    if (_tweenType != ScreenTweenType::TweenOut) {
        platform::Log::Error(std::string("[ScreenBase] EndTweenOut - Tween state = ") +
                             TweenTypeName(_tweenType));
        return;
    }
    _tweenType = ScreenTweenType::Idle;
    OnScreenExitComplete();
}

void ScreenBase<>::OnShowScreen() {
    _onShowScreenEvent.Raise();
    if (_pUseSafeArea())
        RefeshScreenSafe();
}

void ScreenBase<>::OnExitScreen() {
    _onExitScreenEvent.Raise();
}

void ScreenBase<>::OnScreenShowComplete() {
    // Widgets can still be moving when the end is called early; those are brought to their end
    // before the callbacks run.
    for (const platform::Ref<IScreenTweener>& ref : std::vector(_tweeners)) {
        IScreenTweener* tweener = ref.Get();
        if (tweener && tweener->_pIsAutoTweenIn() && tweener->_pIsTweeningIn())
            tweener->ForceEndTween();
    }
    if (!_onNextShowComplete.empty()) {
        // Run, then clear: callbacks added while these run are dropped with them.
        const std::vector<Callback> running = _onNextShowComplete;
        for (const Callback& callback : running)
            callback();
        _onNextShowComplete.clear();
    }
    _onShowCompleteEvent.Raise();
}

void ScreenBase<>::OnScreenExitComplete() {
    for (const platform::Ref<IScreenTweener>& ref : std::vector(_tweeners)) {
        IScreenTweener* tweener = ref.Get();
        if (tweener && tweener->_pIsAutoTweenOut() && tweener->_pIsTweeningOut())
            tweener->ForceEndTween();
    }
    // All state is reset before the event and the callbacks, so each of them sees a hidden screen
    // without a flow and may show it again.
    _isManualShow = false;
    _isVisible = false;
    _isShowing = false;
    _screenFlow.reset();
    _tweenType = ScreenTweenType::Idle;
    sceneObject().SetActive(false);
    _onExitCompleteEvent.Raise();
    if (!_onNextHardExitComplete.empty()) {
        // Taken out first: callbacks added while these run belong to the next exit.
        std::vector<Callback> running = std::move(_onNextHardExitComplete);
        _onNextHardExitComplete.clear();
        for (const Callback& callback : running)
            callback();
    }
    // Runs the soft callbacks that have not run yet. If the soft point has already passed, the
    // list is empty and nothing runs twice.
    OnScreenSoftExitComplete();
}

void ScreenBase<>::OnScreenSoftExitComplete() {
    if (_onNextSoftExitComplete.empty())
        return;
    std::vector<Callback> running = std::move(_onNextSoftExitComplete);
    _onNextSoftExitComplete.clear();
    for (const Callback& callback : running)
        callback();
}

void ScreenBase<>::OnWake() {
    // A canvas set in content is kept; the lookup and the sorting order refresh happen only when
    // none is set.
    if (!_canvas.IsSet()) {
        _canvas = sceneObject().FindComponent<platform::Canvas>();
        RefreshCanvasSortingOrder();
    }
    _panel = sceneObject().FindComponent<platform::UiGroup>();
}

void ScreenBase<>::OnFrame() {
    const float now = platform::Time::unscaledTime();
    if (_tweenType == ScreenTweenType::TweenIn) {
        if (_screenStartTime >= 0.0f && now >= _screenStartTime)
            EndTweenIn();
    } else if (_tweenType == ScreenTweenType::TweenOut) {
        // The hard end is tested first. If one long frame passes both times, the exit completes
        // and the soft callbacks follow the hard ones.
        if (_screenHardExitTime >= 0.0f && now >= _screenHardExitTime) {
            EndTweenOut();
        } else if (_screenSoftExitTime >= 0.0f && now >= _screenSoftExitTime) {
            // This branch is taken again on each frame until the hard end; after the first time
            // the emptied list makes the call do nothing, unless new soft callbacks were added.
            OnScreenSoftExitComplete();
        }
    }
    if (_pUseSafeArea())
        RefeshScreenSafe();
}

void ScreenBase<>::Navigate(const platform::Ref<ScreenBase>& nextScreen, bool doClearHistory,
                            bool doAddCurrentScreenToHistory, Callback onComplete) {
    std::shared_ptr<ScreenFlow> flow = _screenFlowForNavigateEndFlow.lock();
    // Without a flow the request is dropped and onComplete never runs, so a caller must not count
    // on it. NavigateBack and EndFlow do the same.
    if (!flow) {
        platform::Log::Error(_pScreenName() + ": Navigate: Null _screenFlowForNavigateEndFlow");
        return;
    }
    flow->ShowScreen(nextScreen, doClearHistory, doAddCurrentScreenToHistory, std::move(onComplete));
}

void ScreenBase<>::NavigateBack(Callback onComplete) {
    std::shared_ptr<ScreenFlow> flow = _screenFlowForNavigateEndFlow.lock();
    if (!flow) {
        platform::Log::Error(_pScreenName() + ": NavigateBack: Null _screenFlowForNavigateEndFlow");
        return;
    }
    flow->ShowPreviousScreen(std::move(onComplete));
}

void ScreenBase<>::EndFlow(Callback onComplete) {
    std::shared_ptr<ScreenFlow> flow = _screenFlowForNavigateEndFlow.lock();
    if (!flow) {
        platform::Log::Error(_pScreenName() + ": EndFlow: Null _screenFlowForNavigateEndFlow");
        return;
    }
    flow->End(std::move(onComplete));
}

void ScreenBase<>::ShowPopupOverlay(const platform::Ref<ScreenBase>& popupOverlay, Callback onShowComplete,
                                    Callback onPopupOverlayEnd) {
    platform::Ref<ScreenFacade> facade = Facades<ScreenFacade>::Instance();
    // Without a facade neither callback runs.
    if (!facade) {
        platform::Log::Error(_pScreenName() + ": ShowPopupOverlay: Screen Facade not found");
        return;
    }
    facade->ShowPopupOverlay(popupOverlay, std::move(onShowComplete), std::move(onPopupOverlayEnd));
}
