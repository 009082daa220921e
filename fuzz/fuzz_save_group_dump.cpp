// The save group's text dump: arbitrary text is read into a group over a store in memory, the
// group is dumped, and the dump is read into a second group and dumped again. Nothing may
// crash; the second dump holds the same keys with the same types in the same order, and the
// same values except for floats and doubles, whose default text keeps fewer digits than the
// value has.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/DateTime.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "runtime/savedata/SaveDataGroup.h"

using kelmo::fuzz::Require;
using VeskaEngine::SaveData::SaveDataGroup;

namespace {

// The dump's entries other than the group's own key list, with the value dropped where its
// text may change in a round trip.
std::vector<std::string> Entries(const std::string& dump) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start < dump.size()) {
        std::size_t end = dump.find('\n', start);
        if (end == std::string::npos)
            end = dump.size();
        std::string line = dump.substr(start, end - start);
        start = end + 1;
        if (line.rfind(std::string(SaveDataGroup::KEY_LIST_KEY) + "|", 0) == 0)
            continue;
        const std::size_t first = line.find('|');
        const std::size_t second = first == std::string::npos ? first : line.find('|', first + 1);
        if (second != std::string::npos) {
            const std::string type = line.substr(first + 1, second - first - 1);
            if (type == "FLOAT" || type == "DOUBLE")
                line.resize(second);
        }
        entries.push_back(std::move(line));
    }
    return entries;
}

void Touch(SaveDataGroup& group, std::string_view key) {
    (void)group.HasKey(key);
    (void)group.GetInt(key, 0);
    (void)group.GetLong(key, 0);
    (void)group.GetULong(key, 0);
    (void)group.GetFloat(key, 0);
    (void)group.GetDouble(key, 0);
    (void)group.GetBool(key, false);
    (void)group.GetString(key, std::nullopt);
    (void)group.GetDateTime(key, platform::DateTime());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::MemoryPrefsStore store;
    platform::Prefs::Install(&store);
    {
        SaveDataGroup first("F", true);
        first.Deserialize(text);
        const std::string dump = first.Serialize();
        SaveDataGroup second("G", true);
        second.Deserialize(dump);
        const std::string again = second.Serialize();
        Require(Entries(again) == Entries(dump), "a dump reads back as the same entries", dump);
        // The stored key list is read again by a group made later over the same store.
        SaveDataGroup reopened("F", true);
        Require(Entries(reopened.Serialize()) == Entries(dump), "a reopened group dumps the same entries",
                dump);
        for (const std::string& entry : Entries(dump))
            Touch(reopened, entry.substr(0, entry.find('|')));
        reopened.DeleteAll();
    }
    VeskaEngine::SaveData::SaveDataFacade::Reset();
    platform::Prefs::Install(nullptr);
    return 0;
}
