#pragma once
// VeskaEngine::WebRequestQueue: web requests run one after another, or a few at a time, as the
// asynchronous actions of an action queue named after the queue. Each action starts its request
// (`Send`) and ends when the request reports its result; the queue holds the request until then.
//
// - `SendRequest` appends, `SendRequestNext` puts the request before every waiting one,
//   `SendRequestNow` also starts it inside the call, whatever the limit and the pause say. Each
//   returns the action id (-1 when refused).
// - `Update` (the owner calls it once per frame) starts waiting requests in order while fewer
//   than `_maxConcurrent` run (no limit when negative) and no pause request stands.
// - A request that throws from `Send` has its action completed (the error is logged), so it
//   never holds a slot.
// - Cancelling ends an action without stopping a running request; `CancelRequests()` without a
//   group forgets every action and group without events, so later results refer to ids the
//   queue no longer knows (they are ignored with a warning).
// - A request queued twice reports each result to both of its actions.
// - Events: `_pOnRequestSent(id)` when an action starts, `_pOnResponseReceived(id)` when one ends
//   (completed or cancelled), `_pOnAllResponsesReceived()` when none waits or runs any more;
//   then the action queue forgets its actions.
// Results that arrive after the queue is gone are ignored. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "content/IWebRequest.h"
#include "foundation/requests/BooleanStateRequests.h"
#include "platform/core/Event.h"
#include "runtime/scheduling/ActionQueue.h"

namespace VeskaEngine {

class WebRequestQueue {
public:
    using GroupKey = ActionQueue::GroupKey;

    static constexpr std::string_view LOG_TAG = "[WebRequestQueue] ";

    explicit WebRequestQueue(std::string name);
    ~WebRequestQueue();
    WebRequestQueue(const WebRequestQueue&) = delete;
    WebRequestQueue& operator=(const WebRequestQueue&) = delete;

    void SetMaxConcurrentDownloads(int maxConcurrent) { _maxConcurrent = maxConcurrent; }
    int _pMaxConcurrent() const { return _maxConcurrent; }

    int SendRequest(std::shared_ptr<IWebRequest> request, GroupKey groupId = {});
    int SendRequestNext(std::shared_ptr<IWebRequest> request, GroupKey groupId = {});
    int SendRequestNow(std::shared_ptr<IWebRequest> request, GroupKey groupId = {});

    void CancelRequest(int downloadId);
    void CancelRequests(const GroupKey& groupId = {});
    bool IsAllResponsesReceived(const GroupKey& groupId = {}) const;
    /// `wantPaused` adds `requester`'s pause request, false withdraws it.
    void PauseRequests(bool wantPaused, const BooleanStateRequests::Source& requester);
    bool _pIsPaused() const { return _isPaused; }

    /// The per-frame step.
    void Update();

    platform::Event<int>& _pOnRequestSent() { return _onRequestSent; }
    platform::Event<int>& _pOnResponseReceived() { return _onResponseReceived; }
    platform::Event<>& _pOnAllResponsesReceived() { return _onAllResponsesReceived; }

private:
    int AddRequest(std::shared_ptr<IWebRequest> request, ActionQueue::EActionStart start, GroupKey groupId);
    bool _canStartNextRequest() const;

    // Shared so that a request's result callback can tell whether the queue still exists.
    std::shared_ptr<ActionQueue> _actionQueue;
    int _maxConcurrent = 1;
    bool _isPaused = false;
    BooleanStateRequests _isPausedRequests;
    platform::Event<int> _onRequestSent;
    platform::Event<int> _onResponseReceived;
    platform::Event<> _onAllResponsesReceived;
};

}  // namespace VeskaEngine
