#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/PlatformService.h"

namespace citadel {

enum class _DependencyStatus : int32_t { Available = 0, UnavailableOther = 1 };
enum class _FetchOutcome : int32_t { Completed = 0, Faulted = 1, Canceled = 2 };
enum class _LastFetchStatus : int32_t { Success = 0, Failure = 1, Pending = 2 };
enum class _FetchFailureReason : int32_t { Invalid = 0, Throttled = 1, Error = 2 };

// What the service knows of its last fetch.
struct FetchInfo {
    _LastFetchStatus lastFetchStatus = _LastFetchStatus::Pending;
    _FetchFailureReason failureReason = _FetchFailureReason::Invalid;
    std::string throttledEndTime;  // when throttling ends, for a throttled failure
    std::string fetchTime;         // when the last successful fetch finished
};

// Remote settings: defaults, then values fetched in the background and made visible by `ActivateFetched`. The
// continuations of `CheckDependencies` and `Fetch` run on a worker thread; everything else may be asked from the
// main loop at any time, also while a fetch runs.
class RemoteConfigService : public PlatformService<RemoteConfigService> {
public:
    virtual ~RemoteConfigService() = default;

    virtual void CheckDependencies(std::function<void(_DependencyStatus)> done) = 0;
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults) = 0;
    // A cache expiration of zero always fetches fresh values.
    virtual void Fetch(double cacheExpirationSeconds, std::function<void(_FetchOutcome)> done) = 0;
    virtual FetchInfo Info() const = 0;
    // Returns whether fetched values were waiting.
    virtual bool ActivateFetched() = 0;
    // The activated value, else the default, else an empty string.
    virtual std::string GetString(const std::string& key) const = 0;
};

}  // namespace citadel
