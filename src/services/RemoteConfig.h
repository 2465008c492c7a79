#pragma once

#include <atomic>
#include <memory>

#include "platform/RemoteConfigService.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneSingleton.h"

namespace citadel {

// Reads the one remote setting, "ShowText", which decides whether the rate screen advertises its reward. Made by
// the main menu and kept across scenes (a second one removes itself). The dependency check and the fetch answer
// on a worker thread; there they touch only the service and `dependencyStatus`.
class RemoteConfig : public Component {
    CITADEL_COMPONENT(RemoteConfig)
public:
    static constexpr const char* showTextKey = "ShowText";
    static constexpr float fetchDelay = 1.0f;  // seconds from the start to the fetch

    // Claimed by the first component: the one kept across scenes.
    static inline SceneSingleton<RemoteConfig> _Instance;

    bool TextStatus = false;

    _DependencyStatus DependencyStatus() const { return shared->dependencyStatus.load(); }

    void FetchFireBase();
    // Whether "ShowText" is exactly "true" in the activated values.
    bool ShowData();

private:
    // What the worker's continuations may reach: shared, so a component destroyed first leaves them nothing dangling.
    struct Shared {
        std::atomic<_DependencyStatus> dependencyStatus{_DependencyStatus::UnavailableOther};
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    Routine FetchRoutine();
    static void OnFetchDone(RemoteConfigService& service, _FetchOutcome outcome);

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};

}  // namespace citadel
