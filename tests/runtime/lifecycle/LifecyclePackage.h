#pragma once
// The engine configuration over the lifecycle test package in tests/fixtures/lifecycle.

#include "tests/support/EngineHarness.h"

namespace kelmo::test {

inline platform::EngineConfig LifecyclePackage() {
    platform::EngineConfig config = EngineHarness::DefaultConfig();
    config.appPackageDir = EngineHarness::SourcePath("tests/fixtures/lifecycle");
    return config;
}

}  // namespace kelmo::test
