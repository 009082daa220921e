/*
 * Keeps callbacks in one line and starts them in order, with `_nextNode` marking the boundary
 * between nodes already taken and those still to come. `AddAction` puts a node in the line,
 * `DoActions` takes nodes through `StartNextAction`, and `SetState` makes the later state changes,
 * keeping `_numActive` and the events in step. A synchronous action completes when its callback
 * returns; an asynchronous one stays active until `OnActionComplete` or a cancel. The removal
 * policy decides when ended nodes leave the line. Callbacks and event handlers may call back into
 * the queue, so code after them checks state again.
 */
#include "runtime/scheduling/ActionQueue.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace VeskaEngine {

ActionQueue::ActionQueue() : ActionQueue(std::string(QUEUE_NAME_DEFAULT)) {}

ActionQueue::ActionQueue(std::string name) : _name(std::move(name)) {
    _logTag = "[ActionQueue:" + _name + "] ";
    Reset();
}

// Event subscribers, the name, the removal policy and the id generator are left as they are.
void ActionQueue::Reset() {
    _nodes = {};
    _actionGroups = {};
    _nextNode = 0;
    _numActive = 0;
}

std::string_view ActionQueue::StateName(EActionState state) {
    switch (state) {
        case EActionState::NULL_:
            return "NULL";
        case EActionState::WAITING:
            return "WAITING";
        case EActionState::ACTIVE:
            return "ACTIVE";
        case EActionState::COMPLETE:
            return "COMPLETE";
        case EActionState::CANCELLED:
            return "CANCELLED";
    }
    return "UNKNOWN";
}

int ActionQueue::AddAction(Action action, OnActionAdded onActionAdded, bool isAsyncAction,
                           std::string_view name, GroupKey groupId, EActionStart start) {
    if (!action)
        return -1;

    auto node = std::make_shared<Node>();
    node->_actionId = _sActionIdGenerator._pNew();
    node->_action = std::move(action);
    node->_isAsync = isAsyncAction;
    node->_name = name.empty() ? std::string(ACTION_NAME_DEFAULT) : std::string(name);
    const int id = node->_actionId;

    // Groups hold ids, not nodes, and an id stays listed after its node has left the line;
    // `IsAllActionsEnded` counts such an id as ended.
    if (!groupId.IsNull()) {
        auto group = std::find_if(_actionGroups.begin(), _actionGroups.end(),
                                  [&](const auto& entry) { return entry.first == groupId; });
        if (group == _actionGroups.end()) {
            _actionGroups.emplace_back(std::move(groupId), std::vector<int>{id});
        } else {
            group->second.push_back(id);
        }
    }

    node->_state = EActionState::WAITING;
    if (start == EActionStart::LAST) {
        _nodes.push_back(node);
    } else {
        // Goes ahead of everything not yet taken: with A taken, B waiting and `_nextNode` 1, X
        // gives A, X, B. A second such insert lands before X.
        _nodes.insert(_nodes.begin() + _nextNode, node);
    }

    // The caller learns the id before a NOW action runs, so the action's callback can already use
    // it. NOW starts the node at `_nextNode` without asking any limit given to `DoActions`.
    if (onActionAdded)
        onActionAdded(id);
    if (start == EActionStart::NOW && !_pIsEmpty())
        StartNextAction();
    return id;
}

// Setting the same state again does nothing, so a repeated cancel raises no second event. State
// and `_numActive` are updated before the events, so handlers see the new values.
void ActionQueue::SetState(const NodePtr& node, EActionState state) {
    if (node->_state == state)
        return;
    const EActionState previous = node->_state;
    node->_state = state;
    if (previous == EActionState::ACTIVE)
        --_numActive;
    if (state == EActionState::ACTIVE) {
        ++_numActive;
        _onActionStarted.Raise(node->_actionId);
    } else if (state == EActionState::COMPLETE || state == EActionState::CANCELLED) {
        OnActionEnded(node);
    }
}

void ActionQueue::OnActionEnded(const NodePtr& node) {
    // Releases whatever the callback captured, even if the node itself stays in the line.
    node->_action = {};
    _onActionEnded.Raise(node->_actionId);

    const bool allEnded = _pIsAllActionsEnded();
    if (allEnded)
        RaiseAllEndedAndMaybeReset();

    if (_removePolicy == EActionRemovePolicy::ON_ONE_ENDED) {
        // Searched only now because the handlers above may have changed or emptied the line.
        auto it = std::find(_nodes.begin(), _nodes.end(), node);
        if (it != _nodes.end()) {
            const int position = static_cast<int>(it - _nodes.begin());
            _nodes.erase(it);
            // Keeps `_nextNode` on the same node: with A, B, C and `_nextNode` 2, removing A makes
            // it 1, still C. Removing a node at or after it needs no shift.
            if (position < _nextNode)
                --_nextNode;
            // A cancelled waiting action leaving the line can be what ends the queue's work.
            if (!allEnded && _pIsAllActionsEnded())
                _onAllActionsEnded.Raise();
        }
    }
}

