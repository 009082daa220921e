/*
 * Turns authored controller data into a form that can be run by index. Prepare removes parameters
 * it cannot use, maps name hashes to the remaining ones, then resolves the state and parameter
 * names in each layer to indices, dropping transitions that do not resolve. It runs after loading
 * and from SetContent. The order matters: conditions are resolved through the parameter table, so
 * that must be complete before the layers are walked. FindParameter reads the same table
 * afterwards.
 */
#include "platform/anim/AnimationController.h"

#include <cstdint>
#include <set>

#include "platform/core/Log.h"

namespace platform {

// The unsigned types matter: bytes above 127 must not be sign-extended, and the multiplication
// must wrap modulo 2 to the 32nd. An empty name gives the offset basis, and "a" gives 0xE40C292C,
// which is -468965076 as an int.
int AnimNameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

std::string_view AnimParameterKindName(AnimParameterKind kind) {
    switch (kind) {
        case AnimParameterKind::Bool:
            return "bool";
        case AnimParameterKind::Int:
            return "int";
        case AnimParameterKind::Float:
            return "float";
        case AnimParameterKind::Trigger:
            return "trigger";
    }
    return "?";
}

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A linear search that returns the first match, or -1. When two states share a name, the later one
// cannot be reached by name.
int FindState(const AnimLayer& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// A test fits when both sides are of the true/false sort or neither is. A trigger with IsTrue
// passes (true == true), an int with Greater passes (false == false), and a float with IsTrue
// fails.
bool TestFits(AnimConditionTest test, AnimParameterKind kind) {
    const bool boolean = kind == AnimParameterKind::Bool || kind == AnimParameterKind::Trigger;
    const bool truth = test == AnimConditionTest::IsTrue || test == AnimConditionTest::IsFalse;
    return boolean == truth;
}

}  // namespace

// One index per hash is enough, because Prepare drops a parameter whose hash is already taken.
int AnimationController::FindParameter(int hash) const {
    auto it = byHash_.find(hash);
    return it == byHash_.end() ? -1 : it->second;
}

int AnimationController::FindParameter(std::string_view name) const {
    const int index = FindParameter(AnimNameHash(name));
    // Another name with the same hash is not this parameter.
    return index >= 0 && parameters_[static_cast<std::size_t>(index)].name == name ? index : -1;
}

// Indices obtained from the former content, by FindParameter or from a transition, no longer apply
// after this call.
void AnimationController::SetContent(std::vector<AnimParameter> parameters, std::vector<AnimLayer> layers) {
    parameters_ = std::move(parameters);
    layers_ = std::move(layers);
    Prepare();
}

// Names the controller in messages: by its file when it has an asset path, otherwise by its object
// name.
std::string AnimationController::Place() const {
    return assetPath().empty() ? "animation controller '" + name() + "'" : "assets/" + assetPath() + ".json";
}

// May run again on the same object: the hash table, name hashes and indices are rebuilt each time.
// Faults do not stop the pass, so one run reports problems from the whole controller.
bool AnimationController::Prepare() {
    bool sound = true;
    const std::string file = Place();
    const auto fault = [&](const std::string& place, const std::string& message) {
        Log::Error(file + ": " + place + ": " + message);
        sound = false;
    };

    byHash_.clear();
    std::vector<AnimParameter> kept;
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const AnimParameter& p = parameters_[i];
        const std::string place = "parameters[" + std::to_string(i) + "]";
        if (p.name.empty()) {
            fault(place, "a parameter needs a name");
            continue;
        }
        const int hash = AnimNameHash(p.name);
        auto it = byHash_.find(hash);
        // The first parameter with a hash wins. The two messages tell a repeated name from two
        // different names that collide.
        if (it != byHash_.end()) {
            const std::string& other = kept[static_cast<std::size_t>(it->second)].name;
            fault(place, other == p.name
                             ? "parameter " + Quoted(p.name) + " is named twice"
                             : "parameter " + Quoted(p.name) + " has the hash of " + Quoted(other));
            continue;
        }
        // The index counts kept parameters, not authored ones. With "a", "a", "b" the second "a"
        // is dropped and "b" gets index 1, its place once kept replaces parameters_.
        byHash_.emplace(hash, static_cast<int>(kept.size()));
        kept.push_back(p);
    }
    parameters_ = std::move(kept);

