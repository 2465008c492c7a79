#pragma once

#include "battle/field/PlatformTD.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace citadel::test {

// A camera behind and above the origin, looking down at it at 45 degrees, as a battle's camera does.
inline Camera& AddCameraLookingAtOrigin() {
    GameObject& eye = GameObject::Create("Camera");
    eye.GetTransform().SetPosition({0, 10, -10});
    eye.GetTransform().LookAt({0, 0, 0});
    return eye.AddComponent<Camera>();
}

// A camera straight above the origin seeing 40 units of ground top to bottom, so that a world point's screen
// position is easy to reason about.
inline Camera& AddTopDownCamera() {
    GameObject& eye = GameObject::Create("Camera");
    eye.GetTransform().SetPositionAndRotation({0, 30, 0}, EulerDegrees(90, 0, 0));
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 20;
    return camera;
}

// A 6 x 4 build platform at the origin with a low slab for a collider.
inline PlatformTD& AddBuildPlatform() {
    GameObject& platform = GameObject::Create("Platform");
    platform.GetTransform().SetLocalScale({6, 1, 4});
    platform.AddComponent<BoxCollider>().size = {1, 0.2f, 1};
    return platform.AddComponent<PlatformTD>();
}

}  // namespace citadel::test
