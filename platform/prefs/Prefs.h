#pragma once
// Static access to the current preferences store. The engine installs its store at start-up
// and removes it (Install(nullptr)) before destroying it; with none installed the calls go to
// a process-wide in-memory store, so they never fail.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/IPrefsStore.h"

namespace platform {

class Prefs {
public:
    /// The store the facade forwards to; not owned. nullptr goes back to the in-memory store.
    static void Install(IPrefsStore* store);
    static IPrefsStore& Current();

    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Current().GetFloat(key, defaultValue);
    }
    static std::optional<std::string> GetString(std::string_view key) { return Current().GetString(key); }
    static std::string GetString(std::string_view key, std::string_view defaultValue) {
        return Current().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, std::int32_t value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static void Save() { Current().Save(); }
};

}  // namespace platform
