#pragma once
// A read-only list shared with whoever made it (a mesh's positions of a moment): the holder
// reads it like a vector and never copies it. Never null: an empty list until one is given.

#include <cstddef>
#include <memory>
#include <vector>

namespace snip {

template <typename T>
class SharedList {
  public:
    SharedList() : list(Empty()) {}
    explicit SharedList(std::shared_ptr<const std::vector<T>> values) { Share(std::move(values)); }

    /// Holds `values` from now on (null: an empty list).
    void Share(std::shared_ptr<const std::vector<T>> values) { list = values ? std::move(values) : Empty(); }

    size_t size() const { return list->size(); }
    bool empty() const { return list->empty(); }
    const T& operator[](size_t i) const { return (*list)[i]; }
    const T* data() const { return list->data(); }
    typename std::vector<T>::const_iterator begin() const { return list->begin(); }
    typename std::vector<T>::const_iterator end() const { return list->end(); }
    const std::vector<T>& get() const { return *list; }

  private:
    static const std::shared_ptr<const std::vector<T>>& Empty() {
        static const std::shared_ptr<const std::vector<T>> none = std::make_shared<const std::vector<T>>();
        return none;
    }
    std::shared_ptr<const std::vector<T>> list;
};

}  // namespace snip
