#pragma once
// Extensions (general): ensuring a component, instantiating a template and returning one of its
// components, shuffling, joining values into text, walking a dictionary, calling a function
// later (after scaled seconds, real seconds or frames, or repeatedly), a colour as a hex code,
// a base-type test, escaping angle brackets and building an unsent form POST request.
//
// Random draws use the engine's shared integer random range [min, max). Element texts follow
// the platform's text rules ("True"/"False", default number text); an absent element (an empty
// Ref, a null pointer) writes the empty text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/Instantiate.h"
#include "platform/content/Resources.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/net/HttpRequest.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/CompositeFormat.h"
#include "platform/text/NumberText.h"

namespace Extensions {

/// What the invoke operations call.
using DInvokedFunction = platform::Delegate<void()>;

namespace detail {
/// The text form of one element.
template <class T>
std::string TextOf(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
        return platform::ToText(value);
    } else if constexpr (requires {
                             value.IsSet();
                             value.Get();
                         }) {
        const auto* object = value.Get();
        return object ? object->ToString() : std::string();
    } else if constexpr (std::is_pointer_v<T>) {
        return value ? TextOf(*value) : std::string();
    } else if constexpr (requires { value.get(); }) {
        return value ? TextOf(*value) : std::string();
    } else {
        return std::string(value.ToString());
    }
}

void LogMissingPrefab(std::string_view name);
void LogMissingComponent(const platform::SceneObject& instance, const std::string& componentType);
}  // namespace detail

/// The object's component of type T; when it has none, adds one, calls `onNewComponent` (may
/// be empty) with it, and returns it.
template <class T>
platform::Ref<T> EnsureComponent(platform::SceneObject& sceneObject,
                                 const std::function<void(T&)>& onNewComponent = {}) {
    if (platform::Ref<T> found = sceneObject.FindComponent<T>())
        return found;
    platform::Ref<T> added = sceneObject.AddComponent<T>();
    if (onNewComponent && added)
        onNewComponent(*added);
    return added;
}
/// The same on the component's scene object.
template <class T>
platform::Ref<T> EnsureComponent(platform::Component& component,
                                 const std::function<void(T&)>& onNewComponent = {}) {
    return EnsureComponent<T>(component.sceneObject(), onNewComponent);
}

/// An instance of `prefab` in the active scene, as its component of type T. When the instance
/// has none, logs the error "Object \"{0}\" does not have component \"{1}\" attached" (the
/// instance's text form, the full name of T) and returns none, leaving the instance in the scene.
template <class T>
platform::Ref<T> Instantiate(const platform::Ref<platform::SceneObject>& prefab) {
    platform::Ref<platform::SceneObject> instance = platform::Instantiate(prefab);
    platform::Ref<T> component = instance->FindComponent<T>();
    if (!component)
        detail::LogMissingComponent(*instance, platform::TypeName<T>());
    return component;
}
/// The same for the template loaded from the resources by name; a missing template logs the
/// error "Couldn't load prefab \"{0}\" from resources" and creates nothing.
template <class T>
platform::Ref<T> Instantiate(std::string_view prefabName) {
    platform::Ref<platform::SceneObject> prefab =
        platform::Resources::Load<platform::SceneObject>(prefabName);
    if (!prefab) {
        detail::LogMissingPrefab(prefabName);
        return {};
    }
    return Instantiate<T>(prefab);
}

/// Shuffles in place: for i from the last index down to 1, swaps element i with one drawn from
/// [0, i). Element i is never swapped with itself, so no element stays in its place: the result
/// is a single cycle through all positions. Lists of 0 or 1 elements draw nothing.
template <class T>
void Shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
        const int j = platform::Random::Range(0, i);
        std::swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(i)]);
    }
}

/// Each element's text with `separator` between neighbours; "" for no elements.
template <class T>
std::string StringJoin(const std::vector<T>& list, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += separator;
        text += detail::TextOf(list[i]);
    }
    return text;
}
/// As above; no array gives "NULL".
template <class T>
std::string StringJoin(const std::vector<T>* array, std::string_view separator) {
    return array ? StringJoin(*array, separator) : std::string("NULL");
}

/// Appends the elements in order.
template <class T, class... E>
void Add(std::vector<T>& list, E&&... elements) {
    (list.push_back(std::forward<E>(elements)), ...);
}

/// Calls `action(key, value)` once per entry in the dictionary's order.
template <class Map, class A>
void EnumerateDictionary(const Map& dictionary, const A& action) {
    for (const auto& [key, value] : dictionary)
        action(key, value);
}

/// "#" and red, green and blue, each as channel × 255 truncated toward zero to a 32-bit integer
/// (saturating, NaN as 0) in uppercase hexadecimal with at least two digits (a negative value
/// as its 32-bit two's complement); alpha is ignored.
std::string ToRGBHash(platform::Color colour);

/// True when `type` is a proper base of `target` (its base chain; `target` itself does not
/// count).
bool Is(const platform::TypeInfo& target, const platform::TypeInfo& type);

/// Every "<" as "&lt;", then every ">" as "&gt;" (the program never runs inside an authoring
/// editor, where the text would stay unchanged).
std::string PrintFormatXML(std::string_view xml);

/// An unsent POST of `url` whose body is a form with one field per entry, in the dictionary's
/// order.
template <class Map>
platform::HttpRequest HttpPost(std::string url, const Map& post) {
    std::vector<platform::HttpFormField> fields;
    for (const auto& [name, value] : post)
        fields.push_back({std::string(name), std::string(value)});
    return platform::HttpRequest::PostForm(std::move(url), fields);
}

// Delayed invoke. The calls belong to the component `mb`: destroying it ends them, and a
// function whose owner has died is skipped.

/// Calls `method` once after `time` seconds of scaled time.
void Invoke(platform::Component& mb, const DInvokedFunction& method, float time);
/// Calls `method` after `time`, then every `repeatRate` seconds of scaled time.
void InvokeRepeating(platform::Component& mb, const DInvokedFunction& method, float time, float repeatRate);
void InvokeRepeating(platform::Component& mb, const DInvokedFunction& method, float interval);
/// Cancels every pending delayed or repeating call of `method` on `mb`.
void CancelInvoke(platform::Component& mb, const DInvokedFunction& method);
/// A routine on `mb` that calls `method` once `time` seconds of real time have passed (a time
/// of 0 or less: within this call). Like every routine, it ends early when `mb`'s object stops
/// being active in the hierarchy, and starts nothing on an inactive object.
platform::RoutineHandle Invoke_TimeScaleIndependent(platform::Component& mb, DInvokedFunction method,
                                                    float time);
/// A routine on `mb` that calls `method` once `frames` frames have passed (0: within this call).
platform::RoutineHandle Invoke_AfterFrames(platform::Component& mb, DInvokedFunction method, int frames);

/// The routine bodies of the two operations above.
platform::Routine _Invoke_TimeScaleIndependent(DInvokedFunction method, float time);
platform::Routine _Invoke_AfterFrames(DInvokedFunction method, int frames);

}  // namespace Extensions
