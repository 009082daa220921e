#pragma once
// Counts the open changes of a save group's key list and calls back when the outermost one
// ends, so that the list is written once. Stands in for the framework's job counter, whose
// interface it follows (`BeginJob`, `EndJob`, end callback run in the call that brings the
// count back to zero, after the count is zero, so the callback may begin new jobs).

#include <functional>
#include <utility>

namespace VeskaEngine::SaveData {

class KeyListChangeCounter {
public:
    explicit KeyListChangeCounter(std::function<void()> onEnd) : _onEnd(std::move(onEnd)) {}

    void BeginJob() { ++_count; }
    /// Nothing without an open job.
    void EndJob() {
        if (_count <= 0)
            return;
        if (--_count > 0)
            return;
        if (_onEnd)
            _onEnd();
    }
    bool _pHasJobs() const { return _count > 0; }

private:
    int _count = 0;
    std::function<void()> _onEnd;
};

}  // namespace VeskaEngine::SaveData