void ActionQueue::RaiseAllEndedAndMaybeReset() {
    _onAllActionsEnded.Raise();
    if (_removePolicy == EActionRemovePolicy::ON_ALL_ENDED)
        Reset();
}

// Requires a node at `_nextNode`; callers check `_pIsEmpty` first. The index moves on before the
// callback runs, so a nested call takes the following node, not this one again.
void ActionQueue::StartNextAction() {
    NodePtr node = _nodes[static_cast<std::size_t>(_nextNode)];
    ++_nextNode;
    if (!node) {
        platform::Log::Error(_logTag + "Null node!");
        return;
    }
    switch (node->_state) {
        case EActionState::WAITING: {
            SetState(node, EActionState::ACTIVE);
            // A copy: the callback may end its own action, which releases the queue's copy.
            const Action action = node->_action;
            // A handler of the started event may have cancelled the action in the meantime, so its
            // state is checked again.
            if (node->_state == EActionState::ACTIVE && action.IsCallable())
                action();
            // Completes only what is still running: a callback that cancelled its own action
            // or reset the queue has ended it already.
            if (!node->_isAsync && node->_state == EActionState::ACTIVE)
                SetState(node, EActionState::COMPLETE);
            break;
        }
        // A waiting action cancelled under a policy that keeps it in the line is passed over here,
        // and passing it may be what ends the queue's work.
        case EActionState::CANCELLED:
            if (_pIsAllActionsEnded())
                RaiseAllEndedAndMaybeReset();
            break;
        default:
            platform::Log::Error(_logTag +
                                 "Unexpected action state: " + std::string(StateName(node->_state)));
            break;
    }
}

// Asks before each start and not during one. Actions added by a running callback are picked up by
// the same loop.
void ActionQueue::DoActions(const DIsNextActionAllowed& isNextActionAllowed) {
    while (!_pIsEmpty()) {
        if (isNextActionAllowed && !isNextActionAllowed())
            break;
        StartNextAction();
    }
}

void ActionQueue::DoActions(int maxActions) {
    // Active actions use up part of the limit: with 1 active and a limit of 3, the checks 1 < 3
    // and 2 < 3 start two more and 3 < 3 stops. The counter only rises, so synchronous actions
    // count even though they have finished.
    int counter = _numActive;
    DoActions([&counter, maxActions] { return counter++ < maxActions; });
}

void ActionQueue::DoActions(float maxSeconds, const DGetSystemSeconds& getSystemSeconds) {
    const float startSeconds = getSystemSeconds();
    // A running action is not interrupted, so the last one may exceed the time. With `maxSeconds`
    // 0 nothing starts.
    DoActions([&] { return getSystemSeconds() - startSeconds < maxSeconds; });
}

ActionQueue::NodePtr ActionQueue::FindNode(int actionId) const {
    for (const NodePtr& node : _nodes) {
        if (node && node->_actionId == actionId)
            return node;
    }
    return nullptr;
}

void ActionQueue::OnActionComplete(int actionId) {
    const NodePtr node = FindNode(actionId);
    if (!node) {
        platform::Log::Warning(_logTag + "Failed to find action " + std::to_string(actionId));
        return;
    }
    switch (node->_state) {
        case EActionState::ACTIVE:
            SetState(node, EActionState::COMPLETE);
            break;
        // Asynchronous work may report back after its action was cancelled; that is expected and
        // not logged.
        case EActionState::CANCELLED:
            break;
        default:
            platform::Log::Error(_logTag +
                                 "Unexpected action state: " + std::string(StateName(node->_state)));
            break;
    }
}

// An unknown id is ignored silently. Cancelling an active action only marks it as ended; work it
// has already begun is not stopped.
void ActionQueue::CancelAction(int actionId) {
    if (const NodePtr node = FindNode(actionId))
        SetState(node, EActionState::CANCELLED);
}

void ActionQueue::CancelActions(const GroupKey& groupId) {
    auto group = std::find_if(_actionGroups.begin(), _actionGroups.end(),
                              [&](const auto& entry) { return entry.first == groupId; });
    if (group == _actionGroups.end())
        return;
    // A copy: a cancel may reset the queue and with it the group table.
    const std::vector<int> ids = group->second;
    for (int id : ids)
        CancelAction(id);
}

// An unknown group counts as ended. One waiting or active member is enough for false.
bool ActionQueue::IsAllActionsEnded(const GroupKey& groupId) const {
    if (groupId.IsNull())
        return _pIsAllActionsEnded();
    auto group = std::find_if(_actionGroups.begin(), _actionGroups.end(),
                              [&](const auto& entry) { return entry.first == groupId; });
    if (group == _actionGroups.end())
        return true;
    return std::all_of(group->second.begin(), group->second.end(), [this](int id) {
        const NodePtr node = FindNode(id);
        return !node || node->_state == EActionState::COMPLETE || node->_state == EActionState::CANCELLED;
    });
}

}  // namespace VeskaEngine
