#pragma once
// Non-owning, trivially copyable reference to a scene object. Null by default; reads as null
// once the object is destroyed. Look it up again at every use (after every co_await too).

#include <cstddef>
#include <type_traits>

#include "engine/core/object.h"

namespace snip {

template <typename T>
class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): handles read like pointers
    /// A handle to `object`; a null pointer gives the null handle.
    Handle(T* object) : id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}  // NOLINT
    /// Converts a handle of a derived type to one of its base.
    template <typename U>
        requires std::is_base_of_v<T, U>
    Handle(const Handle<U>& other) : id(other.Id()) {}  // NOLINT

    /// The object, or null once it is destroyed.
    T* Get() const {
        Object* o = ObjectRegistry::Lookup(id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// The object as a U when it is one, else null.
    template <typename U>
    U* As() const {
        return dynamic_cast<U*>(Get());
    }

    ObjectId Id() const { return id; }
    void Reset() { id = {}; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id == b.id; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return !a; }

private:
    ObjectId id;
};

static_assert(std::is_trivially_copyable_v<Handle<Object>>, "handles must stay trivially copyable");

}  // namespace snip
