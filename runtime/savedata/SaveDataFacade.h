#pragma once
// SaveDataFacade: the one save store of the application. It owns the global group (id
// "global", keys stored without prefix) and every external group (keys stored as group id +
// "_" + key), holds the default back-end of every group without one of its own, offers typed
// reads and writes of any group (a null group is the global group), and runs the whole
// store's save and load.
//
// Set-up runs on first use: the default back-end becomes the preferences store's back-end
// unless one was set, and the global group reads its key list from it at once.
//
// `Save` and `Load` are the entry points that the application's open and close events
// subscribe (load when the application opens, save when it closes); anyone may also call
// them directly. `Save`: the save event (subscribers in subscription order write their keys),
// then the global group's save, then each external group's; with the preferences back-end
// every group's save flushes the store. `Load`: every group's load, then the loaded event.
//
// Groups are shared: the facade keeps them for the life of the application, and a deleted
// group stays alive, marked deleted, for whoever still holds it. Main thread only; `Save`
// finishes before the call that asked for it returns.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/text/DateTime.h"
#include "runtime/savedata/ISaveDataBackend.h"
#include "runtime/savedata/ISaveDataGroup.h"
#include "runtime/savedata/SaveDataGroup.h"

namespace VeskaEngine::SaveData {

class SaveDataFacade {
public:
    /// Raised at the start of every `Save`; its handlers write their keys.
    static platform::Event<>& _pOnSave();
    /// Raised at the end of every `Load`.
    static platform::Event<>& _pOnLoaded();
    /// The back-end of every group without one of its own; may be null (no back-end).
    static const std::shared_ptr<ISaveDataBackend>& _pDefaultBackend();

    // Typed access through the group's interface; a null group is the global group.
    static bool HasKey(std::string_view key, ISaveDataGroup* group = nullptr);
    static bool GetBool(std::string_view key, bool defaultValue, ISaveDataGroup* group = nullptr);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue,
                               ISaveDataGroup* group = nullptr);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue,
                                ISaveDataGroup* group = nullptr);
    static std::uint64_t GetULong(std::string_view key, std::uint64_t defaultValue,
                                  ISaveDataGroup* group = nullptr);
    static float GetFloat(std::string_view key, float defaultValue, ISaveDataGroup* group = nullptr);
    static double GetDouble(std::string_view key, double defaultValue, ISaveDataGroup* group = nullptr);
    static std::optional<std::string> GetString(std::string_view key, std::optional<std::string> defaultValue,
                                                ISaveDataGroup* group = nullptr);
    static platform::DateTime GetDateTime(std::string_view key, platform::DateTime defaultValue,
                                          ISaveDataGroup* group = nullptr);
    static void SetBool(std::string_view key, bool value, ISaveDataGroup* group = nullptr);
    static void SetInt(std::string_view key, std::int32_t value, ISaveDataGroup* group = nullptr);
    static void SetLong(std::string_view key, std::int64_t value, ISaveDataGroup* group = nullptr);
    static void SetULong(std::string_view key, std::uint64_t value, ISaveDataGroup* group = nullptr);
    static void SetFloat(std::string_view key, float value, ISaveDataGroup* group = nullptr);
    static void SetDouble(std::string_view key, double value, ISaveDataGroup* group = nullptr);
    static void SetString(std::string_view key, std::string_view value, ISaveDataGroup* group = nullptr);
    static void SetDateTime(std::string_view key, platform::DateTime value, ISaveDataGroup* group = nullptr);
    static void DeleteAll(ISaveDataGroup* group = nullptr);
    static void DeleteKey(std::string_view key, ISaveDataGroup* group = nullptr);

    /// The save event, then the global group's save, then each external group's.
    static void Save();
    /// Each group's load (global first), then the loaded event.
    static void Load();
    /// Replaces the default back-end (null allowed); groups keep their current key data.
    static void SetDefaultBackend(std::shared_ptr<ISaveDataBackend> backend);
    /// Gives the global group a back-end of its own, rebuilding its key data from it (null
    /// returns it to the default back-end).
    static void SetBackend(std::shared_ptr<ISaveDataBackend> backend);

    /// The external group with that id, or null ("global" is not an external group).
    static std::shared_ptr<SaveDataGroup> FindSaveDataGroup(std::string_view groupID);
    /// A new external group reading its key list from its back-end; an existing id logs an
    /// error and gives the existing group.
    static std::shared_ptr<SaveDataGroup> CreateSaveDataGroup(
        std::string_view groupID, std::shared_ptr<ISaveDataBackend> nonDefaultBackend = {});
    /// The found group (an error when it has another own back-end than a given one), or a
    /// new one.
    static std::shared_ptr<SaveDataGroup> FindOrCreateSaveDataGroup(
        std::string_view groupID, std::shared_ptr<ISaveDataBackend> nonDefaultBackend = {});
    /// Deletes every listed key of the group, forgets the group and marks it deleted; nothing
    /// when no such group exists in this run.
    static void DeleteSaveDataGroup(std::string_view groupID);

    /// Forgets the groups, the subscribers and the default back-end, as before first use: for
    /// a second run of the system in one process (tests).
    static void Reset();

private:
    static std::shared_ptr<SaveDataGroup> FindExternalGroup(std::string_view groupID);
};

}  // namespace VeskaEngine::SaveData
