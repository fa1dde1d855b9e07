#pragma once
// One typed slot per feature that other code calls: the feature installs itself under its
// interface, callers find it there at each use, and tests install fakes in the same slot. The
// world owns its locator, so every slot is emptied with the world and no test or run inherits
// another's feature.
//
//   world.Services().Set<IScoreBoard>(this);  // a component: the slot follows its handle
//   world.Services().Set<IScoreBoard>(std::make_shared<FakeBoard>());  // the slot owns it
//   if (IScoreBoard* board = world.Services().Find<IScoreBoard>()) board->Add(10);
//
// Main thread only, like every scene change.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace snip {

class ServiceLocator {
public:
    ServiceLocator() = default;
    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;

    /// Installs `service` under interface I, replacing what was there; the slot shares its
    /// ownership until it is replaced, removed or the world ends. A null pointer empties the slot.
    template <typename I, typename T>
        requires std::is_base_of_v<I, T>
    void Set(std::shared_ptr<T> service) {
        if (!service) {
            Remove<I>();
            return;
        }
        Slot& slot = slots[std::type_index(typeid(I))];
        slot.service = static_cast<I*>(service.get());
        slot.owned = std::move(service);
        slot.followed = {};
        slot.follows = false;
    }

    /// Installs a scene object (a component implementing I), replacing what was there. The slot
    /// holds its handle, not the object: it reads as empty once the object is destroyed. A null
    /// pointer empties the slot.
    template <typename I, typename T>
        requires std::is_base_of_v<I, T> && std::is_base_of_v<Object, T>
    void Set(T* object) {
        if (!object) {
            Remove<I>();
            return;
        }
        Slot& slot = slots[std::type_index(typeid(I))];
        slot.service = static_cast<I*>(object);
        slot.owned.reset();
        slot.followed = Handle<Object>(object);
        slot.follows = true;
    }

    /// The service installed under I, or null when there is none or its object is gone. Valid
    /// for this call only: find it again at the next use.
    template <typename I>
    I* Find() const {
        auto it = slots.find(std::type_index(typeid(I)));
        if (it == slots.end()) return nullptr;
        const Slot& slot = it->second;
        if (slot.follows && !slot.followed) return nullptr;
        return static_cast<I*>(slot.service);
    }

    /// The service installed under I. For a service the caller cannot do without: with none
    /// installed it stops the program with a message that says how to install one.
    template <typename I>
    I& Get() const {
        I* service = Find<I>();
        if (!service) Missing(typeid(I).name());
        return *service;
    }

    /// True while a live service is installed under I.
    template <typename I>
    bool Has() const {
        return Find<I>() != nullptr;
    }

    /// Empties the slot of I. With `only`, only while that service is the one installed: a
    /// feature that goes away removes itself and never the one that replaced it.
    template <typename I>
    void Remove(const I* only = nullptr) {
        auto it = slots.find(std::type_index(typeid(I)));
        if (it == slots.end()) return;
        if (only && static_cast<const I*>(it->second.service) != only) return;
        // Moved out first: a service's destructor may use the locator.
        Slot gone = std::move(it->second);
        slots.erase(it);
    }

    /// Empties every slot (the world does this when it ends).
    void Clear() {
        auto gone = std::move(slots);
        slots.clear();
    }

private:
    struct Slot {
        /// The interface pointer, taken when the service was installed.
        void* service = nullptr;
        /// Set for a service the slot owns.
        std::shared_ptr<void> owned;
        /// Set for a scene object: the slot is empty once this reads null.
        Handle<Object> followed;
        bool follows = false;
    };

    [[noreturn]] static void Missing(const char* interfaceName);

    std::unordered_map<std::type_index, Slot> slots;
};

}  // namespace snip
