// The separator serializer: records, pairs and property lists read from arbitrary text with
// separators and a null token taken from the input. Nothing may crash; with three distinct
// separators (no surrogates) and a token free of them, what was read is written and read again
// as the same records of the same pairs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "runtime/savedata/SimpleDataSerializer.h"

using kelmo::fuzz::Require;

namespace {

using Pair = std::pair<std::string, std::optional<std::string>>;
using Records = std::vector<std::vector<Pair>>;

Records Read(const SimpleDataSerializer& serializer, std::string_view text) {
    Records records;
    serializer.DeserializeRecords(
        text, [&](int count) { records.resize(static_cast<std::size_t>(count)); }, [](int, int) {},
        [&](int record, int, std::string_view key, SimpleDataSerializer::TextView value) {
            Require(record >= 0 && static_cast<std::size_t>(record) < records.size(),
                    "record index in range");
            records[static_cast<std::size_t>(record)].emplace_back(
                std::string(key), value ? std::optional<std::string>(std::string(*value)) : std::nullopt);
        });
    return records;
}

std::string Write(SimpleDataSerializer& serializer, const Records& records) {
    return serializer.SerializeRecords(
        static_cast<int>(records.size()),
        [&](int r) { return static_cast<int>(records[static_cast<std::size_t>(r)].size()); },
        [&](int r, int p) -> SimpleDataSerializer::Text {
            return records[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)].first;
        },
        [&](int r, int p) -> SimpleDataSerializer::Text {
            return records[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)].second;
        });
}

// Three text properties, as a saved object has.
struct Item : SimpleDataSerializer::ISerializable {
    std::optional<std::string> a, b, c;
    std::vector<SimpleDataSerializer::SerializableProperty> GetKeySerializableProperties() override {
        auto property = [](const char* key, std::optional<std::string>& slot) {
            return SimpleDataSerializer::SerializableProperty(
                key, [&slot] { return slot; },
                [&slot](SimpleDataSerializer::TextView v) {
                    slot = v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
                });
        };
        return {property("a", a), property("b", b), property("c", c)};
    }
};

char16_t Separator(kelmo::fuzz::Input& input) {
    const std::uint8_t choice = input.Byte();
    if (choice < 0xF0)
        return static_cast<char16_t>(choice);
    return static_cast<char16_t>((input.Byte() << 8) | input.Byte());
}

bool Plain(char16_t c) {
    return c != 0 && (c < 0xD800 || c > 0xDFFF);
}

std::string Utf8(char16_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelmo::fuzz::Input input(data, size);
    const char16_t record = Separator(input);
    const char16_t pair = Separator(input);
    const char16_t keyValue = Separator(input);
    const std::uint8_t tokenChoice = input.Byte();
    std::optional<std::string> token;
    if (tokenChoice & 1)
        token = std::string(input.Piece('\n'));
    const std::string_view text = input.Rest();

    SimpleDataSerializer serializer(record, pair, keyValue, token);
    const Records first = Read(serializer, text);
    const std::string written = Write(serializer, first);
    const Records second = Read(serializer, written);

    bool checkable = Plain(record) && Plain(pair) && Plain(keyValue) && record != pair &&
                     record != keyValue && pair != keyValue;
    if (token) {
        for (char16_t c : {record, pair, keyValue})
            checkable = checkable && token->find(Utf8(c)) == std::string::npos;
    }
    if (checkable) {
        // Pairs with a null value are left out when there is no token to write them as.
        Records expected = first;
        if (!token) {
            for (auto& pairs : expected)
                std::erase_if(pairs, [](const Pair& p) { return !p.second; });
        }
        // An empty key with a null value has no text of its own and is skipped when read.
        for (auto& pairs : expected)
            std::erase_if(pairs, [&](const Pair& p) { return p.first.empty() && !p.second && !token; });
        Require(second == expected, "records read back as written", written);
    }

    // Property lists, with the default separators and with the input's.
    std::vector<Item> items = SimpleDataSerializer::DeserializeList<Item>(text);
    (void)SimpleDataSerializer::SerializeList(std::span<Item>(items));
    std::vector<Item> own = SimpleDataSerializer::DeserializeList<Item>(text, pair, keyValue, record);
    (void)SimpleDataSerializer::SerializeList(std::span<Item>(own), pair, keyValue, record);
    return 0;
}
