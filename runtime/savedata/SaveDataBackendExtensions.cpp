/*
 * Bridges date-times to any save back-end by turning them into text on the way in and parsing that
 * text on the way out, leaving the text forms and the parsing to LocalPrefsUtils.
 */
#include "runtime/savedata/SaveDataBackendExtensions.h"

#include "runtime/savedata/LocalPrefsUtils.h"

namespace VeskaEngine {

platform::DateTime SaveDataBackendExtensions::GetDateTime(SaveData::ISaveDataBackend& backend,
                                                          std::string_view key,
                                                          platform::DateTime defaultValue) {
    // Asking with no default keeps an absent key distinct from stored text, so ReadDateTime alone
    // decides when defaultValue applies.
    return LocalPrefsUtils::ReadDateTime(backend.GetString(key, std::nullopt), defaultValue);
}

void SaveDataBackendExtensions::SetDateTime(SaveData::ISaveDataBackend& backend, std::string_view key,
                                            platform::DateTime value) {
    backend.SetString(key, LocalPrefsUtils::DateTimeText(value));
}

void SaveDataBackendExtensions::SetDate(SaveData::ISaveDataBackend& backend, std::string_view key,
                                        platform::DateTime value) {
    backend.SetString(key, LocalPrefsUtils::DateText(value));
}

}  // namespace VeskaEngine
