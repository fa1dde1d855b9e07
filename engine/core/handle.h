#pragma once
// Non-owning, trivially copyable reference to a scene object. Null by default; reads as null
// once the object is destroyed. Look it up again at every use (after every co_await too).
//
// Following a null handle with -> or * is a mistake (test it first: `if (!h) return;`). A debug
// build stops there with a message naming the handle's type; a release build reads the null.

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"

namespace snip {

namespace detail {
/// The name of T as the compiler writes it ("snipwell::Client"); T need not be complete.
template <typename T>
constexpr std::string_view TypeName() {
    // GCC: "... TypeName() [with T = X; std::string_view = ...]"; Clang: "... TypeName() [T = X]".
    std::string_view f = __PRETTY_FUNCTION__;
    const size_t at = f.find("T = ");
    if (at == std::string_view::npos) return "?";
    f.remove_prefix(at + 4);
    return f.substr(0, f.find_first_of(";]"));
}
/// Stops the program: a handle of `typeName` was followed while null.
[[noreturn]] void NullHandleFollowed(std::string_view typeName, const char* how);
}  // namespace detail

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
    /// The object; following a null handle stops a debug build (see above).
    T* operator->() const { return Checked("->"); }
    T& operator*() const { return *Checked("*"); }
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
    T* Checked([[maybe_unused]] const char* how) const {
        T* object = Get();
#ifndef NDEBUG
        if (!object) detail::NullHandleFollowed(detail::TypeName<T>(), how);
#endif
        return object;
    }

    ObjectId id;
};

static_assert(std::is_trivially_copyable_v<Handle<Object>>, "handles must stay trivially copyable");

}  // namespace snip
