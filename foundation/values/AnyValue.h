#pragma once
// VeskaEngine::AnyValue: a self-describing value tree. A node is empty (`NULL`), a simple text,
// an array of nodes or an object mapping text keys to nodes (in insertion order). An array node
// serves as a list and an object node as a dictionary. Nodes are values: copying a node copies
// its whole subtree; the Try look-ups hand out pointers into the tree, valid until it changes.
//
// Count, Clear and enumeration on a node that is neither an array nor an object throw
// platform::NotSupportedError; the other list operations on a node that is not an array, and the
// dictionary operations on a node that is not an object, throw platform::InvalidOperationError.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"

namespace VeskaEngine {

enum class EAnyValueType : std::int32_t { NULL_ = 0, SIMPLE = 1, ARRAY = 2, OBJECT = 3 };

class AnyValueExtensions {
public:
    AnyValueExtensions() = delete;
    static bool IsSimple(EAnyValueType type) { return type == EAnyValueType::SIMPLE; }
    static bool IsArray(EAnyValueType type) { return type == EAnyValueType::ARRAY; }
    static bool IsObject(EAnyValueType type) { return type == EAnyValueType::OBJECT; }
};

template <class AnyValueT>
class AnyValueBase {
public:
    static constexpr std::string_view LOG_TAG = "[AnyValue] ";
    using Field = std::pair<std::string, AnyValueT>;

    static AnyValueT NewSimple(std::string simpleValue) {
        AnyValueT node;
        node._type = EAnyValueType::SIMPLE;
        node._simpleValue = std::move(simpleValue);
        return node;
    }
    static AnyValueT NewArray() {
        AnyValueT node;
        node._type = EAnyValueType::ARRAY;
        node._arrayElements = std::make_unique<std::vector<AnyValueT>>();
        return node;
    }
    static AnyValueT NewObject() {
        AnyValueT node;
        node._type = EAnyValueType::OBJECT;
        node._objectFields = std::make_unique<std::vector<Field>>();
        return node;
    }

    AnyValueBase(const AnyValueBase& other)
        : _type(other._type),
          _simpleValue(other._simpleValue),
          _arrayElements(other._arrayElements
                             ? std::make_unique<std::vector<AnyValueT>>(*other._arrayElements)
                             : nullptr),
          _objectFields(other._objectFields ? std::make_unique<std::vector<Field>>(*other._objectFields)
                                            : nullptr) {}
    AnyValueBase(AnyValueBase&&) noexcept = default;
    AnyValueBase& operator=(const AnyValueBase& other) {
        if (this != &other)
            *this = AnyValueBase(other);
        return *this;
    }
    AnyValueBase& operator=(AnyValueBase&&) noexcept = default;
    ~AnyValueBase() = default;

    EAnyValueType _pType() const { return _type; }
    const std::string& _pSimpleValue() const { return _simpleValue; }
    void _pSimpleValue(std::string value) { _simpleValue = std::move(value); }

    /// A simple node's text and true; otherwise false.
    bool TryGetSimpleValue(std::string& simpleValue) const {
        if (_type != EAnyValueType::SIMPLE)
            return false;
        simpleValue = _simpleValue;
        return true;
    }
    /// An object node's field and true; any other kind, or no such field: null and false.
    bool TryGetObjectField(std::string_view fieldKey, AnyValueT*& value) {
        value = _type == EAnyValueType::OBJECT ? Find(fieldKey) : nullptr;
        return value != nullptr;
    }
    /// An array node's element count and true; otherwise 0 and false.
    bool TryGetArrayLength(int& length) const {
        length = _type == EAnyValueType::ARRAY ? static_cast<int>(_arrayElements->size()) : 0;
        return _type == EAnyValueType::ARRAY;
    }
    /// An array node's element at `index` in [0, count) and true; otherwise null and false.
    bool TryGetArrayElement(int index, AnyValueT*& value) {
        value = nullptr;
        if (_type != EAnyValueType::ARRAY || index < 0 || index >= static_cast<int>(_arrayElements->size()))
            return false;
        value = &(*_arrayElements)[static_cast<std::size_t>(index)];
        return true;
    }

    /// Fields of an object, elements of an array; other kinds throw NotSupportedError.
    int Count() const {
        if (_type == EAnyValueType::OBJECT)
            return static_cast<int>(_objectFields->size());
        if (_type == EAnyValueType::ARRAY)
            return static_cast<int>(_arrayElements->size());
        NotImplemented();
    }
    void Clear() {
        if (_type == EAnyValueType::OBJECT) {
            _objectFields->clear();
        } else if (_type == EAnyValueType::ARRAY) {
            _arrayElements->clear();
        } else {
            NotImplemented();
        }
    }
    bool IsReadOnly() const { return false; }

