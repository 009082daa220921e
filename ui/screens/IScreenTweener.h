#pragma once
// IScreenTweener: a tween widget under a screen. The screen collects every widget under it the
// first time it is shown and drives them: automatic tween-ins when it shows, automatic
// tween-outs when it exits. A widget that gives a duration of 0 or more ends by time (the
// screen's per-frame step); one that reports a negative duration tells the screen itself, by
// calling its `EndTweenIn` / `EndTweenOut`.

#include "platform/core/TypeInfo.h"

class IScreenTweener {
    KELMO_INTERFACE(IScreenTweener, "IScreenTweener")
public:
    virtual ~IScreenTweener() = default;

    virtual bool _pIsAutoTweenIn() const = 0;
    virtual bool _pIsAutoTweenOut() const = 0;
    /// Seconds of unscaled time; negative when the widget reports its end by a call.
    virtual float _pAutoTweenInDuration() const = 0;
    virtual float _pAutoTweenOutDuration() const = 0;
    /// The next screen may not start before this widget's tween-out has ended.
    virtual bool _pIsAutoTweenOutBlocking() const = 0;
    virtual bool _pIsTweeningIn() const = 0;
    virtual bool _pIsTweeningOut() const = 0;
    virtual void BeginAutoTweenIn() = 0;
    virtual void BeginAutoTweenOut() = 0;
    /// Jumps to the end of the running tween.
    virtual void ForceEndTween() = 0;
};
