#include "ui/battle/UIMainControl.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include <spdlog/spdlog.h>

#include "battle/abilities/AbilityManager.h"
#include "battle/core/Citadel.h"
#include "battle/core/GameControl.h"
#include "battle/field/BuildManager.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "ui/battle/CameraControl.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIAbilityButton.h"
#include "ui/battle/UIBuildButton.h"
#include "ui/battle/UIHUD.h"
#include "ui/battle/UIMessage.h"
#include "ui/battle/UIPerkMenu.h"
#include "ui/battle/UITowerView.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIMainControl);

void UIMainControl::Fields(FieldVisitor& visitor) {
    visitor.Field("perkMenuOnly", perkMenuOnly);
    visitor.Field("touchMode", touchMode);
    visitor.Field("usePieBuildMenu", usePieBuildMenu);
    visitor.Field("enableHPOverlay", enableHPOverlay);
    visitor.Field("enableTextOverlay", enableTextOverlay);
    visitor.Field("uiBlurEffect", uiBlurEffect);
    visitor.Field("autoCenterCamera", autoCenterCamera);
    visitor.Field("limitScale", limitScale);
    visitor.Field("scalerList", scalerList);
    visitor.Field("enableInput", enableInput);
}

void UIMainControl::Awake() { instance.Set(*this); }

void UIMainControl::OnDestroy() { instance.Clear(*this); }

void UIMainControl::OnEnable() {
    // Only the result screen shows the outcome; without a listener there is nothing to relay.
    gameOverSub = Citadel::onGameOverE.Subscribe([](bool playerWon) {
        if (OnVictory.Count() > 0) OnVictory.Raise(playerWon);
    });
    fpsModeSub = Citadel::onFPSModeE.Subscribe(&UIMainControl::OnFPSMode);
}

void UIMainControl::OnDisable() {
    gameOverSub = {};
    fpsModeSub = {};
}

// The first-person interface does not exist yet; the bars make room for it all the same.
void UIMainControl::OnFPSMode(bool turnedOn) {
    if (turnedOn) {
        UIBuildButton::Hide();
        UIAbilityButton::Hide();
    } else {
        UIBuildButton::Show(nullptr);
        UIAbilityButton::Show();
    }
}

void UIMainControl::Start() {
    if (limitScale) LimitScale();
    if (perkMenuOnly) ShowPerkMenuOnly();
}

void UIMainControl::ShowPerkMenuOnly() {
    UIHUD::instance.Tell([](UIHUD& hud) { hud.GetGameObject().SetActive(false); });
    if (UIBuildButton::GetInstance()) UIBuildButton::GetInstance()->GetGameObject().SetActive(false);
    UIAbilityButton::instance.Tell([](UIAbilityButton& bar) { bar.GetGameObject().SetActive(false); });
    if (UITowerView::GetInstance()) UITowerView::GetInstance()->GetGameObject().SetActive(false);
    OnPerkMenu();
}

void UIMainControl::LimitScale() {
    for (const Ref<CanvasScaler>& scaler : scalerList) {
        if (!scaler) continue;
        const bool screenTooSmall = scaler->referenceResolution.x > static_cast<float>(Screen::Width());
        scaler->uiScaleMode = screenTooSmall ? _ScaleMode::ScaleWithScreenSize : _ScaleMode::ConstantPixelSize;
    }
}

float UIMainControl::GetScaleFactor() {
    if (!instance || instance->scalerList.empty() || !instance->scalerList.front()) return 1;
    const CanvasScaler& scaler = *instance->scalerList.front();
    switch (scaler.uiScaleMode) {
        case _ScaleMode::ConstantPixelSize:
            return 1.0f / scaler.scaleFactor;
        case _ScaleMode::ScaleWithScreenSize:
            // The scaler's own factor: the reference width over the screen's holds only while it matches widths.
            return 1.0f / scaler.ScaleFactor();
    }
    return 1;
}

void UIMainControl::Update() {
    if (BackKeyHandled()) {
        mapPress.reset();
        return;
    }
    if (const std::optional<glm::vec2> tap = MapTap()) OnCursorDown({tap->x, tap->y, 0});
}

