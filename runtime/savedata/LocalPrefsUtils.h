#pragma once
// LocalPrefsUtils: the stored forms, in the preferences store, of the value types the store
// lacks. Binding for everything the system keeps there:
//   bool      native integer 1 or 0; any value other than 0 reads as true
//   long      string, decimal text ("-5")
//   ulong     string, decimal text (up to 20 digits)
//   double    string, general numeric text of at most 15 significant digits ("12.5",
//             "1E+15"), which reads back to a value giving the same text again
//   date-time string, "MM/dd/yyyy HH:mm:ss": whole seconds, no kind
//   date      string, "MM/dd/yyyy" (reads back as midnight)
// Text is culture-invariant. A text reader gives the caller's default when the key is
// absent, holds another kind, or its text does not parse or is out of the type's range.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/DateTime.h"

namespace VeskaEngine {

class LocalPrefsUtils {
public:
    static bool GetBool(std::string_view saveKey, bool defaultValue);
    static void SetBool(std::string_view saveKey, bool value);
    static std::int64_t GetLong(std::string_view saveKey, std::int64_t defaultValue);
    static void SetLong(std::string_view saveKey, std::int64_t value);
    static std::uint64_t GetULong(std::string_view saveKey, std::uint64_t defaultValue);
    static void SetULong(std::string_view saveKey, std::uint64_t value);
    static double GetDouble(std::string_view saveKey, double defaultValue);
    static void SetDouble(std::string_view saveKey, double value);
    static platform::DateTime GetDateTime(std::string_view key, platform::DateTime defaultValue);
    static void SetDateTime(std::string_view key, platform::DateTime value);
    static void SetDate(std::string_view key, platform::DateTime value);

    /// The stored text of a date and time, and of a date alone.
    static std::string DateTimeText(platform::DateTime value);
    static std::string DateText(platform::DateTime value);
    /// The date-time reader: no text, an empty one or one that does not parse gives the default.
    static platform::DateTime ReadDateTime(const std::optional<std::string>& text,
                                           platform::DateTime defaultValue);

private:
    template <class ValueT, class TryParse>
    static ValueT GetStringAsValue(std::string_view saveKey, ValueT defaultValue, TryParse tryParseFunc);
    template <class ValueT>
    static void SetValueAsString(std::string_view saveKey, ValueT value);
};

}  // namespace VeskaEngine
