#pragma once
// VeskaEngine::ActionQueue: a named queue of actions that its owner runs in order, as many at a
// time as the owner allows (`DoActions` with a predicate, a count limit or a time budget).
//
// - A synchronous action is complete when its callback returns; an asynchronous one stays
//   active until the owner reports it with `OnActionComplete(id)`.
// - Ids come from one sequence shared by every queue of the application (0, 1, 2, ...).
// - Placement: `LAST` after everything, `NEXT` in front of every waiting action, `NOW` the
//   same and started inside `AddAction`, whatever limit the owner applies.
// - Events: started (id), ended (id; also for a cancel, and again when a completed action is
//   cancelled), all-ended (no waiting and no active action left). With `ON_ALL_ENDED` the queue
//   forgets every action and group right after the all-ended event; with `ON_ONE_ENDED` each
//   action leaves the queue as it ends; `UNMANAGED` keeps everything.
// - An action cancelled while waiting stays in line and is passed over when its turn comes;
//   when passing it over leaves the queue all-ended, the all-ended event is raised then (and the
//   reset done under `ON_ALL_ENDED`).
// - Callbacks and event handlers may add, cancel or complete actions, or reset the queue, while
//   it runs; a reset makes a running `DoActions` stop (nothing is waiting in the new list).
// - An action's callback is a delegate: one whose owner has died is not called (a synchronous
//   action still completes; an asynchronous one stays active until reported or cancelled).
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/utilities/SimpleIntegerIdGenerator.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace VeskaEngine {

class ActionQueue {
public:
    enum class EActionState : std::int32_t {
        NULL_ = 0,
        WAITING = 1,
        ACTIVE = 2,
        COMPLETE = 3,
        CANCELLED = 4
    };
    enum class EActionStart : std::int32_t { LAST = 0, NEXT = 1, NOW = 2 };
    enum class EActionRemovePolicy : std::int32_t { ON_ALL_ENDED = 0, ON_ONE_ENDED = 1, UNMANAGED = 2 };

    using Action = platform::Delegate<void()>;
    using OnActionAdded = platform::Delegate<void(int)>;
    using DIsNextActionAllowed = std::function<bool()>;
    using DGetSystemSeconds = std::function<float()>;

    /// A group key: null, an integer, a text, an engine object (by identity, also once dead) or
    /// any other object by address (it is never dereferenced).
    class GroupKey {
    public:
        GroupKey() = default;
        GroupKey(std::nullptr_t) {}
        GroupKey(std::int64_t value) : _key(value) {}
        GroupKey(int value) : _key(std::int64_t{value}) {}
        GroupKey(std::string value) : _key(std::move(value)) {}
        GroupKey(const char* value) {
            if (value)
                _key = std::string(value);
        }
        template <class T>
        GroupKey(const platform::Ref<T>& object) {
            if (object.IsSet())
                _key = platform::Ref<platform::Object>(object);
        }
        template <class T>
        GroupKey(const T* object) {
            if (object)
                _key = static_cast<const void*>(object);
        }

        bool IsNull() const { return std::holds_alternative<std::monostate>(_key); }
        friend bool operator==(const GroupKey& a, const GroupKey& b) { return a._key == b._key; }

    private:
        std::variant<std::monostate, std::int64_t, std::string, platform::Ref<platform::Object>, const void*>
            _key;
    };

    /// One action.
    struct Node {
        int _actionId = -1;
        /// Released when the action ends.
        Action _action;
        bool _isAsync = false;
        std::string _name;
        EActionState _state = EActionState::NULL_;
    };

    static constexpr std::string_view LOG_TAG = "[ActionQueue] ";
    static constexpr std::string_view QUEUE_NAME_DEFAULT = "unnamed queue";
    static constexpr std::string_view ACTION_NAME_DEFAULT = "unnamed action";

    ActionQueue();
    explicit ActionQueue(std::string name);
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    /// Forgets every action and group; cancels nothing and raises nothing.
    void Reset();
    void SetActionRemovePolicy(EActionRemovePolicy removePolicy) { _removePolicy = removePolicy; }

    /// Queues `action` and returns its id, or -1 when `action` is empty. `onActionAdded` is
    /// called with the id before a `NOW` action starts.
    int AddAction(Action action, OnActionAdded onActionAdded = {}, bool isAsyncAction = false,
                  std::string_view name = {}, GroupKey groupId = {}, EActionStart start = EActionStart::LAST);

    /// The owner reports an asynchronous action complete.
    void OnActionComplete(int actionId);
    /// Ends the action as cancelled, whatever its state (nothing when it is not in the queue).
    void CancelAction(int actionId);
    /// Cancels every action tagged with `groupId`, in the order they were added.
    void CancelActions(const GroupKey& groupId);

    /// Starts waiting actions while `isNextActionAllowed` (asked once before each) allows; an
    /// empty predicate allows everything.
    void DoActions(const DIsNextActionAllowed& isNextActionAllowed = {});
    /// Starts actions until `maxActions` are active, counting those already active at the call
    /// and every start of this call (synchronous ones too).
    void DoActions(int maxActions);
    /// Starts actions while less than `maxSeconds` have passed since the call by `getSystemSeconds`.
    void DoActions(float maxSeconds, const DGetSystemSeconds& getSystemSeconds);

    /// A null key: `_pIsAllActionsEnded`. A key without actions: true. Otherwise every action
    /// of the group has ended or left the queue.
    bool IsAllActionsEnded(const GroupKey& groupId) const;

    bool _pIsAllActionsEnded() const { return _pIsEmpty() && _numActive == 0; }
    /// No action is waiting (cancelled ones still in line count as waiting).
    bool _pIsEmpty() const { return _nextNode >= static_cast<int>(_nodes.size()); }
    int _pTotalCount() const { return static_cast<int>(_nodes.size()); }
    int _pActiveCount() const { return _numActive; }
    const std::string& _pName() const { return _name; }
    EActionRemovePolicy _pRemovePolicy() const { return _removePolicy; }
    /// "[ActionQueue:" + name + "] ".
    const std::string& _pLogTag() const { return _logTag; }

    platform::Event<int>& _pOnActionStarted() { return _onActionStarted; }
    platform::Event<int>& _pOnActionEnded() { return _onActionEnded; }
    platform::Event<>& _pOnAllActionsEnded() { return _onAllActionsEnded; }

    /// The state's name ("NULL", "WAITING", ...).
    static std::string_view StateName(EActionState state);

private:
    using NodePtr = std::shared_ptr<Node>;

    void SetState(const NodePtr& node, EActionState state);
    void OnActionEnded(const NodePtr& node);
    void StartNextAction();
    void RaiseAllEndedAndMaybeReset();
    NodePtr FindNode(int actionId) const;

    static inline SimpleIntegerIdGenerator _sActionIdGenerator;

    std::string _name;
    std::string _logTag;
    EActionRemovePolicy _removePolicy = EActionRemovePolicy::ON_ALL_ENDED;
    // Shared nodes: a callback may change the list while its own node is being run.
    std::vector<NodePtr> _nodes;
    int _nextNode = 0;
    int _numActive = 0;
    std::vector<std::pair<GroupKey, std::vector<int>>> _actionGroups;
    platform::Event<int> _onActionStarted;
    platform::Event<int> _onActionEnded;
    platform::Event<> _onAllActionsEnded;
};

}  // namespace VeskaEngine
