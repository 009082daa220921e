/*
 * Forwards each save operation either to the preferences store itself or to LocalPrefsUtils,
 * depending on whether the store has that type natively. It holds no values of its own, so several
 * instances would see the same data.
 */
#include "runtime/savedata/SaveDataBackend_LocalPrefs.h"

#include "platform/prefs/Prefs.h"
#include "runtime/savedata/LocalPrefsUtils.h"

namespace VeskaEngine::SaveData {

using platform::Prefs;

std::string SaveDataBackend_LocalPrefs::_pSaveDataBackendId() const {
    return "LocalPrefs";
}

bool SaveDataBackend_LocalPrefs::HasKey(std::string_view key) {
    return Prefs::HasKey(key);
}

// A bool shares the store's integer kind, so a key set to 5 with SetInt reads as true here.
bool SaveDataBackend_LocalPrefs::GetBool(std::string_view key, bool defaultValue) {
    return LocalPrefsUtils::GetBool(key, defaultValue);
}

std::int32_t SaveDataBackend_LocalPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Prefs::GetInt(key, defaultValue);
}

// Expects text: a key last written with SetInt holds an integer, another kind, and gives
// defaultValue instead of a converted number.
std::int64_t SaveDataBackend_LocalPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    return LocalPrefsUtils::GetLong(key, defaultValue);
}

std::uint64_t SaveDataBackend_LocalPrefs::GetULong(std::string_view key, std::uint64_t defaultValue) {
    return LocalPrefsUtils::GetULong(key, defaultValue);
}

float SaveDataBackend_LocalPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Prefs::GetFloat(key, defaultValue);
}

double SaveDataBackend_LocalPrefs::GetDouble(std::string_view key, double defaultValue) {
    return LocalPrefsUtils::GetDouble(key, defaultValue);
}

std::optional<std::string> SaveDataBackend_LocalPrefs::GetString(std::string_view key,
                                                                 std::optional<std::string> defaultValue) {
    std::optional<std::string> value = Prefs::GetString(key);
    // Presence decides, not content: a value that is there but empty is returned as it is, and
    // defaultValue serves only when there is none.
    return value ? value : defaultValue;
}

void SaveDataBackend_LocalPrefs::SetBool(std::string_view key, bool value) {
    LocalPrefsUtils::SetBool(key, value);
}

void SaveDataBackend_LocalPrefs::SetInt(std::string_view key, std::int32_t value) {
    Prefs::SetInt(key, value);
}

void SaveDataBackend_LocalPrefs::SetLong(std::string_view key, std::int64_t value) {
    LocalPrefsUtils::SetLong(key, value);
}

void SaveDataBackend_LocalPrefs::SetULong(std::string_view key, std::uint64_t value) {
    LocalPrefsUtils::SetULong(key, value);
}

void SaveDataBackend_LocalPrefs::SetFloat(std::string_view key, float value) {
    Prefs::SetFloat(key, value);
}

// The text keeps at most 15 significant digits, so 0.30000000000000004 is stored as "0.3" and
// reads back as 0.3. Don't rely on getting the exact same bits back.
void SaveDataBackend_LocalPrefs::SetDouble(std::string_view key, double value) {
    LocalPrefsUtils::SetDouble(key, value);
}

void SaveDataBackend_LocalPrefs::SetString(std::string_view key, std::string_view value) {
    Prefs::SetString(key, value);
}

void SaveDataBackend_LocalPrefs::DeleteKey(std::string_view key) {
    Prefs::DeleteKey(key);
}

void SaveDataBackend_LocalPrefs::Load() {}

void SaveDataBackend_LocalPrefs::Save() {
    Prefs::Save();
}

}  // namespace VeskaEngine::SaveData
