#pragma once
// The preferences store: string keys holding one value each of three kinds, 32-bit integer,
// 32-bit float or string. Reads come from memory; `Save` makes every change so far
// persistent (a store without persistence only counts it). A read under another kind than the
// key holds gives the caller's default. Keys are any text, compared byte for byte.
// All calls come from the engine's main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class IPrefsStore {
public:
    virtual ~IPrefsStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    /// Nothing when the key is absent or holds another kind.
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    std::string GetString(std::string_view key, std::string_view defaultValue) const {
        auto value = GetString(key);
        return value ? std::move(*value) : std::string(defaultValue);
    }

    /// Setting a key replaces whatever it held, of any kind.
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Flushes: every change made so far survives a restart once this returns.
    virtual void Save() = 0;
};

}  // namespace platform
