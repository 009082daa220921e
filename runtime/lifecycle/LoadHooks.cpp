/*
 * Hands the engine two static functions to run at load, the timers' set-up ahead of the save
 * hook's.
 */
#include "runtime/lifecycle/LoadHooks.h"

#include "platform/engine/Engine.h"
#include "runtime/lifecycle/SafeTimer.h"
#include "runtime/savedata/SaveDataLoadHook.h"

namespace VeskaEngine {

void RegisterLoadHooks(platform::Engine& engine) {
    engine.AddLoadHook(&SafeTimer::StaticInit);
    engine.AddLoadHook(&SaveData::SaveDataLoadHook::StaticInit);
}

}  // namespace VeskaEngine
