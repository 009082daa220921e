#pragma once
// ScreenFlow: one navigation stack of screens. It shows one current screen at a time, keeps
// the screens it came from in a history (oldest first) and moves between screens through its
// own two-stage transition. A request during a running transition retargets it in its OUT
// stage (the earlier request never completes) and cancels it in its IN stage (the new screen
// then shows without an OUT stage). Flows are made by `Create` and held by `std::shared_ptr`:
// screens and the transition keep weak handles on them.

#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenTransition.h"

class ScreenFlow : public std::enable_shared_from_this<ScreenFlow> {
public:
    using Callback = ScreenBase<>::Callback;

    static std::shared_ptr<ScreenFlow> Create();

    /// Moves to `nextScreen` (null: error, nothing happens). Clearing the history wins over
    /// adding the current screen to it. A screen shown in another flow is refused up front with
    /// the screen's own error, and nothing changes.
    void ShowScreen(const platform::Ref<ScreenBase<>>& nextScreen, bool doClearHistory,
                    bool doAddCurrentScreenToHistory, Callback onComplete = {});
    /// Back to the newest history entry; with no current screen or an empty history,
    /// `onComplete` runs at once and nothing else happens.
    void ShowPreviousScreen(Callback onComplete = {});
    void ShowNoScreen(bool doClearHistory, bool doAddCurrentScreenToHistory, Callback onComplete = {});
    /// Leaves the current screen (adding it to the history), then raises `_pOnEnd` and runs
    /// `onComplete`.
    void End(Callback onComplete = {});
    /// Drops the end subscribers, the current screen and the history; resets the transition.
    void Reset();

    /// The current screen, or during a transition the screen it is moving (out, then in).
    platform::Ref<ScreenBase<>> _pCurrentScreen() const;
    bool _pIsTransitioning() const {
        return _screenTransition._pCurrentStage() != ScreenTransition::EStage::NULL_;
    }
    bool _pIsTransitioningIn() const {
        return _screenTransition._pCurrentStage() == ScreenTransition::EStage::IN;
    }
    bool _pIsTransitioningOut() const {
        return _screenTransition._pCurrentStage() == ScreenTransition::EStage::OUT;
    }
    IScreenTransitionManager& _pTransitionManager() { return _screenTransition; }
    ScreenTransition& _pTransition() { return _screenTransition; }
    const std::vector<platform::Ref<ScreenBase<>>>& _pHistory() const { return _screenHistory; }

    platform::Event<>& _pOnScreenChanged() { return _onScreenChanged; }
    platform::Event<>& _pOnEnd() { return _onEnd; }

    /// A diagnostic view drawn with immediate-mode GUI boxes `columnWidth` wide and `lineHeight`
    /// high at x = `leftX` (inside a GUI pass): while transitioning the incoming and then the
    /// outgoing screen's name from half a line down, otherwise the current screen's name one line
    /// down; then, from three lines down, the history newest first ("null" for a screen gone).
    /// `topY` is not used: the rows have fixed places.
    void DebugRender(int leftX, int topY, int columnWidth, int lineHeight) const;

    void DoScreenTransition(bool doClearHistory, bool doAddCurrScreenToHistory,
                            const platform::Ref<ScreenBase<>>& nextScreen, Callback onComplete);

private:
    static constexpr const char* LOG_TAG = "[ScreenFlow] ";
    struct Key {};

public:
    explicit ScreenFlow(Key) : _screenTransition(std::weak_ptr<ScreenFlow>()) {}

private:
    platform::Ref<ScreenBase<>> _currentScreen;
    std::vector<platform::Ref<ScreenBase<>>> _screenHistory;
    ScreenTransition _screenTransition;
    platform::Event<> _onScreenChanged;
    platform::Event<> _onEnd;
};
