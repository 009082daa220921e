#pragma once
// SimpleDataSerializer: flat text of key/value pairs joined by single separator characters —
// pairs ("a=1;b=2"), records of pairs ("a=1#b=2") and lists of property sets. There is no
// quoting and no escaping: the text is cut at every separator, so keys and values must not
// contain the separators in use.
//
// Separators are single UTF-16 code units, written and found as their UTF-8 encoding (the
// default list separator U+00AC is the two bytes C2 AC). A lone surrogate never matches.
//
// Null values: with a null token set, a null value is written as the token and a value equal
// to the token reads back as null; with none, a pair with a null value is left out when
// writing. The empty text "" is a valid token and differs from having none.
//
// Writers pull keys and values through getters straight into one builder; readers hand each
// piece to the setters as it is cut (the views point into the text being read and live only
// for the call). A pair piece without a key/value separator reads as follows: an empty piece
// (the empty text, two adjacent pair separators, a trailing one, an empty record) is skipped,
// so its setter is not called; a non-empty one is a key without value (null).
//
// An instance reuses one builder for every call: one instance serves one call at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class SimpleDataSerializer {
public:
    static constexpr char16_t DEFAULT_RECORD_SEPARATOR = u'#';
    static constexpr char16_t DEFAULT_PAIR_SEPARATOR = u';';
    static constexpr char16_t DEFAULT_KEY_VALUE_SEPARATOR = u'=';
    static constexpr char16_t DEFAULT_LIST_SEPARATOR = u'\u00AC';
    static constexpr char16_t INVALID_SEPARATOR = u'\0';
    static constexpr std::string_view LOG_TAG = "[SimpleDataSerializer] ";

    using Text = std::optional<std::string>;
    using TextView = std::optional<std::string_view>;

    using DGetPairCount = std::function<int(int recordIdx)>;
    using DGetKey = std::function<Text(int pairIdx)>;
    using DGetValue = std::function<Text(int pairIdx)>;
    using DGetRecordKey = std::function<Text(int recordIdx, int pairIdx)>;
    using DGetRecordValue = std::function<Text(int recordIdx, int pairIdx)>;
    using DSetKeyValue = std::function<void(std::string_view key, TextView value)>;
    using DSetCount = std::function<void(int count)>;
    using DSetPair = std::function<void(int pairIdx, std::string_view key, TextView value)>;
    using DSetRecordPairCount = std::function<void(int recordIdx, int count)>;
    using DSetRecordPair =
        std::function<void(int recordIdx, int pairIdx, std::string_view key, TextView value)>;

    /// One named value of an object: how to write it as text and how to read it back.
    struct SerializableProperty {
        using DSerialize = std::function<Text()>;
        using DDeserialize = std::function<void(TextView serializedValue)>;

        SerializableProperty(std::string key, DSerialize serialize, DDeserialize deserialize)
            : _key(std::move(key)), _serialize(std::move(serialize)), _deserialize(std::move(deserialize)) {}

        std::string _key;
        DSerialize _serialize;
        DDeserialize _deserialize;
    };

    /// An object written and read as one property set. The list is in a fixed order; its
    /// callables may refer to the object and are used only while the object lives.
    class ISerializable {
    public:
        virtual ~ISerializable() = default;
        virtual std::vector<SerializableProperty> GetKeySerializableProperties() = 0;
    };

    /// '#', ';', '=', no null token.
    SimpleDataSerializer();
    /// '#', ';', '=' and the given null token.
    explicit SimpleDataSerializer(Text nullValue);
    /// No record separator (INVALID_SEPARATOR).
    SimpleDataSerializer(char16_t pairSeparator, char16_t keyValueSeparator, Text nullValue);
    SimpleDataSerializer(char16_t recordSeparator, char16_t pairSeparator, char16_t keyValueSeparator,
                         Text nullValue);

    // Core writers and readers. Count setters may be empty; `setPair` is required.

    /// Appends key, separator, then the value, or the token when the value is null (nothing
    /// after the separator when both are null).
    static void SerializeKeyValue(std::string_view key, TextView value, char16_t keyValueSeparator,
                                  TextView nullValue, std::string& builder);
    /// Appends the pairs without clearing the builder; a null key, or a null value without a
    /// token, skips the pair; nothing at all when either getter is empty.
    static void SerializePairs(int pairCount, const DGetKey& getKey, const DGetValue& getValue,
                               char16_t pairSeparator, char16_t keyValueSeparator, TextView nullValue,
                               std::string& builder);
    /// Clears the builder, then writes the records (an empty record keeps its separator);
    /// the empty text when any getter is empty.
    static void SerializeRecords(int recordCount, const DGetPairCount& getPairCount,
                                 const DGetRecordKey& getKey, const DGetRecordValue& getValue,
                                 char16_t recordSeparator, char16_t pairSeparator, char16_t keyValueSeparator,
                                 TextView nullValue, std::string& builder);
    /// The first piece is the key and the second the value; further pieces are dropped.
    static void DeserializeKeyValue(std::string_view text, const DSetKeyValue& setPair,
                                    char16_t keyValueSeparator, TextView nullValue);
    /// Reports the number of pieces (empty ones included), then each pair in text order.
    static void DeserializePairs(std::string_view text, const DSetCount& setPairCount,
                                 const DSetPair& setPair, char16_t pairSeparator, char16_t keyValueSeparator,
                                 TextView nullValue);
    static void DeserializeRecords(std::string_view text, const DSetCount& setRecordCount,
                                   const DSetRecordPairCount& setPairCount, const DSetRecordPair& setPair,
                                   char16_t recordSeparator, char16_t pairSeparator,
                                   char16_t keyValueSeparator, TextView nullValue);

    // Instance forms, with the instance's separators and token; the writers return the text.
    std::string SerializePairs(int pairCount, const DGetKey& getKey, const DGetValue& getValue);
    std::string SerializeRecords(int recordCount, const DGetPairCount& getPairCount,
                                 const DGetRecordKey& getKey, const DGetRecordValue& getValue);
    void DeserializePairs(std::string_view text, const DSetCount& setPairCount,
                          const DSetPair& setPair) const;
    void DeserializeRecords(std::string_view text, const DSetCount& setRecordCount,
                            const DSetRecordPairCount& setPairCount, const DSetRecordPair& setPair) const;

    /// The properties as pairs, in list order; a given separator overrides the instance's.
    std::string SerializeProperties(const std::vector<SerializableProperty>& properties,
                                    std::optional<char16_t> pairSeparator = std::nullopt,
                                    std::optional<char16_t> keyValueSeparator = std::nullopt);
    /// Hands pair i of the text to property i, by position (the key in the text is not
    /// consulted); pairs beyond the list are ignored. An exception thrown by a property's
    /// reader is logged as two errors and reading goes on with the next pair.
    void DeserializeProperties(const std::vector<SerializableProperty>& properties, std::string_view text,
                               std::optional<char16_t> pairSeparator = std::nullopt,
                               std::optional<char16_t> keyValueSeparator = std::nullopt) const;

    /// The object's property set, written by a new default instance.
    static std::string Serialize(ISerializable& obj);
    /// A new T filled from the text by a new default instance.
    template <class T>
    static T Deserialize(std::string_view text) {
        static_assert(std::is_base_of_v<ISerializable, T> && std::is_default_constructible_v<T>);
        T item;
        SimpleDataSerializer().DeserializeProperties(item.GetKeySerializableProperties(), text);
        return item;
    }

    /// Each item's property set (';' and '=' unless given), the list separator (U+00AC unless
    /// given) between items; an empty list gives the empty text.
    template <class T>
    static std::string SerializeList(std::span<T> items, std::optional<char16_t> pairSeparator = std::nullopt,
                                     std::optional<char16_t> keyValueSeparator = std::nullopt,
                                     std::optional<char16_t> listSeparator = std::nullopt) {
        static_assert(std::is_base_of_v<ISerializable, std::remove_const_t<T>>);
        return SerializeListOf(
            items.size(), [&](std::size_t i) -> ISerializable& { return items[i]; }, pairSeparator,
            keyValueSeparator, listSeparator);
    }
    /// One new T per piece cut at the list separator (empty pieces included); the empty text
    /// gives an empty list.
    template <class T>
    static std::vector<T> DeserializeList(std::string_view text,
                                          std::optional<char16_t> pairSeparator = std::nullopt,
                                          std::optional<char16_t> keyValueSeparator = std::nullopt,
                                          std::optional<char16_t> listSeparator = std::nullopt) {
        static_assert(std::is_base_of_v<ISerializable, T> && std::is_default_constructible_v<T>);
        std::vector<T> items;
        if (text.empty())
            return items;
        const std::string separator = SeparatorText(listSeparator.value_or(DEFAULT_LIST_SEPARATOR));
        items.resize(CountPieces(text, separator));
        ForEachPiece(text, separator, [&](int i, std::string_view piece) {
            SimpleDataSerializer().DeserializeProperties(
                items[static_cast<std::size_t>(i)].GetKeySerializableProperties(), piece, pairSeparator,
                keyValueSeparator);
        });
        return items;
    }

    char16_t recordSeparator() const { return _recordSeparator; }
    char16_t pairSeparator() const { return _pairSeparator; }
    char16_t keyValueSeparator() const { return _keyValueSeparator; }
    const Text& nullValue() const { return _nullValue; }

private:
    /// The UTF-8 encoding of one separator code unit.
    static std::string SeparatorText(char16_t separator);
    /// Pieces between separators, empty ones included: one more than the separators.
    static std::size_t CountPieces(std::string_view text, std::string_view separator);
    /// Calls fn(index, piece) for every piece in text order, cutting as it goes.
    template <class F>
    static void ForEachPiece(std::string_view text, std::string_view separator, F&& fn) {
        int index = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = separator.empty() ? std::string_view::npos : text.find(separator, start);
            if (end == std::string_view::npos) {
                fn(index, text.substr(start));
                return;
            }
            fn(index++, text.substr(start, end - start));
            start = end + separator.size();
        }
    }
    static std::string SerializeListOf(std::size_t count,
                                       const std::function<ISerializable&(std::size_t)>& item,
                                       std::optional<char16_t> pairSeparator,
                                       std::optional<char16_t> keyValueSeparator,
                                       std::optional<char16_t> listSeparator);

    char16_t _recordSeparator;
    char16_t _pairSeparator;
    char16_t _keyValueSeparator;
    Text _nullValue;
    std::string _sb;
};
