#pragma once
// A small dictionary that keeps its keys in the order they were first added. Saved records rely
// on that order (consent lists are published in creation order, and their files list the ids the
// same way). Look-ups are linear: meant for maps of tens of entries.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace snip {

template <typename K, typename V>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    /// Entries in the given order; a repeated key keeps its first position and its last value.
    OrderedMap(std::initializer_list<value_type> init) {
        for (const auto& [k, v] : init) (*this)[k] = v;
    }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    void clear() { entries.clear(); }

    /// The entry of `key`, or end().
    iterator find(const K& key) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }

    /// The value of `key`; a new key is appended with a value-initialised value.
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != end()) return it->second;
        entries.emplace_back(key, V{});
        return entries.back().second;
    }
    /// Sets the value of `key`, appending the key when it is new; true when it was new.
    bool insert_or_assign(const K& key, V value) {
        auto it = find(key);
        if (it != end()) {
            it->second = std::move(value);
            return false;
        }
        entries.emplace_back(key, std::move(value));
        return true;
    }
    /// Removes `key`; the others keep their order. Returns how many entries went (0 or 1).
    std::size_t erase(const K& key) {
        auto it = find(key);
        if (it == end()) return 0;
        entries.erase(it);
        return 1;
    }

    /// Equal when both hold the same entries in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries == b.entries; }

private:
    std::vector<value_type> entries;
};

}  // namespace snip
