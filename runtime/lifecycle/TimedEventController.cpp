/*
 * Fronts one shared set of timed events: static calls start, lengthen, shorten and query events
 * through the event system, which the component updates each frame. The set is stored as one JSON
 * string, written on the save event and read back at the first wake of a run. Calls that start,
 * adjust or register an event first make sure a component exists, while plain queries only create
 * the set in memory.
 */
#include "runtime/lifecycle/TimedEventController.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/reflect/RecordJson.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "runtime/lifecycle/InternetTime.h"
#include "runtime/savedata/SaveDataFacade.h"

KELMO_REGISTER_TYPE(VeskaEngine::TimedEventController)

namespace VeskaEngine {

using platform::DateTime;
using platform::TimeSpan;

TimedEventSystem& TimedEventController::_pEventSystem() {
    // Built on first use, so a query made before any component exists works on a fresh set. Load
    // later replaces the whole object, so a reference taken here must not be held across the first
    // wake.
    if (!_eventSystem)
        _eventSystem = std::make_unique<TimedEventSystem>();
    return *_eventSystem;
}

SaveData::SaveDataGroup& TimedEventController::SaveDataGroup() {
    if (!_saveDataGroup)
        _saveDataGroup = SaveData::SaveDataFacade::FindOrCreateSaveDataGroup(SAVE_DATA_GROUP_ID);
    return *_saveDataGroup;
}

void TimedEventController::EnsureInstance() {
    if (_instance)
        return;
    // The result is not stored here: OnWake records the instance and, the first time, loads the
    // saved events. That is why callers do this before they touch the event set.
    platform::SceneObject::Create(OBJECT_NAME)->AddComponent<TimedEventController>();
}

void TimedEventController::StartEvent(const ITimedEvent& timedEvent, double duration) {
    EnsureInstance();
    // An active event keeps its expiry: starting it again neither restarts nor extends it.
    if (_pEventSystem().IsEventActive(timedEvent))
        return;
    _pEventSystem().StartEvent(timedEvent._pTimedEventId(), duration);
}

void TimedEventController::AddToEventTime(const ITimedEvent& timedEvent, double additionalTime) {
    EnsureInstance();
    if (!_pEventSystem().IsEventActive(timedEvent)) {
        StartEvent(timedEvent, additionalTime);
        return;
    }
    // Remaining time is read before the event is finished, and the finish is needed because
    // StartEvent ignores an active event. With 90 s left, adding 30 s restarts it with 120 s; an
    // active event already 5 s past its expiry restarts with 25 s.
    const double remaining = GetRemaingEventTime(timedEvent).totalSeconds();
    ForceEventFinished(timedEvent);
    StartEvent(timedEvent, remaining + additionalTime);
}

void TimedEventController::DeductFromEventTime(const ITimedEvent& timedEvent, double deductedTime) {
    EnsureInstance();
    // Unlike AddToEventTime, this leaves an inactive event alone, as there is nothing to shorten.
    // With 100 s left, deducting 30 s restarts it with 70 s.
    if (!_pEventSystem().IsEventActive(timedEvent))
        return;
    const double remaining = GetRemaingEventTime(timedEvent).totalSeconds();
    ForceEventFinished(timedEvent);
    StartEvent(timedEvent, remaining - deductedTime);
}

void TimedEventController::RegisterTimedEvent(const ITimedEvent& timedEvent,
                                              platform::Delegate<void()> onComplete) {
    EnsureInstance();
    TimedEventSystem& events = _pEventSystem();
    // An event past its expiry but still active has run out already, so the callback is called at
    // once and not registered. Callers must be ready for it to run before this method returns.
    if (events.HasEventExpired(timedEvent) && events.IsEventActive(timedEvent)) {
        if (onComplete.IsCallable())
            onComplete();
        return;
    }
    events.RegisterEvent(timedEvent, std::move(onComplete));
}

void TimedEventController::UnRegisterTimedEvent(const ITimedEvent& timedEvent) {
    _pEventSystem().UnRegisterEvent(timedEvent);
}

void TimedEventController::ForceEventFinished(const ITimedEvent& timedEvent) {
    _pEventSystem().ForceEventFinished(timedEvent);
}

bool TimedEventController::IsEventActive(const ITimedEvent& timedEvent) {
    return _pEventSystem().IsEventActive(timedEvent);
}

TimeSpan TimedEventController::GetRemaingEventTime(const ITimedEvent& timedEvent) {
    // Measured on the clock that prefers server time, so the result can jump when a sync corrects
    // it. It is negative once the expiry has passed.
    return _pEventSystem().GetEventExpiryDateTime(timedEvent) - InternetTime::_pFallbackNow();
}

std::string TimedEventController::GetRemainingTimeFormatted(const ITimedEvent& timedEvent) {
    TimedEventSystem& events = _pEventSystem();
    // Without this test an expired event would reach the formatter with a negative span, whose
    // sign the formatter keeps.
    if (events.HasEventExpired(timedEvent) || !events.IsEventActive(timedEvent))
        return "0s";
    const std::string text = TimeSpanToFormattedStringStrippedMinimised(GetRemaingEventTime(timedEvent));
    return text.empty() ? "0s" : text;
}

std::vector<TimedEventSystem::EventItem> TimedEventController::GetAllActiveEvents() {
    return _pEventSystem().GetAllActiveEvents();
}

TimedEventController::Stats TimedEventController::EditorGetStats() {
    const TimedEventSystem& events = _pEventSystem();
    return Stats{._registered = events._pNumEvents(),
                 ._expired = events._pNumExpiredEvents(),
                 ._active = events._pNumActiveEvents()};
}

std::optional<std::string> TimedEventController::EditorGetEventIdByIndex(int eventIndex) {
    // Any index on an empty set is out of range too, and gives no id instead of reaching
    // GetEventByIndex.
    if (eventIndex < 0 || eventIndex >= _pEventSystem()._pNumEvents())
        return std::nullopt;
    return _pEventSystem().GetEventByIndex(eventIndex)._id;
}

DateTime TimedEventController::EditorGetEventExpiryByIndex(int eventIndex) {
    if (eventIndex < 0 || eventIndex >= _pEventSystem()._pNumEvents())
        return DateTime();
    return _pEventSystem().GetEventByIndex(eventIndex)._expiryDate;
}

std::string TimedEventController::TimeSpanToFormattedStringStrippedMinimised(TimeSpan timeSpan) {
    // The absolute span decides which parts appear, while the signed one supplies the numbers. 3
    // min 20 s gives "3m 20s", 2 h 5 s gives "2h 5s", and a span under one second gives "0s".
    const TimeSpan d = timeSpan.Duration();
    std::string text;
    if (d.days() > 0)
        text += std::to_string(timeSpan.days()) + "d ";
    if (d.hours() > 0)
        text += std::to_string(timeSpan.hours()) + "h ";
    if (d.minutes() > 0)
        text += std::to_string(timeSpan.minutes()) + "m ";
    // Seconds are dropped from one day up: 1 day, 2 h and 5 s gives "1d 2h".
    if (d.seconds() >= 1 && d.days() == 0)
        text += std::to_string(timeSpan.seconds()) + "s";
    // Days, hours and minutes each bring a trailing space, which is left over when no seconds
    // follow, as in "2h ".
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text.empty() ? "0s" : text;
}

void TimedEventController::Save() {
    // Runs inside the save event, before the groups flush, so the text reaches the disk with that
    // same save.
    SaveDataGroup().SetString(SAVE_DATA_KEY, platform::ToJson(_pEventSystem()));
}

void TimedEventController::Load() {
    const std::string text = SaveDataGroup().GetString(SAVE_DATA_KEY, std::string()).value_or(std::string());
    // Nothing stored, as on a first run, keeps the current set as it is.
    if (text.empty())
        return;
    // Parsed into a separate object, so malformed text leaves the live set untouched instead of
    // half filled.
    auto loaded = std::make_unique<TimedEventSystem>();
    std::string error;
    if (!platform::FromJson(text, *loaded, &error)) {
        platform::Log::Error(std::string(LOG_TAG) + "Load: the saved events are not valid JSON: " + error);
        return;
    }
    _eventSystem = std::move(loaded);
    _eventSystem->Initialise();
}

void TimedEventController::OnWake() {
    platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(this));
    // The event set is static and outlives a component, so a controller that follows a destroyed
    // one takes its place here and carries on with the same events.
    if (!_instance)
        _instance = platform::Ref<TimedEventController>(this);
    // Once per run: a later controller must not subscribe a second save nor replace the live set
    // (and with it the callbacks registered since).
    if (_hasLoaded)
        return;
    // Set before Load, so a load that fails is not tried again in this run.
    _hasLoaded = true;
    SaveData::SaveDataFacade::_pOnSave() += platform::Delegate<void()>(&TimedEventController::Save);
    Load();
}

void TimedEventController::OnFrame() {
    // Only a live controller drives the set forward, which is why starting or registering an event
    // creates one.
    _pEventSystem().Update();
}

}  // namespace VeskaEngine
