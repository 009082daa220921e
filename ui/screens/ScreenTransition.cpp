/*
 * Moves a flow through an exit stage and then a show stage, chaining them by callbacks instead of
 * waiting. Both `Init` forms clear the previous state first; one enters the show stage directly,
 * the other works out the shared layers and starts the exits. A job counter ends a stage by
 * calling a step made by `StageStep`, which compares the serial it captured with the current one.
 * Starting, cancelling or resetting changes that serial, so late ends from an abandoned stage fall
 * away.
 */
#include "ui/screens/ScreenTransition.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "ui/screens/ScreenFlow.h"

using platform::Ref;
using Screen = ScreenBase<>;

const char* ScreenTransition::StageName(EStage stage) {
    switch (stage) {
        case EStage::NULL_:
            return "NULL";
        case EStage::OUT:
            return "OUT";
        case EStage::IN:
            return "IN";
    }
    return "NULL";
}

void ScreenTransition::Reset() {
    _screenFlow.reset();
    _screenOut = {};
    _screenIn = {};
    _keepLayers.clear();
    _onComplete = {};
    _currJobs.reset();
    _currStage = EStage::NULL_;
    // Makes every step handed out earlier stale, so a counter still running for the old transition
    // cannot advance the new one.
    ++_stageSerial;
}

void ScreenTransition::Init(const std::shared_ptr<ScreenFlow>& screenFlow, const Ref<Screen>& screenIn,
                            Callback onComplete) {
    Reset();
    _screenFlow = screenFlow;
    _screenIn = screenIn;
    _onComplete = std::move(onComplete);
    BeginStageIn();
}

void ScreenTransition::Init(const Ref<Screen>& screenOut, const Ref<Screen>& screenIn, Callback onComplete) {
    Reset();
    if (!screenOut) {
        // The transition is already reset here, so it stays idle and the passed completion is
        // dropped without being run.
        platform::Log::Error(std::string(LOG_TAG) + "Null screenOut");
        return;
    }
    // The transition's own flow: the outgoing screen may have exited outside a transition and
    // then has no flow of its own any more.
    _screenFlow = _owner;
    _screenOut = screenOut;
    _screenIn = screenIn;
    // Must come before the OUT stage begins, because the exit filter there reads `_keepLayers`.
    FindPersistantLayers();
    _onComplete = std::move(onComplete);
    BeginStageOut();
}

Ref<Screen> ScreenTransition::_pCurrentScreen() const {
    switch (_currStage) {
        case EStage::OUT:
            return _screenOut;
        case EStage::IN:
            return _screenIn;
        case EStage::NULL_:
            break;
    }
    return {};
}

bool ScreenTransition::IsKept(const Ref<Screen>& layer) const {
    return std::find(_keepLayers.begin(), _keepLayers.end(), layer) != _keepLayers.end();
}

ScreenTransition::Callback ScreenTransition::StageStep(void (ScreenTransition::*step)()) {
    // Takes the serial at the moment of the call, so a stage has to raise `_stageSerial` before it
    // asks for its step. The weak owner keeps a pending callback from prolonging the flow's life.
    return [owner = _owner, serial = _stageSerial, step] {
        std::shared_ptr<ScreenFlow> flow = owner.lock();
        if (!flow)
            return;
        ScreenTransition& transition = flow->_pTransition();
        if (transition._stageSerial == serial)
            (transition.*step)();
    };
}

void ScreenTransition::FindPersistantLayers() {
    _keepLayers.clear();
    Screen* in = _screenIn.Get();
    Screen* out = _screenOut.Get();
    if (!in || !out)
        return;
    const std::vector<Ref<Screen>>& inLayers = in->_pLayers();
    for (const Ref<Screen>& layer : out->_pLayers()) {
        if (layer && std::find(inLayers.begin(), inLayers.end(), layer) != inLayers.end())
            _keepLayers.push_back(layer);
    }
}

void ScreenTransition::BeginStageOut() {
    Screen* out = _screenOut.Get();
    if (!out) {
        _currStage = EStage::NULL_;
        _currJobs.reset();
        BeginStageIn();
        return;
    }
    _currStage = EStage::OUT;
    ++_stageSerial;
    // Held here too: the stage's end drops the transition's own handle while the counter runs.
    std::shared_ptr<VeskaEngine::JobCounter> jobs =
        std::make_shared<VeskaEngine::JobCounter>(StageStep(&ScreenTransition::EndStageOut));
    // Set before any layer is told to exit: `BeginBlockNextScreenJob`, through which exits hold
    // the stage, rejects calls while `_currJobs` is empty.
    _currJobs = jobs;
    // This job brackets the loop, so a layer that finishes its exit at once cannot end the stage
    // before the remaining layers have begun theirs. If no layer holds a job, the matching
    // `EndJob` ends the stage right here.
    jobs->BeginJob();
    out->ForEachLayer(
        true, [](Screen& screen) { screen.ExitScreen(true, false); },
        [this](Screen& layer) { return !IsKept(Ref<Screen>(layer)); });
    jobs->EndJob();
}

