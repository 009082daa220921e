#pragma once
// TimedEventController: the static facade of the application's timed events. It holds the one
// TimedEventSystem, drives it every frame and stores it as compact JSON in the save group "TEC"
// under the key "D", written on every save of the store:
//   {"_eventItems":[{"_id":"…","_expiryDateTimeStr":"MM/dd/yyyy
//   HH:mm:ss","_hasExpired":false,"_isActive":true}]}
//
// - The operations that start, extend, shorten or register an event first make sure a
//   controller exists (creating the surviving scene object "TimedEventManager").
// - The saved set is loaded once per run, by the first controller to wake, which also is the
//   one subscription to the save event; a later controller only updates the set each frame.
//   A saved text that is not valid JSON logs an error and keeps the current set; an item whose
//   expiry does not parse is logged and dropped alone. Callbacks and subscribers of a replaced
//   set are not carried over.
// - Time is InternetTime::_pFallbackNow.
// A scene component kept across scene loads; all state is static.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "runtime/lifecycle/TimedEventSystem.h"
#include "runtime/savedata/SaveDataGroup.h"

namespace VeskaEngine {

class TimedEventController : public platform::Component {
    KELMO_OBJECT(TimedEventController, platform::Component, "VeskaEngine.TimedEventController")
public:
    static constexpr const char* LOG_TAG = "[TimedEventController] ";
    static constexpr const char* SAVE_DATA_GROUP_ID = "TEC";
    static constexpr const char* SAVE_DATA_KEY = "D";
    static constexpr const char* OBJECT_NAME = "TimedEventManager";

    struct Stats {
        std::int32_t _registered = 0;
        std::int32_t _expired = 0;
        std::int32_t _active = 0;
    };

    /// Starts the event unless it is active.
    static void StartEvent(const ITimedEvent& timedEvent, double duration);
    /// Active: restarts it with the remaining time plus `additionalTime`; else starts it with
    /// `additionalTime`.
    static void AddToEventTime(const ITimedEvent& timedEvent, double additionalTime);
    /// Active: restarts it with the remaining time minus `deductedTime` (an expiry in the past
    /// completes at the next update); else nothing.
    static void DeductFromEventTime(const ITimedEvent& timedEvent, double deductedTime);
    /// An item both expired and active calls `onComplete` at once, unregistered; otherwise the
    /// callback is registered (replacing an earlier one).
    static void RegisterTimedEvent(const ITimedEvent& timedEvent, platform::Delegate<void()> onComplete);
    static void UnRegisterTimedEvent(const ITimedEvent& timedEvent);
    static void ForceEventFinished(const ITimedEvent& timedEvent);
    static bool IsEventActive(const ITimedEvent& timedEvent);
    /// The expiry minus now (negative once passed; from the zero date-time for an unknown id).
    static platform::TimeSpan GetRemaingEventTime(const ITimedEvent& timedEvent);
    /// The compact remaining time; "0s" for an expired, inactive or unknown event.
    static std::string GetRemainingTimeFormatted(const ITimedEvent& timedEvent);
    static std::vector<TimedEventSystem::EventItem> GetAllActiveEvents();

    static Stats EditorGetStats();
    /// None when the index is out of range.
    static std::optional<std::string> EditorGetEventIdByIndex(int eventIndex);
    /// The zero date-time when the index is out of range.
    static platform::DateTime EditorGetEventExpiryByIndex(int eventIndex);

    /// "1d 2h 3m" (seconds only without days), "45s", "-1m -30s"; "0s" when nothing is left.
    static std::string TimeSpanToFormattedStringStrippedMinimised(platform::TimeSpan timeSpan);

    /// The first controller that woke (while it lives).
    static platform::Ref<TimedEventController> _pInstance() { return _instance; }
    static TimedEventSystem& _pEventSystem();

    /// Creates a controller when there is none; its wake loads the saved set.
    static void EnsureInstance();
    /// The save event's handler: the set's JSON into "D" of "TEC".
    static void Save();
    /// Replaces the set with the saved one, when there is a saved text.
    static void Load();

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    static SaveData::SaveDataGroup& SaveDataGroup();

    static inline platform::Ref<TimedEventController> _instance;
    static inline std::unique_ptr<TimedEventSystem> _eventSystem = std::make_unique<TimedEventSystem>();
    static inline std::shared_ptr<SaveData::SaveDataGroup> _saveDataGroup;
    static inline bool _hasLoaded = false;
};

}  // namespace VeskaEngine
