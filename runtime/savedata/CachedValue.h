#pragma once
// CachedValue<T>: the cache shared by the single-key value handles (LocalPrefsValue over the
// preferences store, SaveData::SaveDataValue over a save group). It holds the value once read,
// the fixed default or a default getter asked each time the default is needed, and decides
// which writes are real changes. The handle supplies the storage: whether the key is stored,
// how it is read, written and deleted.
//
// Equality is the value type's own: numbers by value (a NaN equals a NaN), texts by their
// characters (an absent optional text differs from the empty one), date-times by their ticks.

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace VeskaEngine::detail {

/// The handles' value equality (a floating-point NaN equals NaN).
template <class T>
bool HandleValueEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}

template <class T>
class CachedValue {
public:
    using DGetDefaultValue = std::function<T()>;

    explicit CachedValue(T defaultValue) : _defaultValue(std::move(defaultValue)) {}
    explicit CachedValue(DGetDefaultValue getDefaultValue) : _getDefaultValue(std::move(getDefaultValue)) {}

    /// The cached value; with an empty cache, `read(default)` when `isStored()` says the key is
    /// there, else the default. Either way the result is cached.
    template <class IsStored, class Read>
    const T& Get(IsStored&& isStored, Read&& read) {
        if (!_hasValue) {
            _value = isStored() ? read(DefaultValue()) : DefaultValue();
            _hasValue = true;
        }
        return _value;
    }

    /// Caches `value`; false (nothing to write) when the cache already holds an equal value.
    /// A write before any read is always a change.
    bool Set(T value) {
        if (_hasValue && HandleValueEquals(_value, value))
            return false;
        _hasValue = true;
        _value = std::move(value);
        return true;
    }

    const T& value() const { return _value; }

    /// Empties the cache (after the key was deleted).
    void Clear() {
        _hasValue = false;
        _value = T{};
    }

    /// The default getter's result when there is one, else the fixed default.
    T DefaultValue() const { return _getDefaultValue ? _getDefaultValue() : _defaultValue; }

private:
    T _value{};
    T _defaultValue{};
    DGetDefaultValue _getDefaultValue;
    bool _hasValue = false;
};

}  // namespace VeskaEngine::detail
