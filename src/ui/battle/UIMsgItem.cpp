/*
 * Wraps one line's element by looking up its rect, text and canvas group on the element itself,
 * not on its children; cloning copies the template first, then wraps the copy.
 */
#include "ui/battle/UIMsgItem.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "ui/battle/UI.h"

namespace citadel {

UIMsgItem::UIMsgItem(GameObject& obj)
    : rootObj(obj),
      rectT(obj.GetComponent<RectTransform>()),
      label(obj.GetComponent<Text>()),
      canvasG(obj.GetComponent<CanvasGroup>()) {}

UIMsgItem UIMsgItem::Clone(const GameObject& srcObj, const std::string& name) {
    return UIMsgItem(UI::Clone(srcObj, name));
}

}  // namespace citadel
