#pragma once
// The engine log. Every message has a type, a stack-trace text (headless: one synthetic
// line naming the context, or empty) and an optional context object. Listeners receive
// each message synchronously on the calling thread, then the log-message event is raised; the
// stderr sink can be switched off.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

class Object;

enum class LogType { Error, Assert, Warning, Log, Exception };

/// "Error", "Assert", "Warning", "Log", "Exception".
std::string_view ToString(LogType type);

struct LogEntry {
    std::string message;
    std::string stackTrace;
    LogType type = LogType::Log;
    /// Instance id of the context object, 0 when none was given.
    std::int32_t contextInstanceId = 0;
};

using LogListener = std::function<void(const LogEntry&)>;

/// The log service; the engine owns one, and the static `Log` facade forwards to it.
class LogService {
public:
    void Write(LogType type, std::string message, const Object* context = nullptr);

    /// Adds a listener; returns its id for `RemoveListener`. Listeners added or removed while
    /// a message is delivered take effect from the next message.
    int AddListener(LogListener listener);
    void RemoveListener(int id);

    /// Raised for every message, after the listeners. A handler that throws ends that raise; the
    /// log swallows the exception (logging it would recurse).
    Event<const LogEntry&>& messageReceived() { return messageReceived_; }

    void SetStderrEnabled(bool enabled) { stderrEnabled_ = enabled; }
    bool stderrEnabled() const { return stderrEnabled_; }

    std::uint64_t CountOf(LogType type) const { return counts_[static_cast<int>(type)]; }

private:
    struct Slot {
        int id;
        LogListener listener;
    };
    std::vector<Slot> listeners_;
    Event<const LogEntry&> messageReceived_;
    int nextId_ = 1;
    bool stderrEnabled_ = true;
    int depth_ = 0;
    std::uint64_t counts_[5] = {};
};

/// Static access to the current engine's log (a process default when no engine runs).
class Log {
public:
    static void Info(std::string message, const Object* context = nullptr);
    static void Warning(std::string message, const Object* context = nullptr);
    static void Error(std::string message, const Object* context = nullptr);
    static void Assert(std::string message, const Object* context = nullptr);
    /// Logs an exception as "Kind: message" with type Exception.
    static void Exception(const std::exception& e, const Object* context = nullptr);
    static void Write(LogType type, std::string message, const Object* context = nullptr);

    /// The current log's message event (see LogService::messageReceived).
    static Event<const LogEntry&>& messageReceived();

    static LogService& Service();
    /// The service the facade forwards to; the engine installs its own and removes it when it ends.
    static void Install(LogService* service);
};

}  // namespace platform
