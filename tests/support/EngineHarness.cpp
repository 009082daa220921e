/*
 * Builds the configurations that tests start from and owns the engine made from one. The config
 * variants begin with DefaultConfig and change one field. The constructor settles the data folder
 * before it creates the engine, and the log capture comes last, so messages from engine
 * construction are not in it.
 */
#include "tests/support/EngineHarness.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tests/support/TempFolder.h"

namespace kelmo::test {

platform::EngineConfig EngineHarness::DefaultConfig() {
    platform::EngineConfig config;
    config.frameStep = 1.0 / 60.0;
    config.fixedStep = 0.02;
    config.randomSeed = 12345;
    config.settableClock = true;
    config.logToStderr = false;
    config.appPackageDir = KELMO_SOURCE_DIR "/assets";
    return config;
}

std::string EngineHarness::SourcePath(const std::string& relative) {
    return std::string(KELMO_SOURCE_DIR "/") + relative;
}

platform::EngineConfig EngineHarness::StoreConfig(platform::IPrefsStore& store) {
    platform::EngineConfig config = DefaultConfig();
    config.prefsStore = &store;
    return config;
}

platform::EngineConfig EngineHarness::FixtureConfig() {
    platform::EngineConfig config = DefaultConfig();
    config.appPackageDir = SourcePath("tests/fixtures/package");
    return config;
}

EngineHarness::EngineHarness(platform::EngineConfig config) {
    // A folder or store given by the caller is used as it is. Only a folder made here is marked as
    // owned, so the destructor never deletes one that the caller passed in.
    if (config.dataDir.empty() && !config.prefsStore) {
        config.dataDir = MakeTempFolder("kelmo-test-");
        ownsDataDir_ = true;
    }
    dataDir_ = config.dataDir;
    engine_ = std::make_unique<platform::Engine>(config);
    log_ = std::make_unique<LogCapture>();
}

EngineHarness::~EngineHarness() {
    // The engine ends before its folder is removed. The error_code overload keeps a failed removal
    // from throwing out of the destructor.
    log_.reset();
    engine_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

}  // namespace kelmo::test
