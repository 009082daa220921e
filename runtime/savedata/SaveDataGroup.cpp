/*
 * Stores one group's values in a back-end together with a list of the group's keys and their
 * types, which is itself kept there as a string. A set checks the group, back-end and key in
 * BackendForSet, records the key through EnsureKeyData and then writes the value; a get finds the
 * key through FindKeyData and reads by its full key. The list and the dictionary describe the same
 * entries, and a Change around an edit of them leads to OnKeyListChanged, which stores the list
 * anew. Serialize dumps the values as text lines, and Deserialize feeds such lines back through
 * the typed setters.
 */
#include "runtime/savedata/SaveDataGroup.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"
#include "platform/text/NumberParse.h"
#include "platform/text/NumberText.h"
#include "runtime/savedata/LocalPrefsUtils.h"
#include "runtime/savedata/SaveDataBackendExtensions.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "runtime/savedata/SimpleDataSerializer.h"

namespace VeskaEngine::SaveData {

using platform::DateTime;
using platform::Log;
using EValueType = SaveDataGroup::EValueType;

namespace {

// The types that can be written to the key list or a dump. NULL_ has no entry, so looking it up
// gives null. A new type needs an entry here, a name in ValueTypeName and a case in both GetValue
// and SetValue.
const std::array<SaveDataGroup::ValueTypeData, 9>& ValueTypeTable() {
    static const std::array<SaveDataGroup::ValueTypeData, 9> table = {
        SaveDataGroup::ValueTypeData(EValueType::UNKNOWN),   SaveDataGroup::ValueTypeData(EValueType::INT),
        SaveDataGroup::ValueTypeData(EValueType::FLOAT),     SaveDataGroup::ValueTypeData(EValueType::STRING),
        SaveDataGroup::ValueTypeData(EValueType::BOOL),      SaveDataGroup::ValueTypeData(EValueType::LONG),
        SaveDataGroup::ValueTypeData(EValueType::ULONG),     SaveDataGroup::ValueTypeData(EValueType::DOUBLE),
        SaveDataGroup::ValueTypeData(EValueType::DATE_TIME),
    };
    return table;
}

SimpleDataSerializer& KeyListSerializer() {
    static SimpleDataSerializer serializer(SaveDataGroup::KEY_LIST_KEY_SEPARATOR,
                                           SaveDataGroup::KEY_LIST_TYPE_SEPARATOR, std::string("null"));
    return serializer;
}

// One key-list change: the outermost one to end rewrites the stored list.
class Change {
public:
    // Tying the job to a scope ends it on early returns too. Declare the Change before touching
    // the containers, so that it ends after both of them agree again.
    explicit Change(JobCounter& counter) : counter_(counter) { counter_.BeginJob(); }
    ~Change() { counter_.EndJob(); }
    // A copy would end the same job a second time.
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

private:
    JobCounter& counter_;
};

}  // namespace

SaveDataGroup::ValueTypeData::ValueTypeData(EValueType valueType)
    : ValueTypeData(valueType, std::string(ValueTypeName(valueType))) {}

SaveDataGroup::ValueTypeData::ValueTypeData(EValueType valueType, std::string serializedTypeId)
    : _valueType(valueType), _serializedTypeId(std::move(serializedTypeId)) {}

// The pointer leads into the static table, so it stays valid and must not be freed.
const SaveDataGroup::ValueTypeData* SaveDataGroup::GetValueTypeData(EValueType valueType) {
    for (const ValueTypeData& data : ValueTypeTable()) {
        if (data._valueType == valueType)
            return &data;
    }
    return nullptr;
}

// The match is exact, including case: "INT" is found, "int" is not.
const SaveDataGroup::ValueTypeData* SaveDataGroup::GetValueTypeData(std::string_view serializedTypeId) {
    for (const ValueTypeData& data : ValueTypeTable()) {
        if (data._serializedTypeId == serializedTypeId)
            return &data;
    }
    return nullptr;
}

// These names are stored data, not just log text: they are the type ids in the key list and in
// dumps. After a rename, DeserializeKeyList would reject entries saved under the old name.
std::string_view SaveDataGroup::ValueTypeName(EValueType valueType) {
    switch (valueType) {
        case EValueType::UNKNOWN:
            return "UNKNOWN";
        case EValueType::NULL_:
            return "NULL";
        case EValueType::INT:
            return "INT";
        case EValueType::FLOAT:
            return "FLOAT";
        case EValueType::STRING:
            return "STRING";
        case EValueType::BOOL:
            return "BOOL";
        case EValueType::LONG:
            return "LONG";
        case EValueType::ULONG:
            return "ULONG";
        case EValueType::DOUBLE:
            return "DOUBLE";
        case EValueType::DATE_TIME:
            return "DATE_TIME";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "UNKNOWN";
}

SaveDataGroup::SaveDataGroup(std::string groupId, bool isPrefixKeys)
    : _groupId(std::move(groupId)),
      _isPrefixKeys(isPrefixKeys),
      // Made once and kept: a back-end set after construction finds it in place, and a change in
      // progress never loses the counter it holds.
      _keyListChanges(std::make_unique<JobCounter>([this] { OnKeyListChanged(); })) {
    // Needs the counter to exist already, since reading a stored list opens a Change on it.
    InitKeyData();
}

std::string SaveDataGroup::Tag() const {
    return "[SaveDataGroup(" + _groupId + ")] ";
}

// Looked up anew on each call and not owned by the caller. The result is null when the group has
// no back-end of its own and the default is null too, so callers have to check it.
ISaveDataBackend* SaveDataGroup::_pBackend() const {
    if (_nonDefaultBackend)
        return _nonDefaultBackend.get();
    return SaveDataFacade::_pDefaultBackend().get();
}

void SaveDataGroup::SetNonDefaultBackend(std::shared_ptr<ISaveDataBackend> newBackend) {
    // Setting the same back-end again keeps the key data and reads nothing. A null one returns the
    // group to the default back-end, whose list is then read.
    if (newBackend == _nonDefaultBackend)
        return;
    _nonDefaultBackend = std::move(newBackend);
    InitKeyData();
}

// With prefixing on, key "coins" of group "shop" becomes "shop_coins"; with it off, "coins" stays
// as it is. The key list keeps the short form, and back-end calls take the full one.
std::string SaveDataGroup::GetFullKey(std::string_view key) const {
    if (!_isPrefixKeys)
        return std::string(key);
    std::string full;
    full.reserve(_groupId.size() + 1 + key.size());
    full.append(_groupId).append("_").append(key);
    return full;
}

bool SaveDataGroup::CheckNotDeleted() const {
    if (!_pIsDeletedFlag)
        return true;
    Log::Error(Tag() + "Group has been deleted: " + _groupId);
    return false;
}

bool SaveDataGroup::IsValidKey(std::string_view key) {
    return key.find(KEY_LIST_KEY_SEPARATOR) == std::string_view::npos &&
           key.find(KEY_LIST_TYPE_SEPARATOR) == std::string_view::npos;
}

// The common gate of the setters. Null means that the reason has been logged and the setter must
// stop before it records the key or writes a value.
ISaveDataBackend* SaveDataGroup::BackendForSet(const char* operation, std::string_view key) const {
    if (!CheckNotDeleted())
        return nullptr;
    ISaveDataBackend* backend = _pBackend();
    if (!backend) {
        Log::Error(Tag() + operation + "( " + std::string(key) + " ): No backend");
        return nullptr;
    }
    // The key list has no escaping: such a key would corrupt it.
    if (!IsValidKey(key)) {
        Log::Error(Tag() + operation + "( " + std::string(key) +
                   " ): Invalid save data key: " + std::string(key));
        return nullptr;
    }
    return backend;
}

// --- Key data -------------------------------------------------------------------------------

void SaveDataGroup::InitKeyData() {
    ISaveDataBackend* backend = _pBackend();
    // Cleared before the back-end is checked, so keys of a former back-end don't linger when there
    // is none now. No Change is opened here: it could store a list in the new back-end before that
    // back-end's own list was read.
    _keyDataList.clear();
    _keyDataDict.clear();
    if (!backend)
        return;
    // Read straight from the back-end, since the group's own GetString would go through
    // FindKeyData and start adding entries before the stored list is known.
    const std::optional<std::string> text = backend->GetString(GetFullKey(KEY_LIST_KEY), std::nullopt);
    if (!text || text->empty())
        return;
    DeserializeKeyList(*text);
    ValidateKeyList();
}

void SaveDataGroup::DeserializeKeyList(std::string_view text) {
    // One Change spans the whole text, so the list is rewritten once at the end and not after each
    // key.
    Change change(*_keyListChanges);
    KeyListSerializer().DeserializePairs(
        text, nullptr, [this](int, std::string_view key, std::optional<std::string_view> typeText) {
            const ValueTypeData* data = typeText ? GetValueTypeData(*typeText) : nullptr;
            // An entry with a missing or unknown type is logged and skipped, and the remaining
            // ones are still read. Its value stays in the back-end, where FindKeyData can still
            // pick it up by key.
            if (!data) {
                Log::Error(
                    Tag() +
                    "DeserializeKeyList: Failed to find value type data for deserialized value type: " +
                    std::string(typeText.value_or("")));
                return;
            }
            // For a key whose value exists, FindKeyData first adds it as UNKNOWN and EnsureKeyData
            // then fills in the listed type. A key without a value is added with its type at once,
            // and ValidateKeyList drops it afterwards.
            EnsureKeyData(key, data->_valueType);
        });
}

// Drops listed keys that have no value in the back-end. It doesn't check for a null back-end;
// InitKeyData has returned by then if there is none.
void SaveDataGroup::ValidateKeyList() {
    ISaveDataBackend* backend = _pBackend();
    // Opened at the first key dropped, so a list that is fully valid causes no rewrite.
    std::optional<Change> change;
    for (std::size_t i = 0; i < _keyDataList.size();) {
        // The index moves on only past a kept key. With keys A, B, C and B missing, erasing index
        // 1 moves C there, and C is checked next.
        if (backend->HasKey(_keyDataList[i]->_fullKey)) {
            ++i;
            continue;
        }
        if (!change)
            change.emplace(*_keyListChanges);
        // The dictionary goes first, because erasing from the list frees the entry that holds the
        // key text.
        _keyDataDict.erase(_keyDataList[i]->_key);
        _keyDataList.erase(_keyDataList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Looks in the dictionary, then asks the back-end. A value found there but not listed is adopted
// as UNKNOWN, so even a plain read or HasKey can lengthen the list and cause it to be stored.
SaveDataGroup::KeyData* SaveDataGroup::FindKeyData(std::string_view key) {
    const auto it = _keyDataDict.find(key);
    if (it != _keyDataDict.end())
        return it->second;
    ISaveDataBackend* backend = _pBackend();
    if (backend && backend->HasKey(GetFullKey(key)))
        return AddKeyData(key, EValueType::UNKNOWN);
    return nullptr;
}

// Gives the entry of the key with the wanted type, creating or replacing it as needed; the result
// is not null, which the setters rely on. A pointer obtained earlier for the same key may be dead
// afterwards.
SaveDataGroup::KeyData* SaveDataGroup::EnsureKeyData(std::string_view key, EValueType type) {
    KeyData* found = FindKeyData(key);
    if (found) {
        // An adopted key has no known type yet, so the first typed use decides it without an
        // error.
        if (found->_valueType == EValueType::UNKNOWN) {
            found->_valueType = type;
            return found;
        }
        if (found->_valueType == type)
            return found;
        // The newest type wins. If "coins" is listed as INT and SetString is called, the mismatch
        // is logged, the INT entry is removed and a STRING entry is added at the end of the list.
        Log::Error(Tag() + "EnsureKeyData: Value type mismatch for key: " + std::string(key) + "(" +
                   std::string(ValueTypeName(found->_valueType)) + " != " + std::string(ValueTypeName(type)) +
                   ")");
        RemoveKeyData(found);
    }
    return AddKeyData(key, type);
}

SaveDataGroup::KeyData* SaveDataGroup::AddKeyData(std::string_view key, EValueType type) {
    Change change(*_keyListChanges);
    // Each entry is a heap object of its own, so the raw pointers in the dictionary stay valid
    // when the vector grows and moves its elements.
    auto data = std::make_unique<KeyData>(KeyData{std::string(key), GetFullKey(key), type});
    KeyData* raw = data.get();
    _keyDataList.push_back(std::move(data));
    _keyDataDict.emplace(raw->_key, raw);
    return raw;
}

void SaveDataGroup::RemoveKeyData(const KeyData* keyData) {
    Change change(*_keyListChanges);
    // The key text belongs to the entry, so it has to be used before the next line frees that
    // entry. The caller's pointer is dangling once this method returns.
    _keyDataDict.erase(keyData->_key);
    std::erase_if(_keyDataList, [&](const std::unique_ptr<KeyData>& d) { return d.get() == keyData; });
}

// Follows the order of _keyDataList, so keys are stored in the order in which they were added.
std::string SaveDataGroup::SerializeKeyList() {
    return KeyListSerializer().SerializePairs(
        static_cast<int>(_keyDataList.size()),
        [this](int i) -> std::optional<std::string> {
            return _keyDataList[static_cast<std::size_t>(i)]->_key;
        },
        [this](int i) -> std::optional<std::string> {
            const EValueType type = _keyDataList[static_cast<std::size_t>(i)]->_valueType;
            const ValueTypeData* data = GetValueTypeData(type);
            if (!data) {
                Log::Error(Tag() + "SerializeKeyList: Failed to find value type data for value type: " +
                           std::string(ValueTypeName(type)));
                return std::nullopt;
            }
            return data->_serializedTypeId;
        });
}

// Called when a key-list change ends. SetString records the list's own key like any other, so
// DeleteAll, which walks the recorded keys, removes the stored list as well.
void SaveDataGroup::OnKeyListChanged() {
    const std::string text = SerializeKeyList();
    // An empty text is not written, so a group that ends up with nothing to list doesn't leave an
    // empty string under the list key.
    if (!text.empty())
        SetString(KEY_LIST_KEY, text);
}

// --- Typed access ---------------------------------------------------------------------------

bool SaveDataGroup::HasKey(std::string_view key) {
    if (!CheckNotDeleted() || !_pBackend())
        return false;
    return FindKeyData(key) != nullptr;
}

// The listed type is not compared with the requested one: the back-end decides what a value of
// another kind gives. A missing back-end quietly yields the default, while a deleted group is also
// logged.
#define KELMO_SAVE_GROUP_GETTER(Type, Name)                                  \
    Type SaveDataGroup::Get##Name(std::string_view key, Type defaultValue) { \
        if (!CheckNotDeleted())                                              \
            return defaultValue;                                             \
        ISaveDataBackend* backend = _pBackend();                             \
        if (!backend)                                                        \
            return defaultValue;                                             \
        const KeyData* data = FindKeyData(key);                              \
        if (!data)                                                           \
            return defaultValue;                                             \
        return backend->Get##Name(data->_fullKey, std::move(defaultValue));  \
    }

KELMO_SAVE_GROUP_GETTER(bool, Bool)
KELMO_SAVE_GROUP_GETTER(std::int32_t, Int)
KELMO_SAVE_GROUP_GETTER(std::int64_t, Long)
KELMO_SAVE_GROUP_GETTER(std::uint64_t, ULong)
KELMO_SAVE_GROUP_GETTER(float, Float)
KELMO_SAVE_GROUP_GETTER(double, Double)
KELMO_SAVE_GROUP_GETTER(std::optional<std::string>, String)
#undef KELMO_SAVE_GROUP_GETTER

DateTime SaveDataGroup::GetDateTime(std::string_view key, DateTime defaultValue) {
    if (!CheckNotDeleted())
        return defaultValue;
    ISaveDataBackend* backend = _pBackend();
    if (!backend)
        return defaultValue;
    const KeyData* data = FindKeyData(key);
    if (!data)
        return defaultValue;
    // A date-time is kept as a string, so it takes the extension's route and not a back-end getter
    // of its own.
    return SaveDataBackendExtensions::GetDateTime(*backend, data->_fullKey, defaultValue);
}

// Records the key before writing the value. The other way round, FindKeyData would find the new
// value unlisted and adopt it as UNKNOWN first. The full key is copied, so the write doesn't
// depend on the entry staying alive.
#define KELMO_SAVE_GROUP_SETTER(Type, Name, ValueType)                                   \
    void SaveDataGroup::Set##Name(std::string_view key, Type value) {                    \
        ISaveDataBackend* backend = BackendForSet("Set" #Name, key);                     \
        if (!backend)                                                                    \
            return;                                                                      \
        const std::string fullKey = EnsureKeyData(key, EValueType::ValueType)->_fullKey; \
        backend->Set##Name(fullKey, value);                                              \
    }

KELMO_SAVE_GROUP_SETTER(bool, Bool, BOOL)
KELMO_SAVE_GROUP_SETTER(std::int32_t, Int, INT)
KELMO_SAVE_GROUP_SETTER(std::int64_t, Long, LONG)
KELMO_SAVE_GROUP_SETTER(std::uint64_t, ULong, ULONG)
KELMO_SAVE_GROUP_SETTER(float, Float, FLOAT)
KELMO_SAVE_GROUP_SETTER(double, Double, DOUBLE)
#undef KELMO_SAVE_GROUP_SETTER

void SaveDataGroup::SetString(std::string_view key, std::string_view value) {
    ISaveDataBackend* backend = BackendForSet("SetString", key);
    if (!backend)
        return;
    const std::string fullKey = EnsureKeyData(key, EValueType::STRING)->_fullKey;
    backend->SetString(fullKey, value);
}

void SaveDataGroup::SetDateTime(std::string_view key, DateTime value) {
    ISaveDataBackend* backend = BackendForSet("SetDateTime", key);
    if (!backend)
        return;
    const std::string fullKey = EnsureKeyData(key, EValueType::DATE_TIME)->_fullKey;
    SaveDataBackendExtensions::SetDateTime(*backend, fullKey, value);
}

void SaveDataGroup::DeleteKey(std::string_view key) {
    if (!CheckNotDeleted())
        return;
    ISaveDataBackend* backend = _pBackend();
    if (!backend)
        return;
    // Also finds a value that was not listed, by adopting it first, so such a key can be deleted
    // too.
    const KeyData* data = FindKeyData(key);
    if (!data)
        return;
    // Uses the entry's full key, so it must run before RemoveKeyData frees the entry.
    backend->DeleteKey(data->_fullKey);
    RemoveKeyData(data);
}

void SaveDataGroup::DeleteAll() {
    if (!CheckNotDeleted())
        return;
    ISaveDataBackend* backend = _pBackend();
    if (!backend)
        return;
    // Walks the listed keys, so a value in the back-end that was never listed stays there.
    for (const auto& data : _keyDataList)
        backend->DeleteKey(data->_fullKey);
    if (_keyDataList.empty() && _keyDataDict.empty())
        return;
    // Ends at the closing brace, after both containers are empty, so the list is serialized from
    // the cleared state.
    Change change(*_keyListChanges);
    _keyDataList.clear();
    _keyDataDict.clear();
}

void SaveDataGroup::Save() {
    if (ISaveDataBackend* backend = _pBackend())
        backend->Save();
}

// Passes the call to the back-end and leaves the key data as it is; InitKeyData runs at
// construction and when the group's own back-end changes, not here.
void SaveDataGroup::Load() {
    if (ISaveDataBackend* backend = _pBackend())
        backend->Load();
}

// --- Text dump ------------------------------------------------------------------------------

std::string SaveDataGroup::Serialize() {
    std::string text;
    // The loop uses a copy of the keys, since SerializeEntry calls FindKeyData, a method that may
    // append to _keyDataList and so upset a walk over it.
    std::vector<std::string> keys;
    keys.reserve(_keyDataList.size());
    for (const auto& data : _keyDataList)
        keys.push_back(data->_key);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::optional<std::string> entry = SerializeEntry(keys[i]);
        // One failing entry is logged and left out, and the dump goes on. Keys still marked
        // UNKNOWN end up here, because GetValue has no text for them.
        if (!entry) {
            Log::Error(Tag() + "Serialize: Failed to serialize entry: " + platform::ToText(i) + ": " +
                       keys[i]);
            continue;
        }
        text.append(*entry).append("\n");
    }
    return text;
}

std::optional<std::string> SaveDataGroup::SerializeEntry(std::string_view key) {
    if (!_pBackend())
        return std::nullopt;
    const KeyData* data = FindKeyData(key);
    if (!data) {
        Log::Info(Tag() + "SerializeEntry: Failed to find key: " + std::string(key));
        return std::nullopt;
    }
    const ValueTypeData* typeData = GetValueTypeData(data->_valueType);
    if (!typeData) {
        Log::Info(Tag() + "SerializeEntry: Failed to find value type data for type: " +
                  std::string(ValueTypeName(data->_valueType)));
        return std::nullopt;
    }
    const std::optional<std::string> value = GetValue(*data);
    if (!value) {
        Log::Info(Tag() + "SerializeEntry: Failed to get value string for key: " + std::string(key));
        return std::nullopt;
    }
    // An INT key "coins" holding 50 becomes "coins|INT|50". The short key is written, not the full
    // one, so the line can be read into a group with another id.
    return data->_key + "|" + typeData->_serializedTypeId + "|" + *value;
}

// Reads through the typed getters, so a number, bool or date-time the back-end can't deliver shows
// up as the default, such as 0. A string has no such default: without a value it gives nothing,
// and its entry is left out.
std::optional<std::string> SaveDataGroup::GetValue(const KeyData& keyData) {
    const std::string key = keyData._key;
    switch (keyData._valueType) {
        case EValueType::INT:
            return platform::ToText(GetInt(key, 0));
        case EValueType::FLOAT:
            return platform::ToText(GetFloat(key, 0.0f));
        case EValueType::STRING:
            return GetString(key, std::nullopt);
        case EValueType::BOOL:
            return platform::ToText(GetBool(key, false));
        case EValueType::LONG:
            return platform::ToText(GetLong(key, 0));
        case EValueType::ULONG:
            return platform::ToText(GetULong(key, 0));
        case EValueType::DOUBLE:
            return platform::ToText(GetDouble(key, 0.0));
        case EValueType::DATE_TIME:
            return LocalPrefsUtils::DateTimeText(GetDateTime(key, DateTime()));
        case EValueType::UNKNOWN:
        case EValueType::NULL_:
            break;
    }
    Log::Error(Tag() + "GetValue: Unexpected value type: " + std::string(ValueTypeName(keyData._valueType)));
    return std::nullopt;
}

// Merges the lines into the group: keys not mentioned keep their values, and a bad line is logged
// without stopping the rest. A blank line counts as bad.
void SaveDataGroup::Deserialize(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line needs no line break. If it has one, start then equals the text's size and
        // the loop ends without an extra empty line.
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Accepts text with Windows line ends: of "a|INT|1\r\n" the search leaves "a|INT|1\r", and
        // this removes the last character.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end + 1;
        if (!DeserializeEntry(line)) {
            Log::Error(Tag() + "Deserialize: Failed to deserialize entry: " + std::string(line));
        }
    }
}

bool SaveDataGroup::DeserializeEntry(std::string_view line) {
    const auto fail = [&](const std::string& reason) {
        Log::Error(std::string(S_LOG_TAG) + reason);
        Log::Error(Tag() + "DeserializeEntry: Failed to deserialize entry: " + std::string(line));
        return false;
    };
    // Only the first two bars separate fields, so a value may contain more: "name|STRING|a|b"
    // gives the value "a|b". In "coins|INT|50" the bars are at 5 and 9, the type is the 3
    // characters from 6, and the value starts at 10.
    const std::size_t firstBar = line.find('|');
    if (firstBar == std::string_view::npos || firstBar == 0) {
        return fail("DeserializeEntry: Failed to find key string in entry: " + std::string(line));
    }
    const std::size_t secondBar = line.find('|', firstBar + 1);
    // Refuses an empty type, as in "coins||50". An empty value passes this check, because nothing
    // is required after the second bar.
    if (secondBar == std::string_view::npos || secondBar == firstBar + 1) {
        return fail("DeserializeEntry: Failed to find value type string in entry: " + std::string(line));
    }
    const std::string_view key = line.substr(0, firstBar);
    const std::string_view typeText = line.substr(firstBar + 1, secondBar - firstBar - 1);
    const ValueTypeData* typeData = GetValueTypeData(typeText);
    if (!typeData) {
        return fail("DeserializeEntry: Failed to find value type: '" + std::string(typeText) +
                    "' for entry '" + std::string(line) + "'");
    }
    // The dumped key list is another group's (or an older) record of its keys: this group keeps
    // its own list, which the entries read update. Storing that text would make the group lose
    // its other keys the next time it is opened.
    if (key == KEY_LIST_KEY) {
        // Skipping counts as success, so Deserialize logs no error for this line.
        return true;
    }
    return SetValue(key, typeData->_valueType, line.substr(secondBar + 1));
}

bool SaveDataGroup::SetValue(std::string_view key, EValueType type, std::string_view text) {
    // Shared by most types: without a parsed value it logs and leaves the key untouched; otherwise
    // it hands the value to the typed setter, which also records the key and its type.
    const auto parsed = [&](auto value, const char* typeName, auto set) {
        if (!value) {
            Log::Error(Tag() + "SetValue: Failed to parse value as " + typeName + ": " + std::string(text));
            return false;
        }
        set(*value);
        return true;
    };
    switch (type) {
        case EValueType::INT:
            return parsed(platform::TryParseInt32(text), "int", [&](std::int32_t v) { SetInt(key, v); });
        case EValueType::FLOAT:
            return parsed(platform::TryParseFloat(text), "float", [&](float v) { SetFloat(key, v); });
        case EValueType::STRING:
            // The text is the value itself, so there is nothing to parse, and an empty one is
            // stored as an empty string.
            SetString(key, text);
            return true;
        case EValueType::BOOL:
            return parsed(platform::TryParseBool(text), "bool", [&](bool v) { SetBool(key, v); });
        case EValueType::LONG:
            return parsed(platform::TryParseInt64(text), "long", [&](std::int64_t v) { SetLong(key, v); });
        case EValueType::ULONG: {
            const std::optional<std::uint64_t> value = platform::TryParseUInt64(text);
            if (!value)
                return false;
            SetULong(key, *value);
            return true;
        }
        case EValueType::DOUBLE:
            return parsed(platform::TryParseDouble(text), "double", [&](double v) { SetDouble(key, v); });
        case EValueType::DATE_TIME:
            return parsed(DateTime::TryParse(text), "DateTime", [&](DateTime v) { SetDateTime(key, v); });
        // UNKNOWN has an entry in the type table, so a line such as "coins|UNKNOWN|50" gets this
        // far and is refused here.
        case EValueType::UNKNOWN:
        case EValueType::NULL_:
            break;
    }
    Log::Error(Tag() + "SetValue: Unexpected value type: " + std::string(ValueTypeName(type)));
    return false;
}

}  // namespace VeskaEngine::SaveData
