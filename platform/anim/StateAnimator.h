#pragma once
// StateAnimator: runs an AnimationController for one scene object: its own parameter values,
// layer weights and, per layer, the current state and the time spent in it.
//
// Parameters are named by text or by AnimNameHash of the name (`StateAnimator::HashOf`); both
// name the same parameter. Bools and triggers are both boolean values: `SetBool`, `GetBool`,
// `SetTrigger` and `ResetTrigger` take either (a trigger is a bool that the transition it lets
// through clears); ints and floats take only their own setter and getter. An unknown
// parameter, a parameter of another kind, a layer index out of range, or no controller at all
// logs a warning naming the animator's object, changes nothing and reads as false or 0.
//
// Each frame, in the animation phase, an enabled animator of an object active in the hierarchy
// advances every layer, in layer order, by the frame's time (scaled, or unscaled when
// `unscaledTime`) × the state's speed:
// 1. the default state is entered at the first step (its behaviours' enter steps);
// 2. the events of the state's clip that playback passed are called, in time order, each loop
//    too (events at time 0 when the state has just been entered); a layer of weight 0 plays
//    no events;
// 3. at most one transition is taken, the first whose conditions all hold and whose exit time,
//    if any, is reached: transitions from any state first, then those from the current state,
//    each in content order. The triggers its conditions test are cleared; the old state's
//    behaviours get the leave step, then the new state starts at time 0 and its behaviours
//    get the enter step. The new state advances from the next frame.
// Transitions are instant: headless, there are no poses to blend.
//
// Disabling the animator or deactivating its object pauses it: parameters, weights, states and
// times are kept as they are, nothing advances and no enter or leave step is sent, and it goes
// on where it stopped once active again. Parameters may be set at any time, before the
// animator wakes included. Binding another controller (`SetController`) starts over from its
// defaults without leave steps.

#include <string_view>
#include <vector>

#include "platform/anim/AnimationController.h"
#include "platform/anim/StateBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class StateAnimator : public Component {
    KELMO_OBJECT(StateAnimator, Component, "platform.StateAnimator")
public:
    StateAnimator() = default;

    /// AnimNameHash: the hash under which a parameter or state name can be given.
    static int HashOf(std::string_view name) { return AnimNameHash(name); }

    const Ref<AnimationController>& controller() const { return controller_; }
    /// Binds another controller (or none): parameters, weights and states start from its defaults.
    void SetController(const Ref<AnimationController>& controller);

    /// True: advances by unscaled time, so it runs while the time scale is 0.
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetInt(std::string_view name, int value);
    void SetInt(int hash, int value);
    int GetInt(std::string_view name) const;
    int GetInt(int hash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);

    int layerCount() const;
    /// 0 to 1 (a weight outside is clamped).
    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    /// What the layer plays; a layer that has not stepped yet is in its default state at time 0.
    LayerStateInfo CurrentState(int layer) const;

    /// Advances every layer by `deltaTime` seconds as described above; the animation phase
    /// calls it with the frame's time.
    void Advance(float deltaTime);

    static void Reflect(TypeBuilder<StateAnimator>& t) {
        t.Field("controller", &StateAnimator::controller_, kSerialized);
        t.Field("unscaledTime", &StateAnimator::unscaledTime_, kSerialized);
    }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    struct Value {
        bool b = false;
        int i = 0;
        float f = 0;
    };
    struct LayerRun {
        int state = 0;
        double time = 0;
        float weight = 1;
        bool entered = false;
        bool fresh = true;  // entered since the last advance: events at time 0 are still due
    };
    enum class Access { Boolean, Int, Float };
    struct Key {
        std::string_view name;
        int hash = 0;
        bool byName = false;
    };

    const AnimationController* Bound() const;
    void Bind() const;
    void MakeBehaviours();
    void DropBehaviours();
    Value* Find(const Key& key, Access access, const char* operation) const;
    void Warn(const std::string& message) const;
    bool LayerIndexOk(int layer, const char* operation) const;
    bool Holds(const AnimCondition& condition) const;
    void StepLayer(std::size_t index, double deltaTime);
    void SendEnter(std::size_t layer);
    void SendLeave(std::size_t layer, const LayerStateInfo& state);

    Ref<AnimationController> controller_;
    bool unscaledTime_ = false;

    // Run-time state, made from the controller on first use.
    mutable Ref<AnimationController> bound_;
    mutable std::vector<Value> values_;
    mutable std::vector<LayerRun> layers_;
    mutable unsigned bindCount_ = 0;
    // Per layer, per state: this animator's copies of the state's behaviours.
    std::vector<std::vector<std::vector<Ref<StateBehaviour>>>> behaviours_;
    bool behavioursMade_ = false;
};

}  // namespace platform
