#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace citadel {

class CanvasGroup;
class GameObject;
class RectTransform;
class Text;

// One line of the message panel: the element itself carries the text and the canvas group it fades with.
class UIMsgItem {
public:
    explicit UIMsgItem(GameObject& obj);

    static UIMsgItem Clone(const GameObject& srcObj, const std::string& name);

    Ref<GameObject> rootObj;
    Ref<RectTransform> rectT;
    Ref<Text> label;
    Ref<CanvasGroup> canvasG;
    // The panel's routines showing this line, so that a repeat of its text can start them over.
    RoutineId displayRoutine = 0;
    RoutineId scaleRoutine = 0;
};

}  // namespace citadel
