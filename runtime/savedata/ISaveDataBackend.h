#pragma once
// ISaveDataBackend: the key-value store beneath the save groups. Keys are full stored keys
// (the groups add their prefixes). Getters give the caller's default when the key is absent
// or its value unreadable; `Load` is called for each group when the whole store loads, `Save`
// for each group when it saves and makes everything set so far persistent.
// Date-times travel as strings (SaveDataBackendExtensions).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VeskaEngine::SaveData {

class ISaveDataBackend {
public:
    virtual ~ISaveDataBackend() = default;

    /// Text identifying the back-end.
    virtual std::string _pSaveDataBackendId() const = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) = 0;
    virtual std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) = 0;
    virtual std::uint64_t GetULong(std::string_view key, std::uint64_t defaultValue) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual double GetDouble(std::string_view key, double defaultValue) = 0;
    /// The default may be absent (nothing), and so may the result.
    virtual std::optional<std::string> GetString(std::string_view key,
                                                 std::optional<std::string> defaultValue) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetLong(std::string_view key, std::int64_t value) = 0;
    virtual void SetULong(std::string_view key, std::uint64_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetDouble(std::string_view key, double value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;
};

}  // namespace VeskaEngine::SaveData
