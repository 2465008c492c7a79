#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"
#include "ui/battle/UIItemCallback.h"

namespace citadel {

class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

// The parts of one interface element a panel touches, found once by the names of its children.
class UIObject {
public:
    explicit UIObject(GameObject& obj);
    virtual ~UIObject() = default;
    UIObject(const UIObject&) = default;
    UIObject& operator=(const UIObject&) = default;

    static UIObject Clone(const GameObject& srcObj, const std::string& name = "", glm::vec3 posOffset = {});

    void SetCallback(UIItemCallback::Callback enter, UIItemCallback::Callback exit,
                     UIItemCallback::CallbackInputDependent down, UIItemCallback::CallbackInputDependent up);

    Ref<GameObject> rootObj;
    // A transform is part of its object and has no handle of its own: it is reached through `rootObj` at each
    // use, so an element whose object is gone is never reached through a stale pointer.
    Transform& rootT() const;
    Ref<RectTransform> rectT;
    Ref<Image> imgRoot;
    Ref<Image> imgIcon;
    Ref<Text> label;
    Ref<UIItemCallback> itemCallback;

protected:
    // Subclasses call their own `Init` at the end of their constructor; a virtual call from here would not reach it.
    struct Uninitialised {};
    UIObject(GameObject& obj, Uninitialised) : rootObj(obj) {}

    virtual void Init();
};

}  // namespace citadel
