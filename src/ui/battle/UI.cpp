/*
 * Shared helpers for the battle interface: testing whether a pointer is over it, copying a scene
 * object beside its source, and building the row of resource items, which uses the template itself
 * before making copies.
 */
#include "ui/battle/UI.h"

#include "battle/core/ResourceManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

namespace citadel {

bool UI::IsCursorOnUI(int inputID) {
    const EventSystem* events = EventSystem::Current();
    // Without an event system no pointer counts as being over the interface.
    if (events == nullptr) return false;
    return events->IsPointerOverGameObject(inputID);
}

GameObject& UI::Clone(const GameObject& srcObj, const std::string& name, glm::vec3 posOffset) {
    const Transform& source = srcObj.GetTransform();
    GameObject& copy = Instantiate(srcObj, source.GetParent());
    copy.name = name.empty() ? srcObj.name : name;
    // The offset is added to the local position, so it is measured in the parent's space.
    copy.GetTransform().SetLocalPosition(source.GetLocalPosition() + posOffset);
    // The copy gets scale 1 even when the source is scaled.
    copy.GetTransform().SetLocalScale({1, 1, 1});
    return copy;
}

std::vector<UIObject> UI::CreateResourceItems(GameObject& itemTemplate) {
    std::vector<UIObject> items;
    const std::vector<Rsc>& resources = ResourceManager::GetResourceList();
    for (size_t i = 0; i < resources.size(); ++i) {
        UIObject item = i == 0 ? UIObject(itemTemplate) : UIObject::Clone(itemTemplate, "Rsc" + std::to_string(i + 1));
        if (item.imgIcon) item.imgIcon->sprite = resources[i].icon;
        if (item.label) item.label->text = std::to_string(resources[i].value);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace citadel
