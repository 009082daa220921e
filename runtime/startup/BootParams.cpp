#include "runtime/startup/BootParams.h"

#include "platform/io/Paths.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes its byte; a "%" without two hex digits stays as it is.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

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
    std::string unescaped = Unescape(url);
    if (unescaped.rfind("http", 0) == 0) return unescaped;
    std::string address = ReplaceAll(FULL_DATA_PATH(), "%20", " ");
    address.push_back('/');
    return address.append(unescaped);
}
