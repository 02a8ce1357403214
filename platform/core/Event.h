#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zk {

/// Identifies one listener so it can be removed again.
using ListenerId = uint64_t;

/// A plain event: listeners are called in the order added. A listener may add or remove
/// listeners (itself included) while the event is raised; removed ones are not called again.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId Add(Listener fn, const void* owner = nullptr) {
        const ListenerId id = ++lastId_;
        // While raising, the live list must not move under the running listener.
        (raising_ > 0 ? pending_ : entries_).push_back({id, owner, std::move(fn), false});
        return id;
    }
    /// Room for this many listeners, so adding them later allocates nothing.
    void Reserve(size_t listeners) { entries_.reserve(listeners); }
    void Remove(ListenerId id) {
        MarkRemoved([id](const Entry& e) { return e.id == id; });
    }
    /// Removes every listener added with this owner (a component unsubscribing all at once).
    void RemoveOwner(const void* owner) {
        if (owner) MarkRemoved([owner](const Entry& e) { return e.owner == owner; });
    }
    void Clear() {
        MarkRemoved([](const Entry&) { return true; });
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.removed ? 0 : 1;
        for (const auto& e : pending_) n += e.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        ++raising_;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].removed) entries_[i].fn(args...);
        }
        --raising_;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        const void* owner;
        Listener fn;
        bool removed;
    };
    template <typename Pred>
    void MarkRemoved(Pred pred) {
        for (auto& e : entries_)
            if (pred(e)) e.removed = true;
        for (auto& e : pending_)
            if (pred(e)) e.removed = true;
        Compact();
    }
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        for (auto& e : pending_)
            if (!e.removed) entries_.push_back(std::move(e));
        pending_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    ListenerId lastId_ = 0;
    int raising_ = 0;
};

}  // namespace zk
