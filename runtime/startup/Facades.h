#pragma once
// Facades<T>: a static registry holding one registered instance per facade type. Registration
// tests plain null (`IsSet`), not liveness: a destroyed facade stays registered until replaced
// or cleared.

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

template <class T>
class Facades {
public:
    Facades() = delete;

    /// Stores `instance`; an empty ref clears the registration silently. Registering over an
    /// existing registration (even the same object) warns and replaces it.
    static void Register(const platform::Ref<T>& instance) {
        if (instance.IsSet() && _instance.IsSet()) {
            platform::Log::Warning("Overwritten pre-existing singleton reference for " + platform::TypeName<T>());
        }
        _instance = instance;
    }

    /// The registered instance, or an empty ref before any registration.
    static const platform::Ref<T>& Instance() { return _instance; }

private:
    static inline platform::Ref<T> _instance;
};

template <class T>
struct platform::detail::TypeNameTrait<Facades<T>> {
    static constexpr std::string_view value = "Facades";
};
