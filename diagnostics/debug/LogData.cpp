/*
 * Copies each accepted message into a recycled line record and tells listeners through events. A
 * message passes the pause and filter checks, takes a free line or the oldest one, is filled in
 * and then announced. Removal events go out while the line still holds its old text.
 */
#include "diagnostics/debug/LogData.h"

#include <algorithm>

#include "platform/text/TextUnits.h"

LogData::LogData(int poolSize, int partMessageLength)
    : _lines(
          std::max(poolSize, 0),
          [this] {
              // Runs while `_lines` is being built, so `_ownedLines` must stay declared before it
              // in the class.
              _ownedLines.push_back(std::make_unique<Line>());
              return _ownedLines.back().get();
          },
          nullptr),
      _partMessageLength(partMessageLength) {}

const LogData::ILine* LogData::_pLastLine() const {
    const auto* last = _lines.ActiveList().Last();
    return last != nullptr ? last->Value() : nullptr;
}

void LogData::OnLog(std::string_view message, std::string_view stackTrace, platform::LogType type) {
    if (_isLoggingPaused || (_lineFilter && !_lineFilter(message, stackTrace, type)))
        return;
    Line* line = _lines.Allocate();
    if (line == nullptr) {
        if (_lines.ActiveCount() == 0)
            return;
        _lines.FreeOldest(1);
        line = _lines.Allocate();
        _pOnLineRemoved.Raise(*line);
    }
    line->_fullMessage.assign(message);
    line->_stackTrace.assign(stackTrace);
    line->_logType = type;
    // Clamped before the cast: a length of -1 would otherwise become a huge limit and keep the
    // whole message.
    const std::size_t limit = static_cast<std::size_t>(std::max(_partMessageLength, 0));
    line->_partMessage.assign(message.substr(0, platform::Utf16PrefixBytes(message, limit)));
    _pOnLineAdded.Raise(*line);
}

void LogData::Reset() {
    if (!_pOnLineRemoved.empty()) {
        _lines.ActiveObjects([this](Line* line) { _pOnLineRemoved.Raise(*line); });
    }
    _lines.FreeAll();
}
