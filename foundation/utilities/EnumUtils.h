#pragma once
// VeskaEngine::EnumUtils: enumeration member tests and parsing over the members an enum names
// with KELMO_ENUM. An input is taken by its text form (a text as it is, a number in decimal, a
// member of the enumeration by its name).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/extensions/GeneralExtensions.h"
#include "platform/reflect/ValueType.h"
#include "platform/text/NumberParse.h"

namespace VeskaEngine {

class EnumUtils {
public:
    EnumUtils() = default;

    /// True when the input's text is the name of a member (exact; numbers do not count).
    template <class EnumType, class Input>
    static bool EnumHasValue(const Input& input) {
        std::int64_t ignored = 0;
        return platform::EnumTraits<EnumType>::Info().TryParse(TextOf(input), ignored);
    }

    /// Parses the input's text as a member name, a number (also one that names no member), or
    /// names and numbers joined by "," (combined as flags); blanks around each piece are
    /// ignored, names are case-sensitive. False when the text does not parse.
    template <class EnumType, class Input>
    static bool ToEnum(const Input& input, EnumType& value) {
        const std::optional<std::int64_t> parsed =
            Parse(platform::EnumTraits<EnumType>::Info(), TextOf(input));
        if (!parsed)
            return false;
        value = static_cast<EnumType>(*parsed);
        return true;
    }

private:
    template <class Input>
    static std::string TextOf(const Input& input) {
        if constexpr (std::is_enum_v<Input>) {
            const auto number = static_cast<std::int64_t>(input);
            const std::string_view name = platform::EnumTraits<Input>::Info().NameOf(number);
            return name.empty() ? platform::ToText(number) : std::string(name);
        } else {
            return Extensions::detail::TextOf(input);
        }
    }

    static std::optional<std::int64_t> Parse(const platform::EnumInfo& info, std::string_view text) {
        if (platform::TrimParseWhiteSpace(text).empty())
            return std::nullopt;
        std::int64_t combined = 0;
        while (true) {
            const std::size_t comma = text.find(',');
            const std::string_view piece = platform::TrimParseWhiteSpace(text.substr(0, comma));
            std::int64_t value = 0;
            if (!piece.empty() &&
                (piece[0] == '-' || piece[0] == '+' || (piece[0] >= '0' && piece[0] <= '9'))) {
                const std::optional<std::int64_t> number = platform::TryParseInt64(piece);
                if (!number)
                    return std::nullopt;
                value = *number;
            } else if (!info.TryParse(piece, value)) {
                return std::nullopt;
            }
            combined |= value;
            if (comma == std::string_view::npos)
                return combined;
            text.remove_prefix(comma + 1);
        }
    }
};

}  // namespace VeskaEngine
