#include "platform/device/UrlOpener.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/device/DeviceState.h"

namespace platform {

namespace {
bool IsBlankOrControl(unsigned char c) {
    return c <= 0x20 || c == 0x7F;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The address as it may stand in the log: control characters shown as \xNN, so that a refused
// address cannot forge log lines.
std::string Printable(std::string_view url) {
    std::string out;
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out;
}
}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
    for (const char c : url) {
        if (IsBlankOrControl(static_cast<unsigned char>(c)))
            return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // The authority runs to the first "/", "?" or "#"; the host is what stands between any
    // "user@" and any ":port" in it.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    return !authority.substr(0, authority.find(':')).empty();
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Error("Refused to open \"" + Printable(url) +
                   "\": only http and https addresses with a host can be opened");
        return false;
    }
    Log::Info("Opening " + std::string(url));
    DeviceState::Current().openedUrls.emplace_back(url);
    return true;
}

const std::vector<std::string>& UrlOpener::opened() {
    return DeviceState::Current().openedUrls;
}

}  // namespace platform
