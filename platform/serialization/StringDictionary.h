#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zk {

namespace detail {
/// The bucket counts of the .NET dictionary: the smallest of its primes at or above `minimum`.
int32_t DictionaryPrime(int32_t minimum);
/// The bucket count the .NET dictionary grows to when `size` slots are full.
int32_t DictionaryExpand(int32_t size);
}  // namespace detail

/// A dictionary from strings that behaves as the .NET generic dictionary does where a save can see
/// it: entries enumerate in the order of their slots (a removed slot is reused by the next add, last
/// freed first), the bucket count ("HashSize") grows through the same primes, and every change
/// counts a version. Lookups use an index of their own.
template <typename V>
class StringDictionary {
public:
    struct Entry {
        std::string key;
        V value{};
        size_t hash = 0;
        int32_t next = -1;  // the next entry of the same index chain, or of the free list
        bool used = false;
    };

    template <bool Const>
    class Iterator {
    public:
        using Owner = std::conditional_t<Const, const StringDictionary, StringDictionary>;
        using ValueRef = std::conditional_t<Const, const V&, V&>;
        using value_type = std::pair<const std::string&, ValueRef>;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;
        Iterator(Owner* owner, int32_t slot) : owner_(owner), slot_(slot) { Skip(); }
        value_type operator*() const {
            auto& e = owner_->entries_[static_cast<size_t>(slot_)];
            return {e.key, e.value};
        }
        Iterator& operator++() {
            ++slot_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return slot_ == other.slot_; }
        bool operator!=(const Iterator& other) const { return slot_ != other.slot_; }

    private:
        void Skip() {
            while (slot_ < static_cast<int32_t>(owner_->entries_.size()) && !owner_->entries_[static_cast<size_t>(slot_)].used)
                ++slot_;
        }
        Owner* owner_ = nullptr;
        int32_t slot_ = 0;
    };

    StringDictionary() = default;

    int32_t Count() const { return static_cast<int32_t>(entries_.size()) - freeCount_; }
    bool empty() const { return Count() == 0; }
    /// The number of buckets the .NET dictionary would have: 0 until the first add.
    int32_t hashSize() const { return hashSize_; }
    int32_t version() const { return version_; }

    bool ContainsKey(std::string_view key) const { return FindSlot(key) >= 0; }
    const V* Find(std::string_view key) const {
        const int32_t slot = FindSlot(key);
        return slot < 0 ? nullptr : &entries_[static_cast<size_t>(slot)].value;
    }
    V* Find(std::string_view key) {
        const int32_t slot = FindSlot(key);
        return slot < 0 ? nullptr : &entries_[static_cast<size_t>(slot)].value;
    }
    bool TryGetValue(std::string_view key, V& out) const {
        const V* found = Find(key);
        if (!found) return false;
        out = *found;
        return true;
    }

    /// Adds the entry, or replaces the value of an existing key (the indexer's set).
    void Set(std::string_view key, V value) { Insert(key, std::move(value), true); }
    /// Adds the entry; false (and no change) when the key is already present.
    bool Add(std::string_view key, V value) { return Insert(key, std::move(value), false); }
    bool Remove(std::string_view key);
    void Clear();

    /// Puts the dictionary in the state a stream's "HashSize" and "Version" describe; pairs are then
    /// added with Add, as the .NET dictionary does when it is read.
    void BeginRestore(int32_t hashSize) {
        Clear();
        hashSize_ = hashSize == 0 ? 0 : detail::DictionaryPrime(hashSize);
    }
    void EndRestore(int32_t version) { version_ = version; }
    /// Room for `count` entries without regrowing (the bucket count is not changed).
    void Reserve(size_t count) {
        entries_.reserve(count);
        if (index_.size() < count + count / 2 + 1) Reindex(std::max<size_t>(16, index_.size()));
    }

    Iterator<false> begin() { return {this, 0}; }
    Iterator<false> end() { return {this, static_cast<int32_t>(entries_.size())}; }
    Iterator<true> begin() const { return {this, 0}; }
    Iterator<true> end() const { return {this, static_cast<int32_t>(entries_.size())}; }

private:
    static size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    int32_t FindSlot(std::string_view key) const { return FindSlot(key, Hash(key)); }
    int32_t FindSlot(std::string_view key, size_t hash) const {
        if (index_.empty()) return -1;
        for (int32_t slot = index_[hash & (index_.size() - 1)]; slot >= 0; slot = entries_[static_cast<size_t>(slot)].next) {
            const Entry& e = entries_[static_cast<size_t>(slot)];
            if (e.hash == hash && e.key == key) return slot;
        }
        return -1;
    }

    bool Insert(std::string_view key, V value, bool replace);
    void Link(int32_t slot);
    void Reindex(size_t buckets);

    std::vector<Entry> entries_;
    std::vector<int32_t> index_;  // power-of-two chain heads
    int32_t freeList_ = -1;
    int32_t freeCount_ = 0;
    int32_t hashSize_ = 0;
    int32_t version_ = 0;
};

template <typename V>
bool StringDictionary<V>::Insert(std::string_view key, V value, bool replace) {
    if (hashSize_ == 0) hashSize_ = detail::DictionaryPrime(0);
    const size_t hash = Hash(key);
    const int32_t existing = FindSlot(key, hash);
    if (existing >= 0) {
        if (!replace) return false;
        entries_[static_cast<size_t>(existing)].value = std::move(value);
        ++version_;
        return true;
    }
    int32_t slot;
    if (freeCount_ > 0) {
        slot = freeList_;
        freeList_ = entries_[static_cast<size_t>(slot)].next;
        --freeCount_;
    } else {
        if (static_cast<int32_t>(entries_.size()) == hashSize_) hashSize_ = detail::DictionaryExpand(hashSize_);
        slot = static_cast<int32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[static_cast<size_t>(slot)];
    e.key.assign(key);
    e.value = std::move(value);
    e.hash = hash;
    e.used = true;
    if (index_.size() < entries_.size() + entries_.size() / 2 + 1)
        Reindex(std::max<size_t>(16, index_.size() * 2));
    else
        Link(slot);
    ++version_;
    return true;
}

template <typename V>
void StringDictionary<V>::Link(int32_t slot) {
    int32_t& head = index_[entries_[static_cast<size_t>(slot)].hash & (index_.size() - 1)];
    entries_[static_cast<size_t>(slot)].next = head;
    head = slot;
}

template <typename V>
void StringDictionary<V>::Reindex(size_t buckets) {
    while (buckets < entries_.size() + entries_.size() / 2 + 1) buckets *= 2;
    index_.assign(buckets, -1);
    // Free slots keep their free-list links; only used slots join the chains.
    for (int32_t slot = static_cast<int32_t>(entries_.size()) - 1; slot >= 0; --slot)
        if (entries_[static_cast<size_t>(slot)].used) Link(slot);
}

template <typename V>
bool StringDictionary<V>::Remove(std::string_view key) {
    if (index_.empty()) return false;
    int32_t* link = &index_[Hash(key) & (index_.size() - 1)];
    while (*link >= 0) {
        Entry& e = entries_[static_cast<size_t>(*link)];
        if (e.key == key) {
            const int32_t slot = *link;
            *link = e.next;
            e.key.clear();
            e.value = V{};
            e.used = false;
            e.next = freeList_;
            freeList_ = slot;
            ++freeCount_;
            ++version_;
            return true;
        }
        link = &e.next;
    }
    return false;
}

template <typename V>
void StringDictionary<V>::Clear() {
    entries_.clear();
    index_.clear();
    freeList_ = -1;
    freeCount_ = 0;
    ++version_;
}

}  // namespace zk
