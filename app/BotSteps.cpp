/*
 * Runs a list of steps in order, driven by one Tick before each frame: a step begins, is tested,
 * acts while its test fails, and gives way to the next once the test holds. next_, begun_ and
 * framesInStep_ together say where the script stands. Finished and OutOfBudget are final, as Tick
 * does nothing outside Running.
 */
#include "app/BotSteps.h"

#include "app/Narration.h"

namespace kelmo::app {

namespace {
std::string StepName(std::size_t index, std::size_t count, const std::string& goal) {
    return "step " + std::to_string(index + 1) + " of " + std::to_string(count) + " ('" + goal + "')";
}
}  // namespace

// Needs next_ to be a valid index, which Tick checks before calling.
void BotSteps::Begin() {
    begun_ = true;
    framesInStep_ = 0;
    WriteBotLine(StepName(next_, steps_.size(), steps_[next_].goal) + " begins");
    if (steps_[next_].begin)
        steps_[next_].begin();
}

void BotSteps::Tick() {
    // Only a failing test or a final state leaves the loop, so steps whose tests already hold end
    // within one frame.
    while (state_ == State::Running) {
        if (next_ >= steps_.size()) {
            state_ = State::Finished;
            WriteBotLine("the script is done");
            return;
        }
        if (!begun_)
            Begin();
        BotStep& step = steps_[next_];
        // A step without a test cannot end by itself and runs until its budget is spent.
        if (!step.done || !step.done()) {
            // The test comes before the budget: 600 frames allow 600 frames of acting, and the
            // 601st tick still tests once before it stops the script.
            if (framesInStep_ >= step.frameBudget) {
                state_ = State::OutOfBudget;
                WriteBotLine(StepName(next_, steps_.size(), step.goal) + " ran out of its " +
                             std::to_string(step.frameBudget) + " frames; the script stops here");
                return;
            }
            ++framesInStep_;
            if (step.act)
                step.act();
            return;
        }
        WriteBotLine(StepName(next_, steps_.size(), step.goal) + " done after " +
                     std::to_string(framesInStep_) + " frames");
        ++next_;
        begun_ = false;
    }
}

std::string BotSteps::currentGoal() const {
    return next_ < steps_.size() ? steps_[next_].goal : std::string();
}

std::string BotSteps::Summary() const {
    const std::string count = std::to_string(steps_.size());
    switch (state_) {
        case State::Finished:
            return "finished: " + count + " of " + count + " steps";
        case State::OutOfBudget:
            return "stopped at " + StepName(next_, steps_.size(), steps_[next_].goal) + ": out of its " +
                   std::to_string(steps_[next_].frameBudget) + " frames";
        case State::Running:
            break;
    }
    return "stopped at the frame cap during " + (next_ < steps_.size()
                                                     ? StepName(next_, steps_.size(), steps_[next_].goal)
                                                     : std::string("the end"));
}

}  // namespace kelmo::app
