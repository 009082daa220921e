#pragma once
// AnimationController: the designer data a StateAnimator runs (a data asset; the file format is
// in assets/README.md). It holds
// - parameters: bools, ints, floats and triggers, each with a name and a default;
// - layers, each with a weight, a default state, its states (a speed, a clip, the state
//   behaviours) and its transitions (from one state or from any state, to a state, when all
//   conditions hold and, when it has one, once the state's normalised time reaches the exit
//   time).
//
// Loading checks the data (`Prepare`); each fault is logged with the file and the place, and
// what it spoils is left out: a transition naming an unknown state or parameter, or testing a
// parameter in a way its kind does not allow, is dropped; a parameter whose name is empty,
// repeated or shares its hash with another is dropped; an unknown default state falls back to
// the layer's first state; a negative speed becomes 0; clips are checked as AnimClip::Check
// says. A layer without states does nothing.
//
// The controller is shared by every animator that uses it and never changes at run time; an
// animator keeps its own parameter values, layer weights, states and behaviour copies.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimClip.h"
#include "platform/anim/StateBehaviour.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"

namespace platform {

enum class AnimParameterKind { Bool = 0, Int = 1, Float = 2, Trigger = 3 };
/// How a condition tests its parameter: bools and triggers with IsTrue (a trigger: is set) or
/// IsFalse; ints and floats against the threshold.
enum class AnimConditionTest { IsTrue = 0, IsFalse = 1, Greater = 2, Less = 3, Equal = 4, NotEqual = 5 };

}  // namespace platform

KELMO_ENUM(platform::AnimParameterKind, "platform.AnimParameterKind",
           {{platform::AnimParameterKind::Bool, "Bool"},
            {platform::AnimParameterKind::Int, "Int"},
            {platform::AnimParameterKind::Float, "Float"},
            {platform::AnimParameterKind::Trigger, "Trigger"}})
KELMO_ENUM(platform::AnimConditionTest, "platform.AnimConditionTest",
           {{platform::AnimConditionTest::IsTrue, "IsTrue"},
            {platform::AnimConditionTest::IsFalse, "IsFalse"},
            {platform::AnimConditionTest::Greater, "Greater"},
            {platform::AnimConditionTest::Less, "Less"},
            {platform::AnimConditionTest::Equal, "Equal"},
            {platform::AnimConditionTest::NotEqual, "NotEqual"}})

namespace platform {

/// The stable hash of a parameter or state name: 32-bit FNV-1a of its UTF-8 bytes (offset basis
/// 2166136261, prime 16777619), read as a two's-complement int. Code may keep hashes in
/// constants; they never change between runs or builds.
int AnimNameHash(std::string_view name);

/// "bool", "int", "float", "trigger": for messages.
std::string_view AnimParameterKindName(AnimParameterKind kind);

struct AnimParameter {
    KELMO_RECORD(AnimParameter, "platform.AnimParameter")
public:
    std::string name;
    AnimParameterKind kind = AnimParameterKind::Bool;
    /// The default of a bool or a trigger (a trigger set from the start).
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0;

    static void Reflect(TypeBuilder<AnimParameter>& t) {
        t.Field("name", &AnimParameter::name, kSerialized);
        t.Field("kind", &AnimParameter::kind, kSerialized);
        t.Field("defaultBool", &AnimParameter::defaultBool, kSerialized);
        t.Field("defaultInt", &AnimParameter::defaultInt, kSerialized);
        t.Field("defaultFloat", &AnimParameter::defaultFloat, kSerialized);
    }
};

struct AnimCondition {
    KELMO_RECORD(AnimCondition, "platform.AnimCondition")
public:
    std::string parameter;
    AnimConditionTest test = AnimConditionTest::IsTrue;
    float threshold = 0;

    /// The parameter's index in the controller (set by Prepare).
    int parameterIndex = -1;

