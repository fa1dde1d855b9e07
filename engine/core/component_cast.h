#pragma once
// ComponentCast<T>(c): dynamic_cast<T*>(c) for component lookups, remembered per dynamic type.
//
// Looking components up by type is done many times a frame (the UI's draw list, trigger
// listeners, tool parts), and a dynamic_cast that fails, or crosses to a sibling base such as
// TriggerListener, walks the class tree comparing type names. Whether the cast succeeds, and
// where the T part sits inside the whole object, depend only on the object's dynamic type, so
// the answer is kept per dynamic type: later casts are a small table lookup and an addition.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"

namespace snip {
namespace detail {

/// Offsets of the T part from the start of the whole object, keyed by the dynamic type.
class CastTable {
  public:
    static constexpr std::ptrdiff_t kNotThere = PTRDIFF_MIN;

    /// True with the offset when the type is known.
    bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
        if (slots.empty()) return false;
        for (size_t k = Hash(type);; k = (k + 1) & (slots.size() - 1)) {
            const Slot& s = slots[k];
            if (s.type == type) {
                offset = s.offset;
                return true;
            }
            if (!s.type) return false;
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset) {
        if ((used + 1) * 2 > slots.size()) Grow();
        Place(type, offset);
    }

  private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    size_t Hash(const std::type_info* type) const {
        return (reinterpret_cast<std::uintptr_t>(type) >> 4) & (slots.size() - 1);
    }
    void Place(const std::type_info* type, std::ptrdiff_t offset) {
        size_t k = Hash(type);
        while (slots[k].type) k = (k + 1) & (slots.size() - 1);
        slots[k] = {type, offset};
        ++used;
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots);
        slots.assign(old.empty() ? 32 : old.size() * 2, Slot{});
        used = 0;
        for (const Slot& s : old)
            if (s.type) Place(s.type, s.offset);
    }
    std::vector<Slot> slots;
    size_t used = 0;
};

}  // namespace detail

/// dynamic_cast<T*>(c), remembered per dynamic type (see above). Null in, null out.
template <typename T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    thread_local detail::CastTable table;
    const std::type_info* type = &typeid(*c);
    char* whole = static_cast<char*>(dynamic_cast<void*>(c));
    std::ptrdiff_t offset = 0;
    if (table.Find(type, offset))
        return offset == detail::CastTable::kNotThere ? nullptr : reinterpret_cast<T*>(whole + offset);
    T* t = dynamic_cast<T*>(c);
    table.Add(type, t ? reinterpret_cast<char*>(t) - whole : detail::CastTable::kNotThere);
    return t;
}

}  // namespace snip
