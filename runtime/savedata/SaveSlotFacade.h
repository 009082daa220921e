#pragma once
// SaveSlotFacade: numbered save slots over the save facade. Slot n is the external group
// "slot" + n (keys stored as "slot" + n + "_" + key); one slot is current, and the typed
// operations go to the current slot's group: reads give the default and writes are dropped
// while no slot is current (a number below 0).
//
// The current number ("SDF_CSI", native integer, default -1) and the numbers in use
// ("SDF_SIL", their decimal texts joined by "|", e.g. "0|2|5") live directly in the
// preferences store and are written and flushed as soon as they change. Every access to the
// current slot's group finds or creates it and enters its number in the list, so even a
// read does. The list is read from the store on first need; pieces that are not numbers or
// are below 0 are logged and skipped.
//
// Deleting a slot deletes the stored keys of its group, also when the group was not used in
// this run (a re-used number never brings old data back), and removes the number from the
// list; the current number stays.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/text/DateTime.h"
#include "runtime/savedata/SaveDataGroup.h"

namespace VeskaEngine::SaveData {

class SaveSlotFacade {
public:
    /// The current slot number, -1 when never set.
    static int _pCurrentSlot();
    /// Raised at the end of every effective `SetCurrentSlot`.
    static platform::Event<>& _OnCurrentSlotChanged();

    /// Nothing when the number is already current. Otherwise: the whole store's save while
    /// the old slot is still current (when the old or the new number is 0 or more), the new
    /// number stored, the whole store's load when the new number is 0 or more, then the event.
    static void SetCurrentSlot(int newSlotIdx);
    static bool HasSlotData(int slotIdx);
    static void DeleteSlotData(int slotIdx);

    static bool HasKey(std::string_view key);
    static bool GetBool(std::string_view key, bool defaultValue);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    static std::uint64_t GetULong(std::string_view key, std::uint64_t defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static double GetDouble(std::string_view key, double defaultValue);
    static std::optional<std::string> GetString(std::string_view key,
                                                std::optional<std::string> defaultValue);
    static platform::DateTime GetDateTime(std::string_view key, platform::DateTime defaultValue);
    static void SetBool(std::string_view key, bool value);
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetLong(std::string_view key, std::int64_t value);
    static void SetULong(std::string_view key, std::uint64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetDouble(std::string_view key, double value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetDateTime(std::string_view key, platform::DateTime value);
    static void DeleteAll();
    static void DeleteKey(std::string_view key);

    /// Forgets the cached slot values, the list and the subscribers, as before first use: for
    /// a second run of the system in one process (tests).
    static void Reset();

private:
    static std::shared_ptr<SaveDataGroup> _pCurrSlotData();
    static std::shared_ptr<SaveDataGroup> FindOrCreateSlotData(int slotIdx);
    static std::string SlotGroupId(int slotIdx);
    static std::vector<int>& SlotIdxList();
    static void RememberSlotIdx(int slotIdx);
    static void ForgetSlotIdx(int slotIdx);
    static void SaveSlotIdxList();
};

}  // namespace VeskaEngine::SaveData
