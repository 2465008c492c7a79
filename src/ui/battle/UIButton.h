#pragma once

#include "ui/battle/UIObject.h"

namespace citadel {

class Button;

class UIButton : public UIObject {
public:
    explicit UIButton(GameObject& obj);

    static UIButton Clone(const GameObject& srcObj, const std::string& name = "", glm::vec3 posOffset = {});

    // Showing clears the hover and disabled highlights left over from the last time it was shown.
    void SetActive(bool flag);

    Ref<Text> labelAlt;
    Ref<Text> labelAlt2;
    Ref<Image> imgHoverHighlight;
    Ref<Image> imgDisHighlight;
    Ref<Image> imgHighlight;
    Ref<Button> button;

protected:
    UIButton(GameObject& obj, Uninitialised tag) : UIObject(obj, tag) {}

    void Init() override;
};

}  // namespace citadel
