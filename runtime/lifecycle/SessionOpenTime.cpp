/*
 * Turns the open/close tracker's clocks into a session decision and countable open seconds,
 * holding only a flag and a mark.
 */
#include "runtime/lifecycle/SessionOpenTime.h"

#include <algorithm>

#include "runtime/lifecycle/AppOpenCloseEvents.h"

namespace VeskaEngine {

SessionOpenTime::EDecision SessionOpenTime::Decide(float maxClosedSecs) {
    if (!AppOpenCloseEvents::_pHasAppClosedTime())
        return EDecision::BEGIN;
    const double closedSecs = AppOpenCloseEvents::_pAppClosedTimeSpan().totalSeconds();
    // The limit itself still resumes: with 600, a close of 600 s resumes and one of 601 s ends and
    // begins.
    return closedSecs > static_cast<double>(maxClosedSecs) ? EDecision::END_AND_BEGIN : EDecision::RESUME;
}

void SessionOpenTime::BeginPeriod() {
    _isOpen = true;
    _mark = AppOpenCloseEvents::_pAppOpenLength();
}

float SessionOpenTime::_pRunning() const {
    if (!_isOpen)
        return 0;
    // Never below zero: the clock only grows, but float rounding may make it look otherwise.
    return std::max(0.0f, AppOpenCloseEvents::_pAppOpenLength() - _mark);
}

// With the mark at 10 and the clock at 25 this returns 15 and moves the mark to 25.
float SessionOpenTime::Take() {
    const float running = _pRunning();
    if (_isOpen)
        _mark = AppOpenCloseEvents::_pAppOpenLength();
    return running;
}

}  // namespace VeskaEngine
