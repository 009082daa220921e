/*
 * Runs a flat list of countdown items, each described by an expiry and two flags. Starting an
 * event sets the expiry and marks the item active, and the per-frame update then ends it once the
 * clock reaches that expiry. Lookups by id go through one linear search, and the pointers it
 * returns hold only until the list next grows. After the list has been filled from saved data,
 * Initialise has to run before the first Update, because the parsed expiry is not among the saved
 * fields.
 */
#include "runtime/lifecycle/TimedEventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "runtime/lifecycle/InternetTime.h"
#include "runtime/savedata/LocalPrefsUtils.h"

using platform::DateTime;

// The parsed date and the callback are left out: the date is rebuilt from the text by Initialise,
// and the callback has to be registered again after a load. The names are the saved JSON keys, so
// renaming one would cut the link to stored data.
void TimedEventSystem::EventItem::Reflect(platform::TypeBuilder<EventItem>& t) {
    t.Field("_id", &EventItem::_id, platform::kSerialized);
    t.Field("_expiryDateTimeStr", &EventItem::_expiryDateTimeStr, platform::kSerialized);
    t.Field("_hasExpired", &EventItem::_hasExpired, platform::kSerialized);
    t.Field("_isActive", &EventItem::_isActive, platform::kSerialized);
}

void TimedEventSystem::Reflect(platform::TypeBuilder<TimedEventSystem>& t) {
    t.Field("_eventItems", &TimedEventSystem::_eventItems, platform::kSerialized);
}

// Taking the date back from the text makes the running expiry identical to the one a later load
// would produce.
void TimedEventSystem::EventItem::SetExpiryDateTime(DateTime dateTime) {
    _expiryDateTimeStr = VeskaEngine::LocalPrefsUtils::DateTimeText(dateTime);
    Initialise();
}

bool TimedEventSystem::EventItem::Initialise() {
    // An item that was registered but never started has no text. That counts as valid, so the
    // system's Initialise keeps it.
    if (_expiryDateTimeStr.empty())
        return true;
    const std::optional<DateTime> parsed = DateTime::TryParse(_expiryDateTimeStr);
    if (!parsed)
        return false;
    _expiryDate = *parsed;
    return true;
}

TimedEventSystem::EventItem* TimedEventSystem::Find(const std::string& id) {
    auto it =
        std::find_if(_eventItems.begin(), _eventItems.end(), [&](const EventItem& e) { return e._id == id; });
    return it == _eventItems.end() ? nullptr : &*it;
}

const TimedEventSystem::EventItem* TimedEventSystem::Find(const std::string& id) const {
    // The cast is sound because the shared search modifies nothing, and the result is handed out
    // as const again.
    return const_cast<TimedEventSystem*>(this)->Find(id);
}

TimedEventSystem::EventItem& TimedEventSystem::FindOrCreate(const std::string& id) {
    if (EventItem* item = Find(id))
        return *item;
    // Appending may move all items in memory, so references and pointers obtained earlier must not
    // be used after this call.
    return _eventItems.emplace_back(id);
}

void TimedEventSystem::StartEvent(const std::string& id, double duration) {
    // Seconds become whole milliseconds before the tick conversion. Started at 12:00:00.400 with
    // 10.25, this gives 10250 ms and an expiry of 12:00:10.650, which SetExpiryDateTime stores as
    // 12:00:10.
    const DateTime expiry = VeskaEngine::InternetTime::_pFallbackNow().AddTicks(
        static_cast<std::int64_t>(std::llround(duration * 1000.0)) *
        platform::TimeSpan::kTicksPerMillisecond);
    EventItem& item = FindOrCreate(id);
    item.SetExpiryDateTime(expiry);
    // Both flags are set before the start event is raised, so subscribers already see the event
    // running. Clearing the expired flag is what lets a finished event run again, since Update
    // skips expired items.
    item._hasExpired = false;
    item._isActive = true;
    _onAnyEventStart.Raise(id);
}

