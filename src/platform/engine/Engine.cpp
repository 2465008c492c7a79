#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/engine/Application.h"
#include "platform/engine/BlockPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace citadel {
namespace {
// Tolerance for comparing accumulated time with deadlines: 60 frames of 1/60 s must make exactly one second.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine() {
    assert(current == nullptr && "only one engine may run at a time");
    current = this;
    Time::Reset();
    Input::Reset();
    Screen::Reset();
    Random::InitState(Random::kDefaultSeed);
    Application::Reset();
}

Engine::~Engine() {
    scenes.UnloadAll();
    routines.clear();
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

void Engine::Frame(float realDeltaTime) {
    const double real = std::max(0.0f, realDeltaTime);
    ++Time::frameCount;
    Time::unscaledDeltaTime = real;
    Time::deltaTime = std::min(real, static_cast<double>(Time::maxDeltaTime)) * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::realTime += real;

    RunPendingStarts();
    RunFixedSteps();
    RunPendingStarts();
    RunHook(_Hook::Update);
    ResumeRoutines(false);
    RunHook(_Hook::LateUpdate);
    RunPendingDestroys();
    scenes.ApplyPendingLoad();
    CompactLists();
    Input::EndFrame();  // what was fed before this frame has now been seen by it
}

uint64_t Engine::RunFor(double gameSeconds, float frameTime, const std::function<bool()>& stop) {
    const double end = Time::GameTime() + gameSeconds - kTimeEpsilon;
    uint64_t frames = 0;
    // A time scale of 0 would never reach the end: such a run is bounded by real time instead.
    const double realEnd = Time::RealTime() + gameSeconds - kTimeEpsilon;
    while (Time::GameTime() < end && (Time::TimeScale() > 0.0f || Time::RealTime() < realEnd)) {
        Frame(frameTime);
        ++frames;
        if (stop && stop()) break;
    }
    return frames;
}

namespace {
// A pass over thousands of units finds each one's component and object cold, scattered over the heap: it asks for
// the components a few calls ahead and, once those have come, for their objects' transforms and the fields their
// step reads.
constexpr size_t kComponentsAhead = 16;
constexpr size_t kObjectsAhead = 8;
constexpr size_t kCacheLine = 64;
}  // namespace

void Engine::PrefetchAhead(const std::vector<Component*>& list, size_t at) {
    if (at + kComponentsAhead < list.size()) __builtin_prefetch(list[at + kComponentsAhead]);
    if (at + kObjectsAhead >= list.size()) return;
    const Component* ahead = list[at + kObjectsAhead];
    if (!ahead) return;
    const char* transform = reinterpret_cast<const char*>(&ahead->GetGameObject().GetTransform());
    __builtin_prefetch(transform);
    __builtin_prefetch(transform + kCacheLine);
    for (size_t offset = 0; offset < ahead->stepFieldsSize; offset += kCacheLine)
        __builtin_prefetch(ahead->stepFields + offset);
    // The last line, which the steps above miss when the fields do not start at the start of one.
    if (ahead->stepFieldsSize > 0) __builtin_prefetch(ahead->stepFields + ahead->stepFieldsSize - 1);
}

// Components that become live during the pass wait for the next one; those that leave it are skipped.
void Engine::RunHook(_Hook hook) {
    std::vector<Component*>& list = hooked[static_cast<size_t>(hook)];
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        PrefetchAhead(list, i);
        Component* component = list[i];
        if (!component || !component->started) continue;
        switch (hook) {
            case _Hook::FixedUpdate:
                component->FixedUpdate();
                break;
            case _Hook::Update:
                component->Update();
                break;
            case _Hook::LateUpdate:
                component->LateUpdate();
                break;
        }
    }
}

void Engine::RunPendingStarts() {
    // Starts may queue more starts; each round takes what the previous one queued. The two lists trade places
    // instead of making a new one per round, so their memory is reused from frame to frame.
    while (!pendingStart.empty()) {
        starting.swap(pendingStart);
        for (const Ref<Component>& ref : starting) {
            Component* component = ref.Get();
            if (!component || !component->live || component->started) continue;
            component->started = true;
            component->Start();
        }
        starting.clear();
    }
}

void Engine::RunFixedSteps() {
    fixedAccumulator += Time::deltaTime;
    const double step = Time::fixedDeltaTime;
    while (fixedAccumulator + kTimeEpsilon >= step) {
        fixedAccumulator -= step;
        ++Time::fixedStepCount;
        // Only waits begun before the count went up end in this step: those begun from now on have its count and
        // end in the next one.
        const bool waitsEnd = std::exchange(RoutineState::fixedStepWaitsBegun, 0) > 0;
        Time::fixedTime += step;
        Time::inFixedStep = true;
        RunHook(_Hook::FixedUpdate);
        // Contacts come from where FixedUpdate moved things; routines waiting for the step see their effects.
        physicsWorld.RunTriggerPass();
        if (waitsEnd) ResumeRoutines(true);
        Time::inFixedStep = false;
    }
}

