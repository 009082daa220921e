#pragma once
// LogBuffer: the most recent log entries in one fixed ring of UTF-16 code units whose length is
// a power of two. New entries push out the oldest; the buffer can replay its entries to the
// engine log or render them as text. It does not listen to the engine log by itself: its owner
// feeds it.
//
// Entry layout from an entry position p (every index reduced modulo the ring length, so an entry
// may wrap past the end): type ('M', 'W' or 'E'), the high and the low 16 bits of the text length
// L, then the L units of the text ("@" + time stamp + ": " + message when stamps are on). The unit
// after the newest entry is always 'N'. After construction nothing allocates except the texts
// handed out when reading and the stamp text when stamps are on.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Object;
}

class LogBuffer {
public:
    static constexpr std::string_view LOG_TAG = "[LogBuffer] ";
    static constexpr char16_t LOG_TYPE_NULL = u'N';
    static constexpr char16_t LOG_TYPE_MESSAGE = u'M';
    static constexpr char16_t LOG_TYPE_WARNING = u'W';
    static constexpr char16_t LOG_TYPE_ERROR = u'E';
    static constexpr std::string_view TIME_STAMP_BEGIN = "@";
    static constexpr std::string_view TIME_STAMP_END = ": ";

    /// The ring length as a power of two: 2 to the power of the value code units.
    enum class EBufferSize {
        ZERO = 0,
        TEST = 5,
        _1K = 10,
        _2K = 11,
        _4K = 12,
        _8K = 13,
        _16K = 14,
        _32K = 15,
        _64K = 16,
        _128K = 17,
        _256K = 18,
        _512K = 19,
        _1M = 20,
        _2M = 21,
        _4M = 22,
        _8M = 23,
        _16M = 24,
        _32M = 25,
        _64M = 26,
        _128M = 27,
        _256M = 28,
        _512M = 29,
    };

    using DOnEntry = std::function<void(const std::string& text)>;

    LogBuffer(EBufferSize bufferSize, bool isShowTimeStamp);

    /// 2 to the power of the value (taken modulo 32).
    static std::uint32_t GetBufferSizeInChars(EBufferSize bufferSize);

    /// Appends an entry of type 'M', 'W' or 'E'; the context is ignored. An entry that cannot fit
    /// even in the empty ring is refused with the error "[LogBuffer] message too long".
    void Log(std::string_view message, const platform::Object* context = nullptr);
    void LogWarning(std::string_view message, const platform::Object* context = nullptr);
    void LogError(std::string_view message, const platform::Object* context = nullptr);

    /// Empties the ring.
    void Clear();

    /// Calls the handler of each entry's type with its full text, oldest first; a missing handler
    /// skips those entries. The handlers must not append to this buffer.
    void ForEachEntry(const DOnEntry& onMessage, const DOnEntry& onWarning, const DOnEntry& onError) const;

    /// Sends every entry to the engine log at its own level as `logPrefix` + its text, then clears
    /// the ring when `isClearLog` is set. The entries are read before the first is sent, so a
    /// buffer fed from the engine log replays each of its entries once.
    void DumpToKelmoLog(std::string_view logPrefix = {}, bool isClearLog = false);

    /// One line per entry, oldest first, warnings prefixed "WARN: " and errors "ERROR: ", each
    /// followed by "\n".
    std::string ToString();

private:
    void Append(char16_t type, std::string_view message);
    void Put(std::uint32_t pos, char16_t unit) { _buffer[pos & _idxModMask] = unit; }
    char16_t At(std::uint32_t pos) const { return _buffer[pos & _idxModMask]; }
    static bool IsEntryType(char16_t unit) {
        return unit == LOG_TYPE_MESSAGE || unit == LOG_TYPE_WARNING || unit == LOG_TYPE_ERROR;
    }
    template <class F>
    void VisitEntries(F&& visit) const;

    std::vector<char16_t> _buffer;
    std::uint32_t _idxModMask;
    bool _isShowTimeStamp;
    std::uint32_t _firstEntryPos = 0;
    std::uint32_t _nextEntryPos = 0;
    std::string _sb;
};
