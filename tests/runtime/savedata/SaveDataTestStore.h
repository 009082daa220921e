#pragma once
// A preferences store in memory for the save-data tests, installed for the test's duration;
// the save facade forgets its groups at the end.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "runtime/savedata/SaveDataBackend_LocalPrefs.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/support/LogCapture.h"

namespace kelmo::test {

/// The preferences back-end, recording its loads and saves under a name in a shared log.
class RecordingBackend : public VeskaEngine::SaveData::SaveDataBackend_LocalPrefs {
public:
    RecordingBackend(std::string name, std::vector<std::string>& calls)
        : name_(std::move(name)), calls_(calls) {}
    void Load() override { calls_.push_back(name_ + ".Load"); }
    void Save() override {
        calls_.push_back(name_ + ".Save");
        SaveDataBackend_LocalPrefs::Save();
    }

private:
    std::string name_;
    std::vector<std::string>& calls_;
};

class SaveDataTestStore : public ::testing::Test {
protected:
    void SetUp() override { platform::Prefs::Install(&store); }
    void TearDown() override {
        VeskaEngine::SaveData::SaveDataFacade::Reset();
        platform::Prefs::Install(nullptr);
    }

    /// The stored text under a key, or "<none>".
    std::string Text(const std::string& key) const { return store.GetString(key).value_or("<none>"); }

    platform::MemoryPrefsStore store;
    LogCapture log;
};

}  // namespace kelmo::test
