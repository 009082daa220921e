/*
 * Answers each typed query with a fresh walk of the live slot table, testing every object's
 * descriptor with IsA, so asking for a base type or interface also matches what derives from or
 * implements it.
 */
#include "platform/core/ObjectCensus.h"

#include <algorithm>

namespace platform {

std::vector<Object*> ObjectCensus::Find(const TypeInfo& type) {
    std::vector<Object*> out;
    ObjectTable::ForEachLive([&](Object& object) {
        if (object.GetType().IsA(type))
            out.push_back(&object);
    });
    // Slots are reused, so slot order is not creation order; instance ids count down from -1.
    std::sort(out.begin(), out.end(),
              [](const Object* a, const Object* b) { return a->InstanceId() > b->InstanceId(); });
    return out;
}

std::size_t ObjectCensus::Count(const TypeInfo& type) {
    std::size_t count = 0;
    ObjectTable::ForEachLive([&](Object& object) {
        if (object.GetType().IsA(type))
            ++count;
    });
    return count;
}

std::size_t ObjectCensus::CountAll() {
    return ObjectTable::LiveCount();
}

std::int64_t ObjectCensus::MemoryOf(const TypeInfo& type) {
    std::int64_t bytes = 0;
    ObjectTable::ForEachLive([&](Object& object) {
        if (object.GetType().IsA(type))
            bytes += object.RuntimeMemorySize();
    });
    return bytes;
}

}  // namespace platform
