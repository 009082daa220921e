/*
 * Runs an AnimationController's layers for one object and holds the values that change while it
 * runs. Accessors and Advance go through Bound, which rebuilds values_ and layers_ whenever the
 * controller field differs from the one last bound; both vectors run parallel to the controller's
 * parameters and layers. Advance steps the layers in order, and StepLayer enters the first state,
 * fires clip events, then picks and takes a transition. Events and behaviours run foreign code
 * that may rebind, destroy or disable the animator, so bindCount_ and liveness are checked again
 * after such calls before run-time state is touched.
 */
#include "platform/anim/StateAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

std::string Describe(std::string_view name, int hash, bool byName) {
    return byName ? "\"" + std::string(name) + "\"" : "with hash " + std::to_string(hash);
}

}  // namespace

// Setting the controller that is already bound resets nothing, since Bound compares the two
// references and rebinds only when they differ.
void StateAnimator::SetController(const Ref<AnimationController>& controller) {
    controller_ = controller;
    Bound();
}

const AnimationController* StateAnimator::Bound() const {
    if (!(bound_ == controller_))
        Bind();
    return controller_.Get();
}

// Rebuilds the run-time state from the controller's defaults. The old behaviour copies go first,
// and the raised bindCount_ tells any step still on the call stack that its indices and references
// into values_ and layers_ no longer hold. With no controller both vectors stay empty.
void StateAnimator::Bind() const {
    // Const: a read binds a controller set as a designer field on first use.
    auto* self = const_cast<StateAnimator*>(this);
    self->DropBehaviours();
    bound_ = controller_;
    ++bindCount_;
    values_.clear();
    layers_.clear();
    AnimationController* c = controller_.Get();
    if (!c)
        return;
    if (!c->prepared())
        c->Prepare();
    for (const AnimParameter& p : c->parameters())
        values_.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
    for (const AnimLayer& layer : c->layers()) {
        // A new run has entered false and fresh true, so the first StepLayer sends the enter steps
        // and events at time 0 are still due.
        LayerRun run;
        run.state = layer.defaultIndex;
        run.weight = std::clamp(layer.weight, 0.0f, 1.0f);
        layers_.push_back(run);
    }
}

// Fills behaviours_ as [layer][state]. A state without behaviours still gets an empty list,
// because SendEnter and SendLeave index by layer and state with at(). Advance calls this on its
// first step after a bind, so merely reading or setting parameters makes no copies.
void StateAnimator::MakeBehaviours() {
    behavioursMade_ = true;
    behaviours_.clear();
    const AnimationController* c = controller_.Get();
    if (!c)
        return;
    for (const AnimLayer& layer : c->layers()) {
        auto& perState = behaviours_.emplace_back();
        for (const AnimState& state : layer.states) {
            auto& copies = perState.emplace_back();
            for (const Ref<StateBehaviour>& source : state.behaviours) {
                if (!source)
                    continue;
                copies.push_back(Instantiate(source));
            }
        }
    }
}

// Clearing the vectors alone would leave the copies alive in the asset store that owns them, so
// they are destroyed one by one. Resetting behavioursMade_ lets the next Advance make new ones.
void StateAnimator::DropBehaviours() {
    for (auto& perState : behaviours_) {
        for (auto& copies : perState) {
            for (Ref<StateBehaviour>& copy : copies) {
                // A live copy means the asset store that owns it is still there.
                if (StateBehaviour* b = copy.Get())
                    AssetDatabase::Current().DestroyDataAsset(*b);
            }
        }
    }
    behaviours_.clear();
    behavioursMade_ = false;
}

void StateAnimator::Warn(const std::string& message) const {
    Log::Warning("StateAnimator of '" + name() + "': " + message, this);
}

