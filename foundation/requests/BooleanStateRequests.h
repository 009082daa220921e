#pragma once
// BooleanStateRequests: one boolean arbitrated from the on/off wishes of several parties. Each
// request names its source, an integer priority and the state it wants; the highest priority
// wins, a disagreement at the highest priority goes to `ResolveConflict`, and without requests
// the state is the default. The boolean itself lives elsewhere: it is read and written through
// the two delegates given at construction, and written only when the resolved state differs
// from what the getter reports. Every refresh runs synchronously inside the call that caused it
// (construction, SetDefaultState, Clear, an add that created or changed a request, a remove
// that removed one).
//
// Sources are compared by identity only. A plain source (such as a `Context`) is held by
// address and must outlive its requests; an engine object is held through a `Ref`. Nothing
// removes a request because its source died: each party removes its own requests.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Delegate.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

class VeskaDebugMenu;

class BooleanStateRequests {
public:
    using DSetState = platform::Delegate<void(bool)>;
    using DGetState = platform::Delegate<bool()>;

    /// Which fields identify a request when adding, updating or removing (flags).
    enum class ERequestField : std::int32_t { NULL_ = 0, SOURCE = 1, PRIORITY = 2, STATE = 4 };
    static constexpr ERequestField DEFAULT_ID_FIELDS = ERequestField::SOURCE;

    static constexpr std::string_view LOG_TAG = "[BooleanStateRequests] ";
    /// The priority of callers without one of their own.
    static constexpr int DEFAULT_PRIORITY = 0;

    /// A small named object that can serve as a request source; its text form is its name.
    class Context {
    public:
        Context() : _name("Anon") {}
        explicit Context(std::string name) : _name(std::move(name)) {}
        const std::string& ToString() const { return _name; }

    private:
        std::string _name;
    };

    /// Who filed a request: an engine object (held through a Ref; identity survives its death)
    /// or any other object, held by address. Default-constructed or from null it is the null
    /// source.
    class Source {
    public:
        Source() = default;
        Source(std::nullptr_t) {}
        template <class T>
        Source(const platform::Ref<T>& object) : _object(platform::Ref<platform::Object>(object)) {}
        /// An engine object by address, or a plain object whose text form is its `ToString()`
        /// (or its address when it has none).
        template <class T>
        Source(const T* object) {
            if (!object)
                return;
            if constexpr (std::is_base_of_v<platform::Object, T>) {
                _object = platform::Ref<platform::Object>(object);
            } else {
                _plain = object;
                _plainText = &PlainText<T>;
            }
        }

        bool IsNull() const { return !_object.IsSet() && !_plain; }
        /// The source's text form: an engine object's "name (Type)" ("null" once destroyed).
        std::string ToString() const;
        friend bool operator==(const Source& a, const Source& b) {
            return a._object == b._object && a._plain == b._plain;
        }

    private:
        template <class T>
        static std::string PlainText(const void* object) {
            if constexpr (requires(const T& t) { std::string(t.ToString()); }) {
                return std::string(static_cast<const T*>(object)->ToString());
            } else {
                return "object";
            }
        }

        platform::Ref<platform::Object> _object;
        const void* _plain = nullptr;
        std::string (*_plainText)(const void*) = nullptr;
    };

    struct Request {
        Source _source;
        int _priority = 0;
        bool _state = false;
    };

    using RequestAction = std::function<void(const Source& source, int priority, bool state)>;

    /// Stores the delegates (both required: an empty one throws ArgumentNullError), then
    /// refreshes: the setter runs once when the getter does not already report the default.
    BooleanStateRequests(DSetState setState, DGetState getState, bool defaultState,
                         ERequestField requestIdFields = DEFAULT_ID_FIELDS);
    virtual ~BooleanStateRequests();
    BooleanStateRequests(const BooleanStateRequests&) = delete;
    BooleanStateRequests& operator=(const BooleanStateRequests&) = delete;

    /// Stores the default, then refreshes (even when unchanged).
    void SetDefaultState(bool defaultState);
    /// `wantRequest`: adds the request or updates the one its identifying fields match;
    /// otherwise removes the matching request. A null source is refused on add (logged error)
    /// and tolerated on remove (logged warning).
    void RequestState(bool wantRequest, const Source& source, int priority, bool wantState);
    /// Drops every request and refreshes.
    void Clear();
    /// Calls the action once per request in list order (nothing without an action). The
    /// action may add or remove requests: each request present when the walk began is visited
    /// if it is still there when reached; requests added meanwhile are not.
    void ForEachStateRequest(const RequestAction& action) const;
    /// A new debug page showing this object's state and requests, with a "Reset State"
    /// button. The page refers to this object, which must outlive it.
    std::shared_ptr<VeskaDebugMenu> CreateDebugMenu(const std::string& menuName);

protected:
    /// The state when the requests at the top priority `priority` disagree; the default here.
    virtual bool ResolveConflict(int priority);

private:
    struct Entry {
        std::uint64_t id;
        Request request;
    };

    void ResetState();
    void AddStateRequest(const Source& source, int priority, bool state);
    void RemoveStateRequest(const Source& source, int priority, bool state);
    std::list<Entry>::iterator FindRequest(const Source& source, int priority, bool state);
    bool GetDesiredState();
    void CheckState();
    void RefreshState();
    bool Identifies(ERequestField field) const;

    DSetState _setState;
    DGetState _getState;
    bool _defaultState;
    ERequestField _requestIdFields;
    std::list<Entry> _requests;
    std::uint64_t _nextEntryId = 1;
};

constexpr BooleanStateRequests::ERequestField operator|(BooleanStateRequests::ERequestField a,
                                                        BooleanStateRequests::ERequestField b) {
    return static_cast<BooleanStateRequests::ERequestField>(static_cast<std::int32_t>(a) |
                                                            static_cast<std::int32_t>(b));
}
constexpr BooleanStateRequests::ERequestField operator&(BooleanStateRequests::ERequestField a,
                                                        BooleanStateRequests::ERequestField b) {
    return static_cast<BooleanStateRequests::ERequestField>(static_cast<std::int32_t>(a) &
                                                            static_cast<std::int32_t>(b));
}
