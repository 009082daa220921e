/*
 * Routes every static call to a group: the one passed in, or the global one when none is given.
 * All state sits in one lazily built object that State() sets up on first access and Reset()
 * empties without setting it up again. External groups live in a map by id, with the last one
 * found kept beside it as a shortcut, so code that removes a group must clear both places.
 */
#include "runtime/savedata/SaveDataFacade.h"

#include <map>

#include "platform/core/Log.h"
#include "runtime/savedata/SaveDataBackend_LocalPrefs.h"

namespace VeskaEngine::SaveData {

namespace {

struct FacadeState {
    bool initialised = false;
    std::shared_ptr<SaveDataGroup> globalData;
    // The transparent comparator lets a string_view be looked up without building a string for it.
    std::map<std::string, std::shared_ptr<SaveDataGroup>, std::less<>> extGroups;
    std::string cachedGroupID;
    std::shared_ptr<SaveDataGroup> cachedGroup;
    platform::Event<> onSave;
    platform::Event<> onLoaded;
    std::shared_ptr<ISaveDataBackend> defaultBackend;
};

// Gives the state without set-up. As a function-local static it is built on first call, so it can
// be used during the start-up of other statics.
FacadeState& RawState() {
    static FacadeState state;
    return state;
}

FacadeState& State() {
    FacadeState& s = RawState();
    if (!s.initialised) {
        // Set first: the global group reads the default back-end while it is built.
        s.initialised = true;
        if (!s.defaultBackend)
            s.defaultBackend = std::make_shared<SaveDataBackend_LocalPrefs>();
        // Building the group calls back into State() through _pDefaultBackend, and globalData is
        // still null at that moment. The group's constructor may therefore ask for the default
        // back-end but must not reach the global group through the facade.
        s.globalData = std::make_shared<SaveDataGroup>("global", false);
    }
    return s;
}

// A given group is used as it is, without a lookup by id, so the caller must keep it alive for the
// call.
ISaveDataGroup& GroupOrGlobal(ISaveDataGroup* group) {
    return group ? *group : *State().globalData;
}

}  // namespace

platform::Event<>& SaveDataFacade::_pOnSave() {
    return State().onSave;
}

platform::Event<>& SaveDataFacade::_pOnLoaded() {
    return State().onLoaded;
}

const std::shared_ptr<ISaveDataBackend>& SaveDataFacade::_pDefaultBackend() {
    return State().defaultBackend;
}

bool SaveDataFacade::HasKey(std::string_view key, ISaveDataGroup* group) {
    return GroupOrGlobal(group).HasKey(key);
}

#define KELMO_SAVE_FACADE_TYPED(Type, Name)                                                          \
    Type SaveDataFacade::Get##Name(std::string_view key, Type defaultValue, ISaveDataGroup* group) { \
        return GroupOrGlobal(group).Get##Name(key, std::move(defaultValue));                         \
    }                                                                                                \
    void SaveDataFacade::Set##Name(std::string_view key, Type value, ISaveDataGroup* group) {        \
        GroupOrGlobal(group).Set##Name(key, value);                                                  \
    }

KELMO_SAVE_FACADE_TYPED(bool, Bool)
KELMO_SAVE_FACADE_TYPED(std::int32_t, Int)
KELMO_SAVE_FACADE_TYPED(std::int64_t, Long)
KELMO_SAVE_FACADE_TYPED(std::uint64_t, ULong)
KELMO_SAVE_FACADE_TYPED(float, Float)
KELMO_SAVE_FACADE_TYPED(double, Double)
KELMO_SAVE_FACADE_TYPED(platform::DateTime, DateTime)
#undef KELMO_SAVE_FACADE_TYPED

std::optional<std::string> SaveDataFacade::GetString(std::string_view key,
                                                     std::optional<std::string> defaultValue,
                                                     ISaveDataGroup* group) {
    return GroupOrGlobal(group).GetString(key, std::move(defaultValue));
}

void SaveDataFacade::SetString(std::string_view key, std::string_view value, ISaveDataGroup* group) {
    GroupOrGlobal(group).SetString(key, value);
}

void SaveDataFacade::DeleteAll(ISaveDataGroup* group) {
    GroupOrGlobal(group).DeleteAll();
}

void SaveDataFacade::DeleteKey(std::string_view key, ISaveDataGroup* group) {
    GroupOrGlobal(group).DeleteKey(key);
}