// Shared lookup behind the parameter setters and getters. It binds first, finds the parameter by
// name or hash, checks its kind against the access, and returns the slot of the same index in
// values_. On failure it warns and returns null, which setters skip and getters read as false or
// 0. The pointer holds only until the next bind, so it should not be kept.
StateAnimator::Value* StateAnimator::Find(const Key& key, Access access, const char* operation) const {
    const AnimationController* c = Bound();
    if (!c) {
        Warn(std::string(operation) + ": no animation controller is bound");
        return nullptr;
    }
    const int index = key.byName ? c->FindParameter(key.name) : c->FindParameter(key.hash);
    if (index < 0) {
        Warn(std::string(operation) + ": no parameter " + Describe(key.name, key.hash, key.byName));
        return nullptr;
    }
    const AnimParameter& p = c->parameters()[static_cast<std::size_t>(index)];
    const bool fits = access == Access::Boolean
                          ? (p.kind == AnimParameterKind::Bool || p.kind == AnimParameterKind::Trigger)
                      : access == Access::Int ? p.kind == AnimParameterKind::Int
                                              : p.kind == AnimParameterKind::Float;
    if (!fits) {
        Warn(std::string(operation) + ": parameter \"" + p.name + "\" is of kind " +
             std::string(AnimParameterKindName(p.kind)));
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(index)];
}

void StateAnimator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find({name, 0, true}, Access::Boolean, "SetBool"))
        v->b = value;
}
void StateAnimator::SetBool(int hash, bool value) {
    if (Value* v = Find({{}, hash, false}, Access::Boolean, "SetBool"))
        v->b = value;
}
bool StateAnimator::GetBool(std::string_view name) const {
    const Value* v = Find({name, 0, true}, Access::Boolean, "GetBool");
    return v && v->b;
}
bool StateAnimator::GetBool(int hash) const {
    const Value* v = Find({{}, hash, false}, Access::Boolean, "GetBool");
    return v && v->b;
}
void StateAnimator::SetInt(std::string_view name, int value) {
    if (Value* v = Find({name, 0, true}, Access::Int, "SetInt"))
        v->i = value;
}
void StateAnimator::SetInt(int hash, int value) {
    if (Value* v = Find({{}, hash, false}, Access::Int, "SetInt"))
        v->i = value;
}
int StateAnimator::GetInt(std::string_view name) const {
    const Value* v = Find({name, 0, true}, Access::Int, "GetInt");
    return v ? v->i : 0;
}
int StateAnimator::GetInt(int hash) const {
    const Value* v = Find({{}, hash, false}, Access::Int, "GetInt");
    return v ? v->i : 0;
}
void StateAnimator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find({name, 0, true}, Access::Float, "SetFloat"))
        v->f = value;
}
void StateAnimator::SetFloat(int hash, float value) {
    if (Value* v = Find({{}, hash, false}, Access::Float, "SetFloat"))
        v->f = value;
}
float StateAnimator::GetFloat(std::string_view name) const {
    const Value* v = Find({name, 0, true}, Access::Float, "GetFloat");
    return v ? v->f : 0.0f;
}
float StateAnimator::GetFloat(int hash) const {
    const Value* v = Find({{}, hash, false}, Access::Float, "GetFloat");
    return v ? v->f : 0.0f;
}
// A trigger lives in the same b field as a bool, so this also sets a plain bool, and a warning
// raised from here names SetBool.
void StateAnimator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}
void StateAnimator::SetTrigger(int hash) {
    SetBool(hash, true);
}
void StateAnimator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}
void StateAnimator::ResetTrigger(int hash) {
    SetBool(hash, false);
}

int StateAnimator::layerCount() const {
    // Binds first, so a controller set as a designer field is counted before any step has run.
    Bound();
    return static_cast<int>(layers_.size());
}

bool StateAnimator::LayerIndexOk(int layer, const char* operation) const {
    if (!Bound()) {
        Warn(std::string(operation) + ": no animation controller is bound");
        return false;
    }
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Warn(std::string(operation) + ": no layer " + std::to_string(layer) + " (the controller has " +
             std::to_string(layers_.size()) + ")");
        return false;
    }
    return true;
}

