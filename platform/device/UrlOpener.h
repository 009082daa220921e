#pragma once
// UrlOpener: opens a web address in the system's browser. Only http and https addresses with a
// host are opened, and none holding a blank or a control character; anything else (files,
// scripts, other schemes, a text without a scheme) is refused with a logged error, so that
// text from content or the network never makes the device open something else. Headless, an
// opened address is logged and recorded.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UrlOpener {
public:
    /// True for an address `Open` opens: "http://" or "https://" (scheme in any case), a
    /// non-empty host, and no blank or control character anywhere.
    static bool IsOpenable(std::string_view url);
    /// Opens `url` and returns true; refuses it (logged error, false) when it is not openable.
    static bool Open(std::string_view url);
    /// The addresses opened so far, in order.
    static const std::vector<std::string>& opened();
};

}  // namespace platform
