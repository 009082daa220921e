/*
 * Collects and finds reflected fields along a class chain, and reads or writes them as boxed
 * values. Collecting goes from base to derived, while lookup by name goes from derived to base.
 * When a derived field hides a base field, the lists therefore hold both, but FindField gives the
 * derived one.
 */
#include "platform/reflect/Reflection.h"

#include <algorithm>

namespace platform {

void FieldInfoDeleter::operator()(FieldInfo* field) const {
    // FieldInfo must be a complete type here, or its destructor would not run.
    delete field;
}

// If several members share a value, the first in the list gives the name.
std::string_view EnumInfo::NameOf(std::int64_t value) const {
    for (const auto& [v, n] : members) {
        if (v == value)
            return n;
    }
    return {};
}

// The match is exact, including case, and value is left alone on failure.
bool EnumInfo::TryParse(std::string_view text, std::int64_t& value) const {
    for (const auto& [v, n] : members) {
        if (n == text) {
            value = v;
            return true;
        }
    }
    return false;
}

std::any FieldInfo::GetValue(const void* instance) const {
    // A direct address takes precedence; properties fall through to their getter.
    if (address)
        return type->Get(address(const_cast<void*>(instance)));
    if (get)
        return get(instance);
    return {};
}

bool FieldInfo::SetValue(void* instance, const std::any& value) const {
    if (address)
        return type->Set(address(instance), value);
    if (set)
        return set(instance, value);
    return false;
}

namespace {
void Collect(const TypeInfo& type, bool serializedOnly, std::vector<const FieldInfo*>& out) {
    // Recursing before the loop puts base fields first, the order in which the JSON members are
    // written.
    if (type.base)
        Collect(*type.base, serializedOnly, out);
    for (const auto& f : type.fields) {
        if (!serializedOnly || f->serialized)
            out.push_back(f.get());
    }
}
}  // namespace

std::vector<const FieldInfo*> AllFields(const TypeInfo& type) {
    std::vector<const FieldInfo*> out;
    Collect(type, false, out);
    return out;
}

std::vector<const FieldInfo*> SerializedFields(const TypeInfo& type) {
    std::vector<const FieldInfo*> out;
    Collect(type, true, out);
    return out;
}

const FieldInfo* FindField(const TypeInfo& type, std::string_view name) {
    for (const TypeInfo* t = &type; t; t = t->base) {
        for (const auto& f : t->fields) {
            if (f->name == name)
                return f.get();
        }
    }
    return nullptr;
}

void* InstanceAddress(const TypeInfo& type, Object& object) {
    // Without a converter, the address of the Object itself is used.
    return type.fromObject ? type.fromObject(&object) : static_cast<void*>(&object);
}

}  // namespace platform
