/*
 * Keeps the level the player picked and opens it, or its endless counterpart, through the loading
 * screen. GetMessage stores the names and decides which buttons show; the click handlers,
 * subscribed while the component is enabled, read those names later, so a choice has to come
 * before a click.
 */
#include "progression/SelectControl.h"

#include <array>
#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "progression/LevelIcon.h"
#include "progression/LoadingControl.h"
#include "progression/MenuButton.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(SelectControl);

namespace {

// The one-digit "Level 5" has the two-digit "Level 05 EndLess".
constexpr std::array<std::pair<const char*, const char*>, 8> endlessLevels = {{
    {"Level 5", "Level 05 EndLess"},
    {"Level 10", "Level 10 EndLess"},
    {"Level 15", "Level 15 EndLess"},
    {"Level 20", "Level 20 EndLess"},
    {"Level 25", "Level 25 EndLess"},
    {"Level 30", "Level 30 EndLess"},
    {"Level 35", "Level 35 EndLess"},
    {"Level 40", "Level 40 EndLess"},
}};

}  // namespace

void SelectControl::Fields(FieldVisitor& visitor) {
    visitor.Field("_BtnStart", _BtnStart);
    visitor.Field("_BtnEndless", _BtnEndless);
    visitor.Field("NameLevel", NameLevel);
    visitor.Field("NameLevel2", NameLevel2);
    visitor.Field("EndlessLvName", EndlessLvName);
}

// The match is exact: "Level 5" gives "Level 05 EndLess", while "Level 05" and "Level 7" both give
// an empty string.
std::string SelectControl::EndlessVariant(const std::string& level) {
    for (const auto& [campaign, endless] : endlessLevels)
        if (level == campaign) return endless;
    return "";
}

// Neither button shows before a level is chosen.
void SelectControl::Awake() {
    if (_BtnStart) _BtnStart->SetActive(false);
    if (_BtnEndless) _BtnEndless->SetActive(false);
}

void SelectControl::OnEnable() {
    startClick = MenuButton::OnClick(_BtnStart, [this] { StartBtn(); });
    endlessClick = MenuButton::OnClick(_BtnEndless, [this] { Endlessbtn(); });
}

void SelectControl::OnDisable() {
    startClick.Reset();
    endlessClick.Reset();
}

// EndlessLvName keeps its earlier value when the new level has no variant. Hiding the endless
// button is then what stops a click from opening the previous choice's endless level.
void SelectControl::GetMessage(const LevelIcon& icon) {
    NameLevel = NameLevel2 = icon.levelName;
    const std::string endless = EndlessVariant(icon.levelName);
    if (!endless.empty()) EndlessLvName = endless;
    if (_BtnEndless) _BtnEndless->SetActive(!endless.empty());
    if (_BtnStart) _BtnStart->SetActive(true);
}

// Opens the icon's level at once, without reading or changing the stored names or the buttons.
void SelectControl::OnIconActivate(const LevelIcon& icon) {
    LoadingControl::Open(icon.levelName, _LoadSceneMode::Additive);
}

void SelectControl::StartBtn() { LoadingControl::Open(NameLevel2, _LoadSceneMode::Additive); }

void SelectControl::Endlessbtn() { LoadingControl::Open(EndlessLvName, _LoadSceneMode::Additive); }

}  // namespace citadel
