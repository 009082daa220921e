#pragma once
// IScreenTransitionManager: what an exiting screen reports to the transition of the flow it is
// shown in. An exit begins one exit job and one block job; the exit job ends when the exit
// completes, the block job at the exit's soft point (when its blocking tweens have ended).

class IScreenTransitionManager {
public:
    virtual ~IScreenTransitionManager() = default;

    virtual void BeginExitScreenJob() = 0;
    virtual void EndExitScreenJob() = 0;
    virtual void BeginBlockNextScreenJob() = 0;
    virtual void EndBlockNextScreenJob() = 0;
};