// True when the back key went down while a tower is dragged or the perk menu shows: that press belongs to them.
bool UIMainControl::BackKeyHandled() {
    if (!Input::GetKeyDown(_KeyCode::Escape)) return false;
    if (BuildManager::instance && BuildManager::instance->UseDragNDrop() && BuildManager::InDragNDrop()) return true;
    if (UIPerkMenu::IsOn()) {
        if (UIPerkMenu::CanClose()) ClosePerkMenu();
        return true;
    }
    // The press belongs to the open panel or to the aim, which ends the aim on its own.
    if (!UITowerView::IsOn() && !AbilityManager::IsSelectingTarget()) TogglePause();
    return false;
}

// A press on the map is a tap once it is let go no farther from where it went down than a drag needs to start,
// with no second finger in between. Taken on the press, a pan that began on a tower or a platform opened a panel.
std::optional<glm::vec2> UIMainControl::MapTap() {
    if (!enableInput || Input::TouchCount() > 1) {
        mapPress.reset();
        return std::nullopt;
    }
    const bool touch = Input::TouchCount() > 0;
    const _TouchPhase phase = touch ? Input::GetTouch(0).phase : _TouchPhase::Stationary;
    const int pointerId = touch ? Input::GetTouch(0).fingerId : kMousePointer;
    const glm::vec2 position = touch ? Input::GetTouch(0).position : Input::MousePosition();
    if (touch ? phase == _TouchPhase::Began : Input::GetMouseButtonDown(0)) {
        // Hit-testing the interface costs a walk of every panel: only a press needs it.
        const bool onInterface = UI::IsCursorOnUI(0) || UI::IsCursorOnUI(-1);
        mapPress = onInterface ? std::nullopt : std::optional<MapPress>(MapPress{pointerId, position});
    }
    if (!mapPress || mapPress->pointerId != pointerId || phase == _TouchPhase::Canceled ||
        glm::distance(position, mapPress->start) > CameraControl::DragThreshold()) {
        mapPress.reset();
        return std::nullopt;
    }
    if (!(touch ? phase == _TouchPhase::Ended : Input::GetMouseButtonUp(0))) return std::nullopt;
    mapPress.reset();
    return position;
}

void UIMainControl::OnCursorDown(glm::vec3 cursorPos) {
    selectedTower = GameControl::Select(cursorPos);
    GameControl::SelectTower(selectedTower.Get());
    const bool dragNDrop = BuildManager::instance && BuildManager::instance->UseDragNDrop();
    if (selectedTower) {
        if (!dragNDrop) UIBuildButton::Hide();
        if (autoCenterCamera) CameraControl::SetPosition(selectedTower->GetPosition());
        UITowerView::Show(*selectedTower);
        return;
    }
    UITowerView::Hide();
    if (!BuildManager::instance || dragNDrop) return;
    BuildManager& manager = *BuildManager::instance.Get();
    manager.CheckBuildPoint(cursorPos, selectedBuildInfo, -1);
    UIBuildButton::Show(&selectedBuildInfo);
    if (selectedBuildInfo.status == _TileStatus::Available) {
        manager.ShowBuildTileIndicator(selectedBuildInfo);
        if (autoCenterCamera) CameraControl::SetPosition(selectedBuildInfo.position);
        return;
    }
    manager.ClearBuildTileIndicator();
    // Ground beside the platforms is no tile: a tap there is no build request that needs an answer.
    if (selectedBuildInfo.platform) UIMessage::DisplayMessage(BuildManager::RefusalText(selectedBuildInfo));
}

const BuildInfo& UIMainControl::GetSelectedBuildInfo() {
    static const BuildInfo none;
    return instance ? instance->selectedBuildInfo : none;
}

void UIMainControl::ClearSelectedTower() {
    if (!instance) return;
    instance->selectedTower = nullptr;
    GameControl::SelectTower(nullptr);
    UITowerView::Hide();
}

// A battle the perk menu paused is the perk menu's to resume.
void UIMainControl::TogglePause() {
    if (!GameControl::instance) return;
    if (GameControl::IsGamePlaying()) {
        spdlog::info(pauseGameText);
        ClearSelectedTower();
        OnPauseToggle.Raise(true);
    } else if (GameControl::IsGamePaused() && !UIPerkMenu::IsOn()) {
        OnPauseToggle.Raise(false);
    }
}

