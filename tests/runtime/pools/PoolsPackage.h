#pragma once
// The engine configuration over the pools test package in tests/fixtures/pools, whose template
// resources name the test components of the pool tests ("DebugLabel", "Drone", "Buoy").

#include "tests/support/EngineHarness.h"

namespace kelmo::test {

inline platform::EngineConfig PoolsPackage() {
    platform::EngineConfig config = EngineHarness::DefaultConfig();
    config.appPackageDir = EngineHarness::SourcePath("tests/fixtures/pools");
    return config;
}

}  // namespace kelmo::test
