#include "engine/core/object.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace snip {
namespace {

using Slot = detail::RegistrySlot;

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
        detail::registrySlots = r.slots.data();
        detail::registrySlotCount = r.slots.size();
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

size_t ObjectRegistry::LiveCount() { return Reg().live; }

void detail::NullHandleFollowed(std::string_view typeName, const char* how) {
    const std::string type(typeName);
    std::fprintf(stderr,
                 "Handle<%s> followed with '%s' while null: its object was destroyed or never set. Test the "
                 "handle first (if (!handle) ...) or read it with Get().\n",
                 type.c_str(), how);
    std::fflush(stderr);
    std::abort();
}

}  // namespace snip
