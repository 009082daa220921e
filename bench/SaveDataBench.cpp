// Cost of saving through the save groups: 1,000 changed keys across 10 external groups, then
// the whole store's save (one flush per group over the SQLite preferences store).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "runtime/savedata/SaveDataFacade.h"

namespace {

using VeskaEngine::SaveData::SaveDataFacade;
using VeskaEngine::SaveData::SaveDataGroup;

// Times setting 1,000 values through the save data facade together with the save that follows. The
// facade is given no store directly: it works while a local SQLite store is installed as the
// process-wide preferences, so install, use, reset and uninstall must keep that order. One untimed
// round of sets and a save comes first.
void BM_SaveDataThousandChangedKeysInTenGroups(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-savedata-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    {
        platform::SqlitePrefsStore store(folder);
        platform::Prefs::Install(&store);
        // Holds the groups for the whole run, since setAll passes them on as raw pointers.
        std::vector<std::shared_ptr<SaveDataGroup>> groups;
        std::vector<std::string> keys;
        for (int g = 0; g < 10; ++g)
            groups.push_back(SaveDataFacade::CreateSaveDataGroup("group" + std::to_string(g)));
        for (int i = 0; i < 100; ++i)
            keys.push_back("key_" + std::to_string(i));
        // Every key known to its group's list before timing: the rounds change values only.
        const auto setAll = [&](int round) {
            for (std::size_t g = 0; g < groups.size(); ++g) {
                SaveDataGroup* group = groups[g].get();
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    // Spreads the 100 keys of a group evenly over four types, 25 each. The type
                    // depends on the key index alone, so key_6 is a long in every round.
                    switch (i % 4) {
                        case 0:
                            SaveDataFacade::SetInt(keys[i], round, group);
                            break;
                        case 1:
                            SaveDataFacade::SetDouble(keys[i], round * 0.25, group);
                            break;
                        case 2:
                            // The base is beyond the 32-bit range, so these values need a full
                            // 64-bit integer.
                            SaveDataFacade::SetLong(keys[i], 10'000'000'000LL + round, group);
                            break;
                        default:
                            SaveDataFacade::SetString(keys[i], "value " + std::to_string(round), group);
                            break;
                    }
                }
            }
        };
        setAll(0);
        SaveDataFacade::Save();
        int round = 0;
        for (auto _ : state) {
            // The increment comes first, so the first timed round writes 1 over the 0 of the
            // warm-up and each later round differs from the one before. The sets are part of the
            // measured time.
            setAll(++round);
            SaveDataFacade::Save();
        }
        state.SetItemsProcessed(state.iterations() * 1000);
        SaveDataFacade::Reset();
        // Prefs was given a plain pointer to the local store, so it is cleared before the scope
        // ends and destroys the store.
        platform::Prefs::Install(nullptr);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SaveDataThousandChangedKeysInTenGroups)->Unit(benchmark::kMillisecond);

}  // namespace