void UIMainControl::FadeIn(CanvasGroup& canvasGroup, float duration, GameObject* obj) {
    Fade(canvasGroup, duration, obj, true);
}

void UIMainControl::FadeOut(CanvasGroup& canvasGroup, float duration, GameObject* obj) {
    Fade(canvasGroup, duration, obj, false);
}

// The fades run on the controller; a scene without one (a perk shop's panel on its own, a test) gets the end state
// at once.
void UIMainControl::Fade(CanvasGroup& canvasGroup, float duration, GameObject* obj, bool fadeIn) {
    if (instance) {
        instance->StartFade(canvasGroup, duration, obj, fadeIn);
        return;
    }
    if (fadeIn && obj) obj->SetActive(true);
    canvasGroup.alpha = fadeIn ? 1.0f : 0.0f;
    if (!fadeIn && obj) obj->SetActive(false);
}

void UIMainControl::ReserveFades(size_t groups) {
    instance.Tell([groups](UIMainControl& control) { control.ReserveFadeRoom(groups); });
}

// Every group may fade at once, beside the perk menu's closing.
void UIMainControl::ReserveFadeRoom(size_t groups) {
    fadesReserved += groups;
    groupFades.reserve(fadesReserved);
    ReserveRoutines(fadesReserved + 1);
    ReserveRoutineRuns(groups, [] { return FadeRoutine(nullptr, 1, nullptr, true); });
}

// One fade per group: a panel shown again while it fades out must not be faded out under the new fade. A panel
// fading out (and then hidden) lets taps through to what is below it; fading in gives it back the blocking it had.
void UIMainControl::StartFade(CanvasGroup& canvasGroup, float duration, GameObject* obj, bool fadeIn) {
    std::erase_if(groupFades, [](const GroupFade& fade) { return !fade.group; });
    auto fade = std::find_if(groupFades.begin(), groupFades.end(),
                             [&canvasGroup](const GroupFade& f) { return f.group == &canvasGroup; });
    if (fade == groupFades.end())
        fade = groupFades.insert(groupFades.end(), {&canvasGroup, 0, canvasGroup.blocksRaycasts});
    StopRoutine(fade->routine);
    canvasGroup.blocksRaycasts = fadeIn && fade->blocksRaycasts;
    fade->routine = StartRoutine(FadeRoutine(canvasGroup, 1.0f / duration, obj, fadeIn));
}

Routine UIMainControl::FadeRoutine(Ref<CanvasGroup> canvasGroup, float rate, Ref<GameObject> obj, bool fadeIn) {
    if (fadeIn && obj) obj->SetActive(true);
    for (float progress = 0; progress < 1; progress += rate * Time::UnscaledDeltaTime()) {
        if (!canvasGroup) co_return;
        canvasGroup->alpha = fadeIn ? progress : 1 - progress;
        co_await NextFrame{};
    }
    if (canvasGroup) canvasGroup->alpha = fadeIn ? 1.0f : 0.0f;
    if (!fadeIn && obj) obj->SetActive(false);
}

Routine UIMainControl::WaitForRealSeconds(float time) { co_await RealSeconds(time); }

void UIMainControl::OnPerkMenu() {
    UITowerView::Hide();
    CameraControl::FadeBlur(
        instance.Answer<BlurEffect*>(nullptr, [](const UIMainControl& c) { return c.uiBlurEffect.Get(); }), 0,
        kMenuBlurSize);
    CameraControl::TurnBlurOn();
    GameControl::PauseGame();
    UIPerkMenu::Show();
    Time::SetTimeScale(0);
}

void UIMainControl::ClosePerkMenu() {
    instance.Tell([](UIMainControl& c) { c.StartRoutine(ClosePerkMenuRoutine()); });
}

Routine UIMainControl::ClosePerkMenuRoutine() {
    CameraControl::FadeBlur(instance->uiBlurEffect.Get(), kMenuBlurSize, 0);
    CameraControl::TurnBlurOff();
    GameControl::ResumeGame();
    UIPerkMenu::Hide();
    // Resuming set the time scale back to 1; the battle stays frozen until the menu has faded away.
    Time::SetTimeScale(0);
    co_await RealSeconds(kPerkMenuResumeDelay);
    Time::SetTimeScale(1);
}

}  // namespace citadel
