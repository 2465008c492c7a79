#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/field/BuildInfo.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/BlurEffect.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"

namespace citadel {

class CanvasGroup;
class CanvasScaler;
class GameObject;

// The one controller of the in-battle interface: its settings, taps on the map, the back key, the end of the
// battle, the perk menu's pause, and real-time fades for every panel. A scene without one (a panel on its own)
// answers as the defaults below would, selects nothing and fades at once.
class UIMainControl : public Component {
    CITADEL_COMPONENT(UIMainControl)
public:
    static constexpr const char* pauseGameText = "_PauseGame";
    static constexpr float kMenuBlurSize = 2;             // blur behind the perk menu
    static constexpr float kPerkMenuResumeDelay = 0.25f;  // real seconds the battle stays frozen after a close

    static inline SceneSingleton<UIMainControl> instance;
    static inline EventList<bool> OnVictory;  // playerWon
    // Heard by the battle's pause menu: true asks it to pause the battle and show itself, false to resume.
    static inline EventList<bool> OnPauseToggle;

    bool perkMenuOnly = false;
    bool touchMode = false;
    bool usePieBuildMenu = false;
    bool enableHPOverlay = true;
    bool enableTextOverlay = true;
    Ref<BlurEffect> uiBlurEffect;
    bool autoCenterCamera = false;
    bool limitScale = true;
    std::vector<Ref<CanvasScaler>> scalerList;
    bool enableInput = true;

    void Fields(FieldVisitor& visitor) override;

    static bool InTouchMode() {
        return instance.Answer(false, [](const UIMainControl& c) { return c.touchMode; });
    }
    static bool UsePieMenu() {
        return instance.Answer(false, [](const UIMainControl& c) { return c.usePieBuildMenu; });
    }
    static bool EnableHPOverlay() {
        return instance.Answer(true, [](const UIMainControl& c) { return c.enableHPOverlay; });
    }
    static bool EnableTextOverlay() {
        return instance.Answer(true, [](const UIMainControl& c) { return c.enableTextOverlay; });
    }
    static void EnableInput() {
        instance.Tell([](UIMainControl& c) { c.enableInput = true; });
    }
    static void DisableInput() {
        instance.Tell([](UIMainControl& c) { c.enableInput = false; });
    }
    static float GetScaleFactor();

    static void FadeIn(CanvasGroup& canvasGroup, float duration = 0.25f, GameObject* obj = nullptr);
    static void FadeOut(CanvasGroup& canvasGroup, float duration = 0.25f, GameObject* obj = nullptr);
    // Room for the fades of `groups` more canvas groups, taken by each panel that fades as it starts: a battle
    // shows some panels first mid-wave (the tower panel at an upgrade, a message line), and their fades must find
    // the fade list, the routine list and the routines' frames ready.
    static void ReserveFades(size_t groups);
    static Routine WaitForRealSeconds(float time);

    static void OnPerkMenu();
    static void ClosePerkMenu();
    // The back key's and the HUD menu button's one way to the pause menu: pauses a running battle, resumes one
    // the pause menu paused. The pause screen covers the map, so a tower's panel closes under it.
    static void TogglePause();
    static void ResumeGame() {}
    static void ClearSelectedTower();

    // Game control keeps no selection of its own, so the tapped tower is held here.
    static UnitTower* GetSelectedTower() {
        return instance.Answer<UnitTower*>(nullptr, [](const UIMainControl& c) { return c.selectedTower.Get(); });
    }
    // The build point of the last tap on empty ground, for the build bar.
    static const BuildInfo& GetSelectedBuildInfo();

    void OnCursorDown(glm::vec3 cursorPos);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LimitScale();
    static void OnFPSMode(bool turnedOn);
    // The scene is a perk shop: only the perk menu shows, opened for good.
    void ShowPerkMenuOnly();
    bool BackKeyHandled();
    // The place of a tap on the map that ended this frame, if one did.
    std::optional<glm::vec2> MapTap();
    static void Fade(CanvasGroup& canvasGroup, float duration, GameObject* obj, bool fadeIn);
    void StartFade(CanvasGroup& canvasGroup, float duration, GameObject* obj, bool fadeIn);
    static Routine FadeRoutine(Ref<CanvasGroup> canvasGroup, float rate, Ref<GameObject> obj, bool fadeIn);
    static Routine ClosePerkMenuRoutine();
    void ReserveFadeRoom(size_t groups);

    // A pointer held down on the map since it went down there, not over the interface.
    struct MapPress {
        int pointerId = 0;
        glm::vec2 start{0.0f};
    };
    static constexpr int kMousePointer = -1;

    // A group's running fade, and whether it blocks raycasts when shown.
    struct GroupFade {
        Ref<CanvasGroup> group;
        RoutineId routine = 0;
        bool blocksRaycasts = true;
    };

    std::optional<MapPress> mapPress;
    std::vector<GroupFade> groupFades;
    size_t fadesReserved = 0;
    Ref<UnitTower> selectedTower;
    BuildInfo selectedBuildInfo;
    Subscription gameOverSub;
    Subscription fpsModeSub;
};

}  // namespace citadel
