/*
 * Keeps the list bookkeeping apart from the vector's own storage: capacity_ is a plain number that
 * Grow raises, unrelated to what items_ has really allocated. Add and Insert call Grow before they
 * store, and each successful change adds one to version_. Capacity never shrinks, so Clear and
 * RemoveAt leave it alone.
 */
#include "platform/serialization/StringList.h"

#include <algorithm>
#include <stdexcept>

namespace zk {

namespace {
// The largest array the .NET list will grow to on its own.
constexpr int32_t MAX_ARRAY_LENGTH = 0x7FEFFFFF;
}  // namespace

StringList::StringList(int32_t capacity) : capacity_(std::max(capacity, 0)) {}

StringList::StringList(std::initializer_list<Item> items) {
    for (const Item& item : items) Add(item);
}

StringList StringList::Restore(std::vector<Item> items, int32_t capacity, int32_t version) {
    StringList list;
    // The size must be read before the move on the next line empties `items`.
    list.capacity_ = std::max(capacity, static_cast<int32_t>(items.size()));
    list.items_ = std::move(items);
    list.version_ = version;
    return list;
}

void StringList::Grow(int32_t minimum) {
    if (capacity_ >= minimum) return;
    // Doubling is done in 64 bits so it cannot overflow before the cap. A fifth item on capacity 4
    // gives 8.
    int64_t next = capacity_ == 0 ? 4 : int64_t{capacity_} * 2;
    if (next > MAX_ARRAY_LENGTH) next = MAX_ARRAY_LENGTH;
    if (next < minimum) next = minimum;
    capacity_ = static_cast<int32_t>(next);
}

void StringList::Set(int32_t index, Item item) {
    items_.at(static_cast<size_t>(index)) = std::move(item);
    ++version_;
}

void StringList::Add(Item item) {
    Grow(Count() + 1);
    items_.push_back(std::move(item));
    ++version_;
}

void StringList::Insert(int32_t index, Item item) {
    // An index equal to Count() is allowed and appends.
    if (index < 0 || index > Count()) throw std::out_of_range("StringList::Insert");
    Grow(Count() + 1);
    items_.insert(items_.begin() + index, std::move(item));
    ++version_;
}

void StringList::RemoveAt(int32_t index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("StringList::RemoveAt");
    items_.erase(items_.begin() + index);
    ++version_;
}

bool StringList::Remove(std::string_view text) {
    const int32_t index = IndexOf(text);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
}

void StringList::Clear() {
    items_.clear();
    ++version_;
}

int32_t StringList::IndexOf(std::string_view text) const {
    // Null items are skipped, so an empty `text` matches an empty string but not a null.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] && *items_[i] == text) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace zk
