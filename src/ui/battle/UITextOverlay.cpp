/*
 * Turns each overlay event into a floating label borrowed from a pool of texts. Awake takes the
 * default look from the template and fills the pool; while the component is enabled, a request
 * takes a free text, fills it and starts a routine that moves and fades it, beside a second one
 * that zooms it. The active flag of a text's object is the only record of its use: the request
 * sets it and the end of the routine clears it.
 */
#include "ui/battle/UITextOverlay.h"

#include <cmath>
#include <optional>
#include <string>

#include <glm/common.hpp>

#include "battle/field/UnitTower.h"
#include "battle/units/TextOverlay.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "progression/UiDamageControl.h"
#include "ui/battle/UI.h"
#include "ui/battle/UIMainControl.h"
#include "ui/battle/UIScreenPoint.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UITextOverlay);

void UITextOverlay::Fields(FieldVisitor& visitor) {
    visitor.Field("textOverlayList", textOverlayList);
    // The lower bound keeps Awake's division by the duration finite.
    visitor.Field("textDuration", textDuration, FieldRange::AtLeast(0.01));
}

void UITextOverlay::Awake() {
    instance.Set(*this);
    durationMultiplier = 1 / textDuration;
    if (textOverlayList.empty() || !textOverlayList.front()) {
        textOverlayList.clear();  // nothing to copy: requests are dropped
        return;
    }
    const Text& templateText = *textOverlayList.front();
    defaultColor = templateText.color;
    defaultFontSize = templateText.fontSize;
    while (textOverlayList.size() < kPoolSize) UI::AddPoolCopy(textOverlayList, kCopyPrefix);
    // Inactive means free, so the template itself serves as a pool text too.
    for (const Ref<Text>& text : textOverlayList) text->GetGameObject().SetActive(false);
    ReserveTextRoom(textOverlayList.size());
}

// Every text of the pool may rise and zoom at once: a wave's damage numbers come in bursts. `added` texts joined
// the pool.
void UITextOverlay::ReserveTextRoom(size_t added) {
    // Two routines are started per text, the rise and the zoom, so 20 texts need 40; the scaling
    // is awaited inside the zoom. This count is the pool's total, while the call below takes just
    // the newcomers.
    ReserveRoutines(2 * textOverlayList.size());
    ReserveRoutineRuns(
        added, [this] { return TextRoutine(nullptr, {}); }, [] { return ZoomRoutine(nullptr, 1); },
        [] { return ScaleRoutine(nullptr, 1, 1, 1); });
}

void UITextOverlay::OnDestroy() { instance.Clear(*this); }

void UITextOverlay::OnEnable() {
    overlaySub = TextOverlay::onTextOverlayE.Subscribe([this](const TextOverlay& overlay) { NewTextOverlay(overlay); });
}

void UITextOverlay::OnDisable() { overlaySub.Reset(); }

// The saved damage-number switch, where the scene has one, overrules the interface controller's flag.
bool UITextOverlay::TextsShown() {
    if (UiDamageControl::Instance) return UiDamageControl::Instance->DamageUi;
    return UIMainControl::EnableTextOverlay();
}

void UITextOverlay::NewTextOverlay(const TextOverlay& overlay) {
    // Tested on request only: texts already rising finish when the switch goes off.
    if (!TextsShown()) return;
    Text* text = FreeText();
    if (text == nullptr) return;
    text->text = overlay.msg;
    text->color = overlay.useColor ? overlay.color : defaultColor;
    // The current rounding mode is to nearest with halves to the even neighbour: 37.5 becomes 38, 36.5 becomes 36.
    text->fontSize = static_cast<int>(std::nearbyint(overlay.scale * static_cast<float>(defaultFontSize)));
    if (std::optional<glm::vec3> at = UIScreenPoint::CanvasPosition(overlay.pos))
        text->GetTransform().SetLocalPosition(*at);
    // Marks the text as taken, so another request in the same frame gets a different one.
    text->GetGameObject().SetActive(true);
    StartRoutine(TextRoutine(text, overlay.pos));
}

Text* UITextOverlay::FreeText() {
    if (textOverlayList.empty()) return nullptr;
    for (const Ref<Text>& text : textOverlayList)
        if (text && !text->GetGameObject().IsActiveSelf()) return text.Get();
    // With every text in use the pool grows by one, and the copy stays for later requests.
    Text* added = UI::AddPoolCopy(textOverlayList, kCopyPrefix);
    ReserveTextRoom(1);
    return added;
}

Routine UITextOverlay::TextRoutine(Ref<Text> text, glm::vec3 pos) {
    // Each way of the zoom takes a quarter of the duration, so the text is back at normal size
    // about when the fade starts.
    StartRoutine(ZoomRoutine(text, 4 * durationMultiplier));
    float rise = 0;
    for (float progress = 0; progress < 1; progress += Time::DeltaTime() * durationMultiplier) {
        // The text can be destroyed between frames, so it is tested after each wait.
        if (!text) co_return;
        if (std::optional<glm::vec3> at = UIScreenPoint::CanvasPosition(pos, {0, kBaseRise + rise, 0}))
            text->GetTransform().SetLocalPosition(*at);
        // Opaque for the first half, then linear: at progress 0.75 alpha is 0.5. This replaces the
        // alpha the request's colour came with.
        text->color.a = progress < 0.5f ? 1.0f : 2 * (1 - progress);
        rise += kRiseSpeed * Time::DeltaTime();
        co_await NextFrame{};
    }
    if (!text) co_return;
    text->text.clear();
    text->fontSize = defaultFontSize;
    text->GetGameObject().SetActive(false);
}

// Up to the zoomed scale and back, each way at `rate` per second of game time.
Routine UITextOverlay::ZoomRoutine(Ref<Text> text, float rate) {
    co_await ScaleRoutine(text, 1, kZoomedScale, rate);
    co_await ScaleRoutine(text, kZoomedScale, 1, rate);
    // The scaling loop ends before writing its target, so the exact size is restored here for the
    // next use.
    if (text) text->GetTransform().SetLocalScale({1, 1, 1});
}

Routine UITextOverlay::ScaleRoutine(Ref<Text> text, float from, float to, float rate) {
    for (float progress = 0; progress < 1; progress += Time::DeltaTime() * rate) {
        if (!text) co_return;
        text->GetTransform().SetLocalScale(glm::vec3(glm::mix(from, to, progress)));
        co_await NextFrame{};
    }
}

}  // namespace citadel
