/*
 * Stores log entries in a ring through positions that may run past its end, which `Put` and `At`
 * wrap with a mask. `Append` is the one writer: it drops old entries, writes the new one and
 * brings the positions back into range. `VisitEntries` is the one reader, shared by the handlers,
 * the replay and the text output.
 */
#include "diagnostics/debug/LogBuffer.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/text/NumberText.h"
#include "platform/text/TextUnits.h"

// The mask works only because the length is a power of two: 32 units give mask 31, and position 33
// wraps to 1.
LogBuffer::LogBuffer(EBufferSize bufferSize, bool isShowTimeStamp)
    : _buffer(GetBufferSizeInChars(bufferSize), u'\0'),
      _idxModMask(GetBufferSizeInChars(bufferSize) - 1),
      _isShowTimeStamp(isShowTimeStamp) {
    Clear();
}

std::uint32_t LogBuffer::GetBufferSizeInChars(EBufferSize bufferSize) {
    // The modulo keeps the shift below 32, beyond which shifting a 32-bit value is undefined.
    return std::uint32_t{1} << (static_cast<std::uint32_t>(bufferSize) % 32u);
}

void LogBuffer::Log(std::string_view message, const platform::Object*) {
    Append(LOG_TYPE_MESSAGE, message);
}

void LogBuffer::LogWarning(std::string_view message, const platform::Object*) {
    Append(LOG_TYPE_WARNING, message);
}

void LogBuffer::LogError(std::string_view message, const platform::Object*) {
    Append(LOG_TYPE_ERROR, message);
}

// Old units stay in the ring but are out of reach, since both positions are equal and the marker
// stands at the start.
void LogBuffer::Clear() {
    _firstEntryPos = 0;
    _nextEntryPos = 0;
    Put(0, LOG_TYPE_NULL);
}

void LogBuffer::Append(char16_t type, std::string_view message) {
    std::string stamp;
    std::uint64_t length = platform::Utf16Length(message);
    if (_isShowTimeStamp) {
        stamp = platform::ToText(platform::Time::realTime());
        length += TIME_STAMP_BEGIN.size() + stamp.size() + TIME_STAMP_END.size();
    }
    const std::uint64_t ringLength = _buffer.size();
    // The 4 extra units are the type, the two length halves and the end marker, so a ring of 32
    // holds a text of at most 28 units, time stamp included.
    if (ringLength < length + 4) {
        platform::Log::Error(std::string(LOG_TAG) + "message too long");
        return;
    }
    const auto needed = static_cast<std::uint32_t>(length + 4);
    // Drops whole entries from the oldest on. In a ring of 32, two entries with 10-unit texts fill
    // 26; a third needs 14, and 40 is too many, so the first 13 units go and 27 remain.
    while (_nextEntryPos + needed - _firstEntryPos > ringLength) {
        const char16_t oldest = At(_firstEntryPos);
        _firstEntryPos +=
            IsEntryType(oldest)
                ? 3 + ((static_cast<std::uint32_t>(At(_firstEntryPos + 1)) << 16) | At(_firstEntryPos + 2))
                : 1;
    }

    std::uint32_t pos = _nextEntryPos;
    const auto l = static_cast<std::uint32_t>(length);
    Put(pos++, type);
    // A length of 70000 is stored as 1 and 4464, as 1 * 65536 + 4464.
    Put(pos++, static_cast<char16_t>(l >> 16));
    Put(pos++, static_cast<char16_t>(l & 0xFFFFu));
    auto write = [this, &pos](char16_t unit) { Put(pos++, unit); };
    if (_isShowTimeStamp) {
        platform::ForEachUtf16Unit(TIME_STAMP_BEGIN, write);
        platform::ForEachUtf16Unit(stamp, write);
        platform::ForEachUtf16Unit(TIME_STAMP_END, write);
    }
    platform::ForEachUtf16Unit(message, write);
    _nextEntryPos = pos;
    // The marker is written without moving the position, so the next entry's type replaces it.
    Put(_nextEntryPos, LOG_TYPE_NULL);

    // Keeps the newest position at or above the oldest, as the subtraction above and the reading
    // loop expect. With 13 and 39 in a ring of 32, 39 wraps to 7, which is below 13, and so
    // becomes 39 again. Equal positions can only mean an empty ring, because the marker's unit is
    // never filled by text.
    _firstEntryPos &= _idxModMask;
    _nextEntryPos &= _idxModMask;
    if (_nextEntryPos < _firstEntryPos)
        _nextEntryPos += static_cast<std::uint32_t>(ringLength);
}

// Joins each text from its possibly wrapped units and hands it over as UTF-8, oldest entry first.
template <class F>
void LogBuffer::VisitEntries(F&& visit) const {
    std::u16string text;
    // Bounded by the newest entry as well as by the end marker, so a damaged ring cannot loop.
    for (std::uint32_t pos = _firstEntryPos; pos < _nextEntryPos;) {
        const char16_t type = At(pos);
        if (!IsEntryType(type))
            break;
        const std::uint32_t length = (static_cast<std::uint32_t>(At(pos + 1)) << 16) | At(pos + 2);
        text.clear();
        for (std::uint32_t i = 0; i < length; ++i)
            text += At(pos + 3 + i);
        visit(type, platform::ToUtf8(text));
        pos += 3 + length;
    }
}

void LogBuffer::ForEachEntry(const DOnEntry& onMessage, const DOnEntry& onWarning,
                             const DOnEntry& onError) const {
    VisitEntries([&](char16_t type, const std::string& text) {
        const DOnEntry& handler =
            type == LOG_TYPE_MESSAGE ? onMessage : (type == LOG_TYPE_WARNING ? onWarning : onError);
        // Calling an empty `std::function` would throw.
        if (handler)
            handler(text);
    });
}

void LogBuffer::DumpToKelmoLog(std::string_view logPrefix, bool isClearLog) {
    std::vector<std::pair<platform::LogType, std::string>> entries;
    VisitEntries([&](char16_t type, std::string text) {
        const platform::LogType level = type == LOG_TYPE_MESSAGE   ? platform::LogType::Log
                                        : type == LOG_TYPE_WARNING ? platform::LogType::Warning
                                                                   : platform::LogType::Error;
        entries.emplace_back(level, std::string(logPrefix) + text);
    });
    for (auto& [level, text] : entries)
        platform::Log::Write(level, std::move(text));
    // Clearing after the replay also removes entries that the replay itself fed back into this
    // buffer.
    if (isClearLog)
        Clear();
}

std::string LogBuffer::ToString() {
    _sb.clear();
    VisitEntries([this](char16_t type, const std::string& text) {
        if (type == LOG_TYPE_WARNING)
            _sb += "WARN: ";
        else if (type == LOG_TYPE_ERROR)
            _sb += "ERROR: ";
        _sb += text;
        _sb += '\n';
    });
    return _sb;
}
