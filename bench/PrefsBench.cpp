// Cost of flushing the preferences store: 1,000 changed keys committed in one transaction.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/SqlitePrefsStore.h"

namespace {

// Times only the commit of 1,000 changed preferences to a SQLite store in a fresh temporary
// folder. The same keys are rewritten each round with the timer paused, and then Save runs with it
// on. The inner scope destroys the store before its folder is deleted.
void BM_PrefsFlushThousandChangedKeys(benchmark::State& state) {
    // mkdtemp overwrites the six X characters in place, so the string must be mutable.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-prefs-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    {
        platform::SqlitePrefsStore store(folder);
        std::vector<std::string> keys;
        for (int i = 0; i < 1000; ++i) {
            keys.push_back("key_" + std::to_string(i));
        }
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            for (int i = 0; i < 1000; ++i) {
                // A key keeps its type in every round while its value follows the round: key_3 is
                // an int, 4 in round 1 and 5 in round 2.
                switch (i % 3) {
                    case 0:
                        store.SetInt(keys[static_cast<std::size_t>(i)], round + i);
                        break;
                    case 1:
                        store.SetFloat(keys[static_cast<std::size_t>(i)], static_cast<float>(round) * 0.5f);
                        break;
                    default:
                        store.SetString(keys[static_cast<std::size_t>(i)], "value " + std::to_string(round));
                        break;
                }
            }
            state.ResumeTiming();
            store.Save();
        }
        state.SetItemsProcessed(state.iterations() * 1000);
    }
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing.
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PrefsFlushThousandChangedKeys)->Unit(benchmark::kMillisecond);

}  // namespace
