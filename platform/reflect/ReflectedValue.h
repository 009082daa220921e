#pragma once
// ReflectedType and ReflectedValue: types and values of an object graph as member access by
// name sees them (the graph of engine objects, records, lists and scalars that the reflection
// registry describes).
//
// A ReflectedType is either the declared type of a field or property (a `ValueType`) or a
// class (`TypeInfo`), or both: the run-time type of a reference names the referenced object's
// class beside the reference's declared type. Its members are those of `memberClass()`.
//
// A ReflectedValue refers to one value:
// - a value inside the graph (`At`, `InPlace`): reading and writing through it reads and writes
//   the graph; it must not outlive the object or record that holds the value;
// - an owned copy (`Box`): a property's value, or a value made to be stored somewhere;
//   values reached inside a copy keep the copy alive;
// - an engine object (`OfObject`), held by handle, so it reads as null once destroyed.
// A reference held in the graph (`Ref<T>`) counts as null when it reads empty.

#include <any>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"

namespace platform {

class ReflectedType {
public:
    /// No type.
    ReflectedType() = default;
    static ReflectedType Of(const ValueType& valueType) { return ReflectedType(&valueType, nullptr); }
    static ReflectedType OfClass(const TypeInfo& classType) { return ReflectedType(nullptr, &classType); }
    /// The type of T: its value type, or its class for an engine object type.
    template <class T>
    static ReflectedType Of() {
        if constexpr (std::is_base_of_v<Object, T>) {
            return OfClass(T::StaticType());
        } else {
            return Of(ValueTypeOf<T>());
        }
    }

    explicit operator bool() const { return valueType_ || classType_; }
    /// The value type (null for a class reached as an object).
    const ValueType* valueType() const { return valueType_; }
    /// The class whose fields and properties a value of this type has: the class itself, a
    /// record's descriptor, or the class a reference names; null for other types.
    const TypeInfo* memberClass() const;
    /// True for lists.
    bool IsList() const { return valueType_ && valueType_->kind == ValueKind::List; }
    /// The element type of a list; no type otherwise.
    ReflectedType ElementType() const;
    /// The qualified class name, else the value type's name; empty for no type.
    std::string FullName() const;

    /// Same value type and class.
    friend bool operator==(const ReflectedType& a, const ReflectedType& b) {
        return a.valueType_ == b.valueType_ && a.classType_ == b.classType_;
    }

private:
    friend class ReflectedValue;
    ReflectedType(const ValueType* valueType, const TypeInfo* classType)
        : valueType_(valueType), classType_(classType) {}

    const ValueType* valueType_ = nullptr;
    const TypeInfo* classType_ = nullptr;
};

class ReflectedValue {
public:
    /// Null.
    ReflectedValue() = default;

    /// An owned copy of `value`.
    template <class T>
    static ReflectedValue Box(T value) {
        if constexpr (std::is_base_of_v<Object, std::remove_pointer_t<T>> && std::is_pointer_v<T>) {
            return OfObject(value);
        } else {
            return Box(ValueTypeOf<T>(), std::any(std::move(value)));
        }
    }
    /// An owned copy of a boxed value of `type`; null when `boxed` is empty or holds another type.
    static ReflectedValue Box(const ValueType& type, std::any boxed);
    /// The value `value` in place (an engine object by handle).
    template <class T>
    static ReflectedValue InPlace(T& value) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return OfObject(&value);
        } else {
            return At(ValueTypeOf<T>(), &value);
        }
    }
    /// The value of `type` stored at `address`; `owner` keeps the storage alive when set.
    static ReflectedValue At(const ValueType& type, void* address, std::shared_ptr<void> owner = {});
    /// An engine object; null for a null object.
    static ReflectedValue OfObject(Object* object);

    /// Nothing, a destroyed engine object, or a reference that reads empty.
    bool IsNull() const;
    /// The value type (null for an engine object reached as an object, and for null).
    const ValueType* valueType() const { return valueType_; }
    /// The run-time type: for references and engine objects the referenced object's class.
    ReflectedType runtimeType() const;
    /// The object a reference or an engine-object value names, or null.
    Object* object() const;
    /// The address of the value (null for an engine object reached as an object).
    void* address() const { return address_; }
    /// The storage that keeps the value alive (set for owned copies and what lies inside them).
    const std::shared_ptr<void>& owner() const { return owner_; }

    /// The class whose fields this value has and the instance address its field accessors
    /// take; both null when the value has no members (or is null).
    const TypeInfo* memberClass() const;
    void* memberInstance() const;

    /// The value copied into a box of its own C++ type (a `Ref<Object>` for an engine object
    /// reached as an object); empty for null.
    std::any ToAny() const;
    /// The value as T when it is one, else null.
    template <class T>
    T* As() const {
        if (!valueType_ || valueType_->cppType != std::type_index(typeid(T)))
            return nullptr;
        return static_cast<T*>(address_);
    }

    /// The text form: "null"; a scalar's text ("True", "12.5"); a string itself; an enum
    /// member's name; an engine object's "name (Qualified.Type)"; else the type's name.
    std::string ToString() const;

private:
    const ValueType* valueType_ = nullptr;
    void* address_ = nullptr;
    std::shared_ptr<void> owner_;
    platform::Ref<Object> object_;
};

}  // namespace platform