void ScreenTransition::EndStageOut() {
    _currStage = EStage::NULL_;
    _currJobs.reset();
    BeginStageIn();
}

void ScreenTransition::BeginStageIn() {
    _currStage = EStage::IN;
    const unsigned serial = ++_stageSerial;
    Ref<Screen> in = _screenIn;
    if (!in) {
        // With no incoming screen the stage ends at once, and the completion still runs.
        EndStageIn();
        return;
    }
    std::shared_ptr<ScreenFlow> flow = _screenFlow.lock();
    std::shared_ptr<VeskaEngine::JobCounter> jobs = in->ForEachLayerAsync(
        true,
        [flow](Screen& screen, Callback done) {
            // A screen shown by another flow refuses its show and would never complete it.
            const std::shared_ptr<ScreenFlow> other = screen._pScreenFlow();
            // Read before `ShowScreen`, since the show itself may change which flow the screen
            // belongs to. A screen with no flow is not refused.
            const bool refused = other && other != flow;
            screen.ShowScreen(flow, true, done);
            if (refused)
                done();
        },
        StageStep(&ScreenTransition::EndStageIn),
        [this](Screen& layer) { return !IsKept(Ref<Screen>(layer)); });
    // When the stage ended inside the call, its completion may have started something new.
    if (_stageSerial == serial && _currStage == EStage::IN)
        _currJobs = std::move(jobs);
}

void ScreenTransition::EndStageIn() {
    _currJobs.reset();
    _currStage = EStage::NULL_;
    // Lets `BeginStageIn` notice that the stage ended inside its own call, so it does not store a
    // counter for a finished stage. The idle state is set before the completion runs, so the
    // completion may call `Init`.
    ++_stageSerial;
    // A copy: the completion may start a new transition, which replaces `_onComplete`.
    const Callback onComplete = _onComplete;
    if (onComplete)
        onComplete();
}

void ScreenTransition::CancelStageIn() {
    if (Screen* in = _screenIn.Get()) {
        in->ForEachLayer(
            true, [](Screen& screen) { screen.CancelShowScreen(); },
            [this](Screen& layer) { return !IsKept(Ref<Screen>(layer)); });
    }
    // Dropped rather than run; the new serial below also disarms the step still held by the show
    // counter.
    _onComplete = {};
    _currJobs.reset();
    _currStage = EStage::NULL_;
    ++_stageSerial;
}

void ScreenTransition::Modify(const Ref<Screen>& screenIn, Callback onComplete) {
    if (_currStage != EStage::OUT) {
        platform::Log::Error(std::string(LOG_TAG) + "Can only modify transition in OUT stage!");
        return;
    }
    ModifyScreenIn(screenIn);
    _onComplete = std::move(onComplete);
}

void ScreenTransition::Modify(const Ref<Screen>& screenIn) {
    if (_currStage != EStage::OUT) {
        platform::Log::Error(std::string(LOG_TAG) + "Can only modify transition in OUT stage!");
        return;
    }
    ModifyScreenIn(screenIn);
}

void ScreenTransition::ModifyScreenIn(const Ref<Screen>& screenIn) {
    _screenIn = screenIn;
    // A copy, because `FindPersistantLayers` clears the list. If B was kept and the new target
    // shares only C, the list becomes {C} and B, which the first exit pass skipped, starts its
    // exit now.
    const std::vector<Ref<Screen>> wasKept = _keepLayers;
    FindPersistantLayers();
    for (const Ref<Screen>& layer : wasKept) {
        if (layer && !IsKept(layer))
            layer->ExitScreen(true, false);
    }
}

void ScreenTransition::Cancel() {
    if (_currStage != EStage::IN) {
        platform::Log::Error(std::string(LOG_TAG) + "Can only cancel transition in IN stage!");
        return;
    }
    CancelStageIn();
}

void ScreenTransition::BeginBlockNextScreenJob() {
    // Outside OUT there is no counter to hold, so the call is logged and has no effect on the
    // stage.
    if (_currStage != EStage::OUT || !_currJobs) {
        platform::Log::Error(std::string(LOG_TAG) + "Unexpected stage: " + StageName(_currStage));
        return;
    }
    _currJobs->BeginJob();
}

void ScreenTransition::EndBlockNextScreenJob() {
    if (_currStage != EStage::OUT || !_currJobs) {
        platform::Log::Error(std::string(LOG_TAG) + "Unexpected stage: " + StageName(_currStage));
        return;
    }
    // Held here: the stage's end drops the transition's own handle while the counter runs.
    const std::shared_ptr<VeskaEngine::JobCounter> jobs = _currJobs;
    jobs->EndJob();
}
