#pragma once
// NullableWeakRef<T>: a weak reference to an engine object that never keeps its target alive;
// it reads none before the first assignment and once the target has been destroyed.

#include <optional>
#include <string_view>

#include "platform/core/Ref.h"

template <class T>
class NullableWeakRef {
public:
    static constexpr std::string_view LOG_TAG = "[NullableWeakRef] ";

    /// The target, or an empty ref when nothing was assigned or the target is gone.
    platform::Ref<T> _pTarget() const {
        if (!_ref || !*_ref)
            return {};
        return *_ref;
    }
    void _pTarget(const platform::Ref<T>& target) { _ref = target; }

private:
    std::optional<platform::Ref<T>> _ref;
};