    for (std::size_t li = 0; li < layers_.size(); ++li) {
        AnimLayer& layer = layers_[li];
        const std::string lp = "layers[" + std::to_string(li) + "]";
        // A wholly empty layer passes silently; one that still has transitions or a default state
        // is reported. The layer itself stays in the list, so the indices of later layers do not
        // shift.
        if (layer.states.empty()) {
            if (!layer.transitions.empty() || !layer.defaultState.empty())
                fault(lp, "a layer without states does nothing");
            layer.transitions.clear();
            continue;
        }
        std::set<std::string, std::less<>> names;
        for (std::size_t si = 0; si < layer.states.size(); ++si) {
            AnimState& state = layer.states[si];
            const std::string sp = lp + ".states[" + std::to_string(si) + "]";
            // Both states are kept. Transitions and the default state resolve to the first of
            // them.
            if (!names.insert(state.name).second)
                fault(sp, "state " + Quoted(state.name) + " is named twice in its layer");
            // The negated comparison catches NaN as well as negative speeds.
            if (!(state.speed >= 0)) {
                fault(sp + ".speed", "a state's speed must be 0 or more");
                state.speed = 0;
            }
            // Unset entries are reported but stay in the list, so code that walks the behaviours
            // must expect them.
            for (std::size_t bi = 0; bi < state.behaviours.size(); ++bi) {
                if (!state.behaviours[bi].IsSet())
                    fault(sp + ".behaviours[" + std::to_string(bi) + "]", "a behaviour entry names nothing");
            }
            state.nameHash = AnimNameHash(state.name);
            // Check logs its own faults, so only the overall result is updated here.
            if (!state.clip.Check(file + ": " + sp + ".clip"))
                sound = false;
        }
        // Set first so that an empty or unknown default name leaves the layer on its first state,
        // and so that an earlier run's index does not linger.
        layer.defaultIndex = 0;
        if (!layer.defaultState.empty()) {
            const int found = FindState(layer, layer.defaultState);
            if (found < 0)
                fault(lp + ".defaultState",
                      "no state " + Quoted(layer.defaultState) + "; the first state is used");
            else
                layer.defaultIndex = found;
        }

        std::vector<AnimTransition> transitions;
        for (std::size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            AnimTransition t = layer.transitions[ti];
            const std::string tp = lp + ".transitions[" + std::to_string(ti) + "]";
            // Here -1 stands for any state as well as for a name not found, which is why the next
            // test looks at fromAnyState first.
            t.fromIndex = t.fromAnyState ? -1 : FindState(layer, t.from);
            t.toIndex = FindState(layer, t.to);
            if (!t.fromAnyState && t.fromIndex < 0) {
                fault(tp + ".from", "no state " + Quoted(t.from) + "; the transition is dropped");
                continue;
            }
            if (t.toIndex < 0) {
                fault(tp + ".to", "no state " + Quoted(t.to) + "; the transition is dropped");
                continue;
            }
            bool usable = true;
            for (std::size_t ci = 0; ci < t.conditions.size(); ++ci) {
                AnimCondition& c = t.conditions[ci];
                const std::string cp = tp + ".conditions[" + std::to_string(ci) + "]";
                // Looked up by name rather than by hash alone, so a condition naming an unknown
                // parameter cannot bind to another one with the same hash.
                c.parameterIndex = FindParameter(c.parameter);
                if (c.parameterIndex < 0) {
                    fault(cp, "no parameter " + Quoted(c.parameter) + "; the transition is dropped");
                    usable = false;
                    // One bad condition spoils the transition, so the rest are not examined.
                    // Ignoring just that condition would let the transition fire more easily than
                    // its data says.
                    break;
                }
                const AnimParameterKind kind = parameters_[static_cast<std::size_t>(c.parameterIndex)].kind;
                if (!TestFits(c.test, kind)) {
                    fault(cp, std::string(kind == AnimParameterKind::Int ? "an " : "a ") +
                                  std::string(AnimParameterKindName(kind)) +
                                  " parameter cannot be tested with " +
                                  std::string(EnumTraits<AnimConditionTest>::Info().NameOf(
                                      static_cast<std::int64_t>(c.test))) +
                                  "; the transition is dropped");
                    usable = false;
                    break;
                }
            }
            if (usable)
                transitions.push_back(std::move(t));
        }
        layer.transitions = std::move(transitions);
    }
    // Set even when faults were found: it records that the checks have run, while the return value
    // tells whether the data was faultless.
    prepared_ = true;
    return sound;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::AnimParameter)
KELMO_REGISTER_TYPE(platform::AnimCondition)
KELMO_REGISTER_TYPE(platform::AnimTransition)
KELMO_REGISTER_TYPE(platform::AnimState)
KELMO_REGISTER_TYPE(platform::AnimLayer)
KELMO_REGISTER_TYPE(platform::AnimationController)
KELMO_REGISTER_TYPE(platform::StateBehaviour)
