#include "platform/core/Object.h"

#include <vector>

#include "platform/core/Assert.h"

namespace platform {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stands for null
    std::vector<std::uint32_t> freeSlots;
    std::int32_t nextInstanceId = 0;
    std::size_t live = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}
}  // namespace

ObjectHandle ObjectTable::Register(Object* object) {
    Table& t = GetTable();
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = object;
    ++t.live;
    // Instance ids count down from -1 for run-time objects, never repeating.
    return ObjectHandle{index, t.slots[index].generation, --t.nextInstanceId};
}

void ObjectTable::Release(const ObjectHandle& handle) {
    Table& t = GetTable();
    if (handle.slot == 0 || handle.slot >= t.slots.size()) return;
    Slot& slot = t.slots[handle.slot];
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    t.freeSlots.push_back(handle.slot);
    --t.live;
}

Object* ObjectTable::Resolve(const ObjectHandle& handle) noexcept {
    Table& t = GetTable();
    if (handle.slot == 0 || handle.slot >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[handle.slot];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t ObjectTable::LiveCount() { return GetTable().live; }

const TypeInfo& Object::StaticType() {
    static const TypeInfo& info =
        TypeRegistry::Declare(std::type_index(typeid(Object)), "platform.Object", nullptr, false);
    return info;
}

Object::Object() : handle_(ObjectTable::Register(this)) {}
Object::Object(std::string name) : name_(std::move(name)), handle_(ObjectTable::Register(this)) {}

Object::~Object() { MarkDead(); }

void Object::MarkDead() {
    if (!alive_) return;
    alive_ = false;
    destroyPending_ = false;
    ObjectTable::Release(handle_);
}

std::string Object::ToString() const { return name_ + " (" + GetType().qualifiedName + ")"; }

}  // namespace platform
