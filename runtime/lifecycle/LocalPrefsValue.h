#pragma once
// LocalPrefsValue<T>: a handle caching one typed value bound to one key of the preferences
// store (the key is used as it is, no prefix). It reads the key once, skips writing a value
// equal to the cached one, and with save-on-set flushes the store after every write and
// every delete. Value semantics: each copy has its own cache and does not see another copy's
// writes once it has cached a value.
//
// Reading: a cached value is returned as it is; otherwise the store is asked whether it has
// the key, and only then is the reader called (with the default); an absent key gives the
// default. Either way the result is cached. A write before any read always reaches the store.
//
// Equality is the value type's own (see CachedValue.h).

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/prefs/Prefs.h"
#include "runtime/savedata/CachedValue.h"

namespace VeskaEngine {

template <class T>
class LocalPrefsValue {
public:
    /// Reads the key; gives `defaultValue` when the stored value is absent or unreadable.
    using DGetValue = std::function<T(const std::string& key, T defaultValue)>;
    using DSetValue = std::function<void(const std::string& key, T value)>;
    using DGetDefaultValue = std::function<T()>;

    /// A fixed default.
    LocalPrefsValue(std::string key, DGetValue getValue, DSetValue setValue, T defaultValue, bool saveOnSet)
        : _cache(std::move(defaultValue)),
          _key(std::move(key)),
          _getValue(std::move(getValue)),
          _setValue(std::move(setValue)),
          _saveOnSet(saveOnSet) {}

    /// A default asked from `getDefaultValue` each time it is needed.
    template <class F>
    requires std::is_invocable_r_v<T, F&> LocalPrefsValue(std::string key, DGetValue getValue,
                                                          DSetValue setValue, F getDefaultValue,
                                                          bool saveOnSet)
        : _cache(DGetDefaultValue(std::move(getDefaultValue))),
          _key(std::move(key)),
          _getValue(std::move(getValue)),
          _setValue(std::move(setValue)),
          _saveOnSet(saveOnSet) {}

    /// The cached value, read from the store first when nothing is cached.
    T _pValue() {
        return _cache.Get([&] { return platform::Prefs::HasKey(_key); },
                          [&](T defaultValue) { return _getValue(_key, std::move(defaultValue)); });
    }

    /// Writes (and flushes with save-on-set) unless the cache already holds an equal value.
    void _pValue(T value) {
        if (!_cache.Set(std::move(value)))
            return;
        _setValue(_key, _cache.value());
        if (_saveOnSet)
            platform::Prefs::Save();
    }

    /// The default getter's result when there is one, else the fixed default.
    T _pDefaultValue() const { return _cache.DefaultValue(); }

    /// Empties the cache and deletes the key; flushes with save-on-set.
    void Delete() {
        _cache.Clear();
        platform::Prefs::DeleteKey(_key);
        if (_saveOnSet)
            platform::Prefs::Save();
    }

private:
    detail::CachedValue<T> _cache;
    std::string _key;
    DGetValue _getValue;
    DSetValue _setValue;
    bool _saveOnSet = false;
};

}  // namespace VeskaEngine
