/*
 * Turns each message into a LogEntry, counts it by type, prints it to stderr if enabled, then
 * delivers it to the listeners and last to the message event. The static Log functions all go
 * through Log::Service(), which picks the installed service or a default built on first use.
 * Delivery nests when a listener logs, and the service's depth counter bounds that nesting.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/Errors.h"
#include "platform/core/Object.h"

namespace platform {

namespace {
LogService* g_installed = nullptr;

LogService& DefaultService() {
    static LogService service;
    return service;
}
}  // namespace

std::string_view ToString(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void LogService::Write(LogType type, std::string message, const Object* context) {
    LogEntry entry;
    entry.message = std::move(message);
    entry.type = type;
    if (context) {
        entry.contextInstanceId = context->InstanceId();
        entry.stackTrace = "at " + context->ToString() + "\n";
    }
    // The enum value is the index, so counts_ needs one slot per LogType enumerator. Counting
    // precedes the depth check, so undelivered messages count too.
    counts_[static_cast<int>(type)]++;
    if (stderrEnabled_) {
        // Passing data() to %s relies on ToString returning views of null-terminated literals.
        std::fprintf(stderr, "[%s] %s\n", ToString(type).data(), entry.message.c_str());
    }
    // A listener that logs must not recurse without bound.
    if (depth_ > 4) return;
    // The outermost write finds depth 0 and nested ones 1 to 4; a sixth level finds 5 and has
    // already returned.
    ++depth_;
    // Iterating a copy keeps the loop valid when a listener adds or removes listeners.
    auto snapshot = listeners_;
    for (auto& slot : snapshot) {
        try {
            slot.listener(entry);
        } catch (...) {
            // A failing listener must not take the log down with it.
        }
    }
    try {
        messageReceived_.Raise(entry);
    } catch (...) {
        // As for listeners: the handler's raise ends, the log goes on.
    }
    --depth_;
}

int LogService::AddListener(LogListener listener) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void LogService::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Slot& s) { return s.id == id; });
}

Event<const LogEntry&>& Log::messageReceived() { return Service().messageReceived(); }

LogService& Log::Service() { return g_installed ? *g_installed : DefaultService(); }
// The pointer is not owned: the service must stay alive until another, or null, is installed.
void Log::Install(LogService* service) { g_installed = service; }

void Log::Write(LogType type, std::string message, const Object* context) {
    Service().Write(type, std::move(message), context);
}
void Log::Info(std::string message, const Object* context) { Write(LogType::Log, std::move(message), context); }
void Log::Warning(std::string message, const Object* context) {
    Write(LogType::Warning, std::move(message), context);
}
void Log::Error(std::string message, const Object* context) { Write(LogType::Error, std::move(message), context); }
void Log::Assert(std::string message, const Object* context) {
    Write(LogType::Assert, std::move(message), context);
}
void Log::Exception(const std::exception& e, const Object* context) {
    Write(LogType::Exception, DescribeException(e), context);
}

}  // namespace platform
