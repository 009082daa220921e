#pragma once
// TimedEventSystem: named countdowns on the wall clock (InternetTime::_pFallbackNow). An event
// is started with a duration, expires at a date and time cut to whole seconds (the expiry is
// kept as the stored date-time text, "MM/dd/yyyy HH:mm:ss", and read back from it), and calls
// its completion callback from the first `Update` at or after that moment — also when the
// expiry passed while the application was closed, once a callback is registered again.
//
// - Items are never removed; they are found by exact id, first match; operations that find or
//   create append a new inactive item when none matches.
// - Only an item with a callable completion callback expires in `Update`: the item becomes
//   expired and inactive, the callback runs (it sees the event ended, and an event it starts
//   again stays started), then the end event is raised.
// - `Initialise` reads every item's expiry back from its text; an item whose non-empty text
//   does not parse is logged and dropped, the others keep theirs.
// The saved form is the record JSON of `_eventItems` (id, expiry text, expired, active).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/reflect/Reflection.h"
#include "platform/text/DateTime.h"

/// What names a timed event; only its id is used.
class ITimedEvent {
public:
    virtual ~ITimedEvent() = default;
    virtual std::string _pTimedEventId() const = 0;
    virtual void StartTimedEvent(ITimedEvent& timedEvent, double duration) = 0;
    virtual void RegisterTimedEvent(ITimedEvent& timedEvent, platform::Delegate<void()> onComplete) = 0;
    virtual void UnRegisterTimedEvent(ITimedEvent& timedEvent) = 0;
};

class TimedEventSystem {
    KELMO_RECORD(TimedEventSystem, "TimedEventSystem")
public:
    struct EventItem {
        KELMO_RECORD(EventItem, "TimedEventSystem.EventItem")
    public:
        EventItem() = default;
        explicit EventItem(std::string id) : _id(std::move(id)) {}

        /// Stores the date-time text of `dateTime`, then reads the expiry back from it.
        void SetExpiryDateTime(platform::DateTime dateTime);
        /// Reads `_expiryDate` from a non-empty text; false (the date left as it was) when the
        /// text does not parse.
        bool Initialise();
        platform::DateTime GetExpiryDateTime() const { return _expiryDate; }

        static void Reflect(platform::TypeBuilder<EventItem>& t);

        std::string _id;
        /// Empty until the event is first started.
        std::string _expiryDateTimeStr;
        bool _hasExpired = false;
        bool _isActive = false;
        /// Kept after it has fired; not saved.
        platform::Delegate<void()> _onComplete;
        /// Read back from the text; the zero date-time until then.
        platform::DateTime _expiryDate;
    };

    TimedEventSystem() = default;
    TimedEventSystem(const TimedEventSystem&) = delete;
    TimedEventSystem& operator=(const TimedEventSystem&) = delete;

    /// Expires `duration` seconds (to the millisecond, then cut to whole seconds) from now.
    void StartEvent(const std::string& id, double duration);
    bool IsEventActive(const ITimedEvent& timedEvent) const;
    bool HasEventExpired(const ITimedEvent& timedEvent) const;
    /// The zero date-time when there is no item.
    platform::DateTime GetEventExpiryDateTime(const ITimedEvent& timedEvent) const;
    /// Finds or creates the item; replaces its callback.
    void RegisterEvent(const ITimedEvent& timedEvent, platform::Delegate<void()> onComplete);
    void UnRegisterEvent(const ITimedEvent& timedEvent);
    /// Finds or creates the item; an active one expires now, without callback or end event.
    void ForceEventFinished(const ITimedEvent& timedEvent);
    /// Once per frame: completes what has run out.
    void Update();
    /// Callers check the range.
    const EventItem& GetEventByIndex(int index) const { return _eventItems[static_cast<std::size_t>(index)]; }
    std::vector<EventItem> GetAllActiveEvents() const;
    void Initialise();

    int _pNumEvents() const { return static_cast<int>(_eventItems.size()); }
    int _pNumActiveEvents() const;
    int _pNumExpiredEvents() const;

    platform::Event<const std::string&>& _OnAnyEventStart() { return _onAnyEventStart; }
    platform::Event<const std::string&>& _OnAnyEventEnd() { return _onAnyEventEnd; }

    static void Reflect(platform::TypeBuilder<TimedEventSystem>& t);

    std::vector<EventItem> _eventItems;

private:
    EventItem* Find(const std::string& id);
    const EventItem* Find(const std::string& id) const;
    EventItem& FindOrCreate(const std::string& id);

    platform::Event<const std::string&> _onAnyEventStart;
    platform::Event<const std::string&> _onAnyEventEnd;
};
