/*
 * Moves one stack of screens forward, back or to nothing. The requests it accepts meet in
 * DoScreenTransition, which updates the history, wraps the caller's callback in a completion and
 * hands both to the two-stage transition. The current screen is emptied before a transition starts
 * and set again by that completion, which then raises the screen-changed event and last runs the
 * callback. A flow must be owned by a shared_ptr, since its completions reach it through a weak
 * handle.
 */
#include "ui/screens/ScreenFlow.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/gui/Gui.h"

using platform::Ref;
using Screen = ScreenBase<>;

std::shared_ptr<ScreenFlow> ScreenFlow::Create() {
    auto flow = std::make_shared<ScreenFlow>(Key{});
    // A weak handle on the flow exists only once a shared_ptr owns it, so the transition made by
    // the constructor with an empty handle is replaced here.
    flow->_screenTransition = ScreenTransition(flow);
    return flow;
}

Ref<Screen> ScreenFlow::_pCurrentScreen() const {
    if (_currentScreen)
        return _currentScreen;
    return _screenTransition._pCurrentScreen();
}

void ScreenFlow::ShowScreen(const Ref<Screen>& nextScreen, bool doClearHistory,
                            bool doAddCurrentScreenToHistory, Callback onComplete) {
    if (!nextScreen) {
        platform::Log::Error(std::string(LOG_TAG) + "Null nextScreen");
        return;
    }
    const std::shared_ptr<ScreenFlow> other = nextScreen->_pScreenFlow();
    if (other && other.get() != this) {
        // Refused up front: such a show would never complete. The screen reports it itself.
        nextScreen->ShowScreen(shared_from_this(), false);
        return;
    }
    // DoScreenTransition clears the history first and pushes later, so passing both flags on as
    // true would leave one entry behind; masking the second leaves none.
    DoScreenTransition(doClearHistory, doAddCurrentScreenToHistory && !doClearHistory, nextScreen,
                       std::move(onComplete));
}

void ScreenFlow::ShowNoScreen(bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete) {
    DoScreenTransition(doClearHistory, doAddCurrentScreenToHistory && !doClearHistory, {},
                       std::move(onComplete));
}

void ScreenFlow::ShowPreviousScreen(Callback onComplete) {
    // A back request made during a transition also ends here, because _currentScreen is empty
    // until the transition completes.
    if (!_currentScreen || _screenHistory.empty()) {
        if (onComplete)
            onComplete();
        return;
    }
    const Ref<Screen> previous = _screenHistory.back();
    // The entry is taken off before it is checked, so a destroyed screen leaves the history and
    // the next back request reaches the one below it.
    _screenHistory.pop_back();
    if (!previous) {
        platform::Log::Error(std::string(LOG_TAG) + "Null prevScreen");
        return;
    }
    // The screen being left is not pushed, so going back shortens the history: with A, B stored
    // and C current, B is shown and only A remains.
    DoScreenTransition(false, false, previous, std::move(onComplete));
}

void ScreenFlow::End(Callback onComplete) {
    std::weak_ptr<ScreenFlow> weak = weak_from_this();
    // Runs as the last step of the completion, so subscribers hear of the screen change before the
    // end event. The caller's callback runs even when the flow is already gone.
    DoScreenTransition(false, true, {}, [weak, onComplete = std::move(onComplete)] {
        if (std::shared_ptr<ScreenFlow> self = weak.lock())
            self->_onEnd.Raise();
        if (onComplete)
            onComplete();
    });
}

void ScreenFlow::DebugRender(int leftX, int topY, int columnWidth, int lineHeight) const {
    (void)topY;
    auto name = [](const Ref<Screen>& screen) { return screen ? screen->_pScreenName() : std::string(); };
    auto box = [&](int y, const std::string& text) {
        platform::Gui::Box(platform::Rect(static_cast<float>(leftX), static_cast<float>(y),
                                          static_cast<float>(columnWidth), static_cast<float>(lineHeight)),
                           text);
    };
    // With a line height of 20 the names sit at y 10 and 30 during a transition, or at 20
    // otherwise, and the history starts at 60.
    if (_pIsTransitioning()) {
        box(lineHeight / 2, name(_screenTransition._pScreenIn()));
        box(lineHeight / 2 + lineHeight, name(_screenTransition._pScreenOut()));
    } else {
        box(lineHeight, name(_currentScreen));
    }
    int y = 3 * lineHeight;
    for (auto it = _screenHistory.rbegin(); it != _screenHistory.rend(); ++it, y += lineHeight)
        box(y, *it ? (*it)->_pScreenName() : std::string("null"));
}

void ScreenFlow::Reset() {
    // Only the end subscribers are dropped; those of the screen-changed event stay attached across
    // a reset.
    _onEnd.Clear();
    _currentScreen = {};
    _screenHistory.clear();
    _screenTransition.Reset();
}

void ScreenFlow::DoScreenTransition(bool doClearHistory, bool doAddCurrScreenToHistory,
                                    const Ref<Screen>& nextScreen, Callback onComplete) {
    if (doClearHistory)
        _screenHistory.clear();

    // The completion goes to a transition that the flow itself owns, so a strong handle in it
    // could keep the flow alive through a cycle.
    std::weak_ptr<ScreenFlow> weak = weak_from_this();
    Callback completion = [weak, nextScreen, onComplete = std::move(onComplete)] {
        if (std::shared_ptr<ScreenFlow> self = weak.lock()) {
            // A screen that refused its show (shown by another flow) is not this flow's.
            Ref<Screen> current = nextScreen;
            if (Screen* next = nextScreen.Get()) {
                const std::shared_ptr<ScreenFlow> other = next->_pScreenFlow();
                if (other && other != self)
                    current = {};
            }
            // Set before the event is raised, so listeners that ask for the current screen get the
            // new one.
            self->_currentScreen = current;
            self->_onScreenChanged.Raise();
        }
        if (onComplete)
            onComplete();
    };

    // Only the target and the completion change here. The outgoing screen was already stored or
    // skipped when its transition began, so the add flag has no effect, while a requested clear
    // has already been done.
    if (_screenTransition._pCurrentStage() == ScreenTransition::EStage::OUT) {
        _screenTransition.Modify(nextScreen, std::move(completion));
        return;
    }
    // _currentScreen is still empty at this point, so the code below takes the branch without an
    // outgoing screen, and the half-shown screen does not enter the history.
    if (_screenTransition._pCurrentStage() == ScreenTransition::EStage::IN)
        _screenTransition.Cancel();

    if (_currentScreen) {
        if (doAddCurrScreenToHistory)
            _screenHistory.push_back(_currentScreen);
        // Copied and cleared before Init, so that a completion running inside Init could not have
        // its new current screen wiped afterwards.
        const Ref<Screen> screenOut = _currentScreen;
        _currentScreen = {};
        _screenTransition.Init(screenOut, nextScreen, std::move(completion));
    } else {
        // A destroyed current screen counts as none: there is nothing to take out.
        _currentScreen = {};
        _screenTransition.Init(shared_from_this(), nextScreen, std::move(completion));
    }
}
