/*
 * Keeps named floats, vectors and colours in three flat lists, searched one entry at a time by
 * exact name. The setters and finders of all three kinds go through the two templates below. Both
 * templates search from the back, and they must keep the same direction, or a set could change one
 * entry while a find reads another of the same name.
 */
#include "platform/render/MaterialProperties.h"

#include <algorithm>

namespace platform {

namespace {

// Overwrites the last entry of the name, or appends one if there is none. With a = 1 and a = 2
// listed, setting a to 5 leaves a = 1 and a = 5, and FindEntry then returns 5.
template <class E, class V>
void SetEntry(std::vector<E>& entries, std::string_view name, V value) {
    // From the back: content may list a name twice, and the later entry is the one in force.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->name == name) {
            it->value = value;
            return;
        }
    }
    E entry;
    // The view may point at text the caller soon frees, so the entry keeps its own copy.
    entry.name = std::string(name);
    entry.value = value;
    entries.push_back(std::move(entry));
}

// Returns a copy, so the result stays valid when a later set makes the list grow. A stored 0 still
// counts as a value; only an absent name gives nothing.
template <class E>
auto FindEntry(const std::vector<E>& entries, std::string_view name) -> std::optional<decltype(E::value)> {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->name == name)
            return it->value;
    }
    return std::nullopt;
}

}  // namespace

void MaterialProperties::FloatEntry::Reflect(TypeBuilder<FloatEntry>& t) {
    t.Field("name", &FloatEntry::name, kSerialized | kPublic);
    t.Field("value", &FloatEntry::value, kSerialized | kPublic);
}

void MaterialProperties::VectorEntry::Reflect(TypeBuilder<VectorEntry>& t) {
    t.Field("name", &VectorEntry::name, kSerialized | kPublic);
    t.Field("value", &VectorEntry::value, kSerialized | kPublic);
}

void MaterialProperties::ColorEntry::Reflect(TypeBuilder<ColorEntry>& t) {
    t.Field("name", &ColorEntry::name, kSerialized | kPublic);
    t.Field("value", &ColorEntry::value, kSerialized | kPublic);
}

// Describes the lists alone; the name and value of an entry come from its own type's Reflect
// above.
void MaterialProperties::Reflect(TypeBuilder<MaterialProperties>& t) {
    t.Field("floats", &MaterialProperties::floats_, kSerialized);
    t.Field("vectors", &MaterialProperties::vectors_, kSerialized);
    t.Field("colors", &MaterialProperties::colors_, kSerialized);
}

void MaterialProperties::SetFloatProperty(std::string_view name, float value) {
    SetEntry(floats_, name, value);
}

void MaterialProperties::SetVectorProperty(std::string_view name, Vector4 value) {
    SetEntry(vectors_, name, value);
}

void MaterialProperties::SetColorProperty(std::string_view name, Color value) {
    SetEntry(colors_, name, value);
}

std::optional<float> MaterialProperties::FindFloatProperty(std::string_view name) const {
    return FindEntry(floats_, name);
}

std::optional<Vector4> MaterialProperties::FindVectorProperty(std::string_view name) const {
    return FindEntry(vectors_, name);
}

std::optional<Color> MaterialProperties::FindColorProperty(std::string_view name) const {
    return FindEntry(colors_, name);
}

// Clearing a vector keeps its capacity, so refilling to the same count does not grow the lists
// again, though long names may still allocate.
void MaterialProperties::Clear() {
    floats_.clear();
    vectors_.clear();
    colors_.clear();
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::MaterialProperties::FloatEntry)
KELMO_REGISTER_TYPE(platform::MaterialProperties::VectorEntry)
KELMO_REGISTER_TYPE(platform::MaterialProperties::ColorEntry)
KELMO_REGISTER_TYPE(platform::MaterialProperties)
