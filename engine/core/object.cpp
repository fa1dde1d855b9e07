#include "engine/core/object.h"

#include <cassert>
#include <vector>

namespace snip {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never used: it is the null id
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

Registry& Reg() {
    // Never destroyed: assets held by process-wide caches may be released after every other
    // static is gone, and their handles' slots must still be there to be freed.
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

Object::Object() : objectId(ObjectRegistry::Register(this)) {}

Object::~Object() { ObjectRegistry::Unregister(objectId); }

ObjectId ObjectRegistry::Register(Object* object) {
    Registry& r = Reg();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = object;
    ++r.live;
    return {index, r.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    Registry& r = Reg();
    assert(id.index < r.slots.size() && "unregistering an id the registry never gave out");
    Slot& s = r.slots[id.index];
    s.object = nullptr;
    // A new generation makes every outstanding handle to this slot read as null.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    r.freeList.push_back(id.index);
    --r.live;
}

Object* ObjectRegistry::Lookup(ObjectId id) {
    if (id.index == 0) return nullptr;
    Registry& r = Reg();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectRegistry::LiveCount() { return Reg().live; }

}  // namespace snip
