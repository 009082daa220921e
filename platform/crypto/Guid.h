#pragma once
// A 128-bit globally unique identifier. Its text form is 32 lowercase hex digits in groups of
// 8, 4, 4, 4 and 12 joined by hyphens ("0f8fad5b-d9cb-469f-a165-70867728950e"), the bytes in
// text order.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    /// The all-zero GUID.
    constexpr Guid() = default;
    constexpr explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

    /// A new random (version 4) GUID.
    static Guid NewGuid();
    /// Reads the hyphenated form, optionally in braces or parentheses, or the 32 digits alone;
    /// hex digits of either case, surrounding white space allowed.
    static std::optional<Guid> TryParse(std::string_view text);
    /// Throws FormatError when the text is not a GUID.
    static Guid Parse(std::string_view text);

    const Bytes& bytes() const { return bytes_; }
    bool IsEmpty() const { return *this == Guid(); }
    /// The hyphenated lowercase form.
    std::string ToString() const;

    constexpr auto operator<=>(const Guid&) const = default;

private:
    Bytes bytes_{};
};

}  // namespace platform
