#pragma once

#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/FieldVisitor.h"

namespace citadel {

// The states an animator can be in, each playing one clip. A shared controller is authored with placeholder
// clips ("DummyIdle", "DummyAttack", ...); every model then takes an override of it that swaps the placeholders
// for its own clips, so one state layout serves every unit.
class AnimatorController {
public:
    struct State {
        std::string name;
        AnimationClip clip;          // as authored: often a placeholder
        AnimationClip overrideClip;  // unset: the authored clip plays
        void Fields(FieldVisitor& visitor);
    };

    std::vector<State> states;  // the first one is the state the animator rests in

    // The state layout units share: Idle, Hit, Attack, Attack2, Move, Spawn, Destroyed, Destination, Construct,
    // Deconstruct, each on its "Dummy" placeholder (both attacks on "DummyAttack").
    static AnimatorController WithPlaceholders();

    // A copy of this controller with no override in force, ready for `SetOverride`.
    AnimatorController MakeOverride() const;
    // Every state authored with the clip named `placeholder` plays `clip` instead; a later call for the same
    // placeholder replaces the earlier one, and an unset `clip` brings the placeholder back. False when no state
    // uses that placeholder (a layout may lack states a model has clips for).
    bool SetOverride(const std::string& placeholder, const AnimationClip& clip);

    // The clip state `stateName` plays, or nullptr when there is no such state.
    const AnimationClip* GetClip(const std::string& stateName) const;
    bool HasState(const std::string& stateName) const { return FindState(stateName) != nullptr; }

    void Fields(FieldVisitor& visitor);

private:
    const State* FindState(const std::string& stateName) const;
};

}  // namespace citadel
