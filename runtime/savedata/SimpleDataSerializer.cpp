/*
 * Turns keys and values into separator-joined text and cuts such text back into callbacks. The
 * static functions do the work and nest: records call pairs, pairs call the single key/value step,
 * in both directions. The instance forms add the stored separators and null token, and the writers
 * among them share the builder `_sb`, whose text they return as a copy. Property sets are pairs
 * whose getters and setters come from a list of named callables, and lists of objects are property
 * sets joined by one more separator. Separators become UTF-8 bytes first, so all searching is done
 * on bytes.
 */
#include "runtime/savedata/SimpleDataSerializer.h"

#include <fmt/format.h>

#include <exception>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace {

using TextView = SimpleDataSerializer::TextView;

// Keeps null apart from the empty text. The view points into `text`, so the argument must outlive
// every use of the result; a temporary may only be passed within the call that consumes it.
TextView AsView(const SimpleDataSerializer::Text& text) {
    return text ? TextView(*text) : std::nullopt;
}

}  // namespace

SimpleDataSerializer::SimpleDataSerializer() : SimpleDataSerializer(std::nullopt) {}

SimpleDataSerializer::SimpleDataSerializer(Text nullValue)
    : SimpleDataSerializer(DEFAULT_RECORD_SEPARATOR, DEFAULT_PAIR_SEPARATOR, DEFAULT_KEY_VALUE_SEPARATOR,
                           std::move(nullValue)) {}

// INVALID_SEPARATOR is U+0000, which `SeparatorText` encodes as one zero byte, not as the empty
// text. Record calls on such an instance therefore still join and cut, at a zero byte.
SimpleDataSerializer::SimpleDataSerializer(char16_t pairSeparator, char16_t keyValueSeparator, Text nullValue)
    : SimpleDataSerializer(INVALID_SEPARATOR, pairSeparator, keyValueSeparator, std::move(nullValue)) {}

SimpleDataSerializer::SimpleDataSerializer(char16_t recordSeparator, char16_t pairSeparator,
                                           char16_t keyValueSeparator, Text nullValue)
    : _recordSeparator(recordSeparator),
      _pairSeparator(pairSeparator),
      _keyValueSeparator(keyValueSeparator),
      _nullValue(std::move(nullValue)) {}

// Picks the UTF-8 length by range: one byte below 0x80, two below 0x800, else three, which is
// enough for any single UTF-16 unit. U+00AC takes the second branch: 0xAC >> 6 is 2, giving C2,
// and 0xAC & 0x3F is 0x2C, giving AC.
std::string SimpleDataSerializer::SeparatorText(char16_t separator) {
    const auto c = static_cast<std::uint32_t>(separator);
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0xD800 || c > 0xDFFF) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    // A lone surrogate has no UTF-8 form: it stays empty and so never cuts anything.
    return out;
}

// Must agree with `ForEachPiece`, because `DeserializeList` sizes its vector with this count and
// then indexes it by piece. "a;;b" cut at ";" gives 3, and the empty text gives 1.
std::size_t SimpleDataSerializer::CountPieces(std::string_view text, std::string_view separator) {
    std::size_t count = 1;
    // An empty separator would be found at every position and the search would never advance, so
    // the whole text counts as one piece.
    if (separator.empty())
        return count;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, at + separator.size())) {
        ++count;
    }
    return count;
}

void SimpleDataSerializer::SerializeKeyValue(std::string_view key, TextView value, char16_t keyValueSeparator,
                                             TextView nullValue, std::string& builder) {
    builder.append(key);
    builder.append(SeparatorText(keyValueSeparator));
    if (value) {
        builder.append(*value);
    } else if (nullValue) {
        builder.append(*nullValue);
    }
}

void SimpleDataSerializer::SerializePairs(int pairCount, const DGetKey& getKey, const DGetValue& getValue,
                                          char16_t pairSeparator, char16_t keyValueSeparator,
                                          TextView nullValue, std::string& builder) {
    if (!getKey || !getValue)
        return;
    // Encoded once before the loop, as it is the same for every pair.
    const std::string separator = SeparatorText(pairSeparator);
    // Tracks whether this call has written a pair, which the index cannot tell once pairs are
    // skipped. Keys a, null, c with values 1, 2, 3 give "a=1;c=3", with no doubled or leading
    // separator.
    bool written = false;
    for (int i = 0; i < pairCount; ++i) {
        const Text key = getKey(i);
        // The value getter is not called for a null key, so a getter may rely on its key having
        // been present.
        if (!key)
            continue;
        const Text value = getValue(i);
        if (!value && !nullValue)
            continue;
        if (written)
            builder.append(separator);
        SerializeKeyValue(*key, AsView(value), keyValueSeparator, nullValue, builder);
        written = true;
    }
}

