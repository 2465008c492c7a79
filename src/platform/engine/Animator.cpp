/*
 * Turns triggers, flags and elapsed time into a current state name and the seconds spent in it.
 * Update runs its three steps in a fixed order: a flag found in the second step overrides a state
 * that a trigger entered in the first, and the third adds the frame's time to whichever state won.
 */
#include "platform/engine/Animator.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"

namespace citadel {

CITADEL_REGISTER_COMPONENT(Animator);

void Animator::Fields(FieldVisitor& visitor) {
    visitor.Field("controller", controller);
    visitor.Field("applyRootMotion", applyRootMotion);
}

void Animator::Update() {
    FireTriggers();
    HoldFlaggedState();
    AdvanceState(Time::DeltaTime());
}

float Animator::GetFloat(const std::string& name) const {
    auto found = floats.find(name);
    return found == floats.end() ? 0.0f : found->second;
}

bool Animator::GetBool(const std::string& name) const {
    auto found = bools.find(name);
    return found != bools.end() && found->second;
}

void Animator::SetTrigger(const std::string& name) {
    if (!IsTriggerSet(name)) pendingTriggers.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(pendingTriggers, name); }

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::ranges::find(pendingTriggers, name) != pendingTriggers.end();
}

int Animator::TriggerCount(const std::string& name) const {
    auto found = triggerCounts.find(name);
    return found == triggerCounts.end() ? 0 : found->second;
}

float Animator::GetClipLength(const std::string& stateName) const {
    const AnimationClip* clip = controller.GetClip(stateName);
    return clip ? clip->length : 0.0f;
}

void Animator::FireTriggers() {
    for (const std::string& name : pendingTriggers) {
        // The name is recorded and counted even when no state is called that. Firing the state
        // already playing enters it again, so its time restarts at 0.
        lastTrigger = name;
        ++triggerCounts[name];
        if (controller.HasState(name)) Enter(name);
    }
    pendingTriggers.clear();
}

// Flags mark states the model stays in (destroyed, arrived) until game code clears them, whatever fires meanwhile.
void Animator::HoldFlaggedState() {
    // The controller's order decides between several set flags: the earliest state wins.
    for (const AnimatorController::State& state : controller.states) {
        if (!GetBool(state.name)) continue;
        // Entering a held state again each frame would keep its time at 0.
        if (currentState != state.name) Enter(state.name);
        return;
    }
}

void Animator::AdvanceState(float deltaTime) {
    if (controller.states.empty()) return;
    const std::string& restState = controller.states.front().name;
    if (currentState.empty()) Enter(restState);
    stateTime += deltaTime;
    if (currentState == restState || GetBool(currentState)) return;
    // A clip of length 0 ends in the Update that entered its state, so the rest state is what
    // readers see afterwards.
    if (stateTime >= GetClipLength(currentState)) Enter(restState);
}

void Animator::Enter(const std::string& stateName) {
    currentState = stateName;
    stateTime = 0;
}

}  // namespace citadel
