/*
 * Copies log messages to a file in the data folder, each with at most one stack line. Waking
 * subscribes to the log and opens the file; messages then pass through OnLogEntry and OnLog to
 * WriteToLogFile, and buffered bytes are flushed late in every frame, or at once after an
 * exception. The stream pointer is the shared state: while it is null, writing, flushing and
 * closing do nothing, which covers a missing folder, a failed open or write, and a finished log.
 */
#include "diagnostics/debug/DebugLogSerializer.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Delegate.h"
#include "platform/io/Paths.h"

KELMO_REGISTER_TYPE(DebugLogSerializer)

std::string DebugLogSerializer::_sLogFilePathValue;

namespace {

// The second line of a stack trace: between its first and second line feed, or to its end.
std::string_view StackLine(std::string_view stacktrace) {
    // "A\nB\nC" and "A\nB" both give "B"; "A" and "A\n" give an empty view, which WriteToLogFile
    // leaves out. The result points into the caller's text.
    const std::size_t first = stacktrace.find('\n');
    if (first == std::string_view::npos)
        return {};
    const std::string_view rest = stacktrace.substr(first + 1);
    return rest.substr(0, rest.find('\n'));
}

}  // namespace

DebugLogSerializer::~DebugLogSerializer() {
    // An engine torn down without destroying its objects: close without a closing record.
    CloseFile();
}

void DebugLogSerializer::OnWake() {
    const std::string& folder = platform::Paths::persistentDataPath();
    _sLogFilePathValue = folder + std::string(LOG_FILE_NAME);
    // Logged before subscribing, so this message does not come back through OnLogEntry.
    platform::Log::Info(std::string(LOG_TAG) + "Log file path: " + _sLogFilePathValue);
    platform::Log::messageReceived() +=
        platform::Delegate<void(const platform::LogEntry&)>(*this, &DebugLogSerializer::OnLogEntry);
    _isSubscribed = true;
    // Without a data folder the path would point at the file-system root: no copy then.
    if (folder.empty())
        return;

    // The previous run's copy is kept, so the log of a run that crashed survives the next start.
    std::error_code error;
    if (std::filesystem::exists(_sLogFilePathValue, error)) {
        const std::string previous = folder + std::string(PREVIOUS_LOG_FILE_NAME);
        // If the rename fails, the open below still truncates the old file. The warning reaches
        // OnLog while the stream is null, so it is not in the copy.
        std::filesystem::rename(_sLogFilePathValue, previous, error);
        if (error)
            platform::Log::Warning(std::string(LOG_TAG) +
                                   "Could not keep the previous log file: " + error.message());
    }
    _logFileStream = std::fopen(_sLogFilePathValue.c_str(), "wb");
}

void DebugLogSerializer::OnLogEntry(const platform::LogEntry& entry) {
    OnLog(entry.message, entry.stackTrace, entry.type);
}

void DebugLogSerializer::OnLog(std::string_view message, std::string_view stacktrace,
                               platform::LogType type) {
    WriteToLogFile(message, StackLine(stacktrace));
    // The stream is tested after the write because a failed write closes it.
    if (type == platform::LogType::Exception && _logFileStream != nullptr) {
        WriteToLogFile("Exception detected! Flushing log file!", {});
        Flush();
    }
}

void DebugLogSerializer::WriteToLogFile(std::string_view newMessage, std::string_view stackTrace) {
    if (_logFileStream == nullptr)
        return;
    Write(newMessage);
    Write(NEW_LINE);
    if (!stackTrace.empty()) {
        Write(stackTrace);
        Write(NEW_LINE);
    }
    Write(NEW_LINE);
}

// Whichever of quit and destroy comes first writes the closing record; the second finds a null
// stream and adds nothing.
void DebugLogSerializer::FinaliseLog(std::string_view endOfFile) {
    if (_logFileStream == nullptr)
        return;
    WriteToLogFile("External Message Handler destroyed [" + std::string(endOfFile) + "]", {});
    Flush();
    CloseFile();
}

void DebugLogSerializer::OnLateFrame() {
    Flush();
    if (_isFailureToReport) {
        // Cleared before logging, so one failure gives one warning. That warning re-enters OnLog,
        // where the null stream drops it.
        _isFailureToReport = false;
        platform::Log::Warning(std::string(LOG_TAG) +
                               "Writing the log file failed; the copy stops: " + _sLogFilePathValue);
    }
}

void DebugLogSerializer::OnAppFocus(bool focused) {
    if (focused && _logFileStream != nullptr) {
        WriteToLogFile("Application was paused!", {});
        Flush();
    }
}

void DebugLogSerializer::OnAppQuit() {
    FinaliseLog("ApplicationQuit");
}

void DebugLogSerializer::OnDestroy() {
    FinaliseLog("Destroy");
    if (_isSubscribed) {
        // Must name the same object and method as the subscription in OnWake; otherwise the log
        // would keep a delegate to a destroyed object.
        platform::Log::messageReceived() -=
            platform::Delegate<void(const platform::LogEntry&)>(*this, &DebugLogSerializer::OnLogEntry);
        _isSubscribed = false;
    }
}

void DebugLogSerializer::Write(std::string_view bytes) {
    if (_logFileStream == nullptr || bytes.empty())
        return;
    // A short count means failure. The remaining Write calls of the same record then see a null
    // stream and skip.
    if (std::fwrite(bytes.data(), 1, bytes.size(), _logFileStream) != bytes.size())
        CloseAfterFailure();
}

void DebugLogSerializer::Flush() {
    if (_logFileStream != nullptr && std::fflush(_logFileStream) != 0)
        CloseAfterFailure();
}

void DebugLogSerializer::CloseAfterFailure() {
    CloseFile();
    // Only flagged here, since this can run inside the log handler; OnLateFrame reports it.
    _isFailureToReport = true;
}

void DebugLogSerializer::CloseFile() {
    if (_logFileStream != nullptr) {
        std::FILE* file = _logFileStream;
        _logFileStream = nullptr;
        std::fclose(file);
    }
}
