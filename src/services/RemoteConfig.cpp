/*
 * Fetches remote settings once per run of the kept component and answers one yes/no question from
 * them. `Awake` claims the shared instance, then `Start` launches the dependency check and,
 * separately, a delayed fetch. The fetch's callback activates new values, which `ShowData` reads
 * on request.
 */
#include "services/RemoteConfig.h"

#include <spdlog/spdlog.h>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(RemoteConfig);

namespace {

const char* StatusName(_DependencyStatus status) {
    return status == _DependencyStatus::Available ? "Available" : "UnavailableOther";
}

}  // namespace

void RemoteConfig::Awake() {
    // The first component keeps the claim; a later one destroys its whole game object, not just
    // itself.
    if (!_Instance.Claim(*this)) {
        Engine::Current().Destroy(GetGameObject());
        return;
    }
    Engine::Current().Scenes().DontDestroyOnLoad(GetGameObject());
}

void RemoteConfig::OnDestroy() { _Instance.Clear(*this); }

void RemoteConfig::Start() {
    RemoteConfigService* service = RemoteConfigService::Current();
    // A component that lost the claim must not start a second check and fetch.
    if (_Instance.Get() != this || service == nullptr) return;
    // The service outlives the continuation (it joins its workers); the component may not, hence `state`.
    service->CheckDependencies([service, state = shared](_DependencyStatus status) {
        state->dependencyStatus = status;
        if (status == _DependencyStatus::Available) {
            service->SetDefaults({});
            spdlog::info("Remote config ready!");
        } else {
            spdlog::error("Could not resolve all Firebase dependencies: {}", StatusName(status));
        }
    });
    // The fetch does not wait for the dependency check, nor depend on its result.
    StartRoutine(FetchRoutine());
}

Routine RemoteConfig::FetchRoutine() {
    co_await RealSeconds(fetchDelay);
    FetchFireBase();
}

void RemoteConfig::FetchFireBase() {
    RemoteConfigService* service = RemoteConfigService::Current();
    if (service == nullptr) return;
    spdlog::info("Fetching data...");
    // The callback captures the service and not `this`, so it stays valid if the component is
    // destroyed meanwhile.
    service->Fetch(0, [service](_FetchOutcome outcome) { OnFetchDone(*service, outcome); });
}

// On the worker thread: only the service and the log.
void RemoteConfig::OnFetchDone(RemoteConfigService& service, _FetchOutcome outcome) {
    if (outcome == _FetchOutcome::Canceled)
        spdlog::info("Fetch canceled.");
    else if (outcome == _FetchOutcome::Faulted)
        spdlog::info("Fetch encountered an error.");
    else
        spdlog::info("Fetch completed successfully!");
    // The outcome above is only logged; the service's last fetch status decides whether values are
    // activated.
    const FetchInfo info = service.Info();
    switch (info.lastFetchStatus) {
        case _LastFetchStatus::Pending:
            spdlog::info("Latest Fetch call still pending.");
            return;
        case _LastFetchStatus::Failure:
            if (info.failureReason == _FetchFailureReason::Throttled)
                spdlog::info("Fetch throttled until {}", info.throttledEndTime);
            else
                spdlog::info("Fetch failed for unknown reason");
            return;
        case _LastFetchStatus::Success:
            // Fetched values take effect only through this call, so the other statuses leave the
            // earlier ones in force.
            service.ActivateFetched();
            spdlog::info("Remote data loaded and ready (last fetch time {}).", info.fetchTime);
            return;
    }
}

bool RemoteConfig::ShowData() {
    const RemoteConfigService* service = RemoteConfigService::Current();
    // No service gives an empty string, which counts as false.
    const std::string value = service != nullptr ? service->GetString(showTextKey) : std::string();
    spdlog::info("okok{}", value);
    TextStatus = value == "true";
    return TextStatus;
}

}  // namespace citadel
