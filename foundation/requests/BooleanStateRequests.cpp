/*
 * Resolves competing on/off requests into one boolean and pushes the result through a setter.
 * Adding, removing, resetting or changing the default first edits the list or the default and then
 * calls RefreshState, which works out the desired value, compares it with the getter and writes on
 * a difference. The desired value is never stored but computed from the list each time, so the
 * list must be up to date before a refresh.
 */
#include "foundation/requests/BooleanStateRequests.h"

#include <limits>
#include <utility>
#include <vector>

#include "diagnostics/debug/VeskaDebugMenu.h"
#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/text/NumberText.h"

std::string BooleanStateRequests::Source::ToString() const {
    // IsSet tells whether a reference was ever given, Get whether its object still exists, so a
    // destroyed object still counts as a source.
    if (_object.IsSet()) {
        const platform::Object* object = _object.Get();
        return object ? object->ToString() : "null";
    }
    // The constructor that sets _plain also sets _plainText, so the function is callable here. It
    // may read the object, which must still be alive.
    if (_plain)
        return _plainText(_plain);
    return "null";
}

BooleanStateRequests::BooleanStateRequests(DSetState setState, DGetState getState, bool defaultState,
                                           ERequestField requestIdFields)
    : _setState(std::move(setState)),
      _getState(std::move(getState)),
      _defaultState(defaultState),
      _requestIdFields(requestIdFields) {
    // The parameters have been moved from, so the members are tested. This must precede
    // ResetState, which calls the getter at once.
    if (!_setState)
        throw platform::ArgumentNullError("setState");
    if (!_getState)
        throw platform::ArgumentNullError("getState");
    // The list is still empty, so resolving returns the default without reaching the virtual
    // ResolveConflict during construction.
    ResetState();
}

BooleanStateRequests::~BooleanStateRequests() = default;

void BooleanStateRequests::SetDefaultState(bool defaultState) {
    _defaultState = defaultState;
    RefreshState();
}

void BooleanStateRequests::RequestState(bool wantRequest, const Source& source, int priority,
                                        bool wantState) {
    if (wantRequest) {
        AddStateRequest(source, priority, wantState);
    } else {
        // Priority and state matter for a removal only when _requestIdFields includes them; by
        // default the source alone selects the request.
        RemoveStateRequest(source, priority, wantState);
    }
}

void BooleanStateRequests::Clear() {
    ResetState();
}

void BooleanStateRequests::ForEachStateRequest(const RequestAction& action) const {
    if (!action)
        return;
    // The walk goes over a snapshot of ids because the action may erase list nodes. Ids come from
    // a rising counter, so a later request is not mistaken for an earlier one. With ids 1, 2, 3,
    // if the action for 1 removes 2, the search for 2 finds nothing and the walk goes on to 3.
    std::vector<std::uint64_t> ids;
    ids.reserve(_requests.size());
    for (const Entry& entry : _requests)
        ids.push_back(entry.id);
    for (std::uint64_t id : ids) {
        for (const Entry& entry : _requests) {
            if (entry.id != id)
                continue;
            // A copy: the action may remove the request it is given.
            const Request request = entry.request;
            action(request._source, request._priority, request._state);
            // Leaving at once also keeps the loop from advancing an iterator whose node the action
            // may have erased.
            break;
        }
    }
}

std::shared_ptr<VeskaDebugMenu> BooleanStateRequests::CreateDebugMenu(const std::string& menuName) {
    auto menu = std::make_shared<VeskaDebugMenu>(menuName, true);
    menu->AddInfoTextFunction(
        [this] {
            // This reads the getter and resolves afresh without calling the setter, so the first
            // two lines can differ if the boolean was changed elsewhere since the last refresh.
            std::string text = "Current State: " + platform::ToText(_getState()) + "\n";
            text += "Desired State: " + platform::ToText(GetDesiredState()) + "\n";
            text += "Requests:\n";
            for (const Entry& entry : _requests) {
                const Request& r = entry.request;
                text += r._source.ToString() + ": " + platform::ToText(r._state) + " (" +
                        platform::ToText(r._priority) + ")\n";
            }
            return text;
        },
        false);
    menu->AddButton(
        std::make_shared<VeskaDebugMenuButton>(*menu, std::string("Reset State"), [this] { ResetState(); }));
    return menu;
}

