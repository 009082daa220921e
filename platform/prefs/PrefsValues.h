/*
 * Pairs a sorted key-to-variant table with a store base class that answers the read half of the
 * interface from it. Derived stores write into the protected table, so a new value is readable at
 * once, whether or not it has been saved. The table takes no lock and knows nothing of
 * persistence.
 */
#pragma once
// The in-memory table of a preferences store (key to typed value) with the kind-checked reads
// every store shares.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/IPrefsStore.h"

namespace platform {

using PrefValue = std::variant<std::int32_t, float, std::string>;

class PrefsValues {
public:
    using Map = std::map<std::string, PrefValue, std::less<>>;

    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const {
        return Get(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const { return Get(key, defaultValue); }
    std::optional<std::string> GetString(std::string_view key) const {
        auto it = values_.find(key);
        // A missing key and a value of another kind both give nullopt, while a stored empty string
        // comes back as an empty string.
        if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
            return std::nullopt;
        }
        return std::get<std::string>(it->second);
    }

    // Replaces the kind along with the value: once 2.5f is set over an int 3, GetInt on that key
    // gives its default.
    void Set(std::string_view key, PrefValue value) {
        // The map's transparent comparator searches by string_view directly; a std::string is
        // built only for a new key.
        auto it = values_.find(key);
        if (it == values_.end()) {
            values_.emplace(std::string(key), std::move(value));
        } else {
            it->second = std::move(value);
        }
    }
    void Erase(std::string_view key) {
        auto it = values_.find(key);
        if (it != values_.end()) {
            values_.erase(it);
        }
    }
    void Clear() { values_.clear(); }
    const Map& map() const { return values_; }

private:
    template <typename T>
    T Get(std::string_view key, T defaultValue) const {
        auto it = values_.find(key);
        if (it == values_.end()) {
            return defaultValue;
        }
        // Kinds are not converted: an int 3 read through GetFloat yields the default, as if the
        // key were missing.
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : defaultValue;
    }

    Map values_;
};

/// A store whose reads come from its in-memory table.
class PrefsValuesStore : public IPrefsStore {
public:
    bool HasKey(std::string_view key) const override { return values_.Has(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override {
        return values_.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return values_.GetFloat(key, defaultValue);
    }
    std::optional<std::string> GetString(std::string_view key) const override {
        return values_.GetString(key);
    }
    using IPrefsStore::GetString;

protected:
    PrefsValues values_;
};

}  // namespace platform
