/*
 * Works out what a reflected type or value stands for: the class that supplies its members, the
 * address their accessors take, and its text. A non-null value is in one of two states: a value
 * type with an address, set by At, or an object handle alone, set by OfObject. The methods tell
 * them apart by testing valueType_ first. Both a stored reference and a handle are turned into an
 * object pointer by object(), on which the class, null and text queries build.
 */
#include "platform/reflect/ReflectedValue.h"

#include "platform/text/NumberText.h"

namespace platform {

// The class wins over the value type, so the run-time type of a reference answers with the class
// of the object it names.
const TypeInfo* ReflectedType::memberClass() const {
    if (classType_) {
        return classType_;
    }
    return valueType_ ? valueType_->objectType() : nullptr;
}

ReflectedType ReflectedType::ElementType() const {
    return IsList() && valueType_->element ? Of(*valueType_->element) : ReflectedType();
}

std::string ReflectedType::FullName() const {
    if (const TypeInfo* cls = memberClass()) {
        return cls->qualifiedName;
    }
    return valueType_ ? valueType_->name : std::string();
}

ReflectedValue ReflectedValue::Box(const ValueType& type, std::any boxed) {
    // The box moves to shared storage before its address is taken, because Unbox points into it.
    // Copies of the result share that box through the owner, which keeps the address valid.
    auto box = std::make_shared<std::any>(std::move(boxed));
    void* address = type.Unbox(*box);
    if (!address) {
        return {};
    }
    return At(type, address, std::move(box));
}

ReflectedValue ReflectedValue::At(const ValueType& type, void* address, std::shared_ptr<void> owner) {
    ReflectedValue value;
    // Guarantees that a set valueType_ comes with a non-null address_, which the other methods
    // rely on when they read without a test.
    if (!address) {
        return value;
    }
    value.valueType_ = &type;
    value.address_ = address;
    value.owner_ = std::move(owner);
    return value;
}

ReflectedValue ReflectedValue::OfObject(Object* object) {
    ReflectedValue value;
    value.object_ = platform::Ref<Object>(object);
    return value;
}

Object* ReflectedValue::object() const {
    if (valueType_) {
        // The reference is resolved on each call, so a change to the stored reference shows at
        // once.
        return valueType_->kind == ValueKind::ObjectRef ? ObjectTable::Resolve(valueType_->GetRef(address_))
                                                        : nullptr;
    }
    return object_.Get();
}

bool ReflectedValue::IsNull() const {
    if (valueType_) {
        // Values of other kinds are never null, not even an empty string or list.
        return valueType_->kind == ValueKind::ObjectRef && !object();
    }
    return !object_;
}

ReflectedType ReflectedValue::runtimeType() const {
    if (Object* target = object()) {
        return ReflectedType(valueType_, &target->GetType());
    }
    return valueType_ ? ReflectedType::Of(*valueType_) : ReflectedType();
}

const TypeInfo* ReflectedValue::memberClass() const {
    if (Object* target = object()) {
        return &target->GetType();
    }
    if (valueType_ && valueType_->kind == ValueKind::Record) {
        return valueType_->objectType();
    }
    return nullptr;
}

// Takes the same branches as memberClass(), and the two must stay in step: the address returned is
// the one that class's accessors expect.
void* ReflectedValue::memberInstance() const {
    if (Object* target = object()) {
        return InstanceAddress(target->GetType(), *target);
    }
    if (valueType_ && valueType_->kind == ValueKind::Record) {
        return address_;
    }
    return nullptr;
}

std::any ReflectedValue::ToAny() const {
    if (valueType_) {
        return valueType_->Get(address_);
    }
    if (object_) {
        return object_;
    }
    return {};
}

std::string ReflectedValue::ToString() const {
    if (IsNull()) {
        return "null";
    }
    if (!valueType_ || valueType_->kind == ValueKind::ObjectRef) {
        // IsNull() has returned false, so object() is not null here.
        return object()->ToString();
    }
    // Each any_cast below must name exactly the type that Get boxes for the kind; a mismatch
    // throws std::bad_any_cast.
    const std::any boxed = valueType_->Get(address_);
    switch (valueType_->kind) {
        case ValueKind::Bool:
            return ToText(std::any_cast<bool>(boxed));
        case ValueKind::Int:
            return ToText(std::any_cast<std::int32_t>(boxed));
        case ValueKind::Long:
            return ToText(std::any_cast<std::int64_t>(boxed));
        case ValueKind::ULong:
            return ToText(std::any_cast<std::uint64_t>(boxed));
        case ValueKind::Float:
            return ToText(std::any_cast<float>(boxed));
        case ValueKind::Double:
            return ToText(std::any_cast<double>(boxed));
        case ValueKind::String:
            return std::any_cast<std::string>(boxed);
        case ValueKind::Enum: {
            const std::int64_t member = valueType_->GetEnum(address_);
            const std::string_view name = valueType_->enumInfo->NameOf(member);
            // A number without a member name prints as digits, such as "7".
            return name.empty() ? ToText(member) : std::string(name);
        }
        default:
            return ReflectedType::Of(*valueType_).FullName();
    }
}

}  // namespace platform
