#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Unit;

// Drives a unit's animator from the unit's hooks. The animator's controller is the shared placeholder layout;
// this component swaps in the model's own clips once, before the first frame, and registers itself with the
// unit on the same object. A hook whose clip is unset plays nothing, so a model animates only what it has.
class UnitAnimation : public Component {
    CITADEL_COMPONENT(UnitAnimation)
public:
    Ref<Animator> animator;  // usually on the model, a child of the unit
    AnimationClip clipIdle;
    AnimationClip clipHit;
    AnimationClip clipDestroyed;
    AnimationClip clipAttack;
    AnimationClip clipAttack2;
    float attackDelay = 0;  // seconds from the start of the attack animation to the shot
    AnimationClip clipMove;
    AnimationClip clipSpawn;
    AnimationClip clipDestination;
    AnimationClip clipConstruct;
    AnimationClip clipDeconstruct;

    // The animator's resting local pose, taken when created: root motion moves the model, and a unit back
    // from the pool must not start where its last life ended.
    glm::vec3 defaultPos{0.0f};
    glm::quat defaultRot{1.0f, 0.0f, 0.0f, 0.0f};

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // Hands a walking unit's speed to its move hook after each frame. Here and not in the unit: thousands of
    // creeps without an animation would each be called every frame for nothing.
    void LateUpdate() override;

    void PlayMove(float speed);
    void PlaySpawn();
    void PlayHit();
    void PlayConstruct();
    void PlayDeconstruct();
    // Seconds the animation takes, for the caller to wait before removing the unit; 0 without the clip.
    float PlayDestroyed();
    float PlayDestination();
    // Both return `attackDelay`, with or without a clip, so the attack cycle keeps its timing.
    float PlayAttack();
    float PlayAttack2();

private:
    void OverridePlaceholders(Animator& target) const;
    void RegisterWithUnit();
    void FireIfSet(const AnimationClip& clip, const char* trigger);
    float FlagIfSet(const AnimationClip& clip, const char* flag);

    // The clips are swapped in once; every later life of a pooled unit registers again as it begins, since a
    // new life empties the unit's handle to this component.
    bool clipsSwapped = false;
    Ref<Unit> unit;  // the one registered with
};

}  // namespace citadel