    // The list operations (array nodes).
    AnyValueT& operator[](int index) { return Elements().at(CheckedIndex(index, false)); }
    const AnyValueT& operator[](int index) const {
        return const_cast<AnyValueBase&>(*this).Elements().at(CheckedIndex(index, false));
    }
    int IndexOf(const AnyValueT& item) const {
        const auto& elements = const_cast<AnyValueBase&>(*this).Elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i] == item)
                return static_cast<int>(i);
        }
        return -1;
    }
    void Insert(int index, AnyValueT item) {
        Elements().insert(Elements().begin() + CheckedIndex(index, true), std::move(item));
    }
    void RemoveAt(int index) { Elements().erase(Elements().begin() + CheckedIndex(index, false)); }
    void Add(AnyValueT item) { Elements().push_back(std::move(item)); }
    bool Contains(const AnyValueT& item) const { return IndexOf(item) != -1; }
    void CopyTo(std::vector<AnyValueT>& array, int arrayIndex) const {
        const auto& elements = const_cast<AnyValueBase&>(*this).Elements();
        if (arrayIndex < 0)
            throw platform::ArgumentOutOfRangeError("arrayIndex");
        if (static_cast<std::size_t>(arrayIndex) + elements.size() > array.size()) {
            throw platform::ArgumentError("Destination array was not long enough.");
        }
        std::copy(elements.begin(), elements.end(), array.begin() + arrayIndex);
    }
    bool Remove(const AnyValueT& item) {
        const int index = IndexOf(item);
        if (index == -1)
            return false;
        RemoveAt(index);
        return true;
    }
    /// The elements of an array node (other kinds throw NotSupportedError).
    const std::vector<AnyValueT>& elements() const {
        if (_type != EAnyValueType::ARRAY)
            NotImplemented();
        return *_arrayElements;
    }

    // The dictionary operations (object nodes).
    /// The field's node; a missing key throws platform::KeyNotFoundError.
    AnyValueT& Get(std::string_view key) {
        AnyValueT* found = Find(Fields(), key);
        if (!found)
            throw platform::KeyNotFoundError("The given key '" + std::string(key) +
                                             "' was not present in the dictionary.");
        return *found;
    }
    /// Sets the field, adding it when missing.
    void Set(std::string_view key, AnyValueT value) {
        if (AnyValueT* found = Find(Fields(), key)) {
            *found = std::move(value);
        } else {
            Fields().emplace_back(std::string(key), std::move(value));
        }
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const Field& f : const_cast<AnyValueBase&>(*this).Fields())
            keys.push_back(f.first);
        return keys;
    }
    std::vector<AnyValueT> Values() const {
        std::vector<AnyValueT> values;
        for (const Field& f : const_cast<AnyValueBase&>(*this).Fields())
            values.push_back(f.second);
        return values;
    }
    bool ContainsKey(std::string_view key) const {
        return Find(const_cast<AnyValueBase&>(*this).Fields(), key);
    }
    /// Adds a field; an existing key throws platform::ArgumentError.
    void Add(std::string_view key, AnyValueT value) {
        if (Find(Fields(), key)) {
            throw platform::ArgumentError("An item with the same key has already been added. Key: " +
                                          std::string(key));
        }
        Fields().emplace_back(std::string(key), std::move(value));
    }
    bool Remove(std::string_view key) {
        auto& fields = Fields();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it->first == key) {
                fields.erase(it);
                return true;
            }
        }
        return false;
    }
    bool TryGetValue(std::string_view key, AnyValueT*& value) {
        value = Find(Fields(), key);
        return value != nullptr;
    }
    void Add(const Field& pair) { Add(pair.first, pair.second); }
    bool Contains(const Field& pair) const {
        const AnyValueT* found = Find(const_cast<AnyValueBase&>(*this).Fields(), pair.first);
        return found && *found == pair.second;
    }
    void CopyTo(std::vector<Field>& pairs, int arrayIndex) const {
        const auto& fields = const_cast<AnyValueBase&>(*this).Fields();
        if (arrayIndex < 0)
            throw platform::ArgumentOutOfRangeError("arrayIndex");
        if (static_cast<std::size_t>(arrayIndex) + fields.size() > pairs.size()) {
            throw platform::ArgumentError("Destination array was not long enough.");
        }
        std::copy(fields.begin(), fields.end(), pairs.begin() + arrayIndex);
    }
    bool Remove(const Field& pair) {
        if (!Contains(pair))
            return false;
        return Remove(std::string_view(pair.first));
    }
    /// The fields of an object node in insertion order (other kinds throw NotSupportedError).
    const std::vector<Field>& fields() const {
        if (_type != EAnyValueType::OBJECT)
            NotImplemented();
        return *_objectFields;
    }

    /// Same kind, text, elements and fields (in order).
    friend bool operator==(const AnyValueBase& a, const AnyValueBase& b) {
        if (a._type != b._type || a._simpleValue != b._simpleValue)
            return false;
        if (a._type == EAnyValueType::ARRAY)
            return *a._arrayElements == *b._arrayElements;
        if (a._type == EAnyValueType::OBJECT)
            return *a._objectFields == *b._objectFields;
        return true;
    }

protected:
    AnyValueBase() = default;

private:
    [[noreturn]] static void NotImplemented() {
        throw platform::NotSupportedError("The method or operation is not implemented.");
    }
    std::vector<AnyValueT>& Elements() {
        if (_type != EAnyValueType::ARRAY)
            throw platform::InvalidOperationError("The node is not an array");
        return *_arrayElements;
    }
    std::vector<Field>& Fields() {
        if (_type != EAnyValueType::OBJECT)
            throw platform::InvalidOperationError("The node is not an object");
        return *_objectFields;
    }
    std::size_t CheckedIndex(int index, bool endAllowed) {
        const int count = static_cast<int>(Elements().size());
        if (index < 0 || index > count || (index == count && !endAllowed)) {
            throw platform::ArgumentOutOfRangeError("index");
        }
        return static_cast<std::size_t>(index);
    }
    AnyValueT* Find(std::string_view key) { return Find(*_objectFields, key); }
    static AnyValueT* Find(std::vector<Field>& fields, std::string_view key) {
        for (Field& f : fields) {
            if (f.first == key)
                return &f.second;
        }
        return nullptr;
    }

    EAnyValueType _type = EAnyValueType::NULL_;
    std::string _simpleValue;
    std::unique_ptr<std::vector<AnyValueT>> _arrayElements;
    std::unique_ptr<std::vector<Field>> _objectFields;
};

class AnyValue : public AnyValueBase<AnyValue> {
public:
    AnyValue() = default;
};

}  // namespace VeskaEngine
