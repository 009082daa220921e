/*
 * Turns dotted text into a version and back; one bad part makes the whole parse fail, and absent
 * parts stay -1, which is where printing stops.
 */
#include "runtime/startup/AppVersion.h"

#include <vector>

namespace {

std::optional<std::int32_t> ParsePart(std::string_view part) {
    if (part.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after every digit, so the 64-bit value never grows past about ten times INT32_MAX
        // and cannot overflow, however long the part is.
        if (value > INT32_MAX) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<AppVersion> AppVersion::Parse(std::string_view text) {
    std::vector<std::int32_t> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = text.find('.', begin);
        // With no dot left, npos as the length takes the rest of the text; "1." yields an empty
        // last part, which ParsePart refuses.
        const auto part = ParsePart(text.substr(begin, dot == std::string_view::npos ? dot : dot - begin));
        if (!part || parts.size() == 4) return std::nullopt;
        parts.push_back(*part);
        if (dot == std::string_view::npos) break;
        begin = dot + 1;
    }
    if (parts.size() < 2) return std::nullopt;
    AppVersion version;
    version.major_ = parts[0];
    version.minor_ = parts[1];
    if (parts.size() > 2) version.build_ = parts[2];
    if (parts.size() > 3) version.revision_ = parts[3];
    return version;
}

std::string AppVersion::ToString() const {
    std::string text = std::to_string(major_);
    for (std::int32_t part : {minor_, build_, revision_}) {
        if (part < 0) break;
        text.push_back('.');
        text.append(std::to_string(part));
    }
    return text;
}
