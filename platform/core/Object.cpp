/*
 * Keeps the slot table that maps handles to live objects and ties each Object to it: construction
 * registers the object, and MarkDead, at the latest from the destructor, releases it. Released
 * slots go on a free list that Register uses before growing the table.
 */
#include "platform/core/Object.h"

#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Errors.h"
#include "platform/core/Ref.h"

namespace platform {

struct ObjectTable::Storage {
    std::vector<Slot> slots{Slot{}};  // slot 0 stands for null
    std::vector<std::uint32_t> freeSlots;
    std::int32_t nextInstanceId = 0;
    std::size_t live = 0;
};

ObjectTable::Storage& ObjectTable::GetStorage() {
    // Never destroyed: objects with static storage may outlive any other static.
    static Storage* storage = [] {
        auto* made = new Storage();
        slots_ = made->slots.data();
        slotCount_ = static_cast<std::uint32_t>(made->slots.size());
        return made;
    }();
    return *storage;
}

ObjectHandle ObjectTable::Register(Object* object) {
    Storage& t = GetStorage();
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        // Growing the vector may move its buffer, so the pointer and count that Resolve reads must
        // be refreshed here.
        slots_ = t.slots.data();
        slotCount_ = static_cast<std::uint32_t>(t.slots.size());
    }
    t.slots[index].object = object;
    ++t.live;
    // Instance ids count down from -1 for run-time objects, never repeating.
    return ObjectHandle{index, t.slots[index].generation, --t.nextInstanceId};
}

void ObjectTable::Release(const ObjectHandle& handle) {
    Storage& t = GetStorage();
    if (handle.slot == 0 || handle.slot >= t.slots.size())
        return;
    Slot& slot = t.slots[handle.slot];
    // A second release of the same handle stops here, so a slot cannot enter the free list twice.
    if (slot.generation != handle.generation)
        return;
    slot.object = nullptr;
    // Releasing slot 3 at generation 1 leaves it at 2: the old handle no longer matches, and the
    // next occupant registers with generation 2.
    ++slot.generation;
    t.freeSlots.push_back(handle.slot);
    --t.live;
}

std::size_t ObjectTable::LiveCount() {
    return GetStorage().live;
}

void detail::ThrowBadReference(bool isSet) {
    if (!isSet)
        throw NullReferenceError("The reference is empty: it names no object.");
    throw DeadReferenceError("The referenced object no longer exists: it was destroyed.");
}

const TypeInfo& Object::StaticType() {
    static const TypeInfo& info =
        TypeRegistry::Declare(std::type_index(typeid(Object)), "platform.Object", nullptr, false);
    return info;
}

Object::Object() : handle_(ObjectTable::Register(this)) {}
Object::Object(std::string name) : name_(std::move(name)), handle_(ObjectTable::Register(this)) {}

Object::~Object() {
    // Derived destructors have already run by now; unless MarkDead was called earlier, handles
    // still resolved during them.
    MarkDead();
}

void Object::MarkDead() {
    // Makes a later call, such as the destructor's, do nothing once the object is dead.
    if (!alive_)
        return;
    alive_ = false;
    destroyPending_ = false;
    ObjectTable::Release(handle_);
}

std::string Object::ToString() const {
    return name_ + " (" + GetType().qualifiedName + ")";
}

}  // namespace platform
