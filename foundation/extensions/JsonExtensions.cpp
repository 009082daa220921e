/*
 * Lookups and conversions over JSON nodes in which a missing or unsuitable value is reported as
 * null, a default or false. Lookups walk by key, by data path, by separated text or by searching
 * an array, and pass null along so that calls can be chained. The getters that return a value need
 * an exact kind and otherwise give the default; the ones that return bool reset their result
 * first, then convert between kinds as their flags allow. The child variants fetch one member and
 * hand it to the matching converter. The integer converters share one routine, with each type's
 * limits supplied as a table of functions.
 */
#include "foundation/extensions/JsonExtensions.h"

#include <limits>

#include "platform/core/Log.h"
#include "platform/text/NumberParse.h"

namespace Extensions {

namespace {

using platform::JsonNode;

// 2^63 and 2^64 exactly: the first doubles the 64-bit types cannot hold.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// Mapping null to None lets the converters switch on the kind without a separate null check.
JsonType KindOf(const JsonNodePtr& node) {
    return node ? node->type() : JsonType::None;
}

// The match is exact: a Long node does not pass as Int. A wrong kind and a missing node both come
// back as null.
JsonNodePtr OfKind(JsonNodePtr node, JsonType type) {
    return node && node->type() == type ? node : nullptr;
}

// Checks that the parent is an object before searching it, so an array or scalar parent counts as
// a missing child.
JsonNodePtr ChildOf(const JsonNodePtr& parentData, std::string_view childKey) {
    return parentData && parentData->IsObject() ? parentData->Find(childKey) : nullptr;
}

template <class T>
bool Deliver(const std::optional<T>& value, T& result) {
    // On failure the result keeps the zero or false its caller assigned beforehand.
    if (!value) {
        return false;
    }
    result = *value;
    return true;
}

// How one integer type takes text, the integer kinds and doubles (each refusing what does not fit).
template <class T>
struct IntegerRules {
    // These are plain function pointers, which lambdas without captures convert to, so each table
    // can be a compile-time constant.
    std::optional<T> (*parse)(std::string_view text);
    std::optional<T> (*fromInteger)(std::int64_t value);
    std::optional<T> (*fromDouble)(double value);
};

// Text, doubles and booleans each need their flag, while integer kinds are accepted without one. A
// disallowed kind and a value out of range both end as an empty `value`, so the caller sees false
// and 0 for either.
template <class T>
bool ConvertInteger(const JsonNodePtr& data, T& result, bool allowDouble, bool allowString, bool allowBool,
                    const IntegerRules<T>& rules) {
    result = 0;
    std::optional<T> value;
    switch (KindOf(data)) {
        case JsonType::String:
            if (allowString) {
                value = rules.parse(data->GetString());
            }
            break;
        case JsonType::Int:
        case JsonType::Long:
            // Both integer kinds are read at 64 bits, leaving the range decision to the target
            // type's rule.
            value = rules.fromInteger(data->GetLong());
            break;
        case JsonType::Double:
            if (allowDouble) {
                value = rules.fromDouble(data->GetDouble());
            }
            break;
        case JsonType::Boolean:
            if (allowBool) {
                value = data->GetBoolean() ? 1 : 0;
            }
            break;
        default:
            break;
    }
    return Deliver(value, result);
}

}  // namespace

// Null in gives null out, so a chain of lookups needs only one check at its end.
JsonNodePtr TryGet(const JsonNodePtr& data, std::string_view key) {
    return data ? data->Find(key) : nullptr;
}

JsonNodePtr TryGet(const JsonNodePtr& data, std::string_view key, JsonType type) {
    return OfKind(TryGet(data, key), type);
}

// The two lists run in parallel: step i is an array access when `indices[i]` holds a number, and
// an object lookup with `elements[i]` otherwise. The steps "items", 2, "name" therefore read the
// name of the third item. A path without steps returns `data` itself.
JsonNodePtr TryGet(const JsonNodePtr& data, const VeskaEngine::IDataPathReadOnly& path) {
    const auto& elements = path._pElements();
    const auto& indices = path._pIndices();
    JsonNodePtr current = data;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // A key missing in the previous step ends the walk quietly. Only a container of the wrong
        // kind is logged, because that means the path and the data disagree in structure.
        if (!current) {
            return nullptr;
        }
        if (const std::optional<int>& index = indices[i]) {
            if (!current->IsArray()) {
                platform::Log::Error(std::string(LOG_TAG) + "TryGet: Current data is not array: " +
                                     std::string(platform::ToString(current->type())));
                return nullptr;
            }
            // An index outside the array is treated like a missing key: null, with nothing logged.
            if (*index < 0 || *index >= current->Count()) {
                return nullptr;
            }
            current = current->At(*index);
        } else {
            if (!current->IsObject()) {
                platform::Log::Error(std::string(LOG_TAG) + "TryGet: Current data is not object: " +
                                     std::string(platform::ToString(current->type())));
                return nullptr;
            }
            current = TryGet(current, elements[i]);
        }
    }
    return current;
}