float StateAnimator::LayerWeight(int layer) const {
    if (!LayerIndexOk(layer, "LayerWeight"))
        return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void StateAnimator::SetLayerWeight(int layer, float weight) {
    if (!LayerIndexOk(layer, "SetLayerWeight"))
        return;
    // std::clamp returns NaN unchanged, and the weight > 0 test in StepLayer would then fail,
    // silencing the layer's events without a word.
    if (std::isnan(weight)) {
        Warn("SetLayerWeight: the weight is not a number");
        return;
    }
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

LayerStateInfo StateAnimator::CurrentState(int layer) const {
    if (!LayerIndexOk(layer, "CurrentState"))
        return {};
    const AnimLayer& l = controller_->layers()[static_cast<std::size_t>(layer)];
    LayerStateInfo info;
    info.layer = layer;
    // A layer without states reports its index but no name, and run.state must not be used to
    // index the empty list.
    if (l.states.empty())
        return info;
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimState& s = l.states[static_cast<std::size_t>(run.state)];
    info.nameHash = s.nameHash;
    info.name = s.name;
    info.normalizedTime = static_cast<float>(s.clip.NormalizedTime(run.time));
    info.length = s.clip.length;
    info.speed = s.speed;
    info.loop = s.clip.loop;
    return info;
}

// Needs a bound controller and a valid parameterIndex, as neither is checked here. Ints are
// compared as floats, which are exact only up to 16777216: an int of 16777217 passes Equal against
// 16777216.
bool StateAnimator::Holds(const AnimCondition& condition) const {
    const AnimParameter& p = controller_->parameters()[static_cast<std::size_t>(condition.parameterIndex)];
    const Value& v = values_[static_cast<std::size_t>(condition.parameterIndex)];
    const float value = p.kind == AnimParameterKind::Int ? static_cast<float>(v.i) : v.f;
    switch (condition.test) {
        case AnimConditionTest::IsTrue:
            return v.b;
        case AnimConditionTest::IsFalse:
            return !v.b;
        case AnimConditionTest::Greater:
            return value > condition.threshold;
        case AnimConditionTest::Less:
            return value < condition.threshold;
        case AnimConditionTest::Equal:
            return value == condition.threshold;
        case AnimConditionTest::NotEqual:
            return value != condition.threshold;
    }
    return false;
}

void StateAnimator::Advance(float deltaTime) {
    if (!Bound() || !IsAlive())
        return;
    if (!behavioursMade_)
        MakeBehaviours();
    // A step that rebinds replaces layers_, and going on would advance the new controller's layers
    // from the middle of the old loop. If a step disables the animator, the layers after it miss
    // this frame.
    const unsigned binding = bindCount_;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        StepLayer(i, deltaTime);
        if (binding != bindCount_ || !IsAlive() || !isActiveAndEnabled())
            return;
    }
}

// The info is taken once, so all copies are told of the same state. Rebinding or destruction ends
// the loop, but disabling does not: the remaining copies still get their enter step.
void StateAnimator::SendEnter(std::size_t layer) {
    const LayerStateInfo info = CurrentState(static_cast<int>(layer));
    const unsigned binding = bindCount_;
    // Copied: a step may bind another controller, which drops these copies.
    const std::vector<Ref<StateBehaviour>> copies =
        behaviours_.at(layer).at(static_cast<std::size_t>(layers_[layer].state));
    for (const Ref<StateBehaviour>& copy : copies) {
        if (binding != bindCount_ || !IsAlive())
            return;
        if (StateBehaviour* b = copy.Get())
            SceneHost::Current().Guard(b, [&] { b->OnEnterState(*this, info); });
    }
}

// Picks the copies by the layer's current state, so it must run before StepLayer writes the new
// one. The caller passes the info, with the time at leaving.
void StateAnimator::SendLeave(std::size_t layer, const LayerStateInfo& state) {
    const unsigned binding = bindCount_;
    const std::vector<Ref<StateBehaviour>> copies =
        behaviours_.at(layer).at(static_cast<std::size_t>(layers_[layer].state));
    for (const Ref<StateBehaviour>& copy : copies) {
        if (binding != bindCount_ || !IsAlive())
            return;
        if (StateBehaviour* b = copy.Get())
            SceneHost::Current().Guard(b, [&] { b->OnLeaveState(*this, state); });
    }
}

void StateAnimator::StepLayer(std::size_t index, double deltaTime) {
    const AnimationController& c = *controller_;
    const AnimLayer& layer = c.layers()[index];
    if (layer.states.empty())
        return;
    const unsigned binding = bindCount_;
    // Two tests of whether to go on: goingOn also stops when the animator is disabled, while bound
    // lets a transition that has begun run to its end.
    const auto bound = [&] { return binding == bindCount_ && IsAlive(); };
    const auto goingOn = [&] { return bound() && isActiveAndEnabled(); };

    if (!layers_[index].entered) {
        // Marked before the enter steps run, so one that disables the animator does not cause a
        // second entry later. In that case the time stays 0 and fresh stays set, and the events at
        // time 0 fire once it resumes.
        layers_[index].entered = true;
        layers_[index].fresh = true;
        layers_[index].time = 0;
        SendEnter(index);
        if (!goingOn())
            return;
    }

    {
        // The block ends the life of run, which would dangle if an event rebinds. Time and fresh
        // are updated before the events fire, so an event that reads CurrentState sees the new
        // time: from 0.5 at speed 2 a step of 0.1 gives 0.7. A layer of weight 0 clears fresh too,
        // so raising its weight later does not bring back the events at time 0.
        LayerRun& run = layers_[index];
        const AnimState& state = layer.states[static_cast<std::size_t>(run.state)];
        const double from = run.time;
        run.time += deltaTime * static_cast<double>(state.speed);
        const bool includeStart = run.fresh;
        run.fresh = false;
        if (run.weight > 0) {
            state.clip.FireEvents(sceneObject(), from, run.time, includeStart, goingOn);
            if (!goingOn())
                return;
        }
    }

    const int current = layers_[index].state;
    const double normalized =
        layer.states[static_cast<std::size_t>(current)].clip.NormalizedTime(layers_[index].time);
    const AnimTransition* taken = nullptr;
    // An exit time counts in passes of the clip: 1.5 on a looping 2 second clip is reached after 3
    // seconds. With no conditions all_of is true, so a transition that has neither is ready at
    // once.
    const auto ready = [&](const AnimTransition& t) {
        if (t.hasExitTime && normalized < static_cast<double>(t.exitTime))
            return false;
        return std::all_of(t.conditions.begin(), t.conditions.end(),
                           [&](const AnimCondition& cond) { return Holds(cond); });
    };
    for (const AnimTransition& t : layer.transitions) {
        // Skipping the current state as target keeps an any-state transition from restarting that
        // state each frame while its conditions hold. A transition listed from the state itself
        // may still lead back to it and restart it.
        if (t.fromAnyState && t.toIndex != current && ready(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        for (const AnimTransition& t : layer.transitions) {
            if (!t.fromAnyState && t.fromIndex == current && ready(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken)
        return;

    // Cleared before the leave and enter steps, so a trigger that one of them sets again survives
    // for a later step. Values are shared by the layers, so a trigger used up here is no longer
    // set for the layers after this one.
    for (const AnimCondition& cond : taken->conditions) {
        if (c.parameters()[static_cast<std::size_t>(cond.parameterIndex)].kind == AnimParameterKind::Trigger)
            values_[static_cast<std::size_t>(cond.parameterIndex)].b = false;
    }
    const int target = taken->toIndex;
    SendLeave(index, CurrentState(static_cast<int>(index)));
    // Only bound is asked: if a leave step disables the animator, the new state is still entered,
    // so the leave is not left without its enter.
    if (!bound())
        return;
    // Fetched only now, since the leave steps could have replaced layers_. With fresh set, the new
    // state's events at time 0 fire on its first advance.
    LayerRun& run = layers_[index];
    run.state = target;
    run.time = 0;
    run.fresh = true;
    SendEnter(index);
}

void StateAnimator::OnWake() {
    Bound();
    // With no current AnimationSystem the animator is not added to one, but its parameters work
    // all the same.
    if (AnimationSystem* system = AnimationSystem::TryCurrent())
        system->Add(*this);
}

void StateAnimator::OnDestroy() {
    DropBehaviours();
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::StateAnimator)
