#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace citadel {

// Keeps one handler subscribed to an `EventList`; resetting or destroying it unsubscribes. It names its list
// weakly (a list may go first) and its entry by id, with no closure: components subscribe at every enable, and a
// pooled creep is enabled at every spawn.
class Subscription {
public:
    using Remove = void (*)(void* list, uint64_t id);

    Subscription() = default;
    Subscription(std::weak_ptr<void> list, Remove remove, uint64_t id)
        : list(std::move(list)), remove(remove), id(id) {}
    // Components are copied when a template is instantiated; the copy has not subscribed to anything yet.
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription& other) {
        if (this != &other) Reset();
        return *this;
    }
    Subscription(Subscription&& other) noexcept
        : list(std::move(other.list)), remove(std::exchange(other.remove, nullptr)), id(other.id) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list = std::move(other.list);
            remove = std::exchange(other.remove, nullptr);
            id = other.id;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        const Remove call = std::exchange(remove, nullptr);
        std::shared_ptr<void> alive = std::exchange(list, {}).lock();
        if (call && alive) call(alive.get(), id);
    }
    bool IsActive() const { return remove != nullptr; }

private:
    std::weak_ptr<void> list;
    Remove remove = nullptr;
    uint64_t id = 0;
};

}  // namespace citadel
