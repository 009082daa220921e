#pragma once
// Held while code that may run callbacks is on the stack outside the engine's own entry points
// (an event raise, a routine step): the running engine keeps the memory of objects destroyed
// meanwhile until the outermost such scope ends, so the code in flight never touches freed
// memory, even when a callback destroyed the object that owns it. Nothing when no engine runs.

namespace platform::detail {

/// The running engine, as the scopes see it; it installs itself for its lifetime.
class CallbackKeeper {
public:
    static CallbackKeeper* Current() noexcept;

protected:
    CallbackKeeper() = default;
    virtual ~CallbackKeeper() = default;
    static void Install(CallbackKeeper* keeper) noexcept;

    virtual void EnterCallbacks() = 0;
    virtual void LeaveCallbacks() = 0;

private:
    friend class CallbackScope;
};

class CallbackScope {
public:
    CallbackScope() : keeper_(CallbackKeeper::Current()) {
        if (keeper_)
            keeper_->EnterCallbacks();
    }
    ~CallbackScope() {
        if (keeper_)
            keeper_->LeaveCallbacks();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    CallbackKeeper* keeper_;
};

}  // namespace platform::detail