void SimpleDataSerializer::SerializeRecords(int recordCount, const DGetPairCount& getPairCount,
                                            const DGetRecordKey& getKey, const DGetRecordValue& getValue,
                                            char16_t recordSeparator, char16_t pairSeparator,
                                            char16_t keyValueSeparator, TextView nullValue,
                                            std::string& builder) {
    // Clearing comes before the getter check, so a missing getter leaves the empty text and not
    // the result of an earlier call.
    builder.clear();
    if (!getPairCount || !getKey || !getValue)
        return;
    const std::string separator = SeparatorText(recordSeparator);
    for (int r = 0; r < recordCount; ++r) {
        // Goes by the record index, unlike the pair writer, so that a record without pairs keeps
        // its place: pair counts 1, 0, 1 give "a=1##b=2", which reads back as three records.
        if (r > 0)
            builder.append(separator);
        // The lambdas fix the record index, which turns the two-index getters into the one-index
        // getters the pair writer expects. That writer appends without clearing, so the earlier
        // records stay in the builder.
        SerializePairs(
            getPairCount(r), [&](int i) { return getKey(r, i); }, [&](int i) { return getValue(r, i); },
            pairSeparator, keyValueSeparator, nullValue, builder);
    }
}

void SimpleDataSerializer::DeserializeKeyValue(std::string_view text, const DSetKeyValue& setPair,
                                               char16_t keyValueSeparator, TextView nullValue) {
    const std::string separator = SeparatorText(keyValueSeparator);
    // An empty separator is treated as not found; searching for it would match at position 0 and
    // make every key empty.
    const std::size_t cut = separator.empty() ? std::string_view::npos : text.find(separator);
    if (cut == std::string_view::npos) {
        // No value piece: an empty piece carries nothing, a bare word is a key without value.
        if (!text.empty())
            setPair(text, std::nullopt);
        return;
    }
    const std::string_view key = text.substr(0, cut);
    std::string_view value = text.substr(cut + separator.size());
    // Only the text up to the next separator is the value: "a=1=2" gives key "a" and value "1".
    // "a=" gives an empty value, not null, unless the null token is the empty text, and "=5" gives
    // an empty key.
    const std::size_t next = value.find(separator);
    if (next != std::string_view::npos)
        value = value.substr(0, next);
    // Compared after the value has been cut, and by the whole value: with token "null", "a=null"
    // is null while "a=nullx" stays text.
    if (nullValue && value == *nullValue) {
        setPair(key, std::nullopt);
    } else {
        setPair(key, value);
    }
}

void SimpleDataSerializer::DeserializePairs(std::string_view text, const DSetCount& setPairCount,
                                            const DSetPair& setPair, char16_t pairSeparator,
                                            char16_t keyValueSeparator, TextView nullValue) {
    const std::string separator = SeparatorText(pairSeparator);
    // Runs before the first pair, so a receiver can size its storage. For "a=1;;b=2" it gets 3,
    // yet `setPair` is called only for indexes 0 and 2; slot 1 keeps whatever the receiver put
    // there.
    if (setPairCount)
        setPairCount(static_cast<int>(CountPieces(text, separator)));
    ForEachPiece(text, separator, [&](int i, std::string_view piece) {
        DeserializeKeyValue(
            piece, [&](std::string_view key, TextView value) { setPair(i, key, value); }, keyValueSeparator,
            nullValue);
    });
}

void SimpleDataSerializer::DeserializeRecords(std::string_view text, const DSetCount& setRecordCount,
                                              const DSetRecordPairCount& setPairCount,
                                              const DSetRecordPair& setPair, char16_t recordSeparator,
                                              char16_t pairSeparator, char16_t keyValueSeparator,
                                              TextView nullValue) {
    const std::string separator = SeparatorText(recordSeparator);
    if (setRecordCount)
        setRecordCount(static_cast<int>(CountPieces(text, separator)));
    ForEachPiece(text, separator, [&](int r, std::string_view record) {
        // Stays empty when the caller wants no pair counts, which lets `DeserializePairs` skip the
        // counting pass. Otherwise record r reports its count just before its own pairs, not all
        // counts up front.
        DSetCount pairCount;
        if (setPairCount)
            pairCount = [&](int n) { setPairCount(r, n); };
        DeserializePairs(
            record, pairCount,
            [&](int i, std::string_view key, TextView value) { setPair(r, i, key, value); }, pairSeparator,
            keyValueSeparator, nullValue);
    });
}

std::string SimpleDataSerializer::SerializePairs(int pairCount, const DGetKey& getKey,
                                                 const DGetValue& getValue) {
    // The static writer appends, so the text of the previous call has to go first. Returning a
    // copy lets `_sb` be reused without touching texts already handed out.
    _sb.clear();
    SerializePairs(pairCount, getKey, getValue, _pairSeparator, _keyValueSeparator, AsView(_nullValue), _sb);
    return _sb;
}

