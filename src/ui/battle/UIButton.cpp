/*
 * Wraps a button's GameObject and finds its parts once, at construction: the Button component on
 * the root, and the extra labels and highlight images among its children. SetActive later relies
 * on those stored references.
 */
#include "ui/battle/UIButton.h"

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "ui/battle/UI.h"

namespace citadel {

// A virtual call made while the base is being constructed would not reach this class's Init, so it
// is called here, once the members exist.
UIButton::UIButton(GameObject& obj) : UIObject(obj, Uninitialised{}) { UIButton::Init(); }

UIButton UIButton::Clone(const GameObject& srcObj, const std::string& name, glm::vec3 posOffset) {
    return UIButton(UI::Clone(srcObj, name, posOffset));
}

// Only direct children with exactly these names are matched, and the later of two namesakes wins.
void UIButton::Init() {
    UIObject::Init();
    button = rootObj->GetComponent<Button>();
    for (size_t i = 0; i < rootT().ChildCount(); ++i) {
        GameObject& child = rootT().GetChild(i).GetGameObject();
        if (child.name == "TextAlt")
            labelAlt = child.GetComponent<Text>();
        else if (child.name == "TextAlt2")
            labelAlt2 = child.GetComponent<Text>();
        else if (child.name == "Highlight")
            imgHighlight = child.GetComponent<Image>();
        else if (child.name == "HoverHighlight")
            imgHoverHighlight = child.GetComponent<Image>();
        else if (child.name == "DisableHighlight")
            imgDisHighlight = child.GetComponent<Image>();
    }
}

void UIButton::SetActive(bool flag) {
    // Hiding leaves the highlights as they are; they are reset before the root is shown again.
    if (flag) {
        if (imgHoverHighlight) imgHoverHighlight->GetGameObject().SetActive(false);
        if (imgDisHighlight) imgDisHighlight->GetGameObject().SetActive(false);
    }
    rootObj->SetActive(flag);
}

}  // namespace citadel
