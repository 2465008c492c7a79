#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/BlockPool.h"
#include "platform/engine/Subscription.h"

namespace citadel {

// A multicast list of handlers, called in subscription order. A handler may unsubscribe itself or any other during
// a raise: removal only marks the entry (skipped if it has not run yet) and the list compacts after the outermost
// raise. A handler added during a raise first runs on the next raise.
// Unsubscribing costs a binary search, not a scan: entries stay in id order, and marked entries are swept out only
// once they are half of the list, so a scene tearing down ten thousand subscribers does so in linear time.
template <class... Args>
class EventList {
public:
    using Handler = std::function<void(Args...)>;

    EventList() : state(std::make_shared<State>()) {}
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const uint64_t id = ++state->lastId;
        state->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler), false}));
        return Subscription(std::weak_ptr<void>(state), &State::RemoveFrom, id);
    }

    void Raise(Args... args) {
        if (state->entries.empty()) return;
        // Keep the state alive even if a handler clears the list it is called from.
        std::shared_ptr<State> keep = state;
        const size_t count = keep->entries.size();
        ++keep->raiseDepth;
        for (size_t i = 0; i < count; ++i) {
            // Entries are held by pointer and freed only after the outermost raise, so this one stays valid
            // even when its handler subscribes or unsubscribes others.
            Entry* entry = keep->entries[i].get();
            if (!entry->removed) entry->handler(args...);
        }
        if (--keep->raiseDepth == 0) keep->Compact();
    }

    size_t Count() const { return state->entries.size() - state->removedCount; }
    // Room for `subscribers` at once without the list growing: removed entries wait for a sweep until they are half
    // the list, so it holds up to twice as many entries.
    // The entries' blocks are reserved beside other lists' in the block pool.
    void Reserve(size_t subscribers) {
        state->entries.reserve(2 * subscribers + 1);
        BlockPool::Reserve(sizeof(Entry), subscribers);
    }
    void Clear() {
        for (auto& entry : state->entries) state->MarkRemoved(*entry);
        if (state->raiseDepth == 0) state->Compact();
    }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
        bool removed;

        // Entries come and go with every enable and disable: their memory is reused through the block pool.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* entry, std::size_t size) noexcept { BlockPool::Release(entry, size); }
    };
    struct State {
        std::vector<std::unique_ptr<Entry>> entries;  // in id order: ids only grow and sweeping keeps the order
        size_t removedCount = 0;                      // marked entries not swept out yet
        uint64_t lastId = 0;
        int raiseDepth = 0;
        static void RemoveFrom(void* list, uint64_t id) { static_cast<State*>(list)->Remove(id); }
        void Remove(uint64_t id) {
            const auto found = std::lower_bound(entries.begin(), entries.end(), id,
                                                [](const auto& entry, uint64_t key) { return entry->id < key; });
            if (found == entries.end() || (*found)->id != id) return;
            MarkRemoved(**found);
            if (raiseDepth == 0 && removedCount * 2 > entries.size()) Compact();
        }
        void MarkRemoved(Entry& entry) {
            if (entry.removed) return;
            entry.removed = true;
            ++removedCount;
            // What the handler holds goes with its subscription, as if the entry were gone; during a raise the
            // handler may be the one running, so it waits for the sweep.
            if (raiseDepth == 0) entry.handler = nullptr;
        }
        void Compact() {
            if (removedCount == 0) return;
            std::erase_if(entries, [](const auto& e) { return e->removed; });
            removedCount = 0;
        }
    };
    std::shared_ptr<State> state;
};

}  // namespace citadel
