#pragma once
// A preferences store that lives in memory only: the fallback when no store is installed, and
// the store of tests. `Save` persists nothing and counts the flushes.

#include "platform/prefs/IPrefsStore.h"
#include "platform/prefs/PrefsValues.h"

namespace platform {

class MemoryPrefsStore : public IPrefsStore {
public:
    bool HasKey(std::string_view key) const override { return values_.Has(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override {
        return values_.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return values_.GetFloat(key, defaultValue);
    }
    std::optional<std::string> GetString(std::string_view key) const override { return values_.GetString(key); }
    using IPrefsStore::GetString;

    void SetInt(std::string_view key, std::int32_t value) override { values_.Set(key, value); }
    void SetFloat(std::string_view key, float value) override { values_.Set(key, value); }
    void SetString(std::string_view key, std::string_view value) override { values_.Set(key, std::string(value)); }
    void DeleteKey(std::string_view key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }
    void Save() override { ++flushCount_; }

    /// How many times `Save` was called.
    int flushCount() const { return flushCount_; }

private:
    PrefsValues values_;
    int flushCount_ = 0;
};

}  // namespace platform
