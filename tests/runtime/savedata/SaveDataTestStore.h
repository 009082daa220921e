#pragma once
// A preferences store in memory for the save-data tests, installed for the test's duration;
// the save facade forgets its groups at the end.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/support/LogCapture.h"

namespace kelmo::test {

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
