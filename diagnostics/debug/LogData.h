#pragma once
// LogData: the most recent log messages as a fixed pool of line records, for an on-screen log
// view to bind to: a pause switch, an optional filter, and events for each line added and each
// line that leaves the store. A full store recycles its oldest line. It does not listen to the
// engine log by itself: its owner feeds `OnLog`.
//
// Lines are made once, at construction, and live as long as the store; the events hand out the
// line records themselves, so a handler may keep a line to compare it later, but its content
// changes when the line is recycled.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "runtime/pools/ObjectPool.h"

class LogData {
public:
    /// A read-only view of one stored line.
    class ILine {
    public:
        virtual ~ILine() = default;
        virtual const std::string& _pFullMessage() const = 0;
        virtual const std::string& _pStackTrace() const = 0;
        virtual platform::LogType _pLogType() const = 0;
        /// The message cut to the store's part length (UTF-16 code units, never inside a character).
        virtual const std::string& _pPartMessage() const = 0;
    };

    class Line final : public ILine, public VeskaEngine::IObjectPoolFFItem<Line*> {
    public:
        Line() : _listNode(this) {}
        const std::string& _pFullMessage() const override { return _fullMessage; }
        const std::string& _pStackTrace() const override { return _stackTrace; }
        platform::LogType _pLogType() const override { return _logType; }
        const std::string& _pPartMessage() const override { return _partMessage; }
        VeskaEngine::LinkedListNode<Line*>& _pObjectPoolListNode() override { return _listNode; }

    private:
        friend class LogData;
        std::string _fullMessage;
        std::string _stackTrace;
        platform::LogType _logType = platform::LogType::Log;
        std::string _partMessage;
        VeskaEngine::LinkedListNode<Line*> _listNode;
    };

    using Handler = platform::Event<const ILine&>::Handler;
    /// True keeps the message.
    using DLineFilter =
        std::function<bool(std::string_view message, std::string_view stackTrace, platform::LogType)>;

    /// Iterates the stored lines, oldest first.
    class Iterator {
    public:
        explicit Iterator(const VeskaEngine::LinkedListNode<Line*>* node) : _node(node) {}
        const ILine& operator*() const { return *_node->Value(); }
        Iterator& operator++() {
            _node = _node->Next();
            return *this;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        const VeskaEngine::LinkedListNode<Line*>* _node;
    };

    LogData(int poolSize, int partMessageLength);
    LogData(const LogData&) = delete;
    LogData& operator=(const LogData&) = delete;

    bool _pIsLoggingPaused() const { return _isLoggingPaused; }
    void _pIsLoggingPaused(bool value) { _isLoggingPaused = value; }
    /// None (an empty function) keeps every message.
    void _pLineFilter(DLineFilter filter) { _lineFilter = std::move(filter); }
    /// The newest line, or null when the store is empty.
    const ILine* _pLastLine() const;

    /// Stores the message unless paused or filtered out: in a free line, or else in the oldest
    /// one after `_pOnLineRemoved` has been raised for it. A pool of size 0 stores nothing.
    void OnLog(std::string_view message, std::string_view stackTrace, platform::LogType type);
    /// The same for an entry of the engine log (to subscribe to its message event).
    void OnLog(const platform::LogEntry& entry) { OnLog(entry.message, entry.stackTrace, entry.type); }

    /// Raises `_pOnLineRemoved` for every stored line, oldest first, then empties the store.
    void Reset();

    Iterator begin() const { return Iterator(_lines.ActiveList().First()); }
    Iterator end() const { return Iterator(nullptr); }

    platform::Event<const ILine&> _pOnLineAdded;
    platform::Event<const ILine&> _pOnLineRemoved;

private:
    std::vector<std::unique_ptr<Line>> _ownedLines;
    VeskaEngine::ObjectPoolFF<Line*> _lines;
    int _partMessageLength;
    bool _isLoggingPaused = false;
    DLineFilter _lineFilter;
};
