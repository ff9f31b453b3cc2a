// A connection's prepared statements, kept by their SQL text so that a statement run again is not
// prepared again. A statement is lent out while it runs (a cursor may keep it while the caller
// reads) and comes back when its Lent handle goes out of scope, also when a step raised.
//
// Eviction: when the cache is full, the statement coming back takes the place of an arbitrary one
// (the first in hash order), since the statement just used is likelier to come again than an old
// one, and keeping the order of use would cost every call more than the rare re-preparation. A
// statement prepared while another of the same text was lent out (a batch reading one query while
// running it again) is dropped when it comes back, so the cache holds one of each text.
//
// Prepared is the back end's statement: movable, freeing its statement in its destructor, with
// recycle() to make it ready for the next use (reset, bindings cleared).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "database/text_map.h"

namespace db {

template <class Prepared>
class StatementCache {
    using Map = TextMap<Prepared>;
    using Node = typename Map::node_type;

public:
    explicit StatementCache(size_t capacity) : capacity_(capacity) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A statement lent out of the cache; back in it at the end of its scope.
    class Lent {
    public:
        Lent() = default;
        Lent(Lent&& other) noexcept
            : cache_(std::exchange(other.cache_, nullptr)), node_(std::move(other.node_)), epoch_(other.epoch_) {}
        Lent& operator=(Lent&& other) noexcept {
            if (this != &other) {
                give_back();
                cache_ = std::exchange(other.cache_, nullptr);
                node_ = std::move(other.node_);
                epoch_ = other.epoch_;
            }
            return *this;
        }
        ~Lent() { give_back(); }

        Prepared& operator*() const { return node_.mapped(); }
        Prepared* operator->() const { return &node_.mapped(); }
        bool empty() const { return cache_ == nullptr; }
        // Back now, before the end of the scope (a cursor that has read its last row).
        void give_back() {
            if (cache_) std::exchange(cache_, nullptr)->take_back(std::move(node_), epoch_);
            node_ = Node();
        }

    private:
        friend class StatementCache;
        Lent(StatementCache* cache, Node node) : cache_(cache), node_(std::move(node)), epoch_(cache->epoch_) {}
        StatementCache* cache_ = nullptr;
        mutable Node node_;
        uint64_t epoch_ = 0;
    };

    // The statement of this text: the cached one, or prepare(text) made now (which may raise).
    template <class Prepare>
    Lent lend(std::u16string_view text, Prepare&& prepare) {
        auto it = map_.find(text);
        if (it == map_.end()) {
            // A node of its own; the map only lends its allocation.
            it = map_.emplace(std::u16string(text), prepare(text)).first;
        }
        ++lent_;
        return Lent(this, map_.extract(it));
    }

    // Statements lent out and not yet back.
    size_t lent() const { return lent_; }

    // Drops every statement (the schema changed); those lent out now are dropped when they come back.
    void clear() {
        map_.clear();
        ++epoch_;
    }

private:
    void take_back(Node node, uint64_t epoch) {
        if (lent_ > 0) --lent_;
        node.mapped().recycle();
        if (epoch != epoch_) return;  // dropped with the node
        // One lookup: a statement of the same text already back stays, this one is dropped with
        // the insert's result.
        auto [placed, inserted, dropped] = map_.insert(std::move(node));
        if (!inserted || map_.size() <= capacity_) return;
        map_.erase(placed == map_.begin() ? std::next(map_.begin()) : map_.begin());
    }

    Map map_;
    size_t capacity_;
    size_t lent_ = 0;
    uint64_t epoch_ = 0;  // advanced by clear()
};

}  // namespace db
