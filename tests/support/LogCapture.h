#pragma once
// Captures the engine log for the life of the object, so a test can assert on messages.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace kelmo::test {

class LogCapture {
public:
    /// Starts capturing; by default the stderr sink is silenced while capturing.
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<platform::LogEntry>& entries() const { return entries_; }
    /// True when some message of the type contains `text`.
    bool Contains(std::string_view text) const;
    bool Contains(platform::LogType type, std::string_view text) const;
    std::size_t Count(platform::LogType type) const;
    void Clear() { entries_.clear(); }
    /// All messages, one per line, for failure output.
    std::string Dump() const;

private:
    std::vector<platform::LogEntry> entries_;
    int listenerId_ = 0;
    bool previousStderr_ = true;
};

}  // namespace kelmo::test
