#include "ui/battle/UIMessage.h"

#include <glm/common.hpp>

#include "battle/core/Citadel.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "ui/battle/UIMainControl.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIMessage);

namespace {
constexpr float kFadeInDuration = 0.1f;
constexpr float kZoomInDuration = 0.1f;
constexpr float kZoomedHold = 0.1f;
constexpr float kZoomOutDuration = 0.25f;
constexpr float kShownHold = 0.8f;
constexpr float kFadeOutDuration = 1.0f;
}  // namespace

void UIMessage::Fields(FieldVisitor& visitor) {
    visitor.Field("messageObj", messageObj);
    visitor.Field("scale", scale);
    visitor.Field("scaleZoomed", scaleZoomed);
}

void UIMessage::Awake() {
    instance.Set(*this);
    GetTransform().SetLocalPosition({0, 0, 0});
}

void UIMessage::OnDestroy() { instance.Clear(*this); }

void UIMessage::OnEnable() {
    messageSub = Citadel::onGameMessageE.Subscribe([](const std::string& msg) { DisplayMessage(msg); });
}

void UIMessage::OnDisable() { messageSub.Reset(); }

void UIMessage::Start() { FillPool(); }

// Also run by a message that arrives before the first frame, so that it finds the pool ready.
void UIMessage::FillPool() {
    if (!msgList.empty() || !messageObj) return;
    msgList.emplace_back(*messageObj);
    for (int i = 2; i <= kPoolSize; ++i)
        msgList.push_back(UIMsgItem::Clone(*messageObj, kItemName + std::to_string(i)));
    for (UIMsgItem& item : msgList) item.rootObj->SetActive(false);
    ReserveLineRoom(msgList.size());
}

// Every line may show at once, its display and its zoom running and its fade on the controller: a refusal can come
// in any frame of a battle. `added` lines joined the panel.
void UIMessage::ReserveLineRoom(size_t added) {
    ReserveRoutines(2 * msgList.size());
    ReserveRoutineRuns(
        added, [this] { return DisplayItemRoutine(0); }, [] { return ScaleRoutine(nullptr, {}, {}, 1); });
    UIMainControl::ReserveFades(added);
}

void UIMessage::DisplayMessage(const std::string& msg) {
    if (instance) instance->_DisplayMessage(msg);
}

// A text already showing is shown again on its own line rather than stacked: quick repeated taps on a refused
// action would otherwise fill the screen with copies of one message.
void UIMessage::_DisplayMessage(const std::string& msg) {
    FillPool();
    if (msgList.empty()) return;  // no template line authored
    const size_t index = ItemFor(msg);
    UIMsgItem& item = msgList[index];
    StopRoutine(item.displayRoutine);
    StopRoutine(item.scaleRoutine);
    if (item.label) item.label->text = msg;
    item.displayRoutine = StartRoutine(DisplayItemRoutine(index));
}

size_t UIMessage::ItemFor(const std::string& msg) {
    for (size_t i = 0; i < msgList.size(); ++i)
        if (msgList[i].rootObj && msgList[i].rootObj->IsActiveSelf() && msgList[i].label &&
            msgList[i].label->text == msg)
            return i;
    for (size_t i = 0; i < msgList.size(); ++i)
        if (msgList[i].rootObj && !msgList[i].rootObj->IsActiveSelf()) return i;
    const std::string name = kItemName + std::to_string(msgList.size() + 1);
    msgList.emplace_back(UIMsgItem::Clone(*messageObj, name));
    ReserveLineRoom(1);
    return msgList.size() - 1;
}

// By index: the list may grow while a line shows, and the line's routine ids live in the list.
Routine UIMessage::DisplayItemRoutine(size_t index) {
    const UIMsgItem item = msgList[index];
    if (!item.rootObj) co_return;
    item.rootObj->GetTransform().SetAsFirstSibling();
    if (item.canvasG)
        UIMainControl::FadeIn(*item.canvasG, kFadeInDuration, item.rootObj.Get());
    else
        item.rootObj->SetActive(true);
    msgList[index].scaleRoutine = StartRoutine(ScaleRoutine(item.rectT, scale, scaleZoomed, kZoomInDuration));
    co_await RealSeconds(kZoomedHold);
    msgList[index].scaleRoutine = StartRoutine(ScaleRoutine(item.rectT, scaleZoomed, scale, kZoomOutDuration));
    co_await RealSeconds(kShownHold);
    if (!item.rootObj) co_return;
    if (item.canvasG)
        UIMainControl::FadeOut(*item.canvasG, kFadeOutDuration, item.rootObj.Get());
    else
        item.rootObj->SetActive(false);
}

// The blend is applied only while the progress is below 1, so the last frame may stop a hair short of `to`; the
// next display starts from `scale` again.
Routine UIMessage::ScaleRoutine(Ref<RectTransform> rectT, glm::vec3 from, glm::vec3 to, float duration) {
    for (float progress = 0; progress < 1; progress += Time::UnscaledDeltaTime() / duration) {
        if (!rectT) co_return;
        rectT->GetTransform().SetLocalScale(glm::mix(from, to, progress));
        co_await NextFrame{};
    }
}

}  // namespace citadel
