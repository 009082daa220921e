#pragma once
// DebugLogSerializer: copies every message of the engine log into "KelmoLog.txt" in the
// persistent data folder, so a log can be pulled off a device after a run or a crash. On wake the
// copy of the previous run is kept as "KelmoLog.prev.txt" (replacing an older one) and the new
// copy starts empty.
//
// File format: UTF-8 without a byte-order mark, lines ended by CR LF. One record per message: the
// message, CR LF; the second line of its stack trace and CR LF when that line is not empty; then
// an empty line. Marker records in the same form follow an exception ("Exception detected!
// Flushing log file!"), a regained focus ("Application was paused!") and close the file
// ("External Message Handler destroyed [ApplicationQuit]" or "[Destroy]").
//
// Records reach the file's buffer as they arrive and the disk at each late frame, at once after
// an exception, on focus and at the end. A failed write or flush closes the file and stops the
// copy; one warning about it follows at the next late frame (never from inside the log handler,
// which would recurse).

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class DebugLogSerializer : public platform::Component {
    KELMO_OBJECT(DebugLogSerializer, platform::Component, "DebugLogSerializer")
public:
    static constexpr std::string_view LOG_TAG = "[DebugLogSerializer] ";
    static constexpr std::string_view NEW_LINE = "\r\n";
    static constexpr std::string_view LOG_FILE_NAME = "/KelmoLog.txt";
    static constexpr std::string_view PREVIOUS_LOG_FILE_NAME = "/KelmoLog.prev.txt";

    DebugLogSerializer() = default;
    ~DebugLogSerializer() override;

    /// The full path of the log file; empty until a serializer wakes.
    static const std::string& _sLogFilePath() { return _sLogFilePathValue; }

    /// The log-message handler: writes the message's record (and the exception marker).
    void OnLog(std::string_view message, std::string_view stacktrace, platform::LogType type);
    /// Appends one record; nothing when the file is not open.
    void WriteToLogFile(std::string_view newMessage, std::string_view stackTrace);
    /// Writes the closing record with `endOfFile` in brackets, flushes and closes the file.
    void FinaliseLog(std::string_view endOfFile);

    bool isFileOpen() const { return _logFileStream != nullptr; }

    static void Reflect(platform::TypeBuilder<DebugLogSerializer>&) {}

protected:
    void OnWake() override;
    void OnLateFrame() override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;
    void OnDestroy() override;

private:
    void OnLogEntry(const platform::LogEntry& entry);
    void Write(std::string_view bytes);
    void Flush();
    void CloseAfterFailure();
    void CloseFile();

    static std::string _sLogFilePathValue;
    std::FILE* _logFileStream = nullptr;
    bool _isSubscribed = false;
    bool _isFailureToReport = false;
};

/// A silent stand-in for the engine log: the same entry points, each doing nothing.
class NoDebugLogger {
public:
    NoDebugLogger() = delete;

    template <class M>
    static void Log(const M&) {}
    template <class M>
    static void Log(const M&, const platform::Object*) {}
    template <class M>
    static void LogWarning(const M&) {}
    template <class M>
    static void LogWarning(const M&, const platform::Object*) {}
    template <class M>
    static void LogError(const M&) {}
    template <class M>
    static void LogError(const M&, const platform::Object*) {}
};