JsonNodePtr TryGet(const JsonNodePtr& data, const VeskaEngine::IDataPathReadOnly& path, JsonType type) {
    return OfKind(TryGet(data, path), type);
}

// Both "." and "/" separate names, so "a.b/c" is looked up as a, then b, then c. Names containing
// either character cannot be reached this way. Segments are passed on as keys, so digits do not
// select an array element.
JsonNodePtr JsonAtPath(const JsonNodePtr& root, std::string_view path) {
    std::vector<std::string> nodes;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find_first_of("./", start);
        // The last segment has no separator after it and takes the rest of the text. Adjacent
        // separators yield an empty name, which is looked up like any other.
        nodes.emplace_back(
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return JsonAtPath(root, nodes, 0);
}

JsonNodePtr JsonAtPath(const JsonNodePtr& root, const std::vector<std::string>& nodes, int startIndex) {
    JsonNodePtr current = root;
    // A negative start counts as 0, and a start at or beyond the end runs no step and returns the
    // root.
    for (std::size_t i = startIndex < 0 ? 0 : static_cast<std::size_t>(startIndex); i < nodes.size(); ++i) {
        current = TryGet(current, nodes[i]);
        if (!current) {
            return nullptr;
        }
    }
    return current;
}

// Returns the first match in array order. Elements are handed to the matcher as stored, so it must
// cope with any kind of element the array holds.
JsonNodePtr FindArrayElement(const JsonNodePtr& arrayData, const JsonElementMatch& matchElement) {
    if (!arrayData || !arrayData->IsArray() || !matchElement) {
        return nullptr;
    }
    for (const JsonNodePtr& element : arrayData->elements()) {
        if (matchElement(element)) {
            return element;
        }
    }
    return nullptr;
}

JsonNodePtr FindObjectArrayElement(const JsonNodePtr& arrayData, std::string_view elementIdKey,
                                   const JsonElementMatch& matchElementId) {
    if (!matchElementId) {
        return nullptr;
    }
    // Elements that are not objects or lack the key are skipped before the matcher runs. Capturing
    // by reference works because the search finishes before this function returns.
    return FindArrayElement(arrayData, [&](const JsonNodePtr& element) {
        return element && element->IsObject() && element->ContainsKey(elementIdKey) &&
               matchElementId(element->Find(elementIdKey));
    });
}

JsonNodePtr FindObjectArrayElement(const JsonNodePtr& arrayData, std::string_view elementIdKey,
                                   std::string_view elementId) {
    return FindObjectArrayElement(arrayData, elementIdKey, [elementId](const JsonNodePtr& id) {
        // Only string ids can match: a numeric id 5 does not equal the text "5". Use the integer
        // overload to accept both forms.
        return KindOf(id) == JsonType::String && id->GetString() == elementId;
    });
}

JsonNodePtr FindObjectArrayElement(const JsonNodePtr& arrayData, std::string_view elementIdKey,
                                   const char* elementId) {
    // A null pointer is turned into empty text first, since building a string view from null is
    // undefined.
    return FindObjectArrayElement(arrayData, elementIdKey, std::string_view(elementId ? elementId : ""));
}

JsonNodePtr FindObjectArrayElement(const JsonNodePtr& arrayData, std::string_view elementIdKey,
                                   std::int32_t elementId) {
    return FindObjectArrayElement(arrayData, elementIdKey, [elementId](const JsonNodePtr& id) {
        std::int32_t value = 0;
        // The id may be the integer 5, the double 5.0 or the text "5", but not a boolean, so true
        // does not match 1. The conversion's success is checked first because a failure leaves 0,
        // which would otherwise match an `elementId` of 0.
        return TryGetIntValue(id, value, true, true, false) && value == elementId;
    });
}

std::string TryGetString(const JsonNodePtr& data, std::string_view key, std::string defaultValue) {
    const JsonNodePtr member = TryGet(data, key, JsonType::String);
    return member ? member->GetString() : defaultValue;
}

std::int32_t TryGetInt(const JsonNodePtr& data, std::string_view key, std::int32_t defaultValue) {
    // A member of kind Long yields the default even if its number would fit; `TryGetIntChildValue`
    // converts such members.
    const JsonNodePtr member = TryGet(data, key, JsonType::Int);
    return member ? member->GetInt() : defaultValue;
}

double TryGetDouble(const JsonNodePtr& data, std::string_view key, double defaultValue) {
    // Integer members are not widened here and yield the default; `TryGetDoubleChildValue` accepts
    // them.
    const JsonNodePtr member = TryGet(data, key, JsonType::Double);
    return member ? member->GetDouble() : defaultValue;
}

bool TryGetBool(const JsonNodePtr& data, std::string_view key, bool defaultValue) {
    const JsonNodePtr member = TryGet(data, key, JsonType::Boolean);
    return member ? member->GetBoolean() : defaultValue;
}

// The optional is cleared first, so a failed call does not leave an earlier value behind. With
// `allowNonString`, any node that is present succeeds through its text form, including objects and
// arrays.
bool TryGetStringValue(const JsonNodePtr& data, std::optional<std::string>& result, bool allowNonString) {
    result.reset();
    if (!data) {
        return false;
    }
    if (data->type() == JsonType::String) {
        result = data->GetString();
    } else if (allowNonString) {
        result = data->ToString();
    }
    return result.has_value();
}

bool TryGetBoolValue(const JsonNodePtr& data, bool& result, bool allowString, bool allowInt) {
    result = false;
    std::optional<bool> value;
    switch (KindOf(data)) {
        case JsonType::String:
            if (allowString) {
                // Boolean words are tried first. Numeric text counts only when both flags are set:
                // then "0" is false and "2" is true.
                value = platform::TryParseBool(data->GetString());
                if (!value && allowInt) {
                    if (const auto asInt = platform::TryParseInt32(data->GetString())) {
                        value = *asInt != 0;
                    } else if (const auto asLong = platform::TryParseInt64(data->GetString())) {
                        value = *asLong != 0;
                    }
                }
            }
            break;
        case JsonType::Int:
        case JsonType::Long:
            if (allowInt) {
                value = data->GetLong() != 0;
            }
            break;
        case JsonType::Boolean:
            value = data->GetBoolean();
            break;
        default:
            break;
    }
    return Deliver(value, result);
}

bool TryGetIntValue(const JsonNodePtr& data, std::int32_t& result, bool allowDouble, bool allowString,
                    bool allowBool) {
    static constexpr IntegerRules<std::int32_t> rules{
        &platform::TryParseInt32,
        [](std::int64_t v) -> std::optional<std::int32_t> {
            // The range is tested before narrowing, so 3000000000 is refused instead of wrapping
            // to a negative number.
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return static_cast<std::int32_t>(v);
        },
        [](double d) -> std::optional<std::int32_t> {
            // Written as a negated range so that NaN, for which every comparison is false, is
            // refused too. The limits apply before truncation, so 2147483647.5 is refused although
            // its whole part would fit.
            if (!(d >= -2147483648.0 && d <= 2147483647.0)) {
                return std::nullopt;
            }
            // Truncates toward zero: 3.9 becomes 3 and -3.9 becomes -3.
            return static_cast<std::int32_t>(d);
        },
    };
    return ConvertInteger(data, result, allowDouble, allowString, allowBool, rules);
}

bool TryGetLongValue(const JsonNodePtr& data, std::int64_t& result, bool allowDouble, bool allowString,
                     bool allowBool) {
    static constexpr IntegerRules<std::int64_t> rules{
        &platform::TryParseInt64,
        [](std::int64_t v) -> std::optional<std::int64_t> { return v; },
        [](double d) -> std::optional<std::int64_t> {
            // The lower bound is inclusive because -2^63 fits, the upper one exclusive because
            // 2^63 does not. Comparing with the largest 64-bit integer would not work, as it
            // rounds up to 2^63 when converted to double.
            if (!(d >= -kTwoTo63 && d < kTwoTo63)) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(d);
        },
    };
    return ConvertInteger(data, result, allowDouble, allowString, allowBool, rules);
}

bool TryGetULongValue(const JsonNodePtr& data, std::uint64_t& result, bool allowDouble, bool allowString,
                      bool allowBool) {
    static constexpr IntegerRules<std::uint64_t> rules{
        &platform::TryParseUInt64,
        // Signed values are taken as their two's-complement bit pattern.
        [](std::int64_t v) -> std::optional<std::uint64_t> { return static_cast<std::uint64_t>(v); },
        [](double d) -> std::optional<std::uint64_t> {
            // Doubles follow a stricter rule than integer nodes: -1.0 is refused, whereas the
            // integer -1 becomes 18446744073709551615. Even -0.5 is refused, although it would
            // truncate to 0.
            if (!(d >= 0.0 && d < kTwoTo64)) {
                return std::nullopt;
            }
            return static_cast<std::uint64_t>(d);
        },
    };
    return ConvertInteger(data, result, allowDouble, allowString, allowBool, rules);
}

// Numbers of every kind are accepted without a flag, text only with `allowString`, and booleans
// not at all.
bool TryGetFloatValue(const JsonNodePtr& data, float& result, bool allowString) {
    result = 0.0f;
    std::optional<float> value;
    switch (KindOf(data)) {
        case JsonType::String:
            if (allowString) {
                value = platform::TryParseFloat(data->GetString());
            }
            break;
        case JsonType::Int:
        case JsonType::Long:
            // Large integers lose precision: 16777217 becomes 16777216, because a float has 24
            // significant bits.
            value = static_cast<float>(data->GetLong());
            break;
        case JsonType::Double: {
            const double d = data->GetDouble();
            constexpr double kMax = std::numeric_limits<float>::max();
            // Converting a double beyond the float range is undefined, so the limits are tested
            // first. NaN and both infinities fail this test and are refused.
            if (d >= -kMax && d <= kMax) {
                value = static_cast<float>(d);
            }
            break;
        }
        default:
            break;
    }
    return Deliver(value, result);
}

bool TryGetDoubleValue(const JsonNodePtr& data, double& result, bool allowString) {
    result = 0.0;
    std::optional<double> value;
    switch (KindOf(data)) {
        case JsonType::String:
            if (allowString) {
                value = platform::TryParseDouble(data->GetString());
            }
            break;
        case JsonType::Int:
        case JsonType::Long:
        case JsonType::Double:
            // No range test is needed because nothing is narrowed; a NaN or infinity held by a
            // Double node would therefore pass through, unlike in the float version.
            value = data->GetDouble();
            break;
        default:
            break;
    }
    return Deliver(value, result);
}

// A missing parent, a parent that is not an object and a missing key all reach the converter as
// null, which clears the result and returns false. The caller cannot tell these from a member that
// failed to convert.
bool TryGetStringChildValue(const JsonNodePtr& parentData, std::string_view childKey,
                            std::optional<std::string>& result, bool allowNonString) {
    return TryGetStringValue(ChildOf(parentData, childKey), result, allowNonString);
}

bool TryGetBoolChildValue(const JsonNodePtr& parentData, std::string_view childKey, bool& result,
                          bool allowString, bool allowInt) {
    return TryGetBoolValue(ChildOf(parentData, childKey), result, allowString, allowInt);
}

// The flags are passed on unchanged, so a member converts exactly as it would if given to
// `TryGetIntValue` directly.
bool TryGetIntChildValue(const JsonNodePtr& parentData, std::string_view childKey, std::int32_t& result,
                         bool allowDouble, bool allowString, bool allowBool) {
    return TryGetIntValue(ChildOf(parentData, childKey), result, allowDouble, allowString, allowBool);
}

bool TryGetLongChildValue(const JsonNodePtr& parentData, std::string_view childKey, std::int64_t& result,
                          bool allowDouble, bool allowString, bool allowBool) {
    return TryGetLongValue(ChildOf(parentData, childKey), result, allowDouble, allowString, allowBool);
}

// Negative integer members succeed here with their wrapped unsigned value; check the sign
// separately if it matters.
bool TryGetULongChildValue(const JsonNodePtr& parentData, std::string_view childKey, std::uint64_t& result,
                           bool allowDouble, bool allowString, bool allowBool) {
    return TryGetULongValue(ChildOf(parentData, childKey), result, allowDouble, allowString, allowBool);
}

bool TryGetFloatChildValue(const JsonNodePtr& parentData, std::string_view childKey, float& result,
                           bool allowString) {
    return TryGetFloatValue(ChildOf(parentData, childKey), result, allowString);
}

// The result is overwritten with 0 on failure, so a default stored in it before the call is lost;
// apply defaults after testing the return value.
bool TryGetDoubleChildValue(const JsonNodePtr& parentData, std::string_view childKey, double& result,
                            bool allowString) {
    return TryGetDoubleValue(ChildOf(parentData, childKey), result, allowString);
}

}  // namespace Extensions
