#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/ColliderOverlap.h"
#include "platform/engine/ColliderShape.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Ray.h"
#include "platform/engine/RaycastHit.h"
#include "platform/engine/Ref.h"

namespace citadel {

class Collider;
class Component;
class GameObject;
class Transform;

// The engine's collider index and the queries over it. Colliders are binned in a dense uniform grid of columns
// over the ground plane (x, z): the battle field is flat, so cells stacked in y would only add empty lookups.
// Each cell holds a packed copy of what a sphere query needs of its colliders (bounding sphere, object,
// registration order), so a query reads runs of memory and follows a pointer only for what it finds.
// A collider that moves is only marked; it is re-binned by the next query or trigger pass, so a creep moving
// every frame costs nothing until someone asks: a move within its cells rewrites its copies in place, and one
// into other cells leaves its old copies marked gone and its new one in a short loose list every query reads,
// until that list or the gone copies grow large enough to lay out all cells again at once. Colliders spanning
// too many cells, or with non-finite bounds, sit in a short list every query checks. Results come in registration order
// (or distance, then registration order), never in grid order, so runs are deterministic.
class PhysicsWorld {
public:
    static constexpr float kDefaultCellSize = 4.0f;

    explicit PhysicsWorld(float cellSize = kDefaultCellSize);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    float CellSize() const { return cellSize; }
    // Re-bins every collider; sizes that are not positive finite numbers are refused.
    void SetCellSize(float size);

    size_t ColliderCount() const { return count; }
    // Gives `list` room for one element per collider in existence (see `Collider::Existing`), so that a list kept
    // for query results never grows once the battle's pools are filled.
    template <class T>
    void KeepRoomForEveryCollider(std::vector<T>& list) const {
        if (list.capacity() < entries.capacity()) list.reserve(entries.capacity());
    }

    // Picks the component a query hands back with each collider of an object (a game's unit, say), so that the
    // caller need not search the object for it on every query. It is looked up again whenever the object's
    // components change.
    using BodyLookup = Component* (*)(const GameObject& object);
    void SetBodyLookup(BodyLookup lookup);
    BodyLookup GetBodyLookup() const { return bodyLookup; }

    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, LayerMask mask);
    // The same colliders into a list the caller keeps (cleared first), for queries run many times a frame.
    void OverlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<Collider*>& into);
    // The same colliders with their bodies and positions, for callers that want the bodies.
    void OverlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<ColliderOverlap>& into);
    bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask);
    bool SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask mask, RaycastHit& hit);

    // The collision matrix: trigger contacts between objects of two ignored layers are not delivered.
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Once per fixed step: finds the touching pairs with at least one trigger and sends `OnTriggerEnter` to every
    // enabled component of both objects for each pair that was not touching in the previous pass, pairs in the
    // order their colliders were enabled. Colliders of one object never touch each other.
    void RunTriggerPass();

