#pragma once
// The framework's static load hooks: the persisted timers' and the save facade's. The host and
// the test harness call RegisterLoadHooks before `Engine::Boot`, so the hooks run before the
// first scene; objects they create live in the start-up scene, and those marked to survive
// (the open/close tracker, the timers' updater) outlive the first scene load.

namespace platform {
class Engine;
}

namespace VeskaEngine {

/// Registers the persisted timers' hook, then the save facade's.
void RegisterLoadHooks(platform::Engine& engine);

}  // namespace VeskaEngine
