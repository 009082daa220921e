#pragma once
// KeepFirstInstance: the wake step of the framework's once-per-application components that
// keep the first instance (the open/close tracker, the first-launch check, the timers'
// updater). A later one logs an error and destroys itself (the component only).

#include <string>

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/Scene.h"

namespace VeskaEngine {

/// When `instance` is live: logs `duplicateError`, destroys `self` (deferred) and returns false.
/// Otherwise makes `self` the instance, marks its object to survive scene loads and returns true.
template <class T>
bool KeepFirstInstance(platform::Ref<T>& instance, T& self, const std::string& duplicateError) {
    if (instance) {
        platform::Log::Error(duplicateError);
        platform::Destroy(platform::Ref<platform::Object>(&self));
        return false;
    }
    instance = platform::Ref<T>(&self);
    platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(&self));
    return true;
}

}  // namespace VeskaEngine