// An override runs at each resolution that ends in a conflict, including the one for the debug
// text.
bool BooleanStateRequests::ResolveConflict(int priority) {
    (void)priority;
    return _defaultState;
}

void BooleanStateRequests::ResetState() {
    _requests.clear();
    RefreshState();
}

bool BooleanStateRequests::Identifies(ERequestField field) const {
    return (_requestIdFields & field) != ERequestField::NULL_;
}

std::list<BooleanStateRequests::Entry>::iterator BooleanStateRequests::FindRequest(const Source& source,
                                                                                   int priority, bool state) {
    // Fields outside the mask are skipped. With SOURCE alone, a stored (A, 0, true) matches a
    // search for (A, 5, false); with SOURCE and PRIORITY it does not. With NULL_ the first entry
    // matches everything.
    for (auto it = _requests.begin(); it != _requests.end(); ++it) {
        const Request& r = it->request;
        if (Identifies(ERequestField::SOURCE) && !(r._source == source))
            continue;
        if (Identifies(ERequestField::PRIORITY) && r._priority != priority)
            continue;
        if (Identifies(ERequestField::STATE) && r._state != state)
            continue;
        return it;
    }
    return _requests.end();
}

void BooleanStateRequests::AddStateRequest(const Source& source, int priority, bool state) {
    if (source.IsNull()) {
        platform::Log::Error(std::string(LOG_TAG) + "Can not add request with null source!");
        return;
    }
    auto found = FindRequest(source, priority, state);
    if (found != _requests.end()) {
        Request& r = found->request;
        // Compared before the overwrite below. An identical repeat returns without a refresh, so
        // it does not correct a boolean changed elsewhere.
        const bool changed = !(r._source == source) || r._state != state || r._priority != priority;
        r._source = source;
        r._state = state;
        r._priority = priority;
        if (!changed)
            return;
    } else {
        _requests.push_back(Entry{_nextEntryId++, Request{source, priority, state}});
    }
    RefreshState();
}

void BooleanStateRequests::RemoveStateRequest(const Source& source, int priority, bool state) {
    if (source.IsNull())
        platform::Log::Warning(std::string(LOG_TAG) + "Removing request with null source!");
    // Null sources are never stored, so a null source can match only when SOURCE is not an
    // identifying field.
    auto found = FindRequest(source, priority, state);
    if (found == _requests.end())
        return;
    _requests.erase(found);
    RefreshState();
}

bool BooleanStateRequests::GetDesiredState() {
    if (_requests.empty())
        return _defaultState;
    int best = std::numeric_limits<int>::min();
    bool state = _defaultState;
    bool conflict = false;
    // For (A, 0, true), (B, 5, false), (C, 5, true) the best priority rises to 5 with state false,
    // then C sets the conflict flag and ResolveConflict(5) decides.
    for (const Entry& entry : _requests) {
        const Request& r = entry.request;
        if (r._priority > best) {
            best = r._priority;
            state = r._state;
            // A higher priority cancels any disagreement found among lower ones.
            conflict = false;
        } else if (r._priority == best) {
            conflict = conflict || r._state != state;
        }
    }
    if (conflict)
        state = ResolveConflict(best);
    return state;
}

void BooleanStateRequests::CheckState() {
    const bool desired = GetDesiredState();
    // The getter is asked every time rather than remembering the last write, so outside changes
    // are corrected at the next refresh.
    if (_getState() != desired)
        _setState(desired);
}

void BooleanStateRequests::RefreshState() {
    CheckState();
}
