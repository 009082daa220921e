/*
 * Holds one descriptor per C++ type and finds it by type id, qualified name or simple name. The id
 * map owns the descriptors; the name map and the ordered list point into it, which holds because
 * entries are never removed.
 */
#include "platform/core/TypeInfo.h"

#include <map>
#include <unordered_map>

namespace platform {

namespace {
struct Tables {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byId;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::vector<TypeInfo*> inOrder;
};

Tables& GetTables() {
    // Built on first use, so types registered by static initialisers in other source files find it
    // ready.
    static Tables tables;
    return tables;
}
}  // namespace

TypeInfo::TypeInfo(std::type_index typeId, std::string qualified, const TypeInfo* baseType)
    : id(typeId), qualifiedName(std::move(qualified)), base(baseType) {
    auto dot = qualifiedName.rfind('.');
    // "Studio.Tools.Spawner" has its last dot at index 12, so the simple name starts at 13:
    // "Spawner".
    simpleName = dot == std::string::npos ? qualifiedName : qualifiedName.substr(dot + 1);
}

TypeInfo::~TypeInfo() = default;

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        // Comparing addresses is enough because Declare keeps a single descriptor per type id.
        // Walking the bases also picks up interfaces that only a base lists.
        if (t == &other)
            return true;
        for (const TypeInfo* i : t->interfaces) {
            if (i->IsA(other))
                return true;
        }
    }
    return false;
}

TypeInfo& TypeRegistry::Declare(std::type_index id, std::string_view qualifiedName, const TypeInfo* base,
                                bool isInterface) {
    Tables& tables = GetTables();
    auto it = tables.byId.find(id);
    // A repeated declaration returns the first descriptor and ignores the new name, base and
    // interface flag.
    if (it != tables.byId.end())
        return *it->second;
    auto info = std::make_unique<TypeInfo>(id, std::string(qualifiedName), base);
    info->isInterface = isInterface;
    TypeInfo* raw = info.get();
    tables.byId.emplace(id, std::move(info));
    tables.byName.emplace(raw->qualifiedName, raw);
    tables.byName.emplace(raw->simpleName, raw);  // first registration of a simple name wins
    tables.inOrder.push_back(raw);
    return *raw;
}

TypeInfo* TypeRegistry::FindByName(std::string_view name) {
    Tables& tables = GetTables();
    auto it = tables.byName.find(name);
    return it == tables.byName.end() ? nullptr : it->second;
}

TypeInfo* TypeRegistry::Find(std::type_index id) {
    Tables& tables = GetTables();
    auto it = tables.byId.find(id);
    return it == tables.byId.end() ? nullptr : it->second.get();
}

std::vector<TypeInfo*> TypeRegistry::All() {
    return GetTables().inOrder;
}

}  // namespace platform
