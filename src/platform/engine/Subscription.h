#pragma once

#include <functional>
#include <utility>

namespace citadel {

// Keeps one handler subscribed to an `EventList`; resetting or destroying it unsubscribes.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe(std::move(unsubscribe)) {}
    // Components are copied when a template is instantiated; the copy has not subscribed to anything yet.
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription& other) {
        if (this != &other) Reset();
        return *this;
    }
    Subscription(Subscription&& other) noexcept : unsubscribe(std::exchange(other.unsubscribe, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe = std::exchange(other.unsubscribe, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto call = std::exchange(unsubscribe, nullptr)) call();
    }
    bool IsActive() const { return static_cast<bool>(unsubscribe); }

private:
    std::function<void()> unsubscribe;
};

}  // namespace citadel
