#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"
#include "ui/battle/UIButton.h"
#include "ui/battle/UIObject.h"

namespace citadel {

class GameObject;
class Text;
class Wave;

// The battle's top bar: life, wave, resources and the time to the next wave, with the buttons that call the
// next wave, switch fast-forward, open the perk menu and ask for the pause menu.
class UIHUD : public Component {
    CITADEL_COMPONENT(UIHUD)
public:
    static constexpr const char* kNextWaveText = "Next Wave";
    static constexpr glm::vec3 kOutOfSight{0, 99999, 0};
    static constexpr const char* kFinalWaveText = "Final wave!";
    static constexpr const char* kBossText = "A boss is coming!";
    static constexpr const char* kWaveClearedText = "Wave {} cleared!";
    static constexpr float kCountdownFrom = 3;         // seconds before a wave that starts by itself
    static constexpr float kLifeFlashDuration = 0.6f;  // real seconds

    static inline SceneSingleton<UIHUD> instance;

    Ref<Text> txtLife;
    Ref<Text> txtWave;
    Ref<Text> LevelName;
    Ref<Text> txtTimer;
    Ref<GameObject> rscItemObj;  // the first resource item; the others are its copies
    Ref<GameObject> butSpawnObj;
    Ref<GameObject> butFFObj;
    Ref<GameObject> butPerkMenuObj;
    Ref<GameObject> butMenuObj;
    Ref<Text> txtCountdown;  // the last seconds before a wave that starts by itself
    // Clips played with the announcements and with each step of the countdown; an empty one stays silent.
    std::string bossSound = "BossArrival";
    std::string finalWaveSound = "LastWave";
    std::string countdownSound = "CountdownTick";

    std::vector<UIObject> rscItemList;
    std::optional<UIButton> butSpawn;
    std::optional<UIButton> butFF;
    glm::vec3 butSpawnDefaultPos{0.0f};

    void Fields(FieldVisitor& visitor) override;

    // "Next Wave in 1m" from a minute on, "Next Wave in 59.9s" below it, nothing once no timed wave is ahead;
    // written over `text`.
    static void TimerText(float timeToNextSpawn, std::string& text);
    // "3", "2", "1" over the last seconds before a wave starts by itself (a timed wave or the automatic first one).
    static std::string CountdownText(float secondsToStart);

    void OnSpawnButton();
    void OnFFButton();
    static void OnPerkButton();
    static void OnMenuButton();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitResourceItems();
    void OnLife(int value);
    void OnNewWave(int waveID);
    void Announce(int waveID);
    void AnnounceWith(const std::string& message, const std::string& clip);
    void UpdateCountdown();
    void OnWaveCleared(int waveID);
    static bool HasBoss(const Wave* wave);
    static float SecondsToAutomaticStart();
    Routine FlashLife();
    void OnEnableSpawn();
    void OnFastForward(bool ff);
    void OnResourceChanged();
    void HideSpawnButton();
    static Subscription SubscribeClick(const Ref<GameObject>& buttonObj, std::function<void()> handler);

    std::vector<Subscription> subs;
    bool bossAhead = false;  // the wave the next start sends has a boss
    glm::vec4 lifeColor{1.0f};
    RoutineId lifeFlash = 0;
    std::string countdownShown;  // the step on screen, so that each step ticks once
};

}  // namespace citadel
