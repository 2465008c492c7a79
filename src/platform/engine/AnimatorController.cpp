/*
 * Finds the clip a named state plays, where an override wins over the authored clip. A shared
 * layout is copied with MakeOverride, SetOverride then fills the copy by placeholder name, and
 * GetClip makes the choice on each call.
 */
#include "platform/engine/AnimatorController.h"

#include <array>
#include <utility>

namespace citadel {

void AnimatorController::State::Fields(FieldVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("clip", clip);
}

AnimatorController AnimatorController::WithPlaceholders() {
    static constexpr std::array<std::pair<const char*, const char*>, 10> layout{{
        {"Idle", "DummyIdle"},
        {"Hit", "DummyHit"},
        {"Attack", "DummyAttack"},
        {"Attack2", "DummyAttack"},
        {"Move", "DummyMove"},
        {"Spawn", "DummySpawn"},
        {"Destroyed", "DummyDestroyed"},
        {"Destination", "DummyDestination"},
        {"Construct", "DummyConstruct"},
        {"Deconstruct", "DummyDeconstruct"},
    }};
    AnimatorController controller;
    for (const auto& [state, placeholder] : layout) controller.states.push_back({state, {placeholder, 0}, {}});
    return controller;
}

AnimatorController AnimatorController::MakeOverride() const {
    // The states are held by value, so overrides set on the copy leave this controller as it is.
    AnimatorController copy = *this;
    for (State& state : copy.states) state.overrideClip = {};
    return copy;
}

bool AnimatorController::SetOverride(const std::string& placeholder, const AnimationClip& clip) {
    if (placeholder.empty()) return false;  // would otherwise match every state authored without a clip
    bool found = false;
    for (State& state : states) {
        // The authored name is compared, not the override's, so a placeholder can be replaced
        // repeatedly. The loop runs to the end because states can share one: "DummyAttack" changes
        // both Attack and Attack2.
        if (state.clip.name != placeholder) continue;
        state.overrideClip = clip;
        found = true;
    }
    return found;
}

const AnimationClip* AnimatorController::GetClip(const std::string& stateName) const {
    const State* state = FindState(stateName);
    if (!state) return nullptr;
    // The pointer leads into the states vector and dangles once that vector reallocates or the
    // controller goes away.
    return state->overrideClip.IsSet() ? &state->overrideClip : &state->clip;
}

const AnimatorController::State* AnimatorController::FindState(const std::string& stateName) const {
    for (const State& state : states) {
        if (state.name == stateName) return &state;
    }
    return nullptr;
}

void AnimatorController::Fields(FieldVisitor& visitor) { visitor.Field("states", states); }

}  // namespace citadel