private:
    friend class Collider;

    // Called by colliders as they are enabled, disabled and moved. `Add` returns the collider's slot.
    uint32_t Add(Collider& collider);
    void Remove(uint32_t slot);
    void MarkDirty(uint32_t slot);
    void MarkBodyStale(uint32_t slot);
    // A collider that goes for good gives back the room the cells kept for it.
    void ForgetCellRoom(uint32_t cells);

    static constexpr uint32_t kNotLoose = UINT32_MAX;

    struct CellRect {
        int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        static CellRect Everywhere();
        CellRect Union(const CellRect& other) const;
        CellRect Intersect(const CellRect& other) const;
        uint64_t Count() const;
        bool Contains(int32_t x, int32_t z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    };
    // Laid out for the refresh of moved colliders, which reads the first cache line and writes the shape; the
    // visit stamp of casts and the trigger pass sits right before the shape they test next.
    struct Entry {
        Collider* collider = nullptr;          // nullptr: a free slot
        const GameObject* object = nullptr;    // the collider's, which never changes
        const Transform* transform = nullptr;  // the object's
        uint64_t worldVersion = 0;             // of the transform's world values the copies were made from
        CellRect cells;
        uint32_t loose = kNotLoose;  // where its copy lies in `looseEntries`, if it lies there
        uint32_t copy = 0;           // where its copy in its first cell lies in `cellSlots`, once laid out
        bool dirty = false;
        bool binned = false;
        bool large = false;
        bool trigger = false;       // `isTrigger` as last read
        bool bodyStale = true;      // looked up again by the next refresh
        Component* body = nullptr;  // the object's, as last looked up
        glm::vec3 position{};       // the object's, as last read
        uint32_t stamp = 0;         // the last search that visited this entry
        ColliderShape shape;
        uint64_t sequence = 0;  // registration order, never reused
    };
    struct CellEntry {
        glm::vec3 centre{};  // of a sphere enclosing the shape
        float reach = 0;     // that sphere's radius
        uint32_t slot = 0;
        bool sphere = false;  // the shape is that sphere, so the distance test is exact
        bool shared = false;  // binned in more than one cell: a query skips its repeats
        bool gone = false;    // the collider left this cell after the layout
        uint64_t sequence = 0;
        const GameObject* object = nullptr;
        ColliderOverlap overlap;
    };
    struct Contact {
        uint64_t first = 0, second = 0;  // sequences, first < second
        Ref<Collider> firstCollider, secondCollider;
        bool operator<(const Contact& other) const {
            return first != other.first ? first < other.first : second < other.second;
        }
    };

    void KeepRoomForEveryCollider();
    void KeepCellRoom(Collider& collider, const ColliderShape& shape);
    void Refresh();
    void RefreshMoved();
    void RefreshEntry(uint32_t slot);
    CellEntry PackedOf(uint32_t slot) const;
    void RepackInPlace(uint32_t slot);
    void MarkCopiesGone(uint32_t slot);
    void RemoveLoose(uint32_t slot);
    static size_t LooseLimit(size_t cellCopies);
    template <class Visit>
    void VisitUnlaid(uint32_t stamp, Visit& visit);
    void SetTrigger(uint32_t slot, bool trigger);
    void Bin(uint32_t slot);
    void Unbin(uint32_t slot);
    bool IsLarge(const ColliderShape& shape, const CellRect& rect) const;
    void GrowTable(const CellRect& rect);
    void LayOutCells();
    template <class Visit>
    void ForEachCellOf(const CellRect& rect, Visit&& visit) const;
    std::span<const CellEntry> CellSlots(size_t cell) const;
    uint32_t MostCells(const ColliderShape& shape) const;
    size_t CellIndex(int32_t x, int32_t z) const;
    CellRect RectOf(glm::vec3 boundsMin, glm::vec3 boundsMax) const;
    int32_t CellOf(float coordinate) const;
    uint32_t NextStamp();
    template <class Visit>
    void ForEachCandidate(const CellRect& rect, Visit&& visit);
    template <class Visit, class Stop>
    void ForEachCandidateAlong(glm::vec3 origin, glm::vec3 direction, float maxDistance, float radius, Visit&& visit,
                               Stop&& stop);
    template <class Visit>
    void VisitAll(uint32_t stamp, Visit& visit);
    template <class Visit>
    void ForEachCellNear(glm::vec3 center, float radius, Visit&& visit) const;
    template <class Visit>
    void VisitCell(int32_t x, int32_t z, uint32_t stamp, Visit& visit);
    bool ClipToArea(glm::vec3 origin, glm::vec3 direction, const CellRect& area, float& enter, float& exit) const;
    struct CastHit {
        RaycastHit hit;
        uint64_t sequence = 0;
    };
    // Leaves the hits in `castScratch`, nearest first (ties in registration order).
    void Cast(const Ray& ray, float radius, float maxDistance, LayerMask mask, bool nearestOnly);
    bool IsQueryable(const Entry& entry, LayerMask mask) const;
    void CollectOverlaps(glm::vec3 center, float radius, LayerMask mask);
    void FindTriggerContacts(std::vector<Contact>& found);
    void DeliverTriggerEnter(const Contact& contact);

    float cellSize;
    double cellsPerUnit = 1.0 / kDefaultCellSize;
    std::vector<Entry> entries;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> dirtySlots;
    std::vector<uint32_t> largeSlots;
    std::vector<uint32_t> triggerSlots;  // the trigger pass starts from these only
    CellRect occupied;                   // the cells of the table: every cell ever used and a margin; it only grows
    // The slots binned in each cell of `occupied` (row by row in z): cell c holds cellSlots[cellStart[c] ..
    // cellStart[c + 1]). Laid out again by the next query after a collider changed cells.
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> cellFill;  // the layout's write position per cell
    std::vector<CellEntry> cellSlots;
    std::vector<CellEntry> looseEntries;  // binned into other cells since the layout, not in any cell yet
    size_t goneCopies = 0;                // in the cells since the layout
    std::vector<uint32_t> sharedStamps;   // per slot: the last sphere query that saw a collider binned in many cells
    uint64_t reservedCells = 0;           // the most cells the colliders in existence can span
    bool layoutStale = false;
    uint64_t nextSequence = 1;
    uint64_t seenMoves = UINT64_MAX;  // `Transform::WatchedChanges()` when the moved colliders were last looked for
    uint32_t stamp = 0;
    size_t count = 0;
    std::array<uint32_t, 32> ignoredLayers{};  // bit b of row a: layers a and b do not collide
    BodyLookup bodyLookup = nullptr;
    std::vector<std::pair<uint64_t, ColliderOverlap>> overlapScratch;  // OverlapSphere's sort buffer
    std::vector<CastHit> castScratch;                                  // the hits of the last cast
    std::vector<Contact> contacts;                                     // touching in the last trigger pass, sorted
    std::vector<Contact> touching, started, deliveringScratch;         // the trigger pass's working lists
    bool delivering = false;                                           // a trigger pass is delivering its contacts
};

}  // namespace citadel
