/*
 * Wraps web requests in asynchronous actions and leaves order, ids and groups to the action queue.
 * AddRequest adds the action, Update starts it when a slot is free, and the request's result event
 * completes it by id, which frees the slot for a later Update. The public events relay those of
 * the action queue, and pausing goes through a set of boolean requests that writes _isPaused.
 */
#include "content/WebRequestQueue.h"

#include <exception>

#include "platform/core/Log.h"

namespace VeskaEngine {

namespace {

// Keys start at 1 and are shared by all queues, so two handlers made here differ in key even when
// both subscribe to one request.
std::uint64_t NextKey() {
    static std::uint64_t key = 0;
    return ++key;
}

}  // namespace

// The handlers capture this, so the object must stay at its address; copying is deleted for that
// reason too. _isPaused is declared before _isPausedRequests and so has its value before the state
// delegates can read it.
WebRequestQueue::WebRequestQueue(std::string name)
    : _actionQueue(std::make_shared<ActionQueue>(std::move(name))),
      _isPausedRequests(
          BooleanStateRequests::DSetState::Keyed(NextKey(), [this](bool paused) { _isPaused = paused; }),
          BooleanStateRequests::DGetState::Keyed(NextKey(), [this] { return _isPaused; }), false) {
    _actionQueue->_pOnActionStarted() +=
        platform::Delegate<void(int)>::Keyed(NextKey(), [this](int id) { _onRequestSent.Raise(id); });
    _actionQueue->_pOnActionEnded() +=
        platform::Delegate<void(int)>::Keyed(NextKey(), [this](int id) { _onResponseReceived.Raise(id); });
    _actionQueue->_pOnAllActionsEnded() +=
        platform::Delegate<void()>::Keyed(NextKey(), [this] { _onAllResponsesReceived.Raise(); });
}

WebRequestQueue::~WebRequestQueue() = default;

int WebRequestQueue::SendRequest(std::shared_ptr<IWebRequest> request, GroupKey groupId) {
    return AddRequest(std::move(request), ActionQueue::EActionStart::LAST, std::move(groupId));
}

int WebRequestQueue::SendRequestNext(std::shared_ptr<IWebRequest> request, GroupKey groupId) {
    return AddRequest(std::move(request), ActionQueue::EActionStart::NEXT, std::move(groupId));
}

int WebRequestQueue::SendRequestNow(std::shared_ptr<IWebRequest> request, GroupKey groupId) {
    return AddRequest(std::move(request), ActionQueue::EActionStart::NOW, std::move(groupId));
}

int WebRequestQueue::AddRequest(std::shared_ptr<IWebRequest> request, ActionQueue::EActionStart start,
                                GroupKey groupId) {
    if (!request)
        return -1;
    // Weak, because the queue holds the action, the action holds the request and the request holds
    // this callback: a strong pointer would close the ring and keep them all alive.
    const std::weak_ptr<ActionQueue> queue = _actionQueue;
    auto completeAction = [queue](int id) {
        if (const std::shared_ptr<ActionQueue> q = queue.lock())
            q->OnActionComplete(id);
    };
    // The id is known only once the action is added: the action reads it from here.
    auto actionId = std::make_shared<int>(-1);
    ActionQueue::Action action = ActionQueue::Action::Keyed(NextKey(), [request, actionId, completeAction] {
        try {
            request->Send();
        } catch (const std::exception& e) {
            platform::Log::Error(std::string(LOG_TAG) + "Request " + request->ToString() +
                                 " failed to send: " + e.what());
            completeAction(*actionId);
        }
    });
    // The result callback is subscribed right after the action is added (and before a NOW
    // action runs).
    ActionQueue::OnActionAdded onAdded = ActionQueue::OnActionAdded::Keyed(NextKey(), [&](int id) {
        *actionId = id;
        // The outer lambda captures by reference and is valid only while AddRequest runs. This one
        // runs later, so it copies the id and the weak pointer.
        request->_pOnResult() +=
            platform::Delegate<void()>::Keyed(NextKey(), [completeAction, id] { completeAction(id); });
    });
    return _actionQueue->AddAction(std::move(action), std::move(onAdded), true, request->ToString(),
                                   std::move(groupId), start);
}

void WebRequestQueue::CancelRequest(int downloadId) {
    _actionQueue->CancelAction(downloadId);
}

void WebRequestQueue::CancelRequests(const GroupKey& groupId) {
    if (groupId.IsNull())
        _actionQueue->Reset();
    else
        _actionQueue->CancelActions(groupId);
}

bool WebRequestQueue::IsAllResponsesReceived(const GroupKey& groupId) const {
    return _actionQueue->IsAllActionsEnded(groupId);
}

void WebRequestQueue::PauseRequests(bool wantPaused, const BooleanStateRequests::Source& requester) {
    _isPausedRequests.RequestState(wantPaused, requester, BooleanStateRequests::DEFAULT_PRIORITY, true);
}

// With a limit of 3, two active actions allow another and three do not. A limit of 0 lets Update
// start nothing.
bool WebRequestQueue::_canStartNextRequest() const {
    return _maxConcurrent < 0 || _actionQueue->_pActiveCount() < _maxConcurrent;
}

void WebRequestQueue::Update() {
    // A pause holds back new starts only; running requests still complete, because their results
    // arrive through the event and not through this step.
    if (_isPaused)
        return;
    // Held while the actions run: a handler may end the owner (and this queue) meanwhile.
    const std::shared_ptr<ActionQueue> queue = _actionQueue;
    // Passed as a function so that the limit can be asked again as the active count rises during
    // the pass.
    queue->DoActions([this] { return _canStartNextRequest(); });
}

}  // namespace VeskaEngine