// Needs no clearing of its own, since the static record writer empties the builder itself.
std::string SimpleDataSerializer::SerializeRecords(int recordCount, const DGetPairCount& getPairCount,
                                                   const DGetRecordKey& getKey,
                                                   const DGetRecordValue& getValue) {
    SerializeRecords(recordCount, getPairCount, getKey, getValue, _recordSeparator, _pairSeparator,
                     _keyValueSeparator, AsView(_nullValue), _sb);
    return _sb;
}

void SimpleDataSerializer::DeserializePairs(std::string_view text, const DSetCount& setPairCount,
                                            const DSetPair& setPair) const {
    DeserializePairs(text, setPairCount, setPair, _pairSeparator, _keyValueSeparator, AsView(_nullValue));
}

void SimpleDataSerializer::DeserializeRecords(std::string_view text, const DSetCount& setRecordCount,
                                              const DSetRecordPairCount& setPairCount,
                                              const DSetRecordPair& setPair) const {
    DeserializeRecords(text, setRecordCount, setPairCount, setPair, _recordSeparator, _pairSeparator,
                       _keyValueSeparator, AsView(_nullValue));
}

// The overrides apply to this call only and leave the instance's separators unchanged. A property
// without a `_serialize` callable counts as having a null value: written as the token if one is
// set, otherwise left out.
std::string SimpleDataSerializer::SerializeProperties(const std::vector<SerializableProperty>& properties,
                                                      std::optional<char16_t> pairSeparator,
                                                      std::optional<char16_t> keyValueSeparator) {
    _sb.clear();
    SerializePairs(
        static_cast<int>(properties.size()),
        [&](int i) -> Text { return properties[static_cast<std::size_t>(i)]._key; },
        [&](int i) -> Text {
            const auto& serialize = properties[static_cast<std::size_t>(i)]._serialize;
            return serialize ? serialize() : std::nullopt;
        },
        pairSeparator.value_or(_pairSeparator), keyValueSeparator.value_or(_keyValueSeparator),
        AsView(_nullValue), _sb);
    return _sb;
}

void SimpleDataSerializer::DeserializeProperties(const std::vector<SerializableProperty>& properties,
                                                 std::string_view text, std::optional<char16_t> pairSeparator,
                                                 std::optional<char16_t> keyValueSeparator) const {
    DeserializePairs(
        text, nullptr,
        [&](int i, std::string_view, TextView value) {
            // The index counts pieces, empty ones included, so an empty piece uses up its property
            // without calling it: "a=1;;c=3" reaches properties 0 and 2. When the text has fewer
            // pieces than the list, the remaining properties are not called and keep their values.
            if (i >= static_cast<int>(properties.size()))
                return;
            const SerializableProperty& property = properties[static_cast<std::size_t>(i)];
            if (!property._deserialize)
                return;
            // The guard is per property, so one failing reader does not cost the others their
            // values. Only exceptions derived from `std::exception` are caught; anything else
            // leaves the function and ends the reading.
            try {
                property._deserialize(value);
            } catch (const std::exception& e) {
                // A null value is logged as the empty text, so the log does not tell the two
                // apart.
                platform::Log::Error(
                    fmt::format("{} An exception was thrown in SerializableProperty._deserialize(): key = "
                                "\"{}\", serialized "
                                "value = \"{}\". The exception was:",
                                LOG_TAG, property._key, value.value_or("")));
                platform::Log::Error(fmt::format("{0} {1}", LOG_TAG, platform::DescribeException(e)));
            }
        },
        pairSeparator.value_or(_pairSeparator), keyValueSeparator.value_or(_keyValueSeparator),
        AsView(_nullValue));
}

// Takes a non-const object because `GetKeySerializableProperties` is non-const. The property
// callables may refer to `obj`, which outlives the whole expression.
std::string SimpleDataSerializer::Serialize(ISerializable& obj) {
    return SimpleDataSerializer().SerializeProperties(obj.GetKeySerializableProperties());
}

std::string SimpleDataSerializer::SerializeListOf(std::size_t count,
                                                  const std::function<ISerializable&(std::size_t)>& item,
                                                  std::optional<char16_t> pairSeparator,
                                                  std::optional<char16_t> keyValueSeparator,
                                                  std::optional<char16_t> listSeparator) {
    // One instance serves all items: each call returns its own copy of the text before the next
    // call clears the builder.
    SimpleDataSerializer serializer;
    const std::string separator = SeparatorText(listSeparator.value_or(DEFAULT_LIST_SEPARATOR));
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // Placed by index, so an item with empty text still holds its position: three items of
        // which the middle one is empty give two adjacent separators, and `DeserializeList` makes
        // three items from them.
        if (i > 0)
            text.append(separator);
        text.append(serializer.SerializeProperties(item(i).GetKeySerializableProperties(), pairSeparator,
                                                   keyValueSeparator));
    }
    return text;
}
