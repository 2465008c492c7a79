/*
 * Collects the parts of one interface element: rect and background image from the root, icon and
 * label from direct children named "Image" and "Text". A part that is not found leaves its
 * reference empty, so users test it first.
 */
#include "ui/battle/UIObject.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "ui/battle/UI.h"

namespace citadel {

UIObject::UIObject(GameObject& obj) : rootObj(obj) { UIObject::Init(); }

UIObject UIObject::Clone(const GameObject& srcObj, const std::string& name, glm::vec3 posOffset) {
    return UIObject(UI::Clone(srcObj, name, posOffset));
}

Transform& UIObject::rootT() const { return rootObj->GetTransform(); }

void UIObject::Init() {
    rectT = rootObj->GetComponent<RectTransform>();
    imgRoot = rootObj->GetComponent<Image>();
    // Only direct children are looked at, and if two share a name the later one wins.
    for (size_t i = 0; i < rootT().ChildCount(); ++i) {
        GameObject& child = rootT().GetChild(i).GetGameObject();
        if (child.name == "Image")
            imgIcon = child.GetComponent<Image>();
        else if (child.name == "Text")
            label = child.GetComponent<Text>();
    }
}

// Attaches a new callback component to the root and hands it the four handlers; a null handler
// marks an event the caller ignores.
void UIObject::SetCallback(UIItemCallback::Callback enter, UIItemCallback::Callback exit,
                           UIItemCallback::CallbackInputDependent down, UIItemCallback::CallbackInputDependent up) {
    UIItemCallback& callback = rootObj->AddComponent<UIItemCallback>();
    callback.SetEnterCallback(std::move(enter));
    callback.SetExitCallback(std::move(exit));
    callback.SetDownCallback(std::move(down));
    callback.SetUpCallback(std::move(up));
    itemCallback = callback;
}

}  // namespace citadel
