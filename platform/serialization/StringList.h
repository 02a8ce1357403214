#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// A growable list of strings (each may be null) that keeps the bookkeeping of the .NET generic list
/// it is stored as: the capacity grows 0, 4, 8, 16 … and every change counts a version, so a save
/// holds the same "_items" length and "_version" that the .NET list would.
class StringList {
public:
    using Item = std::optional<std::string>;

    StringList() = default;
    explicit StringList(int32_t capacity);
    /// Adds each item in turn, as a .NET collection initializer does.
    StringList(std::initializer_list<Item> items);
    /// The state a stream describes: `items` are the first `_size` slots, `capacity` the array length.
    static StringList Restore(std::vector<Item> items, int32_t capacity, int32_t version);

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    int32_t Capacity() const { return capacity_; }
    int32_t version() const { return version_; }
    bool empty() const { return items_.empty(); }

    const Item& operator[](int32_t index) const { return items_.at(static_cast<size_t>(index)); }
    void Set(int32_t index, Item item);
    void Add(Item item);
    void Insert(int32_t index, Item item);
    void RemoveAt(int32_t index);
    /// Removes the first item equal to `text`; false when there is none.
    bool Remove(std::string_view text);
    void Clear();

    int32_t IndexOf(std::string_view text) const;
    bool Contains(std::string_view text) const { return IndexOf(text) >= 0; }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<Item>& items() const { return items_; }

    bool operator==(const StringList& other) const { return items_ == other.items_; }

private:
    void Grow(int32_t minimum);

    std::vector<Item> items_;
    int32_t capacity_ = 0;
    int32_t version_ = 0;
};

}  // namespace zk