    static void Reflect(TypeBuilder<AnimCondition>& t) {
        t.Field("parameter", &AnimCondition::parameter, kSerialized);
        t.Field("test", &AnimCondition::test, kSerialized);
        t.Field("threshold", &AnimCondition::threshold, kSerialized);
    }
};

struct AnimTransition {
    KELMO_RECORD(AnimTransition, "platform.AnimTransition")
public:
    /// The state it leaves; ignored when `fromAnyState`.
    std::string from;
    /// Taken from whichever state the layer is in, except from `to` itself.
    bool fromAnyState = false;
    std::string to;
    /// All must hold; none: the transition waits for its exit time only.
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    /// The normalised time of the state from which the transition may be taken.
    float exitTime = 1;

    int fromIndex = -1;  // set by Prepare
    int toIndex = -1;

    static void Reflect(TypeBuilder<AnimTransition>& t) {
        t.Field("from", &AnimTransition::from, kSerialized);
        t.Field("fromAnyState", &AnimTransition::fromAnyState, kSerialized);
        t.Field("to", &AnimTransition::to, kSerialized);
        t.Field("conditions", &AnimTransition::conditions, kSerialized);
        t.Field("hasExitTime", &AnimTransition::hasExitTime, kSerialized);
        t.Field("exitTime", &AnimTransition::exitTime, kSerialized);
    }
};

struct AnimState {
    KELMO_RECORD(AnimState, "platform.AnimState")
public:
    std::string name;
    /// Playback speed; the clip advances by the frame time × speed.
    float speed = 1;
    AnimClip clip;
    /// Templates of the state's behaviours: each animator runs copies of its own.
    std::vector<Ref<StateBehaviour>> behaviours;

    int nameHash = 0;  // set by Prepare

    static void Reflect(TypeBuilder<AnimState>& t) {
        t.Field("name", &AnimState::name, kSerialized);
        t.Field("speed", &AnimState::speed, kSerialized);
        t.Field("clip", &AnimState::clip, kSerialized);
        t.Field("behaviours", &AnimState::behaviours, kSerialized);
    }
};

struct AnimLayer {
    KELMO_RECORD(AnimLayer, "platform.AnimLayer")
public:
    std::string name;
    float weight = 1;
    /// Empty: the first state.
    std::string defaultState;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;

    int defaultIndex = 0;  // set by Prepare

    static void Reflect(TypeBuilder<AnimLayer>& t) {
        t.Field("name", &AnimLayer::name, kSerialized);
        t.Field("weight", &AnimLayer::weight, kSerialized);
        t.Field("defaultState", &AnimLayer::defaultState, kSerialized);
        t.Field("states", &AnimLayer::states, kSerialized);
        t.Field("transitions", &AnimLayer::transitions, kSerialized);
    }
};

class AnimationController : public DataAsset {
    KELMO_OBJECT(AnimationController, DataAsset, "platform.AnimationController")
public:
    AnimationController() = default;

    const std::vector<AnimParameter>& parameters() const { return parameters_; }
    const std::vector<AnimLayer>& layers() const { return layers_; }

    /// The index of the parameter with this name hash, or -1.
    int FindParameter(int hash) const;
    /// The index of the parameter with this name, or -1.
    int FindParameter(std::string_view name) const;

    /// Replaces the content (for controllers made at run time) and checks it.
    void SetContent(std::vector<AnimParameter> parameters, std::vector<AnimLayer> layers);
    /// Checks the content as described above, logging each fault; runs after loading. True
    /// when nothing was wrong.
    bool Prepare();
    bool prepared() const { return prepared_; }

    static void Reflect(TypeBuilder<AnimationController>& t) {
        t.Field("parameters", &AnimationController::parameters_, kSerialized);
        t.Field("layers", &AnimationController::layers_, kSerialized);
    }

protected:
    void OnAfterRead() override { Prepare(); }

private:
    std::string Place() const;

    std::vector<AnimParameter> parameters_;
    std::vector<AnimLayer> layers_;
    std::unordered_map<int, int> byHash_;
    bool prepared_ = false;
};

}  // namespace platform
