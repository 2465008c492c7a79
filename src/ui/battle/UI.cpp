#include "ui/battle/UI.h"

#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace citadel {

bool UI::IsCursorOnUI(int inputID) {
    const EventSystem* events = EventSystem::Current();
    if (events == nullptr) return false;
    return events->IsPointerOverGameObject(inputID);
}

GameObject& UI::Clone(const GameObject& srcObj, const std::string& name, glm::vec3 posOffset) {
    const Transform& source = srcObj.GetTransform();
    GameObject& copy = Instantiate(srcObj, source.GetParent());
    copy.name = name.empty() ? srcObj.name : name;
    copy.GetTransform().SetLocalPosition(source.GetLocalPosition() + posOffset);
    copy.GetTransform().SetLocalScale({1, 1, 1});
    return copy;
}

}  // namespace citadel
