#pragma once
// Held while code that may run callbacks is on the stack outside the engine's own entry points
// (an event raise): the current engine keeps the memory of objects destroyed meanwhile until the
// outermost such scope ends, so the code in flight never touches freed memory, even when a
// callback destroyed the object that owns it. Nothing when no engine runs.

namespace platform {
class Engine;
}

namespace platform::detail {

class CallbackScope {
public:
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    Engine* engine_;
};

}  // namespace platform::detail
