/*
 * Checks clips and delivers their events to scene objects. Check puts a clip's events in time
 * order, the order in which FireEvents in the header walks them. For each event passed, FireEvents
 * calls SendAnimEvent, which finds the target's components with the named method, takes the
 * event's chosen value from Argument and invokes each one under the scene host's guard.
 */
#include "platform/anim/AnimClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneObject.h"

namespace platform {

MethodArgument AnimClipEvent::Argument() const {
    switch (argument) {
        case AnimEventArgument::None:
            return {};
        case AnimEventArgument::Int:
            return intValue;
        case AnimEventArgument::Float:
            return floatValue;
        case AnimEventArgument::String:
            return stringValue;
        case AnimEventArgument::Object:
            return objectValue;
    }
    // Reached when argument holds a number outside the enumeration; the method then gets an empty
    // argument, as with None.
    return {};
}

bool AnimClip::Check(const std::string& place) {
    bool sound = true;
    // Written as a negated comparison so that NaN fails too. The length is corrected before the
    // events are tested: with -1 turned into 0, an event at 0.5 is dropped and one at 0 stays.
    if (!(length >= 0)) {
        Log::Error(place + ": the clip's length must be 0 or more");
        length = 0;
        sound = false;
    }
    std::vector<AnimClipEvent> kept;
    kept.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const AnimClipEvent& e = events[i];
        const std::string where = place + ".events[" + std::to_string(i) + "]";
        if (e.method.empty()) {
            Log::Error(where + ": an event names no method");
            sound = false;
        } else if (!(e.time >= 0 && e.time <= length)) {
            Log::Error(where + ": an event's time must lie between 0 and the clip's length");
            sound = false;
        } else {
            kept.push_back(e);
        }
    }
    // Stable, so events at the same time are called in the order the content lists them.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const AnimClipEvent& a, const AnimClipEvent& b) { return a.time < b.time; });
    events = std::move(kept);
    return sound;
}

double AnimClip::NormalizedTime(double playTime) const {
    // Avoids a division by zero. Otherwise a length of 2 and a play time of 5 give 2.5: two
    // finished passes and half of the third.
    if (length <= 0)
        return 1.0;
    return playTime / static_cast<double>(length);
}

void SendAnimEvent(SceneObject& target, const AnimClipEvent& source, const std::string& clipSource) {
    // Copied: a method may replace the clip that holds the event.
    const AnimClipEvent event = source;
    const std::string clipName = clipSource;
    // The methods may add or remove components: the receivers are fixed first.
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> receivers;
    for (std::size_t i = 0; i < target.componentCount(); ++i) {
        Component& c = target.GetComponentAt(i);
        if (const MethodInfo* m = FindMethod(c.GetType(), event.method))
            receivers.emplace_back(Ref<Component>(c), m);
    }
    if (receivers.empty()) {
        Log::Error("Animation event \"" + event.method + "\" of clip \"" + clipName +
                       "\": no component of '" + target.name() + "' has a method \"" + event.method + "\"",
                   &target);
        return;
    }
    const MethodArgument argument = event.Argument();
    for (const auto& [ref, method] : receivers) {
        // A method called earlier in this loop may have destroyed this component.
        Component* c = ref.Get();
        if (!c)
            continue;
        const MethodInfo& invoked = *method;
        SceneHost::Current().Guard(c, [&] {
            std::string error;
            if (!InvokeMethod(*c, invoked, argument, &error))
                Log::Error("Animation event \"" + event.method + "\" of clip \"" + clipName + "\": " + error,
                           c);
        });
    }
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::AnimClipEvent)
KELMO_REGISTER_TYPE(platform::AnimClip)
