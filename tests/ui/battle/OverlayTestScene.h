#pragma once

#include <string>

#include <gtest/gtest.h>

#include "battle/core/BattleTestScene.h"
#include "battle/field/FieldViews.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Content.h"
#include "platform/engine/Screen.h"
#include "ui/battle/UIMainControl.h"

namespace citadel::test {

// The authored overlays on a battle canvas, a main camera looking down at the origin, and the interface
// controller whose flags and scale factor they read.
class OverlayTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        camera = &test::AddCameraLookingAtOrigin();
        control = &scene.Add<UIMainControl>("UIMainControl");
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject* prefab = Content::GetTemplate("UI/Overlays");
        ASSERT_NE(prefab, nullptr);
        overlays = &Instantiate(*prefab, &canvas.GetTransform());
        scene.engine.Frame(kFrame);
    }
    template <class T>
    T& Find(const std::string& path) const {
        return *overlays->GetTransform().Find(path)->GetGameObject().GetComponent<T>();
    }
    // Where an overlay for `world` sits, moved by `screenOffset` pixels; the controller has no scaler, so one
    // canvas unit is one pixel.
    glm::vec2 ScreenPoint(glm::vec3 world, glm::vec2 screenOffset = {}) const {
        const glm::vec3 point = camera->WorldToScreenPoint(world);
        return glm::vec2(point) + screenOffset;
    }
    static glm::vec2 LocalPosition(const Component& element) {
        return glm::vec2(element.GetTransform().GetLocalPosition());
    }

    BattleTestScene scene;
    Camera* camera = nullptr;
    UIMainControl* control = nullptr;
    GameObject* overlays = nullptr;
};

}  // namespace citadel::test
