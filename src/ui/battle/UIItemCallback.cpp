/*
 * Hands each pointer event to the callback set for it, and ignores the event if none is set.
 */
#include "ui/battle/UIItemCallback.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UIItemCallback);

// Callbacks receive this object, so one handler can serve several elements and tell them apart.
void UIItemCallback::Awake() { thisObj = &GetGameObject(); }

void UIItemCallback::OnPointerEnter(const Event& event) {
    (void)event;
    if (enterCB) enterCB(thisObj.Get());
}

void UIItemCallback::OnPointerExit(const Event& event) {
    (void)event;
    if (exitCB) exitCB(thisObj.Get());
}

void UIItemCallback::OnPointerDown(const Event& event) {
    if (downCB) downCB(thisObj.Get(), event.pointerId);
}

void UIItemCallback::OnPointerUp(const Event& event) {
    if (upCB) upCB(thisObj.Get(), event.pointerId);
}

}  // namespace citadel
