#pragma once
// Date-time operations over any save back-end, stored as strings in the forms of
// LocalPrefsUtils ("MM/dd/yyyy HH:mm:ss", or "MM/dd/yyyy" for a date alone).

#include <string_view>

#include "platform/text/DateTime.h"
#include "runtime/savedata/ISaveDataBackend.h"

namespace VeskaEngine {

class SaveDataBackendExtensions {
public:
    /// The back-end's string with no default, through the date-time reader.
    static platform::DateTime GetDateTime(SaveData::ISaveDataBackend& backend, std::string_view key,
                                          platform::DateTime defaultValue);
    static void SetDateTime(SaveData::ISaveDataBackend& backend, std::string_view key,
                            platform::DateTime value);
    static void SetDate(SaveData::ISaveDataBackend& backend, std::string_view key, platform::DateTime value);
};

}  // namespace VeskaEngine
