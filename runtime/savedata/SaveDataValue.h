#pragma once
// SaveDataValue<ValueT>: a handle caching one typed value bound to one key of one save group
// (a null group is the global group). It reads the stored value once, writes only real
// changes, and with save-on-set runs the whole store's save (SaveDataFacade::Save: the save
// event, then every group's flush) after every effective set and every delete. Value
// semantics: a copy carries its own cache. The cache is never refreshed from the store: a
// change made to the key by other means is seen only after `Delete`.
//
// Reading with an empty cache: when the group has the key, the reader is called with the
// default; otherwise the default itself is taken, without calling the reader. A default
// getter, when given, is asked on every read that finds the cache empty. The facade's typed
// operations (SaveDataFacade::GetFloat / SetFloat, …) fit the reader and writer shapes.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "runtime/savedata/CachedValue.h"
#include "runtime/savedata/ISaveDataGroup.h"
#include "runtime/savedata/SaveDataFacade.h"

namespace VeskaEngine::SaveData {

template <class ValueT>
class SaveDataValue {
public:
    using DGetValue =
        std::function<ValueT(const std::string& key, ValueT defaultValue, ISaveDataGroup* group)>;
    using DSetValue = std::function<void(const std::string& key, ValueT value, ISaveDataGroup* group)>;
    using DGetDefaultValue = std::function<ValueT()>;

    SaveDataValue(std::string key, DGetValue getValue, DSetValue setValue, ValueT defaultValue,
                  std::shared_ptr<ISaveDataGroup> group, bool saveOnSet)
        : _group(std::move(group)),
          _cache(std::move(defaultValue)),
          _key(std::move(key)),
          _getValue(std::move(getValue)),
          _setValue(std::move(setValue)),
          _saveOnSet(saveOnSet) {}

    /// The group found or created by id once, here.
    SaveDataValue(std::string key, DGetValue getValue, DSetValue setValue, ValueT defaultValue,
                  const std::string& groupID, bool saveOnSet)
        : SaveDataValue(std::move(key), std::move(getValue), std::move(setValue), std::move(defaultValue),
                        SaveDataFacade::FindOrCreateSaveDataGroup(groupID), saveOnSet) {}

    template <class F>
    requires std::is_invocable_r_v<ValueT, F&> SaveDataValue(std::string key, DGetValue getValue,
                                                             DSetValue setValue, F getDefaultValue,
                                                             std::shared_ptr<ISaveDataGroup> group,
                                                             bool saveOnSet)
        : _group(std::move(group)),
          _cache(DGetDefaultValue(std::move(getDefaultValue))),
          _key(std::move(key)),
          _getValue(std::move(getValue)),
          _setValue(std::move(setValue)),
          _saveOnSet(saveOnSet) {}

    template <class F>
    requires std::is_invocable_r_v<ValueT, F&> SaveDataValue(std::string key, DGetValue getValue,
                                                             DSetValue setValue, F getDefaultValue,
                                                             const std::string& groupID, bool saveOnSet)
        : SaveDataValue(std::move(key), std::move(getValue), std::move(setValue), std::move(getDefaultValue),
                        std::shared_ptr<ISaveDataGroup>(SaveDataFacade::FindOrCreateSaveDataGroup(groupID)),
                        saveOnSet) {}

    ValueT _pValue() {
        return _cache.Get(
            [&] { return SaveDataFacade::HasKey(_key, _group.get()); },
            [&](ValueT defaultValue) { return _getValue(_key, std::move(defaultValue), _group.get()); });
    }

    void _pValue(ValueT value) {
        if (!_cache.Set(std::move(value)))
            return;
        _setValue(_key, _cache.value(), _group.get());
        CheckSaveOnSet();
    }

    /// Empties the cache and deletes the key from its group.
    void Delete() {
        _cache.Clear();
        SaveDataFacade::DeleteKey(_key, _group.get());
        CheckSaveOnSet();
    }

private:
    void CheckSaveOnSet() {
        if (_saveOnSet)
            SaveDataFacade::Save();
    }

    std::shared_ptr<ISaveDataGroup> _group;
    VeskaEngine::detail::CachedValue<ValueT> _cache;
    std::string _key;
    DGetValue _getValue;
    DSetValue _setValue;
    bool _saveOnSet = false;
};

}  // namespace VeskaEngine::SaveData
