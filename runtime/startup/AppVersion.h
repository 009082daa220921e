#pragma once
// AppVersion: the application's version as a value: two to four non-negative integers, read as
// major, minor, build and revision, compared part by part (a missing part comes before any
// present one, so 1.2 < 1.2.0).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class AppVersion {
public:
    /// The version in `text` ("1.2", "1.2.3", "1.2.3.4"); empty for anything else, including a
    /// single number such as the default "0", blanks, signs, or a part past the 32-bit range.
    static std::optional<AppVersion> Parse(std::string_view text);

    std::int32_t major() const { return major_; }
    std::int32_t minor() const { return minor_; }
    /// -1 when the text had no such part.
    std::int32_t build() const { return build_; }
    std::int32_t revision() const { return revision_; }

    std::string ToString() const;

    auto operator<=>(const AppVersion&) const = default;

private:
    std::int32_t major_ = 0;
    std::int32_t minor_ = 0;
    std::int32_t build_ = -1;
    std::int32_t revision_ = -1;
};
