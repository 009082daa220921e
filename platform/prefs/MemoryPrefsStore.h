#pragma once
// A preferences store that lives in memory only: the fallback when no store is installed, and
// the store of tests. `Save` persists nothing and counts the flushes.

#include "platform/prefs/PrefsValues.h"

namespace platform {

class MemoryPrefsStore : public PrefsValuesStore {
public:
    void SetInt(std::string_view key, std::int32_t value) override { values_.Set(key, value); }
    void SetFloat(std::string_view key, float value) override { values_.Set(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        values_.Set(key, std::string(value));
    }
    void DeleteKey(std::string_view key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }
    void Save() override { ++flushCount_; }

    /// How many times `Save` was called.
    int flushCount() const { return flushCount_; }

private:
    int flushCount_ = 0;
};

}  // namespace platform
