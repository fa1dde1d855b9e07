#pragma once
// Base of everything a scene holds (game objects and components). Each object takes a slot in
// the process-wide registry; handles name the slot and its generation, so a handle reads as
// null once its object is gone, however long the handle lives.

#include <cstddef>
#include <cstdint>
#include <string>

namespace snip {

/// Slot and generation of a registered object; index 0 is the null id.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend constexpr bool operator==(const ObjectId&, const ObjectId&) = default;
    explicit constexpr operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The registry id; stays the same for the object's whole life.
    ObjectId Id() const { return objectId; }

    std::string name;

private:
    ObjectId objectId;
};

namespace detail {
struct RegistrySlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The registry's slots as the lookup reads them (kept by the registry as its list grows): a handle
// is read every time it is followed, so the lookup is inline.
inline const RegistrySlot* registrySlots = nullptr;
inline size_t registrySlotCount = 0;
}  // namespace detail

class ObjectRegistry {
public:
    /// The live object of `id`, or null when it has been destroyed (or id is null).
    static Object* Lookup(ObjectId id) {
        if (id.index == 0 || id.index >= detail::registrySlotCount) return nullptr;
        const detail::RegistrySlot& s = detail::registrySlots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    /// Number of live registered objects (tests use it to find leaks).
    static size_t LiveCount();

private:
    friend class Object;
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
};

}  // namespace snip
