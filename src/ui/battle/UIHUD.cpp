#include "ui/battle/UIHUD.h"

#include <string>

#include <spdlog/fmt/fmt.h>

#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Button.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIMainControl.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIHUD);

void UIHUD::Fields(FieldVisitor& visitor) {
    visitor.Field("txtLife", txtLife);
    visitor.Field("txtWave", txtWave);
    visitor.Field("LevelName", LevelName);
    visitor.Field("txtTimer", txtTimer);
    visitor.Field("rscItemObj", rscItemObj);
    visitor.Field("butSpawnObj", butSpawnObj);
    visitor.Field("butFFObj", butFFObj);
    visitor.Field("butPerkMenuObj", butPerkMenuObj);
    visitor.Field("butMenuObj", butMenuObj);
}

void UIHUD::Awake() { instance.Set(*this); }

void UIHUD::OnDestroy() { instance.Clear(*this); }

void UIHUD::OnEnable() {
    subs.push_back(Citadel::onLifeE.Subscribe([this](int value) { OnLife(value); }));
    subs.push_back(Citadel::onFastForwardE.Subscribe([this](bool ff) { OnFastForward(ff); }));
    subs.push_back(Citadel::onNewWaveE.Subscribe([this](int waveID) { OnNewWave(waveID); }));
    subs.push_back(Citadel::onEnableSpawnE.Subscribe([this] { OnEnableSpawn(); }));
    subs.push_back(Citadel::onResourceE.Subscribe([this](const std::vector<int>&) { OnResourceChanged(); }));
    subs.push_back(SubscribeClick(butSpawnObj, [this] { OnSpawnButton(); }));
    subs.push_back(SubscribeClick(butFFObj, [this] { OnFFButton(); }));
    subs.push_back(SubscribeClick(butPerkMenuObj, OnPerkButton));
    subs.push_back(SubscribeClick(butMenuObj, OnMenuButton));
}

void UIHUD::OnDisable() { subs.clear(); }

// Buttons without a Button component (or not authored) are simply not wired.
Subscription UIHUD::SubscribeClick(const Ref<GameObject>& buttonObj, std::function<void()> handler) {
    Button* button = buttonObj ? buttonObj->GetComponent<Button>() : nullptr;
    if (button == nullptr) return {};
    return button->onClick.Subscribe(std::move(handler));
}

void UIHUD::Start() {
    InitResourceItems();
    // Battle scenes carry their level's name ("Level 3"), so the scene names the level until a level store exists.
    if (LevelName) LevelName->text = GetGameObject().GetScene()->Name();
    if (txtTimer) txtTimer->text = "";
    if (butSpawnObj) {
        butSpawn.emplace(*butSpawnObj);
        butSpawnDefaultPos = butSpawn->rootT->GetLocalPosition();
    }
    if (butFFObj) butFF.emplace(*butFFObj);
    if (butPerkMenuObj) butPerkMenuObj->SetActive(static_cast<bool>(PerkManager::instance));
    OnLife(0);
    OnNewWave(0);
    OnEnableSpawn();
}

// One item per resource of the battle, the authored one first; a battle without resources shows none.
void UIHUD::InitResourceItems() {
    if (!rscItemObj) return;
    const int count = ResourceManager::GetResourceCount();
    if (count == 0) {
        rscItemObj->SetActive(false);
        return;
    }
    rscItemList = UI::CreateResourceItems(*rscItemObj);
}

void UIHUD::OnResourceChanged() {
    const std::vector<Rsc>& resources = ResourceManager::GetResourceList();
    for (size_t i = 0; i < rscItemList.size() && i < resources.size(); ++i)
        if (rscItemList[i].label) rscItemList[i].label->text = std::to_string(resources[i].value);
}

void UIHUD::OnLife(int value) {
    (void)value;  // the label shows the life that is left, not the change
    if (!txtLife || !GameControl::instance) return;
    const int cap = GameControl::GetPlayerLifeCap();
    txtLife->text = std::to_string(GameControl::GetPlayerLife()) + (cap > 0 ? "/" + std::to_string(cap) : "");
}

void UIHUD::OnNewWave(int waveID) {
    if (txtWave) {
        const int total = SpawnManager::GetTotalWaveCount();
        txtWave->text = "wave: " + std::to_string(waveID) + (total > 0 ? "/" + std::to_string(total) : "");
    }
    HideSpawnButton();
    if (waveID > 0 && butSpawn && butSpawn->label) butSpawn->label->text = kNextWaveText;
}

void UIHUD::OnEnableSpawn() {
    if (!butSpawn) return;
    butSpawn->rootT->SetLocalPosition(butSpawnDefaultPos);
    butSpawn->SetActive(true);
}

void UIHUD::OnSpawnButton() {
    SpawnManager::Spawn();
    HideSpawnButton();
    if (butSpawn && butSpawn->label) butSpawn->label->text = kNextWaveText;
}

// Moved away rather than hidden: the spawn-enabled event only brings it back to where it was authored.
void UIHUD::HideSpawnButton() {
    if (butSpawn) butSpawn->rootT->SetLocalPosition(kOutOfSight);
}

void UIHUD::OnFFButton() { GameControl::FastForward(!GameControl::IsFastForwardOn()); }

void UIHUD::OnFastForward(bool ff) {
    if (butFF && butFF->imgIcon) butFF->imgIcon->GetGameObject().SetActive(!ff);
}

void UIHUD::OnPerkButton() { UIMainControl::OnPerkMenu(); }

void UIHUD::OnMenuButton() { UIMainControl::TogglePause(); }

void UIHUD::Update() {
    if (txtTimer) txtTimer->text = TimerText(SpawnManager::GetTimeToNextSpawn());
}

std::string UIHUD::TimerText(float timeToNextSpawn) {
    if (timeToNextSpawn <= 0) return "";
    if (timeToNextSpawn >= 60) return "Next Wave in " + std::to_string(static_cast<int>(timeToNextSpawn / 60)) + "m";
    return fmt::format("Next Wave in {:.1f}s", timeToNextSpawn);
}

}  // namespace citadel
