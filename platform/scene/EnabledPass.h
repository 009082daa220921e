#pragma once
// RunEnabled: one pass of an engine service over the components it keeps.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/SceneHost.h"

namespace platform {

/// Calls `fn` for every live component of `list` that is enabled on an object active in the
/// hierarchy, each call behind the engine's callback boundary (what it throws is logged and the
/// others still run). By index over the count at the start: components that `fn` wakes (and
/// adds) take part from the next pass. Destroyed components leave the list afterwards.
template <class T, class F>
void RunEnabled(std::vector<Ref<T>>& list, F fn) {
    const std::size_t count = list.size();
    bool dead = false;
    for (std::size_t i = 0; i < count; ++i) {
        T* item = list[i].Get();
        if (!item) {
            dead = true;
            continue;
        }
        if (item->isActiveAndEnabled())
            SceneHost::Current().Guard(item, [&] { fn(*item); });
    }
    if (dead)
        std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace platform
