#pragma once
// A fresh engine for one test: fixed-step clock (1/60 s frames, 0.02 s physics steps),
// settable device clock, seeded random and a captured log.

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/prefs/IPrefsStore.h"
#include "tests/support/LogCapture.h"

namespace kelmo::test {

class EngineHarness {
public:
    explicit EngineHarness(platform::EngineConfig config = DefaultConfig());
    ~EngineHarness();

    /// Fixed step, seeded random, settable clock, silent stderr, and a data folder of its own
    /// (a fresh temporary folder, removed when the harness ends).
    static platform::EngineConfig DefaultConfig();
    /// DefaultConfig over `store` (not owned) instead of a store in a data folder.
    static platform::EngineConfig StoreConfig(platform::IPrefsStore& store);
    /// DefaultConfig over the test content package in tests/fixtures/package.
    static platform::EngineConfig FixtureConfig();
    /// A path inside the source tree.
    static std::string SourcePath(const std::string& relative);
    const std::string& dataDir() const { return dataDir_; }

    platform::Engine& engine() { return *engine_; }
    LogCapture& log() { return *log_; }
    platform::SettableDeviceClock& clock() { return *engine_->settableClock(); }

    /// Runs `frames` frames.
    void Step(int frames = 1) { engine_->RunFrames(frames); }

private:
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<LogCapture> log_;
};

}  // namespace kelmo::test
