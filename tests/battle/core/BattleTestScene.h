#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace citadel::test {

constexpr float kFrame = 1.0f / 60.0f;

// An engine with one empty scene; battle components are added with their fields set before they wake.
class BattleTestScene {
public:
    explicit BattleTestScene(const std::string& sceneName = "Battle") { engine.Scenes().CreateScene(sceneName); }

    template <class T, class Configure>
    T& Add(const char* name, Configure&& configure) {
        auto component = std::make_unique<T>();
        configure(*component);
        return static_cast<T&>(GameObject::Create(name).AddComponent(std::move(component)));
    }
    template <class T>
    T& Add(const char* name) {
        return Add<T>(name, [](T&) {});
    }

    void RunSeconds(double seconds) { engine.RunFor(seconds, kFrame); }

    Engine engine;
};

}  // namespace citadel::test
