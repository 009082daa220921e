#pragma once
// StateBehaviour: code attached by the designer to a state of an animation controller. It is
// a data asset type with designer fields (a file of its own, listed in the state's
// `behaviours`); every animator that runs the controller makes its own copy of each listed
// behaviour when it binds the controller, so a behaviour may keep run-time fields per animator.
// The copies live until the animator is destroyed or binds another controller.
//
// The animator calls `OnEnterState` when the layer enters the state (the default state at the
// animator's first animation step, the others when a transition is taken) and `OnLeaveState`
// when a transition leaves it, the old state's leave steps before the new state's enter steps.
// What a step throws is logged and the animator goes on.

#include <string_view>

#include "platform/content/DataAsset.h"

namespace platform {

class StateAnimator;

/// What an animator layer plays: its current state and how far the state has run.
struct LayerStateInfo {
    /// AnimNameHash of the state's name; 0 for no state.
    int nameHash = 0;
    /// The state's name (text of the controller); empty for no state.
    std::string_view name;
    /// Time in the state as a fraction of its clip's length; the whole part counts the passes
    /// done (a clip of length 0 is at 1).
    float normalizedTime = 0;
    /// The clip's length in seconds.
    float length = 0;
    float speed = 0;
    bool loop = false;
    /// The layer's index.
    int layer = -1;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class StateBehaviour : public DataAsset {
    KELMO_OBJECT(StateBehaviour, DataAsset, "platform.StateBehaviour")
public:
    StateBehaviour() = default;

    /// The layer of `animator` has just entered `state`.
    virtual void OnEnterState(StateAnimator& animator, const LayerStateInfo& state) {
        (void)animator;
        (void)state;
    }
    /// The layer of `animator` is leaving `state` (its time as it was when leaving).
    virtual void OnLeaveState(StateAnimator& animator, const LayerStateInfo& state) {
        (void)animator;
        (void)state;
    }
};

}  // namespace platform
