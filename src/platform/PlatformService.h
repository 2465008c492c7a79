#pragma once

namespace citadel {

// The one implementation of a platform service the game talks to, chosen by the front end at start-up (tests pass
// their own). `Current()` is nullptr when the process has none; callers then behave as if the service were
// unreachable. A service being destroyed detaches itself if it is current.
template <class Service>
class PlatformService {
public:
    static Service* Current() { return current; }
    static void SetCurrent(Service* service) { current = service; }

protected:
    PlatformService() = default;
    PlatformService(const PlatformService&) = delete;
    PlatformService& operator=(const PlatformService&) = delete;
    ~PlatformService() {
        if (current == static_cast<Service*>(this)) current = nullptr;
    }

private:
    static inline Service* current = nullptr;
};

}  // namespace citadel
