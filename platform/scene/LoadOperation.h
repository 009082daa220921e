#pragma once
// LoadOperation: an engine operation that completes over frames (an asynchronous scene load
// or unload, releasing unused assets). Its progress runs from 0 to 1; `done()` turns true and
// `completed` is raised once, in the frame phase where the operation takes effect.

#include <memory>

#include "platform/core/Event.h"

namespace platform {

class LoadOperation {
public:
    float progress() const { return progress_; }
    bool done() const { return done_; }
    /// Raised once when the operation completes; subscribing after that raises nothing.
    Event<LoadOperation&>& completed() { return completed_; }

    void SetProgress(float progress) { progress_ = progress; }
    /// Marks it done (progress 1) and raises `completed`.
    void Complete();

private:
    float progress_ = 0.0f;
    bool done_ = false;
    Event<LoadOperation&> completed_;
};

using LoadOperationPtr = std::shared_ptr<LoadOperation>;

}  // namespace platform
