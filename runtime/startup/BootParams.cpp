/*
 * Builds file addresses below the app package and passes addresses starting with "http" through;
 * boot parameter lookups come back empty.
 */
#include "runtime/startup/BootParams.h"

#include "platform/io/Paths.h"
#include "platform/net/HttpRequest.h"

namespace {

// `from` must not be empty: `begin` would then stay put and the loop never end.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t begin = 0;
    for (std::size_t pos = text.find(from); pos != std::string_view::npos; pos = text.find(from, begin)) {
        out.append(text.substr(begin, pos - begin)).append(to);
        begin = pos + from.size();
    }
    return out.append(text.substr(begin));
}

}  // namespace

const std::string& BootParams::FULL_DATA_PATH() {
    static const std::string path = std::string(PREPEND_FILE_PATH) + platform::Paths::appPackagePath();
    return path;
}

std::optional<std::string> BootParams::GetBootParam(std::string_view value, bool doValidate) {
    (void)value;
    (void)doValidate;
    return std::nullopt;
}

std::string BootParams::ValidateURL(std::string_view url) {
    std::string unescaped = platform::HttpRequest::UnescapeUrl(url);
    if (unescaped.rfind("http", 0) == 0)
        return unescaped;
    std::string address = ReplaceAll(FULL_DATA_PATH(), "%20", " ");
    address.push_back('/');
    return address.append(unescaped);
}