void SaveDataFacade::Save() {
    FacadeState& s = State();
    // Raised before the groups are walked, so values written by the handlers reach the back-ends
    // before their save, and a group created by a handler is already in the map when the loop
    // starts.
    s.onSave.Raise();
    s.globalData->Save();
    for (const auto& [id, group] : s.extGroups)
        group->Save();
}

void SaveDataFacade::Load() {
    FacadeState& s = State();
    s.globalData->Load();
    for (const auto& [id, group] : s.extGroups)
        group->Load();
    s.onLoaded.Raise();
}

void SaveDataFacade::SetDefaultBackend(std::shared_ptr<ISaveDataBackend> backend) {
    // Groups look the default up on each call, so those without a back-end of their own switch
    // over at once.
    State().defaultBackend = std::move(backend);
}

void SaveDataFacade::SetBackend(std::shared_ptr<ISaveDataBackend> backend) {
    State().globalData->_pNonDefaultBackend(std::move(backend));
}

std::shared_ptr<SaveDataGroup> SaveDataFacade::FindExternalGroup(std::string_view groupID) {
    FacadeState& s = State();
    // The null check matters for an empty id: a cleared cache also has an empty id and would
    // otherwise match it, hiding a group that the map may hold.
    if (s.cachedGroup && s.cachedGroupID == groupID)
        return s.cachedGroup;
    const auto it = s.extGroups.find(groupID);
    if (it == s.extGroups.end())
        return nullptr;
    s.cachedGroupID = it->first;
    s.cachedGroup = it->second;
    return it->second;
}

std::shared_ptr<SaveDataGroup> SaveDataFacade::FindSaveDataGroup(std::string_view groupID) {
    return FindExternalGroup(groupID);
}

std::shared_ptr<SaveDataGroup> SaveDataFacade::CreateSaveDataGroup(
    std::string_view groupID, std::shared_ptr<ISaveDataBackend> nonDefaultBackend) {
    // With an existing id the given back-end is ignored.
    if (std::shared_ptr<SaveDataGroup> found = FindExternalGroup(groupID)) {
        platform::Log::Error("[SaveDataFacade] CreateSaveDataGroup: Group already exists:" +
                             std::string(groupID));
        return found;
    }
    auto group = std::make_shared<SaveDataGroup>(std::string(groupID), true);
    if (nonDefaultBackend)
        group->_pNonDefaultBackend(std::move(nonDefaultBackend));
    State().extGroups.emplace(std::string(groupID), group);
    return group;
}

std::shared_ptr<SaveDataGroup> SaveDataFacade::FindOrCreateSaveDataGroup(
    std::string_view groupID, std::shared_ptr<ISaveDataBackend> nonDefaultBackend) {
    std::shared_ptr<SaveDataGroup> found = FindExternalGroup(groupID);
    if (!found)
        return CreateSaveDataGroup(groupID, std::move(nonDefaultBackend));
    // A mismatch is only logged: the caller still gets the found group with its old back-end.
    // Passing no back-end skips the comparison.
    if (nonDefaultBackend && nonDefaultBackend != found->_pNonDefaultBackend()) {
        platform::Log::Error("[SaveDataFacade] FindOrCreateSaveDataGroup: Found group with wrong back-end");
    }
    return found;
}

void SaveDataFacade::DeleteSaveDataGroup(std::string_view groupID) {
    std::shared_ptr<SaveDataGroup> group = FindExternalGroup(groupID);
    if (!group)
        return;
    // Must come before the group is marked deleted, because DeleteAll refuses to work on a deleted
    // group.
    group->DeleteAll();
    FacadeState& s = State();
    s.extGroups.erase(s.extGroups.find(groupID));
    // FindExternalGroup above has just put this group in the cache; left there, it would still be
    // found by its id after the map forgot it.
    if (s.cachedGroup == group) {
        s.cachedGroupID.clear();
        s.cachedGroup.reset();
    }
    group->_pIsDeleted(true);
}

void SaveDataFacade::Reset() {
    // State() here would build the default back-end and the global group merely to drop them.
    FacadeState& s = RawState();
    s.initialised = false;
    s.globalData.reset();
    s.extGroups.clear();
    s.cachedGroupID.clear();
    s.cachedGroup.reset();
    s.onSave.Clear();
    s.onLoaded.Clear();
    s.defaultBackend.reset();
}

}  // namespace VeskaEngine::SaveData
