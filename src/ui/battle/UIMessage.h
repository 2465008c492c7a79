#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/engine/Subscription.h"
#include "ui/battle/UIMsgItem.h"

namespace citadel {

class GameObject;

// The battle's message panel: short texts such as refusals pop up, newest on top, and fade away. The stack grows
// upward from above the build bar, so however many lines show, none reaches its buttons. It runs in real
// time so that messages still show while the battle is paused.
class UIMessage : public Component {
    CITADEL_COMPONENT(UIMessage)
public:
    static constexpr int kPoolSize = 15;
    static constexpr const char* kItemName = "TextMessage";

    static inline SceneSingleton<UIMessage> instance;

    Ref<GameObject> messageObj;  // the template line, kept in the panel as the pool's first item
    glm::vec3 scale{1, 1, 1};
    glm::vec3 scaleZoomed{1.25f, 1.25f, 1.25f};
    std::vector<UIMsgItem> msgList;  // the template line first; grows when every line is showing

    void Fields(FieldVisitor& visitor) override;

    // Without a panel (a battle run without an interface) the text goes nowhere: the refusal already reached its
    // caller as the returned string.
    static void DisplayMessage(const std::string& msg);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void FillPool();
    void ReserveLineRoom(size_t added);
    void _DisplayMessage(const std::string& msg);
    // The line showing `msg` already, else the first free line, else a new one.
    size_t ItemFor(const std::string& msg);
    Routine DisplayItemRoutine(size_t index);
    static Routine ScaleRoutine(Ref<RectTransform> rectT, glm::vec3 from, glm::vec3 to, float duration);

    Subscription messageSub;
};

}  // namespace citadel
