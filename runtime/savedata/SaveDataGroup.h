#pragma once
// SaveDataGroup: a named set of typed keys kept in a save back-end — its own one, or else the
// save facade's default back-end. The global group stores its keys as they are; an external
// group stores them as group id + "_" + key.
//
// Key list: the group remembers which keys it holds and the type of each, in the order they
// became known, and stores that list in its back-end under its own key "SDGKLK" (so
// "X_SDGKLK" for the group X) as key ":" type text, pairs joined by ";", e.g.
// "GmSkLi:INT;SDGKLK:STRING;cc_c:DOUBLE". Every addition or removal of entries rewrites the
// stored list at once; operations that change many entries write it once, at their end. An
// emptied list is not written. The list key itself joins the list (as STRING) the first time
// the list is written, and reaches the stored text with the following change.
//
// On construction (and whenever the back-end in force changes through the own back-end) the
// group reads its stored list, adopting each listed key, and drops the entries whose stored
// key the back-end no longer has. A key found in the back-end but not listed is adopted on
// first use with the type UNKNOWN; its first setter gives it a type. A setter on a key listed
// with another type logs the mismatch and re-registers the key, at the end of the list.
//
// Keys must not contain ";" or ":": setters refuse such a key with an error and store
// nothing. Nothing is thrown; failures are logged with the tag "[SaveDataGroup(" + id + ")] "
// and give the neutral result. Once the facade has marked a group deleted, every operation
// logs "Group has been deleted: " + id and gives the neutral result.
//
// Main thread only. The key-list rewrite runs inside the call that made the change.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/savedata/ISaveDataBackend.h"
#include "runtime/savedata/ISaveDataGroup.h"
#include "runtime/startup/JobCounter.h"

namespace VeskaEngine::SaveData {

class SaveDataGroup : public ISaveDataGroup {
public:
    enum class EValueType : std::int32_t {
        UNKNOWN = -1,
        NULL_ = 0,
        INT = 1,
        FLOAT = 2,
        STRING = 3,
        BOOL = 4,
        LONG = 5,
        ULONG = 6,
        DOUBLE = 7,
        DATE_TIME = 8,
    };

    /// A value type and the text that stands for it in the key list and the text dump.
    class ValueTypeData {
    public:
        /// The member's name as text.
        explicit ValueTypeData(EValueType valueType);
        ValueTypeData(EValueType valueType, std::string serializedTypeId);
        EValueType _valueType;
        std::string _serializedTypeId;
    };

    /// One known key: as callers give it, as stored, and its type.
    class KeyData {
    public:
        std::string _key;
        std::string _fullKey;
        EValueType _valueType;
    };

    static constexpr std::string_view S_LOG_TAG = "[SaveDataGroup] ";
    static constexpr std::string_view KEY_LIST_KEY = "SDGKLK";
    static constexpr char KEY_LIST_KEY_SEPARATOR = ';';
    static constexpr char KEY_LIST_TYPE_SEPARATOR = ':';

    /// The table entry of a type (NULL has none), or of a type text (exact match); else null.
    static const ValueTypeData* GetValueTypeData(EValueType valueType);
    static const ValueTypeData* GetValueTypeData(std::string_view serializedTypeId);
    /// The member's name ("UNKNOWN", "NULL", "INT", …).
    static std::string_view ValueTypeName(EValueType valueType);

    /// Reads the stored key list when a back-end is available ("global" with no prefix is the
    /// facade's global group).
    SaveDataGroup(std::string groupId, bool isPrefixKeys);
    SaveDataGroup(const SaveDataGroup&) = delete;
    SaveDataGroup& operator=(const SaveDataGroup&) = delete;

    const std::string& _pGroupId() const { return _groupId; }
    const std::shared_ptr<ISaveDataBackend>& _pNonDefaultBackend() const { return _nonDefaultBackend; }
    /// A back-end of the group's own (null: the facade's default); a change rebuilds the key
    /// data from the back-end now in force.
    void _pNonDefaultBackend(std::shared_ptr<ISaveDataBackend> backend) {
        SetNonDefaultBackend(std::move(backend));
    }
    bool _pIsDeleted() const { return _pIsDeletedFlag; }
    void _pIsDeleted(bool value) { _pIsDeletedFlag = value; }

    /// True when the key is listed or its stored key exists (it is then adopted).
    bool HasKey(std::string_view key) override;
    /// The back-end's value under the key's stored key; the default when the key is unknown
    /// or no back-end is available. The registered type plays no part.
    bool GetBool(std::string_view key, bool defaultValue) override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) override;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) override;
    std::uint64_t GetULong(std::string_view key, std::uint64_t defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    double GetDouble(std::string_view key, double defaultValue) override;
    std::optional<std::string> GetString(std::string_view key,
                                         std::optional<std::string> defaultValue) override;
    platform::DateTime GetDateTime(std::string_view key, platform::DateTime defaultValue) override;
    /// Registers the key with the setter's type, then writes through the back-end.
    void SetBool(std::string_view key, bool value) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetLong(std::string_view key, std::int64_t value) override;
    void SetULong(std::string_view key, std::uint64_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetDouble(std::string_view key, double value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetDateTime(std::string_view key, platform::DateTime value) override;
    /// Deletes every listed key's stored key, in list order, and empties the list.
    void DeleteAll() override;
    void DeleteKey(std::string_view key) override;
    /// The back-end's save and load.
    void Save();
    void Load();

    /// Text dump: one line per listed key, "key|TYPE|value" and a line end, in list order.
    std::string Serialize();
    /// Reads a dump line by line, setting each entry; a failing line is logged and skipped.
    void Deserialize(std::string_view text);

private:
    ISaveDataBackend* _pBackend() const;
    void SetNonDefaultBackend(std::shared_ptr<ISaveDataBackend> newBackend);
    void SetDefaultBackend() { SetNonDefaultBackend(nullptr); }
    std::string GetFullKey(std::string_view key) const;
    std::string Tag() const;
    /// False (and the error) on a deleted group.
    bool CheckNotDeleted() const;
    /// The back-end for a setter, after the deleted, back-end and key checks; else null.
    ISaveDataBackend* BackendForSet(const char* operation, std::string_view key) const;
    KeyData* FindKeyData(std::string_view key);
    KeyData* EnsureKeyData(std::string_view key, EValueType type);
    KeyData* AddKeyData(std::string_view key, EValueType type);
    void RemoveKeyData(const KeyData* keyData);
    void InitKeyData();
    void DeserializeKeyList(std::string_view text);
    void ValidateKeyList();
    void OnKeyListChanged();
    std::string SerializeKeyList();
    static bool IsValidKey(std::string_view key);

    std::optional<std::string> SerializeEntry(std::string_view key);
    std::optional<std::string> GetValue(const KeyData& keyData);
    bool DeserializeEntry(std::string_view line);
    bool SetValue(std::string_view key, EValueType type, std::string_view text);

    std::string _groupId;
    bool _isPrefixKeys;
    std::shared_ptr<ISaveDataBackend> _nonDefaultBackend;
    std::vector<std::unique_ptr<KeyData>> _keyDataList;
    std::map<std::string, KeyData*, std::less<>> _keyDataDict;
    std::unique_ptr<JobCounter> _keyListChanges;
    bool _pIsDeletedFlag = false;
};

}  // namespace VeskaEngine::SaveData
