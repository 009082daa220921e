/*
 * Collects log entries through a listener on the log service, from construction to destruction,
 * and answers searches and counts over what arrived. The stderr setting belongs to the shared
 * service, so it is saved at the start and put back at the end.
 */
#include "tests/support/LogCapture.h"

namespace kelmo::test {

LogCapture::LogCapture(bool quiet) {
    auto& service = platform::Log::Service();
    // Read before it is changed: a capture nested in a quiet one then restores "off", not "on".
    previousStderr_ = service.stderrEnabled();
    if (quiet)
        service.SetStderrEnabled(false);
    // The listener keeps `this`, so the object must not move while it is registered, and the
    // destructor must remove it before entries_ goes away.
    listenerId_ = service.AddListener([this](const platform::LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
    auto& service = platform::Log::Service();
    service.RemoveListener(listenerId_);
    service.SetStderrEnabled(previousStderr_);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : entries_) {
        if (e.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

bool LogCapture::Contains(platform::LogType type, std::string_view text) const {
    for (const auto& e : entries_) {
        if (e.type == type && e.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::size_t LogCapture::Count(platform::LogType type) const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        n += e.type == type;
    return n;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (const auto& e : entries_) {
        out += "[";
        out += platform::ToString(e.type);
        out += "] " + e.message + "\n";
    }
    return out;
}

}  // namespace kelmo::test
