// Two runs of the system over one data folder with the real preferences store.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/prefs/Prefs.h"
#include "platform/text/DateTime.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "runtime/savedata/SaveDataValue.h"
#include "runtime/savedata/SaveSlotFacade.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::DateTime;
using VeskaEngine::SaveData::SaveDataFacade;
using VeskaEngine::SaveData::SaveDataValue;
using VeskaEngine::SaveData::SaveSlotFacade;

// The data folder is the one thing the two runs share, so whatever the second run reads must have
// gone through it.
platform::EngineConfig ConfigOver(const std::string& folder) {
    auto config = kelmo::test::EngineHarness::DefaultConfig();
    config.dataDir = folder;
    return config;
}

// Each run builds this value anew with the same key and accessors, so nothing is carried over in
// the object itself.
SaveDataValue<bool> InSession() {
    return SaveDataValue<bool>("INS", &SaveDataFacade::GetBool, &SaveDataFacade::SetBool, true, "SSFC",
                               false);
}

TEST(SaveDataRestart, ASecondRunOverTheSameFolderReadsBackEveryTypeGroupAndSlot) {
    kelmo::test::TempFolder folder;
    // The 900 milliseconds do not survive storage; the second run expects 22:15:59 exactly.
    const DateTime closed(2026, 1, 31, 22, 15, 59, 900);
    {
        kelmo::test::EngineHarness h(ConfigOver(folder.path()));
        SaveDataFacade::SetBool("b", true);
        SaveDataFacade::SetInt("GmSkLi", 3);
        // Larger in magnitude than 2^53, so a detour through a double would change its last
        // digits.
        SaveDataFacade::SetLong("l", -1234567890123456789LL);
        SaveDataFacade::SetULong("u", std::numeric_limits<std::uint64_t>::max());
        SaveDataFacade::SetFloat("f", 0.75f);
        // Nine significant digits, well within the 15 that the stored text keeps, so the second
        // run can compare exactly.
        SaveDataFacade::SetDouble("cc_c", 1234.56789);
        SaveDataFacade::SetString("ic_", "{\"wood\":3}");
        SaveDataFacade::SetDateTime("t", closed);
        const auto tec = SaveDataFacade::FindOrCreateSaveDataGroup("TEC");
        SaveDataFacade::SetString("D", "[]", tec.get());
        auto ins = InSession();
        ins._pValue(false);
        // The slot must be chosen first, because SetInt names no slot and writes to the current
        // one.
        SaveSlotFacade::SetCurrentSlot(1);
        SaveSlotFacade::SetInt("lvl", 7);
        SaveDataFacade::Save();
        h.Step();
        h.engine().Quit();
    }
    // Both facades are static and outlive the first harness. Without these resets the second run
    // could be answered from memory and would prove nothing about the folder.
    SaveDataFacade::Reset();
    SaveSlotFacade::Reset();
    {
        kelmo::test::EngineHarness h(ConfigOver(folder.path()));
        // Keys stand in the order they were first set, with the list's own key joining after the
        // first write. D, INS and lvl do not appear, as they are not kept in the global group.
        EXPECT_EQ(
            platform::Prefs::GetString("SDGKLK", ""),
            "b:BOOL;SDGKLK:STRING;GmSkLi:INT;l:LONG;u:ULONG;f:FLOAT;cc_c:DOUBLE;ic_:STRING;t:DATE_TIME");
        EXPECT_TRUE(SaveDataFacade::GetBool("b", false));
        EXPECT_EQ(SaveDataFacade::GetInt("GmSkLi", 0), 3);
        EXPECT_EQ(SaveDataFacade::GetLong("l", 0), -1234567890123456789LL);
        EXPECT_EQ(SaveDataFacade::GetULong("u", 0), std::numeric_limits<std::uint64_t>::max());
        EXPECT_EQ(SaveDataFacade::GetFloat("f", 0.0f), 0.75f);
        EXPECT_EQ(SaveDataFacade::GetDouble("cc_c", 0.0), 1234.56789);
        EXPECT_EQ(SaveDataFacade::GetString("ic_", std::nullopt), std::optional<std::string>("{\"wood\":3}"));
        EXPECT_EQ(SaveDataFacade::GetDateTime("t", DateTime()), DateTime(2026, 1, 31, 22, 15, 59));
        const auto tec = SaveDataFacade::FindOrCreateSaveDataGroup("TEC");
        EXPECT_EQ(SaveDataFacade::GetString("D", std::nullopt, tec.get()), std::optional<std::string>("[]"));
        // The first run wrote false through another object, so this shows that the value was read
        // from storage.
        EXPECT_FALSE(InSession()._pValue());
        EXPECT_EQ(SaveSlotFacade::_pCurrentSlot(), 1);
        EXPECT_TRUE(SaveSlotFacade::HasSlotData(1));
        EXPECT_EQ(SaveSlotFacade::GetInt("lvl", 0), 7);
        EXPECT_EQ(h.log().Count(platform::LogType::Error), 0u);
    }
    // Leaves no static state behind for later tests in the same process.
    SaveDataFacade::Reset();
    SaveSlotFacade::Reset();
}

}  // namespace
