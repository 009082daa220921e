#pragma once
// The save back-end over the device's preferences store (platform::Prefs): int, float and
// string natively, the other types in the stored forms of LocalPrefsUtils. Every get reads
// the store directly, so `Load` reads nothing ahead; `Save` flushes the store.

#include "runtime/savedata/ISaveDataBackend.h"

namespace VeskaEngine::SaveData {

class SaveDataBackend_LocalPrefs : public ISaveDataBackend {
public:
    /// "LocalPrefs".
    std::string _pSaveDataBackendId() const override;
    bool HasKey(std::string_view key) override;
    bool GetBool(std::string_view key, bool defaultValue) override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) override;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) override;
    std::uint64_t GetULong(std::string_view key, std::uint64_t defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    double GetDouble(std::string_view key, double defaultValue) override;
    std::optional<std::string> GetString(std::string_view key,
                                         std::optional<std::string> defaultValue) override;
    void SetBool(std::string_view key, bool value) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetLong(std::string_view key, std::int64_t value) override;
    void SetULong(std::string_view key, std::uint64_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetDouble(std::string_view key, double value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void Load() override;
    void Save() override;
};

}  // namespace VeskaEngine::SaveData
