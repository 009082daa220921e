#pragma once
// UiState: what the canvas UI keeps per engine: the enabled canvases, event systems and grid
// layouts, each in the order they were enabled. The engine owns one and installs it; without an
// engine a process-wide default serves.

#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class Canvas;
class UiEventSystem;
class UiGridLayout;

struct UiState {
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<UiEventSystem>> eventSystems;
    std::vector<Ref<UiGridLayout>> layouts;

    static UiState& Current();
    /// The engine installs its state (null: back to the default).
    static void Install(UiState* state);

    /// Adds `item` at the end (moving it there when listed already) / removes it.
    template <class T>
    static void Enlist(std::vector<Ref<T>>& list, const Ref<T>& item) {
        Delist(list, item);
        list.push_back(item);
    }
    template <class T>
    static void Delist(std::vector<Ref<T>>& list, const Ref<T>& item) {
        for (std::size_t i = list.size(); i-- > 0;)
            if (list[i] == item || !list[i])
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
};

}  // namespace platform
