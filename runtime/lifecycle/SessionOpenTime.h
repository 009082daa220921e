#pragma once
// SessionOpenTime: what the two session trackers (AppSessionEvents, SessionFacade) share.
//
// - The open time of the current open period, read off the open/close tracker's open-length
//   clock (AppOpenCloseEvents::_pAppOpenLength, which keeps counting across saves): the clock's
//   value is marked when a period begins, and `Take` hands out what has been counted since the
//   mark and moves the mark up, so every second of open time is added to a session once.
// - The decision at an open: no close ever stored begins a session; a close longer than the
//   limit ends the old session and begins a new one; anything else (also a negative span, the
//   clock set back) resumes it.
// - Which open a component has handled, so that a component that hears the open event and then
//   starts does not handle the same open again.

namespace VeskaEngine {

class SessionOpenTime {
public:
    enum class EDecision { BEGIN, END_AND_BEGIN, RESUME };

    /// What the current open means for a session that resumes after closes of up to `maxClosedSecs`.
    static EDecision Decide(float maxClosedSecs);

    /// An open reaches `tracker`: the period begins, then its BeginSession, EndSession then
    /// BeginSession, or ResumeSession, as `Decide` says.
    template <class Tracker>
    void HandleOpen(Tracker& tracker, float maxClosedSecs) {
        BeginPeriod();
        switch (Decide(maxClosedSecs)) {
            case EDecision::BEGIN:
                tracker.BeginSession();
                break;
            case EDecision::END_AND_BEGIN:
                tracker.EndSession();
                tracker.BeginSession();
                break;
            case EDecision::RESUME:
                tracker.ResumeSession();
                break;
        }
    }

    /// A period begins: this open is handled and the clock is marked.
    void BeginPeriod();
    /// The period ends (at a close): nothing more is counted until the next open.
    void EndPeriod() { _isOpen = false; }
    /// This component has handled the current open (and no close has come since).
    bool _pHasHandledOpen() const { return _isOpen; }

    /// Seconds counted since the mark (0 outside a period).
    float _pRunning() const;
    /// The seconds counted since the mark; the mark moves up to now.
    float Take();

private:
    bool _isOpen = false;
    float _mark = 0;
};

}  // namespace VeskaEngine
