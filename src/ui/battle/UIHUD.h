#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"
#include "ui/battle/UIButton.h"
#include "ui/battle/UIObject.h"

namespace citadel {

class GameObject;
class Text;

// The battle's top bar: life, wave, resources and the time to the next wave, with the buttons that call the
// next wave, switch fast-forward, open the perk menu and ask for the pause menu.
class UIHUD : public Component {
    CITADEL_COMPONENT(UIHUD)
public:
    static constexpr const char* kNextWaveText = "Next Wave";
    static constexpr glm::vec3 kOutOfSight{0, 99999, 0};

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

    std::vector<UIObject> rscItemList;
    std::optional<UIButton> butSpawn;
    std::optional<UIButton> butFF;
    glm::vec3 butSpawnDefaultPos{0.0f};

    void Fields(FieldVisitor& visitor) override;

    // "Next Wave in 1m" from a minute on, "Next Wave in 59.9s" below it, nothing once no timed wave is ahead.
    static std::string TimerText(float timeToNextSpawn);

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
    void OnEnableSpawn();
    void OnFastForward(bool ff);
    void OnResourceChanged();
    void HideSpawnButton();
    static Subscription SubscribeClick(const Ref<GameObject>& buttonObj, std::function<void()> handler);

    std::vector<Subscription> subs;
};

}  // namespace citadel
