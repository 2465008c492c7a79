#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Component.h"

namespace citadel {

// Render data for an animated model: the state the model is in and the parameters game code drives. Nothing
// is drawn or blended here; the front end reads `CurrentState()` and `StateTime()` and poses the model.
//
// Each `Update`: triggers set since the last one fire in the order they were set (entering the state of the
// same name, when there is one); then a set flag naming a state holds the animator in that state; a state
// entered by a trigger returns to the controller's first state once its clip has played through.
class Animator : public Component {
    CITADEL_COMPONENT(Animator)
public:
    AnimatorController controller = AnimatorController::WithPlaceholders();
    bool applyRootMotion = false;

    void Fields(FieldVisitor& visitor) override;
    void Update() override;

    // Parameters exist once set; an unknown one reads 0 / false.
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool GetBool(const std::string& name) const;

    // A trigger stays set until the next `Update` consumes it; setting it twice before that fires it once.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // The trigger fired last ("" before any) and how often each has fired, for the renderer and for checks.
    const std::string& LastTrigger() const { return lastTrigger; }
    int TriggerCount(const std::string& name) const;

    // The state playing ("" until the first `Update`) and the seconds it has played.
    const std::string& CurrentState() const { return currentState; }
    float StateTime() const { return stateTime; }
    // Length in seconds of the clip state `stateName` plays; 0 without such a state.
    float GetClipLength(const std::string& stateName) const;

private:
    void FireTriggers();
    void HoldFlaggedState();
    void AdvanceState(float deltaTime);
    void Enter(const std::string& stateName);

    std::map<std::string, float> floats;
    std::map<std::string, bool> bools;
    std::vector<std::string> pendingTriggers;  // in the order set
    std::map<std::string, int> triggerCounts;
    std::string lastTrigger;
    std::string currentState;
    float stateTime = 0;
};

}  // namespace citadel
