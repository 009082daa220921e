#pragma once
// BotSteps: the autoplay bot's script as a machine of steps run one after another. Each step has
// a goal (logged when it begins), an action run once per frame while the step lasts, a test that
// ends it, and a budget of frames: a step that outruns its budget stops the script there, so a
// session that cannot go on ends instead of pushing at nothing until the frame cap.
//
// The host ticks the machine before every frame; the actions only post input (BotHands) and read
// game state, so the game never knows it is being played by a bot.

#include <functional>
#include <string>
#include <vector>

namespace kelmo::app {

struct BotStep {
    std::string goal;
    /// Run once per frame while the step lasts (may be empty).
    std::function<void()> act;
    /// True ends the step; tested before the step acts in a frame.
    std::function<bool()> done;
    int frameBudget = 600;
    /// Run once when the step begins, before its first test (may be empty).
    std::function<void()> begin;
};

class BotSteps {
public:
    enum class State { Running, Finished, OutOfBudget };

    void Add(BotStep step) { steps_.push_back(std::move(step)); }
    /// Before a frame: ends the current step when its test holds (and so on through the steps
    /// whose tests hold at once), then acts for the current one. Logs each step's beginning and
    /// end with the game time.
    void Tick();

    State state() const { return state_; }
    bool running() const { return state_ == State::Running; }
    std::size_t stepsDone() const { return next_; }
    std::size_t stepCount() const { return steps_.size(); }
    /// The goal of the step that runs or ran out of budget; empty once finished.
    std::string currentGoal() const;
    /// "finished: 9 of 9 steps" or "stopped at step 4 of 9 ('...'): out of its 600 frames".
    std::string Summary() const;

private:
    void Begin();

    std::vector<BotStep> steps_;
    std::size_t next_ = 0;
    bool begun_ = false;
    int framesInStep_ = 0;
    State state_ = State::Running;
};

}  // namespace kelmo::app
