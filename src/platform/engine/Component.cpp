#include "platform/engine/Component.h"

#include <cassert>

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldTape.h"
#include "platform/engine/GameObject.h"

namespace citadel {

ComponentTypeId NextComponentTypeId() {
    static ComponentTypeId last = 0;
    return last++;
}

Component::~Component() {
    StopAllRoutines();
    if (live && Engine::Exists()) Engine::Current().Untrack(*this);
}

std::unique_ptr<Component> Component::Clone() const {
    // One tape for every copy, kept with its room: a battle copies thousands of components as it fills its pools,
    // and a tape of its own would grow again from empty for each. A walk never copies another component.
    static FieldRecorder recorder;
    recorder.tape.clear();
    // Recording only reads: `Fields` takes its fields by reference for the visitors that write.
    const_cast<Component&>(*this).Fields(recorder);
    std::unique_ptr<Component> copy = MakeBlank();
    FieldPlayer player(recorder.tape);
    copy->Fields(player);
    if (!player.Matched()) {
        spdlog::error("Copy of {} is incomplete from \"{}\" on: its Fields() walk differs from the original's",
                      TypeName(), player.StoppedAt());
        assert(false && "a Fields() walk may depend only on fields visited before");
    }
    copy->enabled = enabled;
    return copy;
}

Transform& Component::GetTransform() const { return owner->GetTransform(); }

void Component::SetStepFields(const void* first, const void* end) {
    stepFields = static_cast<const char*>(first);
    stepFieldsSize = static_cast<uint32_t>(static_cast<const char*>(end) - stepFields);
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (enabled)
        Activate();
    else
        Deactivate();
}

void Component::Activate() {
    if (live || !owner || !owner->IsActive()) return;
    if (!awoken) {
        awoken = true;
        Awake();
        if (live || !owner->IsActive()) return;  // Awake may have toggled its own object
    }
    if (!enabled) return;
    live = true;
    Engine::Current().Track(*this);
    OnEnable();
}

void Component::Deactivate() {
    if (!live) return;
    live = false;
    Engine::Current().Untrack(*this);
    OnDisable();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!owner || !owner->IsActive()) {
        spdlog::warn("Routine not started: '{}' is inactive", owner ? owner->name : std::string("(no object)"));
        return 0;
    }
    std::erase_if(routines, [](const auto& state) { return state->done; });
    std::shared_ptr<RoutineState> state = Engine::Current().Start(*this, std::move(routine));
    if (!state) return 0;
    routines.push_back(state);
    state->Resume();
    return state->id;
}

void Component::StopRoutine(RoutineId id) {
    for (const auto& state : routines)
        if (state->id == id) state->Stop();
}

void Component::StopAllRoutines() {
    // Stopping may destroy frames whose locals unsubscribe or stop other routines of this component.
    if (routines.empty()) return;
    std::vector<std::shared_ptr<RoutineState>> stopping;
    stopping.swap(routines);
    for (const auto& state : stopping) state->Stop();
    // The list's memory serves the next life: a pooled object stops its routines at every return.
    stopping.clear();
    if (routines.empty()) routines.swap(stopping);
}

}  // namespace citadel
