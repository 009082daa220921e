/*
 * Keeps numbered save slots on top of the save facade, each slot being a save group whose id is
 * "slot" plus its index. The current index and the "|"-joined list of known indices are kept in
 * the preferences, outside the groups. Each keyed call looks up the current slot's group anew, so
 * it follows a slot change at once; with a negative current index, reads give the default and
 * writes do nothing. Reaching a slot's group also puts its index on the list.
 */
#include "runtime/savedata/SaveSlotFacade.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/NumberParse.h"
#include "platform/text/NumberText.h"
#include "runtime/lifecycle/LocalPrefsValue.h"
#include "runtime/savedata/SaveDataFacade.h"

namespace VeskaEngine::SaveData {

using platform::Prefs;

namespace {

// The default of -1 means that no slot is current until one is chosen.
LocalPrefsValue<int> MakeCurrSlotIdx() {
    return LocalPrefsValue<int>(
        "SDF_CSI", [](const std::string& key, int d) { return Prefs::GetInt(key, d); },
        [](const std::string& key, int v) { Prefs::SetInt(key, v); }, -1, true);
}

LocalPrefsValue<std::string> MakeSlotIdxListAsStr() {
    return LocalPrefsValue<std::string>(
        "SDF_SIL", [](const std::string& key, std::string d) { return Prefs::GetString(key, d); },
        [](const std::string& key, std::string v) { Prefs::SetString(key, v); }, std::string(), true);
}

struct SlotState {
    LocalPrefsValue<int> currSlotIdx = MakeCurrSlotIdx();
    LocalPrefsValue<std::string> slotIdxListAsStr = MakeSlotIdxListAsStr();
    // Unset means the stored text has not been parsed yet; an empty list means it was parsed and
    // held no usable index.
    std::optional<std::vector<int>> slotIdxList;
    platform::Event<> onCurrentSlotChanged;
};

SlotState& State() {
    static SlotState state;
    return state;
}

}  // namespace

int SaveSlotFacade::_pCurrentSlot() {
    return State().currSlotIdx._pValue();
}

platform::Event<>& SaveSlotFacade::_OnCurrentSlotChanged() {
    return State().onCurrentSlotChanged;
}

// Choosing the current slot again does nothing, not even raise the event. Otherwise the event
// comes last, so a listener asking for the current slot gets the new one.
void SaveSlotFacade::SetCurrentSlot(int newSlotIdx) {
    const int oldSlotIdx = _pCurrentSlot();
    if (newSlotIdx == oldSlotIdx)
        return;
    // Saving comes before the index changes and before the load below. It is skipped only when
    // both indices are negative: going from -1 to 2 saves and loads, from 2 to -1 only saves.
    if (oldSlotIdx >= 0 || newSlotIdx >= 0)
        SaveDataFacade::Save();
    State().currSlotIdx._pValue(newSlotIdx);
    if (newSlotIdx >= 0)
        SaveDataFacade::Load();
    State().onCurrentSlotChanged.Raise();
}

// Tells whether the index is listed, not whether its group holds keys: a slot that was only read
// from counts too.
bool SaveSlotFacade::HasSlotData(int slotIdx) {
    const std::vector<int>& list = SlotIdxList();
    return std::find(list.begin(), list.end(), slotIdx) != list.end();
}

// The current index stays as it is, so if the deleted slot is current, the next keyed call makes
// its group and lists it again.
void SaveSlotFacade::DeleteSlotData(int slotIdx) {
    // A slot group not used in this run is not yet in the facade: make it, so that it reads
    // its stored key list and the deletion removes those keys too.
    SaveDataFacade::FindOrCreateSaveDataGroup(SlotGroupId(slotIdx));
    SaveDataFacade::DeleteSaveDataGroup(SlotGroupId(slotIdx));
    ForgetSlotIdx(slotIdx);
}

std::string SaveSlotFacade::SlotGroupId(int slotIdx) {
    return "slot" + platform::ToText(slotIdx);
}

std::shared_ptr<SaveDataGroup> SaveSlotFacade::FindOrCreateSlotData(int slotIdx) {
    std::shared_ptr<SaveDataGroup> group = SaveDataFacade::FindOrCreateSaveDataGroup(SlotGroupId(slotIdx));
    if (group)
        RememberSlotIdx(slotIdx);
    return group;
}

std::shared_ptr<SaveDataGroup> SaveSlotFacade::_pCurrSlotData() {
    const int current = _pCurrentSlot();
    if (current < 0)
        return nullptr;
    return FindOrCreateSlotData(current);
}

// Parses the stored text once and then hands out the same list by reference; whoever changes it
// must call SaveSlotIdxList. Bad pieces are logged and skipped: "0|x|-3|5" gives 0 and 5.
std::vector<int>& SaveSlotFacade::SlotIdxList() {
    SlotState& s = State();
    if (s.slotIdxList)
        return *s.slotIdxList;
    s.slotIdxList.emplace();
    const std::string text = s.slotIdxListAsStr._pValue();
    // Without this return, empty text would go through the loop as one empty piece.
    if (text.empty())
        return *s.slotIdxList;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('|', start);
        const std::string piece =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::optional<std::int32_t> idx = platform::TryParseInt32(piece);
        if (!idx) {
            platform::Log::Error("[SaveSlotFacade] get__pSlotIdxList: Unexpected idxStr: " + piece);
        } else if (*idx < 0) {
            platform::Log::Error("[SaveSlotFacade] get__pSlotIdxList: Unexpected idx: " +
                                 platform::ToText(*idx));
        } else {
            s.slotIdxList->push_back(*idx);
        }
        // The last piece has no separator after it, so the loop ends only once that piece is
        // handled.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return *s.slotIdxList;
}

void SaveSlotFacade::RememberSlotIdx(int slotIdx) {
    std::vector<int>& list = SlotIdxList();
    // Every keyed call on a current slot comes through here; this check keeps the index from being
    // listed twice and the text from being rewritten each time.
    if (std::find(list.begin(), list.end(), slotIdx) != list.end())
        return;
    list.push_back(slotIdx);
    SaveSlotIdxList();
}

void SaveSlotFacade::ForgetSlotIdx(int slotIdx) {
    std::vector<int>& list = SlotIdxList();
    const auto it = std::find(list.begin(), list.end(), slotIdx);
    if (it == list.end())
        return;
    list.erase(it);
    SaveSlotIdxList();
}

// Writes the list in its own order, so 0, 2 and 5 become "0|2|5" and an emptied list becomes empty
// text.
void SaveSlotFacade::SaveSlotIdxList() {
    std::string text;
    for (const int idx : SlotIdxList()) {
        if (!text.empty())
            text.push_back('|');
        text.append(platform::ToText(idx));
    }
    State().slotIdxListAsStr._pValue(text);
}

// Even this query makes the current slot's group when needed and lists its index.
bool SaveSlotFacade::HasKey(std::string_view key) {
    const std::shared_ptr<ISaveDataGroup> group = _pCurrSlotData();
    return group ? group->HasKey(key) : false;
}

// Makes one getter and setter pair per type. The default is moved only in the branch that has a
// group, so the other branch still returns it intact.
#define KELMO_SAVE_SLOT_TYPED(Type, Name)                                             \
    Type SaveSlotFacade::Get##Name(std::string_view key, Type defaultValue) {         \
        const std::shared_ptr<ISaveDataGroup> group = _pCurrSlotData();               \
        return group ? group->Get##Name(key, std::move(defaultValue)) : defaultValue; \
    }                                                                                 \
    void SaveSlotFacade::Set##Name(std::string_view key, Type value) {                \
        if (const std::shared_ptr<ISaveDataGroup> group = _pCurrSlotData()) {         \
            group->Set##Name(key, value);                                             \
        }                                                                             \
    }

