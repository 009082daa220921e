#pragma once
// VeskaEngine::JobCounter: counts outstanding pieces of work and calls back when the first one
// begins and when the last one ends. Jobs may nest or overlap. Each BeginJob may hand in a
// callback that runs when the current batch (everything begun since the count was last zero)
// has ended; those run, in the order given, before the counter's own end callback. A batch
// callback that begins a job starts a new batch before the ending batch's end callback runs.

#include <functional>
#include <vector>

namespace VeskaEngine {

class JobCounter {
public:
    using Callback = std::function<void()>;

    JobCounter(Callback onBegin, Callback onEnd);
    explicit JobCounter(Callback onEnd);

    /// Opens a job; `onEnd` (when given) joins the current batch's end callbacks.
    void BeginJob(Callback onEnd = {});
    /// Closes a job; does nothing when none is open.
    void EndJob();
    bool _pHasJobs() const { return _count > 0; }

private:
    int _count = 0;
    Callback _onBegin;
    Callback _onEnd;
    std::vector<Callback> _onNextEnd;
};

}  // namespace VeskaEngine
