/*
 * Turns a unit's events into parameters on its animator: a speed value, one-shot triggers and two
 * lasting flags. Fields are read first, then the resting pose is recorded, and the start step
 * swaps the clips in and hands the unit a handle to this component. From then on calls arrive
 * through that handle, while the frame hook feeds movement in from this side. Each new life in
 * play clears the flags and puts the model back in its recorded pose.
 */
#include "battle/units/UnitAnimation.h"

#include <array>
#include <utility>

#include <spdlog/spdlog.h>

#include "battle/units/Unit.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(UnitAnimation);

namespace {

constexpr const char* kNoAnimatorWarning = "Animator component is not assigned for UnitAnimation";

// Pairs a placeholder name with a pointer to a clip member, so one loop can serve every clip. A
// new clip needs a row here as well as an entry in `Fields`.
struct PlaceholderClip {
    const char* placeholder;
    AnimationClip UnitAnimation::*clip;
};

// Applied in this order: both attack clips go to the one attack placeholder, so the second attack clip wins.
constexpr std::array<PlaceholderClip, 10> kPlaceholderClips{{
    {"DummyIdle", &UnitAnimation::clipIdle},
    {"DummyHit", &UnitAnimation::clipHit},
    {"DummyAttack", &UnitAnimation::clipAttack},
    {"DummyAttack", &UnitAnimation::clipAttack2},
    {"DummyMove", &UnitAnimation::clipMove},
    {"DummySpawn", &UnitAnimation::clipSpawn},
    {"DummyDestroyed", &UnitAnimation::clipDestroyed},
    {"DummyDestination", &UnitAnimation::clipDestination},
    {"DummyConstruct", &UnitAnimation::clipConstruct},
    {"DummyDeconstruct", &UnitAnimation::clipDeconstruct},
}};

}  // namespace

void UnitAnimation::Fields(FieldVisitor& visitor) {
    visitor.Field("animator", animator);
    visitor.Field("clipIdle", clipIdle);
    visitor.Field("clipHit", clipHit);
    visitor.Field("clipDestroyed", clipDestroyed);
    visitor.Field("clipAttack", clipAttack);
    visitor.Field("clipAttack2", clipAttack2);
    visitor.Field("attackDelay", attackDelay, FieldRange::AtLeast(0));
    visitor.Field("clipMove", clipMove);
    visitor.Field("clipSpawn", clipSpawn);
    visitor.Field("clipDestination", clipDestination);
    visitor.Field("clipConstruct", clipConstruct);
    visitor.Field("clipDeconstruct", clipDeconstruct);
}

// `OnEnable` writes this pose back, so it has to be taken before any animation moves the model.
void UnitAnimation::Awake() {
    Animator* target = animator.Get();
    if (!target) return;
    defaultPos = target->GetTransform().GetLocalPosition();
    defaultRot = target->GetTransform().GetLocalRotation();
}

void UnitAnimation::Start() {
    Animator* target = animator.Get();
    if (!target) {
        // Returning here leaves `clipsSwapped` false, so `OnEnable` does not register either and
        // the unit gets no handle to this component.
        spdlog::warn(kNoAnimatorWarning);
        return;
    }
    OverridePlaceholders(*target);
    target->applyRootMotion = true;
    clipsSwapped = true;
    RegisterWithUnit();
}

void UnitAnimation::RegisterWithUnit() {
    unit = GetComponent<Unit>();
    if (Unit* registered = unit.Get()) registered->uAnimation = this;
}

void UnitAnimation::LateUpdate() {
    // Empty until `RegisterWithUnit` has found a unit, so nothing is sent before then.
    Unit* walker = unit.Get();
    if (walker && walker->IsCreep()) walker->PlayAnimMove(walker->GetMoveSpeed());
}

void UnitAnimation::OverridePlaceholders(Animator& target) const {
    AnimatorController controller = target.controller.MakeOverride();
    for (const PlaceholderClip& entry : kPlaceholderClips) controller.SetOverride(entry.placeholder, this->*entry.clip);
    target.controller = std::move(controller);
}

void UnitAnimation::OnEnable() {
    // False the first time the object is enabled, which leaves the first registration to `Start`,
    // after the clips are in place.
    if (clipsSwapped) RegisterWithUnit();
    Animator* target = animator.Get();
    if (!target) return;
    // `FlagIfSet` raises these two and nothing else here lowers them; left up, they would carry
    // the last life's ending into the next.
    target->SetBool("Destroyed", false);
    target->SetBool("Destination", false);
    target->GetTransform().SetLocalPosition(defaultPos);
    target->GetTransform().SetLocalRotation(defaultRot);
}

void UnitAnimation::PlayMove(float speed) {
    if (Animator* target = animator.Get()) target->SetFloat("Speed", speed);
}

void UnitAnimation::PlaySpawn() { FireIfSet(clipSpawn, "Spawn"); }
void UnitAnimation::PlayHit() { FireIfSet(clipHit, "Hit"); }
void UnitAnimation::PlayConstruct() { FireIfSet(clipConstruct, "Construct"); }
void UnitAnimation::PlayDeconstruct() { FireIfSet(clipDeconstruct, "Deconstruct"); }

float UnitAnimation::PlayDestroyed() { return FlagIfSet(clipDestroyed, "Destroyed"); }
float UnitAnimation::PlayDestination() { return FlagIfSet(clipDestination, "Destination"); }

float UnitAnimation::PlayAttack() {
    FireIfSet(clipAttack, "Attack");
    return attackDelay;
}

float UnitAnimation::PlayAttack2() {
    FireIfSet(clipAttack2, "Attack2");
    return attackDelay;
}

void UnitAnimation::FireIfSet(const AnimationClip& clip, const char* trigger) {
    Animator* target = animator.Get();
    if (target && clip.IsSet()) target->SetTrigger(trigger);
}

// Without an animator nothing plays, so there is nothing to wait for either.
float UnitAnimation::FlagIfSet(const AnimationClip& clip, const char* flag) {
    Animator* target = animator.Get();
    // A zero tells the caller not to wait. With a clip of length 1.5 the flag goes up and 1.5 is
    // returned; with that clip unset the flag stays down and the result is 0.
    if (!target || !clip.IsSet()) return 0;
    target->SetBool(flag, true);
    return clip.length;
}

}  // namespace citadel
