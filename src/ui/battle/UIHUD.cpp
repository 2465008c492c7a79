#include "ui/battle/UIHUD.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include <glm/common.hpp>

#include <spdlog/fmt/fmt.h>

#include "battle/abilities/PerkManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/core/ResourceManager.h"
#include "battle/field/SpawnManager.h"
#include "battle/field/UnitTower.h"
#include "platform/AudioController.h"
#include "platform/engine/Button.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIMessage.h"
#include "ui/battle/UIWavePreview.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIHUD);

namespace {
constexpr glm::vec4 kLifeFlashColor{1, 0.25f, 0.25f, 1};
constexpr float kLifeFlashScale = 1.35f;
}  // namespace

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
    visitor.Field("txtCountdown", txtCountdown);
    visitor.Field("bossSound", bossSound);
    visitor.Field("finalWaveSound", finalWaveSound);
    visitor.Field("countdownSound", countdownSound);
}

void UIHUD::Awake() { instance.Set(*this); }

void UIHUD::OnDestroy() { instance.Clear(*this); }

void UIHUD::OnEnable() {
    subs.push_back(Citadel::onLifeE.Subscribe([this](int value) { OnLife(value); }));
    subs.push_back(Citadel::onFastForwardE.Subscribe([this](bool ff) { OnFastForward(ff); }));
    subs.push_back(Citadel::onNewWaveE.Subscribe([this](int waveID) {
        OnNewWave(waveID);
        Announce(waveID);
    }));
    subs.push_back(Citadel::onWaveClearedE.Subscribe([this](int waveID) { OnWaveCleared(waveID); }));
    subs.push_back(Citadel::onEnableSpawnE.Subscribe([this] { OnEnableSpawn(); }));
    subs.push_back(Citadel::onResourceE.Subscribe([this](std::span<const int>) { OnResourceChanged(); }));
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
        butSpawnDefaultPos = butSpawn->rootT().GetLocalPosition();
    }
    if (butFFObj) butFF.emplace(*butFFObj);
    if (butPerkMenuObj) butPerkMenuObj->SetActive(static_cast<bool>(PerkManager::instance));
    if (txtLife) lifeColor = txtLife->color;
    bossAhead = HasBoss(SpawnManager::GetNextWave());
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
    if (!txtLife || !GameControl::instance) return;
    // The label shows the life that is left; a loss also flashes it (the sound listener plays the loss's clip).
    if (value < 0) {
        StopRoutine(lifeFlash);
        lifeFlash = StartRoutine(FlashLife());
    }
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

// Real time, so that a life lost just before a pause still flashes out.
Routine UIHUD::FlashLife() {
    const Ref<Text> label = txtLife;
    for (float progress = 0; progress < 1; progress += Time::UnscaledDeltaTime() / kLifeFlashDuration) {
        if (!label) co_return;
        label->color = glm::mix(kLifeFlashColor, lifeColor, progress);
        label->GetTransform().SetLocalScale(glm::vec3(glm::mix(kLifeFlashScale, 1.0f, progress)));
        co_await NextFrame{};
    }
    if (!label) co_return;
    label->color = lifeColor;
    label->GetTransform().SetLocalScale(glm::vec3(1.0f));
}

// The final wave and a boss are announced as their wave starts, known from the wave the start before showed ahead.
void UIHUD::Announce(int waveID) {
    const int total = SpawnManager::GetTotalWaveCount();
    if (waveID > 0 && total > 1 && waveID == total) AnnounceWith(kFinalWaveText, finalWaveSound);
    if (waveID > 0 && bossAhead) AnnounceWith(kBossText, bossSound);
    bossAhead = HasBoss(SpawnManager::GetNextWave());
}

void UIHUD::AnnounceWith(const std::string& message, const std::string& clip) {
    UIMessage::DisplayMessage(message);
    AudioController::PlayCurrent(clip);
}

bool UIHUD::HasBoss(const Wave* wave) { return wave != nullptr && UIWavePreview::SendsBoss(*wave); }

// The last wave's clearing is the victory, which the result screen shows.
void UIHUD::OnWaveCleared(int waveID) {
    if (SpawnManager::IsAllWaveCleared() || GameControl::IsGameOver()) return;
    UIMessage::DisplayMessage(fmt::format(kWaveClearedText, waveID + 1));
}

void UIHUD::OnEnableSpawn() {
    if (!butSpawn) return;
    butSpawn->rootT().SetLocalPosition(butSpawnDefaultPos);
    butSpawn->SetActive(true);
}

void UIHUD::OnSpawnButton() {
    SpawnManager::Spawn();
    HideSpawnButton();
    if (butSpawn && butSpawn->label) butSpawn->label->text = kNextWaveText;
}

// Moved away rather than hidden: the spawn-enabled event only brings it back to where it was authored.
void UIHUD::HideSpawnButton() {
    if (butSpawn) butSpawn->rootT().SetLocalPosition(kOutOfSight);
}

void UIHUD::OnFFButton() { GameControl::FastForward(!GameControl::IsFastForwardOn()); }

void UIHUD::OnFastForward(bool ff) {
    if (butFF && butFF->imgIcon) butFF->imgIcon->GetGameObject().SetActive(!ff);
}

void UIHUD::OnPerkButton() { UIMainControl::OnPerkMenu(); }

void UIHUD::OnMenuButton() { UIMainControl::TogglePause(); }

void UIHUD::Update() {
    if (txtTimer) TimerText(SpawnManager::GetTimeToNextSpawn(), txtTimer->text);
    UpdateCountdown();
}

// Each step ticks once, as it appears; a HUD without the label still ticks.
void UIHUD::UpdateCountdown() {
    std::string shown = CountdownText(SecondsToAutomaticStart());
    if (txtCountdown) txtCountdown->text = shown;
    if (shown == countdownShown) return;
    countdownShown = std::move(shown);
    if (!countdownShown.empty()) AudioController::PlayCurrent(countdownSound);
}

// The automatic first wave counts down before the spawn manager's own timer, which starts with the waves.
float UIHUD::SecondsToAutomaticStart() {
    if (SpawnManager::AutoStart() && SpawnManager::GetCurrentWaveID() < 0) return SpawnManager::GetAutoStartDelay();
    return SpawnManager::GetTimeToNextSpawn();
}

std::string UIHUD::CountdownText(float secondsToStart) {
    if (secondsToStart <= 0 || secondsToStart > kCountdownFrom) return "";
    return std::to_string(static_cast<int>(std::ceil(secondsToStart)));
}

// Written over the label's own text, which keeps its room: the timer changes every frame.
void UIHUD::TimerText(float timeToNextSpawn, std::string& text) {
    text.clear();
    if (timeToNextSpawn <= 0) return;
    if (timeToNextSpawn >= 60)
        fmt::format_to(std::back_inserter(text), "Next Wave in {}m", static_cast<int>(timeToNextSpawn / 60));
    else
        fmt::format_to(std::back_inserter(text), "Next Wave in {:.1f}s", timeToNextSpawn);
}

}  // namespace citadel
