#pragma once
// ScreenTransition: the two-stage move of one flow from its current screen to the next.
// - OUT: the outgoing screen and its layers that the incoming screen does not share exit
//   together; the stage ends when every one of them has reached its soft exit (each exit
//   shown in this flow holds one block job until then).
// - IN: the incoming screen and its layers that are not kept show together; the stage ends
//   when every show has completed, and then the completion callback runs. A screen that refuses
//   its show (it is shown by another flow) counts as done at once.
// Layers both screens own ("kept") stay on screen throughout. `Modify` retargets a running OUT
// stage; `Cancel` abandons a running IN stage. A transition belongs to one flow for its life
// and reaches it through a weak handle; everything runs synchronously inside the calls and the
// screens' tween ends.

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "runtime/startup/JobCounter.h"
#include "ui/screens/IScreenTransitionManager.h"
#include "ui/screens/ScreenBase.h"

class ScreenFlow;

class ScreenTransition : public IScreenTransitionManager {
public:
    using Callback = ScreenBase<>::Callback;
    enum class EStage { NULL_ = 0, OUT = 1, IN = 2 };

    /// `owner` is the flow this transition moves; it must be held by a `std::shared_ptr`.
    explicit ScreenTransition(std::weak_ptr<ScreenFlow> owner) : _owner(std::move(owner)) {}

    /// Starts the IN stage at once (no outgoing screen).
    void Init(const std::shared_ptr<ScreenFlow>& screenFlow, const platform::Ref<ScreenBase<>>& screenIn,
              Callback onComplete);
    /// Starts with the OUT stage of `screenOut`; the transition works for its own flow.
    void Init(const platform::Ref<ScreenBase<>>& screenOut, const platform::Ref<ScreenBase<>>& screenIn,
              Callback onComplete);
    /// Retargets the OUT stage (logs an error in another stage): layers no longer kept begin
    /// their exit now and the IN stage waits for them too.
    void Modify(const platform::Ref<ScreenBase<>>& screenIn, Callback onComplete);
    void Modify(const platform::Ref<ScreenBase<>>& screenIn);
    /// Replaces the completion callback, in any stage.
    void Modify(Callback onComplete) { ModifyOnComplete(std::move(onComplete)); }
    /// Abandons the IN stage (logs an error in another stage): the incoming screen and its
    /// unkept layers drop their shows and exit at once; the completion never runs.
    void Cancel();
    void Reset();

    EStage _pCurrentStage() const { return _currStage; }
    /// The outgoing screen during OUT, the incoming one during IN, none when idle.
    platform::Ref<ScreenBase<>> _pCurrentScreen() const;
    const platform::Ref<ScreenBase<>>& _pScreenOut() const { return _screenOut; }
    const platform::Ref<ScreenBase<>>& _pScreenIn() const { return _screenIn; }

    // Exit jobs do not hold the transition; block jobs hold the OUT stage.
    void BeginExitScreenJob() override {}
    void EndExitScreenJob() override {}
    void BeginBlockNextScreenJob() override;
    void EndBlockNextScreenJob() override;

    static const char* StageName(EStage stage);

private:
    static constexpr const char* LOG_TAG = "[ScreenTransition] ";

    void BeginStageOut();
    void EndStageOut();
    void BeginStageIn();
    void EndStageIn();
    void CancelStageIn();
    void ModifyScreenIn(const platform::Ref<ScreenBase<>>& screenIn);
    void ModifyOnComplete(Callback onComplete) { _onComplete = std::move(onComplete); }
    void FindPersistantLayers();
    bool IsKept(const platform::Ref<ScreenBase<>>& layer) const;
    /// A callback that reaches this transition through its flow, and does nothing once the
    /// flow is gone or the stage it was made for has ended.
    Callback StageStep(void (ScreenTransition::*step)());

    std::weak_ptr<ScreenFlow> _owner;
    std::weak_ptr<ScreenFlow> _screenFlow;
    platform::Ref<ScreenBase<>> _screenOut;
    platform::Ref<ScreenBase<>> _screenIn;
    std::vector<platform::Ref<ScreenBase<>>> _keepLayers;
    Callback _onComplete;
    EStage _currStage = EStage::NULL_;
    std::shared_ptr<VeskaEngine::JobCounter> _currJobs;
    // Counts stage starts and ends, so that a job counter's end from an abandoned stage, or the
    // end of a stage that a completion callback has already replaced, changes nothing.
    unsigned _stageSerial = 0;
};