bool TimedEventSystem::IsEventActive(const ITimedEvent& timedEvent) const {
    const EventItem* item = Find(timedEvent._pTimedEventId());
    // An item past its expiry still counts as active until Update or ForceEventFinished ends it.
    return item && item->_isActive;
}

bool TimedEventSystem::HasEventExpired(const ITimedEvent& timedEvent) const {
    const EventItem* item = Find(timedEvent._pTimedEventId());
    return item && item->_hasExpired;
}

DateTime TimedEventSystem::GetEventExpiryDateTime(const ITimedEvent& timedEvent) const {
    const EventItem* item = Find(timedEvent._pTimedEventId());
    return item ? item->_expiryDate : DateTime();
}

void TimedEventSystem::RegisterEvent(const ITimedEvent& timedEvent, platform::Delegate<void()> onComplete) {
    FindOrCreate(timedEvent._pTimedEventId())._onComplete = std::move(onComplete);
}

void TimedEventSystem::UnRegisterEvent(const ITimedEvent& timedEvent) {
    // Only the callback goes. The item keeps its expiry and flags, and Update passes over it until
    // a callback is registered again.
    if (EventItem* item = Find(timedEvent._pTimedEventId()))
        item->_onComplete = {};
}

void TimedEventSystem::ForceEventFinished(const ITimedEvent& timedEvent) {
    EventItem& item = FindOrCreate(timedEvent._pTimedEventId());
    // An item just created by the line above is inactive, so an unknown id leaves a new idle item
    // behind and nothing else.
    if (!item._isActive)
        return;
    item.SetExpiryDateTime(VeskaEngine::InternetTime::_pFallbackNow());
    item._hasExpired = true;
    item._isActive = false;
}

void TimedEventSystem::Update() {
    // By index, the count read at every step: callbacks may add items (and move them in memory).
    for (std::size_t i = 0; i < _eventItems.size(); ++i) {
        const EventItem& item = _eventItems[i];
        // An item without a callback stays active past its expiry, so one registered late is still
        // called at the next update.
        if (!item._onComplete.IsCallable() || item._hasExpired || !item._isActive)
            continue;
        if (VeskaEngine::InternetTime::_pFallbackNow() < item._expiryDate)
            continue;
        // Ended before the callback runs, so that the callback can start the event again (and a
        // callback that throws is not called again every frame).
        const platform::Delegate<void()> onComplete = item._onComplete;
        // The callback and the id are copied because the callback may append items, which can
        // leave `item` dangling, or may replace its own registration while it runs.
        const std::string id = item._id;
        _eventItems[i]._hasExpired = true;
        _eventItems[i]._isActive = false;
        onComplete();
        _onAnyEventEnd.Raise(id);
    }
}

std::vector<TimedEventSystem::EventItem> TimedEventSystem::GetAllActiveEvents() const {
    std::vector<EventItem> active;
    std::copy_if(_eventItems.begin(), _eventItems.end(), std::back_inserter(active),
                 [](const EventItem& e) { return e._isActive; });
    return active;
}

void TimedEventSystem::Initialise() {
    // The predicate also does the parsing, so each item that stays leaves here with its expiry
    // date filled in.
    std::erase_if(_eventItems, [](EventItem& item) {
        if (item.Initialise())
            return false;
        platform::Log::Error("[TimedEventSystem] Initialise: dropped the event '" + item._id +
                             "' whose expiry does not parse: '" + item._expiryDateTimeStr + "'");
        return true;
    });
}

int TimedEventSystem::_pNumActiveEvents() const {
    // An item that was never started is neither active nor expired, so the two counts need not add
    // up to the number of items.
    return static_cast<int>(std::count_if(_eventItems.begin(), _eventItems.end(),
                                          [](const EventItem& e) { return e._isActive; }));
}

int TimedEventSystem::_pNumExpiredEvents() const {
    return static_cast<int>(std::count_if(_eventItems.begin(), _eventItems.end(),
                                          [](const EventItem& e) { return e._hasExpired; }));
}
