/*
 * Stores value types in the preferences store as integers or strings and reads them back with a
 * fallback. Booleans travel as integers, while 64-bit integers, doubles and date-times travel as
 * text. The numeric getters share one template that parses the stored text, and the date getter
 * goes through ReadDateTime. Text that cannot be parsed yields the caller's default, not an error.
 */
#include "runtime/savedata/LocalPrefsUtils.h"

#include "platform/prefs/Prefs.h"
#include "platform/text/NumberParse.h"
#include "platform/text/NumberText.h"

namespace VeskaEngine {

using platform::DateTime;
using platform::Prefs;

// The default is returned in three cases: no key, no text, or text the parser rejects. The body
// sits in this source file, so only code here can instantiate it for a new type.
template <class ValueT, class TryParse>
ValueT LocalPrefsUtils::GetStringAsValue(std::string_view saveKey, ValueT defaultValue,
                                         TryParse tryParseFunc) {
    if (!Prefs::HasKey(saveKey))
        return defaultValue;
    const std::optional<std::string> text = Prefs::GetString(saveKey);
    if (!text)
        return defaultValue;
    const std::optional<ValueT> value = tryParseFunc(*text);
    return value ? *value : defaultValue;
}

template <class ValueT>
void LocalPrefsUtils::SetValueAsString(std::string_view saveKey, ValueT value) {
    Prefs::SetString(saveKey, platform::ToText(value));
}

bool LocalPrefsUtils::GetBool(std::string_view saveKey, bool defaultValue) {
    // The default is passed in the stored form, 1 or 0. Any non-zero integer reads as true, so a
    // stored 2 gives true.
    return Prefs::GetInt(saveKey, defaultValue ? 1 : 0) != 0;
}

void LocalPrefsUtils::SetBool(std::string_view saveKey, bool value) {
    Prefs::SetInt(saveKey, value ? 1 : 0);
}

std::int64_t LocalPrefsUtils::GetLong(std::string_view saveKey, std::int64_t defaultValue) {
    // Must stay paired with SetLong: the parser has to accept what platform::ToText writes, or a
    // saved value would read back as the default.
    return GetStringAsValue(saveKey, defaultValue, platform::TryParseInt64);
}

void LocalPrefsUtils::SetLong(std::string_view saveKey, std::int64_t value) {
    SetValueAsString(saveKey, value);
}

std::uint64_t LocalPrefsUtils::GetULong(std::string_view saveKey, std::uint64_t defaultValue) {
    return GetStringAsValue(saveKey, defaultValue, platform::TryParseUInt64);
}

void LocalPrefsUtils::SetULong(std::string_view saveKey, std::uint64_t value) {
    SetValueAsString(saveKey, value);
}

double LocalPrefsUtils::GetDouble(std::string_view saveKey, double defaultValue) {
    return GetStringAsValue(saveKey, defaultValue, platform::TryParseDouble);
}

void LocalPrefsUtils::SetDouble(std::string_view saveKey, double value) {
    SetValueAsString(saveKey, value);
}

DateTime LocalPrefsUtils::GetDateTime(std::string_view key, DateTime defaultValue) {
    return ReadDateTime(Prefs::GetString(key), defaultValue);
}

void LocalPrefsUtils::SetDateTime(std::string_view key, DateTime value) {
    Prefs::SetString(key, DateTimeText(value));
}

// Writes the same kind of string entry as SetDateTime, so under one key the later call replaces
// the earlier one.
void LocalPrefsUtils::SetDate(std::string_view key, DateTime value) {
    Prefs::SetString(key, DateText(value));
}

// This and the two functions below convert without touching the store. Changing a format here
// changes what is stored, and ReadDateTime must still be able to parse it.
std::string LocalPrefsUtils::DateTimeText(DateTime value) {
    return value.ToString("G");
}

std::string LocalPrefsUtils::DateText(DateTime value) {
    return value.ToString("d");
}

DateTime LocalPrefsUtils::ReadDateTime(const std::optional<std::string>& text, DateTime defaultValue) {
    // Missing and empty text are treated alike, so an entry holding "" gives the default without a
    // parse.
    if (!text || text->empty())
        return defaultValue;
    const std::optional<DateTime> value = DateTime::TryParse(*text);
    return value ? *value : defaultValue;
}

}  // namespace VeskaEngine