namespace {
bool IsReady(const RoutineState& state, bool fixedStep) {
    if (fixedStep) return state.wait == _RoutineWait::FixedStep && Time::FixedStepCount() > state.waitedAt;
    if (state.wait == _RoutineWait::FixedStep || Time::FrameCount() <= state.waitedAt) return false;
    switch (state.wait) {
        case _RoutineWait::GameTime:
            return Time::GameTime() + kTimeEpsilon >= state.until;
        case _RoutineWait::RealTime:
            return Time::RealTime() + kTimeEpsilon >= state.until;
        case _RoutineWait::Predicate:
            return !state.predicate || state.predicate();
        default:
            return true;
    }
}
}  // namespace

void Engine::ResumeRoutines(bool fixedStep) {
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        // Most routines are only asked whether their wait is over; their states lie scattered.
        if (i + kObjectsAhead < count) __builtin_prefetch(routines[i + kObjectsAhead].get());
        // Taken out of the list before it runs, since the list may grow meanwhile; the list keeps it alive until
        // its compaction at the end of the frame, so no count of owners changes for it.
        RoutineState& state = *routines[i];
        if (!state.done && IsReady(state, fixedStep)) state.Resume();
    }
}

std::shared_ptr<RoutineState> Engine::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return nullptr;
    auto state = std::allocate_shared<RoutineState>(BlockPoolAllocator<RoutineState>());
    state->id = ++lastRoutineId;
    state->owner = &owner;
    state->top = handle;
    state->current = handle;
    handle.promise().state = state.get();
    routines.push_back(state);
    return state;
}

void Engine::ReserveRoutineStates(size_t count) {
    const BlockPool::Reservation reservation(count);
    std::allocate_shared<RoutineState>(BlockPoolAllocator<RoutineState>());
}

void Engine::Track(Component& component) {
    const uint8_t hooks = component.Hooks();
    for (size_t hook = 0; hook < kHookCount; ++hook) {
        if (!(hooks & HookBit(static_cast<_Hook>(hook)))) continue;
        component.hookIndex[hook] = hooked[hook].size();
        hooked[hook].push_back(&component);
    }
    if (!component.started) pendingStart.emplace_back(&component);
    scenes.Renderers().Add(component);
}

void Engine::Untrack(Component& component) {
    for (size_t hook = 0; hook < kHookCount; ++hook) {
        std::vector<Component*>& list = hooked[hook];
        const size_t index = component.hookIndex[hook];
        if (index < list.size() && list[index] == &component) list[index] = nullptr;
    }
    scenes.Renderers().Remove(component);
}

void Engine::Destroy(Object& object) {
    RefBase ref;
    ref.SetObject(&object);
    pendingDestroy.push_back(ref);
}

void Engine::DestroyImmediate(GameObject& object) {
    if (object.isHolder) return;
    object.ShutDown();
    if (Transform* parent = object.GetTransform().parent) parent->Detach(object).reset();
}

void Engine::DestroyImmediate(Component& component) {
    if (component.owner) component.owner->RemoveComponent(component);
}

void Engine::RunPendingDestroys() {
    // OnDestroy handlers may destroy more; each round handles what the previous one queued.
    while (!pendingDestroy.empty()) {
        destroying.swap(pendingDestroy);
        for (const RefBase& ref : destroying) {
            Object* object = ref.GetObject();
            if (auto* gameObject = dynamic_cast<GameObject*>(object))
                DestroyImmediate(*gameObject);
            else if (auto* component = dynamic_cast<Component*>(object))
                DestroyImmediate(*component);
        }
        destroying.clear();
    }
}

void Engine::CompactLists() {
    for (size_t hook = 0; hook < kHookCount; ++hook) {
        std::vector<Component*>& list = hooked[hook];
        const auto firstGap = std::find(list.begin(), list.end(), nullptr);
        if (firstGap == list.end()) continue;
        // Only the entries behind the first gap move.
        const auto from = static_cast<size_t>(firstGap - list.begin());
        std::erase(list, nullptr);
        for (size_t i = from; i < list.size(); ++i) list[i]->hookIndex[hook] = i;
    }
    std::erase_if(routines, [](const auto& state) { return state->done; });
    scenes.Renderers().CloseGaps();
}

void Destroy(GameObject& object) { Engine::Current().Destroy(object); }
void Destroy(Component& component) { Engine::Current().Destroy(component); }
void DestroyImmediate(GameObject& object) { Engine::Current().DestroyImmediate(object); }

}  // namespace citadel
