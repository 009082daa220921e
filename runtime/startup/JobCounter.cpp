#include "runtime/startup/JobCounter.h"

#include <utility>

namespace VeskaEngine {

JobCounter::JobCounter(Callback onBegin, Callback onEnd) : _onBegin(std::move(onBegin)), _onEnd(std::move(onEnd)) {}

JobCounter::JobCounter(Callback onEnd) : _onEnd(std::move(onEnd)) {}

void JobCounter::BeginJob(Callback onEnd) {
    if (_count == 0) {
        _onNextEnd.clear();
        if (_onBegin) _onBegin();
    }
    if (onEnd) _onNextEnd.push_back(std::move(onEnd));
    ++_count;
}

void JobCounter::EndJob() {
    if (_count <= 0) return;
    if (--_count > 0) return;
    // Taken out first: a callback may begin a new batch, whose callbacks must wait for its end.
    std::vector<Callback> ending = std::move(_onNextEnd);
    _onNextEnd.clear();
    for (const Callback& callback : ending) callback();
    if (_onEnd) _onEnd();
}

}  // namespace VeskaEngine
