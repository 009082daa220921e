#pragma once
// VeskaEngine::Singleton<T>: a plain holder of one object with set-once rules. Every test is the
// plain null test (`IsSet`), not liveness.

#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

namespace VeskaEngine {

template <class T>
class Singleton {
public:
    /// Stores `inst` in `instanceRef` when `inst` is set and `instanceRef` is not; otherwise
    /// changes nothing and returns false.
    static bool Set(platform::Ref<T>& instanceRef, const platform::Ref<T>& inst) {
        if (!inst.IsSet() || instanceRef.IsSet()) return false;
        instanceRef = inst;
        return true;
    }
    /// Clears `instanceRef` when `inst` is set and is the very object it holds; otherwise false.
    static bool Unset(platform::Ref<T>& instanceRef, const platform::Ref<T>& inst) {
        if (!inst.IsSet() || !(instanceRef == inst)) return false;
        instanceRef.Reset();
        return true;
    }

    bool Set(const platform::Ref<T>& inst) { return Set(_instance, inst); }
    bool Unset(const platform::Ref<T>& inst) { return Unset(_instance, inst); }

    const platform::Ref<T>& _pInstance() const { return _instance; }
    /// A set value goes through Set (so a second one does not replace the first); an empty one
    /// clears the holder.
    void _pInstance(const platform::Ref<T>& value) {
        if (value.IsSet()) {
            Set(value);
        } else {
            Unset(_instance);
        }
    }
    bool _pExists() const { return _instance.IsSet(); }

private:
    platform::Ref<T> _instance;
};

}  // namespace VeskaEngine

template <class T>
struct platform::detail::TypeNameTrait<VeskaEngine::Singleton<T>> {
    static constexpr std::string_view value = "VeskaEngine.Singleton";
};
