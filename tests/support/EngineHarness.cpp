#include "tests/support/EngineHarness.h"

namespace kelmo::test {

platform::EngineConfig EngineHarness::DefaultConfig() {
    platform::EngineConfig config;
    config.frameStep = 1.0 / 60.0;
    config.fixedStep = 0.02;
    config.randomSeed = 12345;
    config.settableClock = true;
    config.logToStderr = false;
    return config;
}

EngineHarness::EngineHarness(platform::EngineConfig config)
    : engine_(std::make_unique<platform::Engine>(config)), log_(std::make_unique<LogCapture>()) {}

EngineHarness::~EngineHarness() {
    log_.reset();
    engine_.reset();
}

}  // namespace kelmo::test
