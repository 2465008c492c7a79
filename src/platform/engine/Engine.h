#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/engine/BlockPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace citadel {

class Component;
class GameObject;

// Runs the game on one thread: `Frame(realDt)` advances time, physics steps, starts, updates, routines, late
// updates, destroys and scene loads, in that order. Exactly one engine exists while the game or a test runs;
// game code reaches it through `Engine::Current()` and the free functions below. A new engine is a new run: time,
// input, the screen, the random sequence and the frame pacing start from their defaults, whatever an earlier engine
// of the process left behind.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static bool Exists() { return current != nullptr; }

    void Frame(float realDeltaTime);
    // Runs frames of `frameTime` until `gameSeconds` of game time have passed or `stop` says so (checked after
    // every frame). Returns the number of frames run.
    uint64_t RunFor(double gameSeconds, float frameTime, const std::function<bool()>& stop = {});

    SceneManager& Scenes() { return scenes; }
    PhysicsWorld& GetPhysicsWorld() { return physicsWorld; }

    // Deferred destruction: lands after the frame's late updates. Destroying twice is harmless.
    void Destroy(Object& object);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    // Routines are owned by their component; the engine schedules them in the order they were started.
    std::shared_ptr<RoutineState> Start(Component& owner, Routine routine);
    // Room in the block pool for the states of `count` more routines.
    static void ReserveRoutineStates(size_t count);

    // The run's record of type `T`: state that outlives the scenes (what a won level hands to the next) but not
    // the engine, so each run starts without it. Made empty on first use.
    template <class T>
    T& RunState() {
        std::shared_ptr<void>& record = runState[std::type_index(typeid(T))];
        if (!record) record = std::make_shared<T>();
        return *static_cast<T*>(record.get());
    }

private:
    friend class Component;
    friend class GameObject;

    void Track(Component& component);
    void Untrack(Component& component);
    void RunHook(_Hook hook);
    static void PrefetchAhead(const std::vector<Component*>& list, size_t at);
    void RunPendingStarts();
    void RunFixedSteps();
    void ResumeRoutines(bool fixedStep);
    void RunPendingDestroys();
    void CompactLists();

    static inline Engine* current = nullptr;

    PhysicsWorld physicsWorld;  // declared first: colliders leave it while the scenes are torn down
    SceneManager scenes;
    // Per hook, the active and enabled components that override it, in the order they became so.
    std::array<std::vector<Component*>, kHookCount> hooked;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> starting;  // the round of starts being run
    std::vector<RefBase> destroying;       // the round of destroys being run
    std::vector<std::shared_ptr<RoutineState>> routines;
    std::vector<RefBase> pendingDestroy;
    double fixedAccumulator = 0.0;
    RoutineId lastRoutineId = 0;
    std::map<std::type_index, std::shared_ptr<void>> runState;
};

// Deep-copies `original` (a template or a live object) with every reference inside the copied tree pointing at
// the copy, places it at `position` / `rotation` under `parent` (nullptr: the active scene's root) and activates
// it if the original is active. Components are copied through their `Fields()` (`Component::Clone`): a copy of a
// live object carries what its template would, not what its components gathered while running.
// Room in the block pool for `count` runs at once of each routine a `make` returns, their frames and their states,
// taken where a scene loads so that the battle starts them without touching the heap. The room adds to what other
// routines reserved, as they may all run together. Each frame is made once and dropped unstarted: nothing of the
// routines runs.
template <class... Make>
void ReserveRoutineRuns(size_t count, Make... make) {
    {
        const BlockPool::Reservation reservation(count);
        (static_cast<void>(make()), ...);
    }
    Engine::ReserveRoutineStates(count * sizeof...(Make));
}

GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
void Destroy(GameObject& object);
void Destroy(Component& component);
void DestroyImmediate(GameObject& object);

}  // namespace citadel