KELMO_SAVE_SLOT_TYPED(bool, Bool)
KELMO_SAVE_SLOT_TYPED(std::int32_t, Int)
KELMO_SAVE_SLOT_TYPED(std::int64_t, Long)
KELMO_SAVE_SLOT_TYPED(std::uint64_t, ULong)
KELMO_SAVE_SLOT_TYPED(float, Float)
KELMO_SAVE_SLOT_TYPED(double, Double)
KELMO_SAVE_SLOT_TYPED(platform::DateTime, DateTime)
#undef KELMO_SAVE_SLOT_TYPED

std::optional<std::string> SaveSlotFacade::GetString(std::string_view key,
                                                     std::optional<std::string> defaultValue) {
    // Strings stay out of the macro because the getter takes an optional string while the setter
    // takes a view.
    const std::shared_ptr<ISaveDataGroup> group = _pCurrSlotData();
    return group ? group->GetString(key, std::move(defaultValue)) : defaultValue;
}

void SaveSlotFacade::SetString(std::string_view key, std::string_view value) {
    if (const std::shared_ptr<ISaveDataGroup> group = _pCurrSlotData())
        group->SetString(key, value);
}

// Empties the current slot's group but leaves the slot listed, unlike DeleteSlotData.
void SaveSlotFacade::DeleteAll() {
    if (const std::shared_ptr<ISaveDataGroup> group = _pCurrSlotData())
        group->DeleteAll();
}

void SaveSlotFacade::DeleteKey(std::string_view key) {
    if (const std::shared_ptr<ISaveDataGroup> group = _pCurrSlotData())
        group->DeleteKey(key);
}

// The parsed list must go together with the value handles, or the old indices would hide the
// stored text. Subscribers to the slot change are dropped as well.
void SaveSlotFacade::Reset() {
    SlotState& s = State();
    s.currSlotIdx = MakeCurrSlotIdx();
    s.slotIdxListAsStr = MakeSlotIdxListAsStr();
    s.slotIdxList.reset();
    s.onCurrentSlotChanged.Clear();
}

}  // namespace VeskaEngine::SaveData
