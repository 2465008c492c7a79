#include "platform/engine/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"

namespace citadel {
namespace {

// Beyond this many cells a collider is cheaper to check on every query than to bin (and re-bin as it moves).
constexpr uint64_t kMaxCellsPerCollider = 256;
// The cell table covers one rectangle of cells; a collider that would stretch it beyond this many cells (one far
// off the field) is checked on every query instead.
constexpr uint64_t kMaxTableCells = 1 << 18;
// The table grows by this many cells beyond what it must cover, so that creeps walking out of it rarely regrow it.
constexpr int32_t kTableMargin = 8;
// Cell coordinates are clamped here so that far-away or infinite bounds stay representable.
constexpr double kMaxCell = 1 << 30;
// Bins are padded by this much so that a shape touching a cell border is found from either side.
constexpr float kBinPadding = 1e-3f;
// A sweep wider than this many cells on each side of its path checks every collider instead of walking.
constexpr float kMaxWalkReach = 64;

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

PhysicsWorld::CellRect PhysicsWorld::CellRect::Everywhere() {
    constexpr auto far = static_cast<int32_t>(kMaxCell);
    return {-far, -far, far, far};
}

PhysicsWorld::CellRect PhysicsWorld::CellRect::Union(const CellRect& other) const {
    if (Count() == 0) return other;
    if (other.Count() == 0) return *this;
    return {std::min(x0, other.x0), std::min(z0, other.z0), std::max(x1, other.x1), std::max(z1, other.z1)};
}

PhysicsWorld::CellRect PhysicsWorld::CellRect::Intersect(const CellRect& other) const {
    return {std::max(x0, other.x0), std::max(z0, other.z0), std::min(x1, other.x1), std::min(z1, other.z1)};
}

uint64_t PhysicsWorld::CellRect::Count() const {
    if (x1 < x0 || z1 < z0) return 0;
    return static_cast<uint64_t>(int64_t{x1} - x0 + 1) * static_cast<uint64_t>(int64_t{z1} - z0 + 1);
}

PhysicsWorld::PhysicsWorld(float cellSize) : cellSize(kDefaultCellSize) { SetCellSize(cellSize); }

void PhysicsWorld::SetCellSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) {
        spdlog::warn("Physics cell size must be a positive number, got {}; keeping {}", size, cellSize);
        return;
    }
    for (uint32_t slot = 0; slot < entries.size(); ++slot)
        if (entries[slot].binned) Unbin(slot);
    cellSize = size;
    cellsPerUnit = 1.0 / static_cast<double>(size);
    occupied = {};
    cellStart.clear();
    layoutStale = true;
    for (uint32_t slot = 0; slot < entries.size(); ++slot)
        if (entries[slot].collider) MarkDirty(slot);
}

uint32_t PhysicsWorld::Add(Collider& collider) {
    KeepRoomForEveryCollider();
    uint32_t slot;
    if (freeSlots.empty()) {
        slot = static_cast<uint32_t>(entries.size());
        entries.emplace_back();
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    Entry& entry = entries[slot];
    entry = Entry{};
    entry.collider = &collider;
    entry.object = &collider.GetGameObject();
    entry.transform = &entry.object->GetTransform();
    entry.sequence = nextSequence++;
    ++count;
    KeepCellRoom(collider, collider.WorldShape());
    // Read lazily: a collider is often added first and given its size right after.
    MarkDirty(slot);
    return slot;
}

// The lists of the index and of its queries hold at most one element per collider, so room for every collider in
// existence is taken whenever there are more: a battle makes its pooled copies while it loads, and no list grows in
// its frames, however many of them come into play at once.
void PhysicsWorld::KeepRoomForEveryCollider() {
    const size_t needed = std::max(Collider::Existing(), entries.size() + 1);
    if (needed <= entries.capacity()) return;
    // Doubled, as colliders are mostly made and registered one by one.
    const size_t room = std::max(needed, 2 * entries.capacity());
    entries.reserve(room);
    freeSlots.reserve(room);
    dirtySlots.reserve(room);
    largeSlots.reserve(room);
    triggerSlots.reserve(room);
    overlapScratch.reserve(room);
    castScratch.reserve(room);
    sharedStamps.resize(room);
}

// The cells' list keeps room for the most cells each collider can span wherever it moves, taken as it is first
// registered (pooled copies register while the battle loads, are parked out of the index and binned only once in
// play), raised when a later shape needs more and kept until the collider goes.
void PhysicsWorld::KeepCellRoom(Collider& collider, const ColliderShape& shape) {
    const uint32_t most = MostCells(shape);
    if (most <= collider.reservedCells) return;
    reservedCells += most - collider.reservedCells;
    collider.reservedCells = most;
    if (reservedCells > cellSlots.capacity()) cellSlots.reserve(2 * reservedCells);
    const size_t looseRoom = LooseLimit(reservedCells) + 1;
    if (looseRoom > looseEntries.capacity()) looseEntries.reserve(2 * looseRoom);
}

void PhysicsWorld::Remove(uint32_t slot) {
    if (slot >= entries.size() || !entries[slot].collider) return;
    if (entries[slot].binned) Unbin(slot);
    SetTrigger(slot, false);
    entries[slot] = Entry{};
    freeSlots.push_back(slot);
    --count;
}

void PhysicsWorld::ForgetCellRoom(uint32_t cells) { reservedCells -= std::min<uint64_t>(cells, reservedCells); }

void PhysicsWorld::SetTrigger(uint32_t slot, bool trigger) {
    Entry& entry = entries[slot];
    if (entry.trigger == trigger) return;
    entry.trigger = trigger;
    if (trigger)
        triggerSlots.push_back(slot);
    else
        std::erase(triggerSlots, slot);
}

void PhysicsWorld::MarkDirty(uint32_t slot) {
    Entry& entry = entries[slot];
    if (entry.dirty) return;
    entry.dirty = true;
    dirtySlots.push_back(slot);
}

void PhysicsWorld::MarkBodyStale(uint32_t slot) {
    entries[slot].bodyStale = true;
    MarkDirty(slot);
}

void PhysicsWorld::Refresh() {
    if (seenMoves != Transform::WatchedChanges()) {
        seenMoves = Transform::WatchedChanges();
        RefreshMoved();
    }
    for (uint32_t slot : dirtySlots) {
        const Entry& entry = entries[slot];
        if (entry.collider && entry.dirty) RefreshEntry(slot);  // else removed, or its slot reused and refreshed
    }
    dirtySlots.clear();
    if (layoutStale) LayOutCells();
}

// A collider moved when its transform's world values are not those its copies were made from. A battle moves
// thousands of colliders every step: one pass over the entries, asking for each transform and collider a few
// entries ahead, waits far less for memory than a call from every move into the index did.
void PhysicsWorld::RefreshMoved() {
    constexpr size_t kAhead = 8;
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        if (slot + kAhead < entries.size()) {
            const Entry& ahead = entries[slot + kAhead];
            __builtin_prefetch(ahead.transform);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.transform) + 64);
            __builtin_prefetch(ahead.collider);
            // Its copy in the cells is rewritten if it moved, and the cells' list is too large to stay cached.
            if (ahead.copy < cellSlots.size()) __builtin_prefetch(&cellSlots[ahead.copy], 1);
        }
        const Entry& entry = entries[slot];
        if (!entry.collider || entry.dirty) continue;  // the dirty ones are refreshed next
        if (entry.transform->WorldVersion() != entry.worldVersion) RefreshEntry(static_cast<uint32_t>(slot));
    }
}

void PhysicsWorld::RefreshEntry(uint32_t slot) {
    Entry& entry = entries[slot];
    entry.dirty = false;
    const ColliderShape shape = entry.collider->WorldShape();
    const CellRect rect = RectOf(shape.boundsMin, shape.boundsMax);
    const bool large = IsLarge(shape, rect);
    const bool sameBins = entry.binned && entry.large == large &&
                          (large || (rect.x0 == entry.cells.x0 && rect.z0 == entry.cells.z0 &&
                                     rect.x1 == entry.cells.x1 && rect.z1 == entry.cells.z1));
    entry.shape = shape;
    entry.position = entry.transform->GetPosition();
    entry.worldVersion = entry.transform->WorldVersion();
    if (entry.bodyStale) entry.body = bodyLookup ? bodyLookup(*entry.object) : nullptr;
    entry.bodyStale = false;
    SetTrigger(slot, entry.collider->isTrigger);
    if (sameBins) {  // most moves stay inside the same cells
        if (!large && !layoutStale) RepackInPlace(slot);
        return;
    }
    if (entry.binned) Unbin(slot);
    Bin(slot);
}

PhysicsWorld::CellEntry PhysicsWorld::PackedOf(uint32_t slot) const {
    const Entry& entry = entries[slot];
    const ColliderShape& shape = entry.shape;
    CellEntry packed;
    packed.slot = slot;
    packed.sequence = entry.sequence;
    packed.object = entry.object;
    packed.overlap = {entry.collider, entry.body, entry.position};
    packed.shared = entry.cells.Count() > 1;
    if (shape.kind == ColliderShape::_Kind::Box) {
        packed.centre = shape.center;
        packed.reach = glm::length(shape.halfExtents);
    } else {
        packed.centre = (shape.a + shape.b) * 0.5f;
        packed.reach = glm::distance(shape.a, shape.b) * 0.5f + shape.radius;
        packed.sphere = shape.a == shape.b;
    }
    // Rounding must never leave a touching shape outside its enclosing sphere.
    if (!packed.sphere) packed.reach = packed.reach * (1 + 1e-5f) + kBinPadding;
    return packed;
}

// A collider that moved within its cells: its copies are rewritten where they lie. Most colliders lie in one
// cell, and the layout noted where.
void PhysicsWorld::RepackInPlace(uint32_t slot) {
    const Entry& entry = entries[slot];
    const CellEntry packed = PackedOf(slot);
    if (entry.loose != kNotLoose) {
        looseEntries[entry.loose] = packed;
        return;
    }
    if (entry.cells.Count() == 1) {
        cellSlots[entry.copy] = packed;
        return;
    }
    ForEachCellOf(entry.cells, [&](size_t cell) {
        for (uint32_t i = cellStart[cell]; i < cellStart[cell + 1]; ++i)
            if (cellSlots[i].slot == slot && !cellSlots[i].gone) {
                cellSlots[i] = packed;
                return;
            }
    });
}

void PhysicsWorld::MarkCopiesGone(uint32_t slot) {
    ForEachCellOf(entries[slot].cells, [&](size_t cell) {
        for (uint32_t i = cellStart[cell]; i < cellStart[cell + 1]; ++i)
            if (cellSlots[i].slot == slot && !cellSlots[i].gone) {
                cellSlots[i].gone = true;
                ++goneCopies;
                return;
            }
    });
}

void PhysicsWorld::RemoveLoose(uint32_t slot) {
    const uint32_t index = std::exchange(entries[slot].loose, kNotLoose);
    if (index + 1 != looseEntries.size()) {
        looseEntries[index] = looseEntries.back();
        entries[looseEntries[index].slot].loose = index;
    }
    looseEntries.pop_back();
}

// Every query reads the whole loose list, so it stays short beside what the cells hold.
size_t PhysicsWorld::LooseLimit(size_t cellCopies) { return 32 + cellCopies / 32; }

// The cells hold their colliders in one list, cell after cell: a query reads each cell's colliders from one run of
// memory, and the whole layout is rebuilt in two passes over the colliders whenever one of them changed cells
// (walkers cross cells every step, so re-binning one by one would cost as much). The list never grows beyond the
// room reserved for what the colliders can span, so a battle that keeps its colliders never allocates here.
void PhysicsWorld::LayOutCells() {
    layoutStale = false;
    for (const CellEntry& packed : looseEntries) entries[packed.slot].loose = kNotLoose;
    looseEntries.clear();
    goneCopies = 0;
    const auto cells = static_cast<size_t>(occupied.Count());
    cellStart.assign(cells + 1, 0);
    for (const Entry& entry : entries)
        if (entry.binned && !entry.large) ForEachCellOf(entry.cells, [&](size_t cell) { ++cellStart[cell + 1]; });
    for (size_t cell = 0; cell < cells; ++cell) cellStart[cell + 1] += cellStart[cell];
    cellFill.assign(cellStart.begin(), cellStart.end() - 1);
    cellSlots.resize(cellStart.back());
    for (uint32_t slot = 0; slot < entries.size(); ++slot) {
        Entry& entry = entries[slot];
        if (!entry.binned || entry.large) continue;
        const CellEntry packed = PackedOf(slot);
        entry.copy = cellFill[CellIndex(entry.cells.x0, entry.cells.z0)];
        ForEachCellOf(entry.cells, [&](size_t cell) { cellSlots[cellFill[cell]++] = packed; });
    }
}

template <class Visit>
void PhysicsWorld::ForEachCellOf(const CellRect& rect, Visit&& visit) const {
    for (int32_t z = rect.z0; z <= rect.z1; ++z) {
        const size_t row = CellIndex(rect.x0, z);
        for (int32_t x = rect.x0; x <= rect.x1; ++x) visit(row + static_cast<size_t>(x - rect.x0));
    }
}

std::span<const PhysicsWorld::CellEntry> PhysicsWorld::CellSlots(size_t cell) const {
    return {cellSlots.data() + cellStart[cell], cellStart[cell + 1] - cellStart[cell]};
}

// The most cells a collider with these bounds can span wherever it moves: one more per axis than it covers.
uint32_t PhysicsWorld::MostCells(const ColliderShape& shape) const {
    const auto across = [&](float low, float high) {
        return static_cast<uint32_t>(std::floor((high - low + 2 * kBinPadding) / cellSize)) + 2;
    };
    const uint64_t most =
        uint64_t{across(shape.boundsMin.x, shape.boundsMax.x)} * across(shape.boundsMin.z, shape.boundsMax.z);
    return static_cast<uint32_t>(std::min<uint64_t>(most, kMaxCellsPerCollider * 4));
}

void PhysicsWorld::Bin(uint32_t slot) {
    Entry& entry = entries[slot];
    const CellRect rect = RectOf(entry.shape.boundsMin, entry.shape.boundsMax);
    entry.binned = true;
    entry.large = IsLarge(entry.shape, rect);
    if (entry.large) {
        largeSlots.push_back(slot);
        return;
    }
    entry.cells = rect;
    if (occupied.Intersect(rect).Count() != rect.Count()) GrowTable(rect);
    KeepCellRoom(*entry.collider, entry.shape);
    if (layoutStale) return;
    entry.loose = static_cast<uint32_t>(looseEntries.size());
    looseEntries.push_back(PackedOf(slot));
    if (looseEntries.size() > LooseLimit(cellSlots.size())) layoutStale = true;
}

bool PhysicsWorld::IsLarge(const ColliderShape& shape, const CellRect& rect) const {
    return !IsFinite(shape.boundsMin) || !IsFinite(shape.boundsMax) || rect.Count() > kMaxCellsPerCollider ||
           occupied.Union(rect).Count() > kMaxTableCells;
}

// Widens the table to a rectangle that also covers `rect`, with a margin where the limit allows it.
void PhysicsWorld::GrowTable(const CellRect& rect) {
    const CellRect needed = occupied.Union(rect);
    CellRect grown{needed.x0 - kTableMargin, needed.z0 - kTableMargin, needed.x1 + kTableMargin,
                   needed.z1 + kTableMargin};
    if (grown.Count() > kMaxTableCells) grown = needed;
    occupied = grown;
    layoutStale = true;
}

size_t PhysicsWorld::CellIndex(int32_t x, int32_t z) const {
    const auto width = static_cast<size_t>(int64_t{occupied.x1} - occupied.x0 + 1);
    return static_cast<size_t>(z - occupied.z0) * width + static_cast<size_t>(x - occupied.x0);
}

void PhysicsWorld::Unbin(uint32_t slot) {
    Entry& entry = entries[slot];
    entry.binned = false;
    if (entry.large) {
        std::erase(largeSlots, slot);
        return;
    }
    if (layoutStale) return;
    if (entry.loose != kNotLoose) {
        RemoveLoose(slot);
        return;
    }
    MarkCopiesGone(slot);
    if (goneCopies > cellSlots.size() / 4) layoutStale = true;
}

int32_t PhysicsWorld::CellOf(float coordinate) const {
    // A product instead of a quotient: every moved collider's cells are found anew each step. The bins are padded
    // far beyond the product's rounding, so a shape on a border is still found from both sides.
    const double cell = std::floor(static_cast<double>(coordinate) * cellsPerUnit);
    return static_cast<int32_t>(std::clamp(cell, -kMaxCell, kMaxCell));  // NaN never reaches here
}

PhysicsWorld::CellRect PhysicsWorld::RectOf(glm::vec3 boundsMin, glm::vec3 boundsMax) const {
    if (std::isnan(boundsMin.x) || std::isnan(boundsMin.z) || std::isnan(boundsMax.x) || std::isnan(boundsMax.z))
        return {};
    return {CellOf(boundsMin.x - kBinPadding), CellOf(boundsMin.z - kBinPadding), CellOf(boundsMax.x + kBinPadding),
            CellOf(boundsMax.z + kBinPadding)};
}

uint32_t PhysicsWorld::NextStamp() {
    if (++stamp == 0) {  // wrapped: forget every old visit
        for (Entry& entry : entries) entry.stamp = 0;
        std::fill(sharedStamps.begin(), sharedStamps.end(), 0);
        stamp = 1;
    }
    return stamp;
}

// The colliders no cell holds: the large ones and those binned since the layout.
template <class Visit>
void PhysicsWorld::VisitUnlaid(uint32_t visitStamp, Visit& visit) {
    for (uint32_t slot : largeSlots) {
        entries[slot].stamp = visitStamp;
        visit(entries[slot]);
    }
    for (const CellEntry& packed : looseEntries) {
        Entry& entry = entries[packed.slot];
        entry.stamp = visitStamp;
        visit(entry);
    }
}

template <class Visit>
void PhysicsWorld::VisitCell(int32_t x, int32_t z, uint32_t visitStamp, Visit& visit) {
    if (!occupied.Contains(x, z)) return;
    for (const CellEntry& packed : CellSlots(CellIndex(x, z))) {
        Entry& entry = entries[packed.slot];
        if (packed.gone || entry.stamp == visitStamp) continue;
        entry.stamp = visitStamp;
        visit(entry);
    }
}

// Visits every collider binned in `rect` (and every large one) once. The rect is clipped to the table first, so an
// unlimited radius costs no more than a full scan.
template <class Visit>
void PhysicsWorld::ForEachCandidate(const CellRect& rect, Visit&& visit) {
    const uint32_t visitStamp = NextStamp();
    VisitUnlaid(visitStamp, visit);
    const CellRect clipped = rect.Intersect(occupied);
    if (clipped.Count() == 0) return;
    for (int32_t z = clipped.z0; z <= clipped.z1; ++z) {
        const size_t row = CellIndex(clipped.x0, z);
        for (int32_t x = clipped.x0; x <= clipped.x1; ++x)
            for (const CellEntry& packed : CellSlots(row + static_cast<size_t>(x - clipped.x0))) {
                Entry& entry = entries[packed.slot];
                if (packed.gone || entry.stamp == visitStamp) continue;
                entry.stamp = visitStamp;
                visit(entry);
            }
    }
}

template <class Visit>
void PhysicsWorld::VisitAll(uint32_t visitStamp, Visit& visit) {
    for (const CellEntry& packed : cellSlots) {
        Entry& entry = entries[packed.slot];
        if (packed.gone || entry.stamp == visitStamp) continue;
        entry.stamp = visitStamp;
        visit(entry);
    }
}

// Narrows [enter, exit] to the part of the path over `area`; false when the path never crosses it.
bool PhysicsWorld::ClipToArea(glm::vec3 origin, glm::vec3 direction, const CellRect& area, float& enter,
                              float& exit) const {
    const int axes[2] = {0, 2};
    const int32_t lows[2] = {area.x0, area.z0}, highs[2] = {area.x1, area.z1};
    for (int i = 0; i < 2; ++i) {
        const float o = origin[axes[i]], d = direction[axes[i]];
        const float lo = static_cast<float>(lows[i]) * cellSize, hi = static_cast<float>(highs[i] + 1) * cellSize;
        if (std::abs(d) < 1e-12f) {
            if (o < lo || o > hi) return false;
            continue;
        }
        float t1 = (lo - o) / d, t2 = (hi - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
    }
    return enter <= exit;
}

// Walks the cells under the swept path front to back (a grid walk over x, z), visiting each cell's neighbours
// within `radius` as well. `stop(distance)` is asked before each cell with the distance at which the path enters
// it, so a nearest-hit search ends once nothing further can be nearer.
template <class Visit, class Stop>
void PhysicsWorld::ForEachCandidateAlong(glm::vec3 origin, glm::vec3 direction, float maxDistance, float radius,
                                         Visit&& visit, Stop&& stop) {
    if (radius / cellSize > kMaxWalkReach) return ForEachCandidate(CellRect::Everywhere(), visit);
    const uint32_t visitStamp = NextStamp();
    VisitUnlaid(visitStamp, visit);
    if (occupied.Count() == 0) return;
    const auto reach = static_cast<int32_t>(std::ceil(radius / cellSize));
    const CellRect area{occupied.x0 - reach, occupied.z0 - reach, occupied.x1 + reach, occupied.z1 + reach};
    float enter = 0, exit = maxDistance;
    if (!ClipToArea(origin, direction, area, enter, exit)) return;
    // A path longer than the table has cells scans the table instead.
    const float across = std::abs(direction.x) + std::abs(direction.z);
    const float pathCells = across > 0 ? (exit - enter) * across / cellSize + 2 : 1;
    if (!(pathCells <= static_cast<float>(occupied.Count()))) return VisitAll(visitStamp, visit);
    const glm::vec3 start = origin + direction * enter;
    int32_t cx = std::clamp(CellOf(start.x), area.x0, area.x1), cz = std::clamp(CellOf(start.z), area.z0, area.z1);
    const int32_t stepX = direction.x > 0 ? 1 : -1, stepZ = direction.z > 0 ? 1 : -1;
    auto nextBorder = [&](int32_t cell, int32_t step, float o, float d) {
        if (std::abs(d) < 1e-12f) return std::numeric_limits<float>::infinity();
        return (static_cast<float>(cell + (step > 0 ? 1 : 0)) * cellSize - o) / d;
    };
    float borderX = nextBorder(cx, stepX, origin.x, direction.x);
    float borderZ = nextBorder(cz, stepZ, origin.z, direction.z);
    const float deltaX = std::abs(direction.x) < 1e-12f ? borderX : cellSize / std::abs(direction.x);
    const float deltaZ = std::abs(direction.z) < 1e-12f ? borderZ : cellSize / std::abs(direction.z);
    float cellEnter = enter;
    while (area.Contains(cx, cz) && !stop(cellEnter)) {
        for (int32_t x = cx - reach; x <= cx + reach; ++x)
            for (int32_t z = cz - reach; z <= cz + reach; ++z) VisitCell(x, z, visitStamp, visit);
        cellEnter = std::min(borderX, borderZ);
        if (!(cellEnter <= exit) || std::isinf(cellEnter)) return;  // a vertical path has a single column
        if (borderX < borderZ) {
            cx += stepX;
            borderX += deltaX;
        } else {
            cz += stepZ;
            borderZ += deltaZ;
        }
    }
}

bool PhysicsWorld::IsQueryable(const Entry& entry, LayerMask mask) const {
    return entry.collider && mask.Contains(entry.collider->GetGameObject().layer);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask) {
    std::vector<Collider*> colliders;
    OverlapSphere(center, radius, mask, colliders);
    return colliders;
}

// Visits the cells of the table that lie within `radius` of `center` over the ground: a shape overlapping the
// sphere has its point nearest the centre in one of them. Row by row, only the span of cells the circle reaches.
template <class Visit>
void PhysicsWorld::ForEachCellNear(glm::vec3 center, float radius, Visit&& visit) const {
    const float reach = radius + kBinPadding;
    const CellRect rows = RectOf(center - reach, center + reach).Intersect(occupied);
    for (int32_t z = rows.z0; z <= rows.z1; ++z) {
        const float low = static_cast<float>(z) * cellSize, high = low + cellSize;
        const float across = std::max({0.0f, low - center.z, center.z - high});
        if (across > reach) continue;
        const float half = std::sqrt(reach * reach - across * across);
        const int32_t x0 = std::max(rows.x0, CellOf(center.x - half)), x1 = std::min(rows.x1, CellOf(center.x + half));
        if (x0 > x1) continue;
        const size_t row = CellIndex(x0, z);
        for (size_t cell = row; cell <= row + static_cast<size_t>(x1 - x0); ++cell) visit(CellSlots(cell));
    }
}

void PhysicsWorld::SetBodyLookup(BodyLookup lookup) {
    bodyLookup = lookup;
    for (uint32_t slot = 0; slot < entries.size(); ++slot)
        if (entries[slot].collider) MarkBodyStale(slot);
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<Collider*>& into) {
    into.clear();
    KeepRoomForEveryCollider(into);
    CollectOverlaps(center, radius, mask);
    for (const auto& [sequence, overlap] : overlapScratch) into.push_back(overlap.collider);
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask, std::vector<ColliderOverlap>& into) {
    into.clear();
    KeepRoomForEveryCollider(into);
    CollectOverlaps(center, radius, mask);
    for (const auto& [sequence, overlap] : overlapScratch) into.push_back(overlap);
}

// Leaves the overlaps in `overlapScratch`, in registration order. Sorted by a copy of the sequence: the entries
// themselves lie scattered in memory. The buffer is kept between queries: towers scan many times a second and
// growing a fresh one each time is most of the cost.
void PhysicsWorld::CollectOverlaps(glm::vec3 center, float radius, LayerMask mask) {
    std::vector<std::pair<uint64_t, ColliderOverlap>>& found = overlapScratch;
    found.clear();
    if (!IsFinite(center) || !(radius >= 0)) return;
    Refresh();
    for (uint32_t slot : largeSlots) {
        const Entry& entry = entries[slot];
        if (entry.shape.OverlapsSphere(center, radius) && IsQueryable(entry, mask))
            found.push_back({entry.sequence, {entry.collider, entry.body, entry.position}});
    }
    const uint32_t visitStamp = NextStamp();
    auto test = [&](const CellEntry& packed) {
        const glm::vec3 offset = center - packed.centre;
        const float touch = packed.reach + radius;
        if (glm::dot(offset, offset) > touch * touch) return;
        if (!packed.sphere && !entries[packed.slot].shape.OverlapsSphere(center, radius)) return;
        // The layer is read only for overlaps, and through the object alone.
        if (mask.Contains(packed.object->layer)) found.emplace_back(packed.sequence, packed.overlap);
    };
    for (const CellEntry& packed : looseEntries) test(packed);
    ForEachCellNear(center, radius, [&](std::span<const CellEntry> cell) {
        for (const CellEntry& packed : cell) {
            if (packed.gone) continue;
            if (packed.shared) {
                if (sharedStamps[packed.slot] == visitStamp) continue;
                sharedStamps[packed.slot] = visitStamp;
            }
            test(packed);
        }
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void PhysicsWorld::Cast(const Ray& ray, float radius, float maxDistance, LayerMask mask, bool nearestOnly) {
    std::vector<CastHit>& found = castScratch;
    found.clear();
    const float length = glm::length(ray.direction);
    if (!IsFinite(ray.origin) || !(length > 0) || !std::isfinite(length) || !(maxDistance >= 0) || !(radius >= 0))
        return;
    const glm::vec3 direction = ray.direction / length;
    Refresh();
    float nearest = std::numeric_limits<float>::infinity();
    auto visit = [&](const Entry& entry) {
        if (!IsQueryable(entry, mask)) return;
        auto cast = entry.shape.Cast(ray.origin, direction, radius);
        if (!cast || cast->distance > maxDistance) return;
        found.push_back({{entry.collider, cast->point, cast->normal, cast->distance}, entry.sequence});
        nearest = std::min(nearest, cast->distance);
    };
    // Ties at the nearest distance may still lie in the next cell, hence strictly greater.
    auto stop = [&](float cellEnter) { return nearestOnly && cellEnter > nearest; };
    ForEachCandidateAlong(ray.origin, direction, maxDistance, radius, visit, stop);
    std::sort(found.begin(), found.end(), [](const CastHit& a, const CastHit& b) {
        return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.sequence < b.sequence;
    });
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit) {
    return SphereCast(ray, 0.0f, maxDistance, mask, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) {
    Cast(ray, 0.0f, maxDistance, mask, false);
    std::vector<RaycastHit> hits;
    hits.reserve(castScratch.size());
    for (const CastHit& found : castScratch) hits.push_back(found.hit);
    return hits;
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask mask, RaycastHit& hit) {
    Cast(ray, radius, maxDistance, mask, true);
    if (castScratch.empty()) return false;
    hit = castScratch.front().hit;
    return true;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!LayerMask::IsLayer(a) || !LayerMask::IsLayer(b)) {
        spdlog::warn("IgnoreLayerCollision: layers must be 0..31, got {} and {}", a, b);
        return;
    }
    if (ignore) {
        ignoredLayers[a] |= 1u << b;
        ignoredLayers[b] |= 1u << a;
    } else {
        ignoredLayers[a] &= ~(1u << b);
        ignoredLayers[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return LayerMask::IsLayer(a) && LayerMask::IsLayer(b) && (ignoredLayers[a] >> b & 1u) != 0;
}

void PhysicsWorld::FindTriggerContacts(std::vector<Contact>& found) {
    found.clear();
    for (uint32_t slot : triggerSlots) {
        const Entry& trigger = entries[slot];
        const GameObject& object = trigger.collider->GetGameObject();
        const CellRect rect = trigger.large ? CellRect::Everywhere() : trigger.cells;
        ForEachCandidate(rect, [&](const Entry& other) {
            if (!other.collider || &other == &trigger) return;
            // Two triggers find each other twice; the older one reports the pair.
            if (other.trigger && other.sequence < trigger.sequence) return;
            const GameObject& otherObject = other.collider->GetGameObject();
            if (&otherObject == &object || GetIgnoreLayerCollision(object.layer, otherObject.layer)) return;
            if (!trigger.shape.BoundsOverlap(other.shape) || !trigger.shape.Overlaps(other.shape)) return;
            const bool triggerFirst = trigger.sequence < other.sequence;
            const Entry& first = triggerFirst ? trigger : other;
            const Entry& second = triggerFirst ? other : trigger;
            found.push_back({first.sequence, second.sequence, first.collider, second.collider});
        });
    }
    std::sort(found.begin(), found.end());
}

namespace {
// Sends one contact to every enabled component of `object`; a handler may destroy either side.
void SendTriggerEnter(const Ref<Collider>& self, const Ref<Collider>& other) {
    Collider* collider = self.Get();
    if (!collider || !collider->IsActiveAndEnabled()) return;  // an earlier handler turned it off
    Ref<GameObject> object(&collider->GetGameObject());
    for (size_t i = 0; object && i < object->Components().size(); ++i) {
        Component& component = *object->Components()[i];
        Collider* touched = other.Get();
        if (!touched || !touched->IsActiveAndEnabled()) return;
        if (component.IsActiveAndEnabled()) component.OnTriggerEnter(*touched);
    }
}
}  // namespace

void PhysicsWorld::DeliverTriggerEnter(const Contact& contact) {
    SendTriggerEnter(contact.firstCollider, contact.secondCollider);
    SendTriggerEnter(contact.secondCollider, contact.firstCollider);
}

void PhysicsWorld::RunTriggerPass() {
    Refresh();
    FindTriggerContacts(touching);
    started.clear();
    std::set_difference(touching.begin(), touching.end(), contacts.begin(), contacts.end(),
                        std::back_inserter(started));
    // Stored before delivering: handlers may run queries or even step physics themselves. The lists trade places
    // so that each keeps its memory from pass to pass.
    contacts.swap(touching);
    // Delivered from a list of their own: a handler that steps physics refills `started`, and a pass run inside
    // a handler delivers from a list of its own too.
    std::vector<Contact> nested;
    std::vector<Contact>& list = delivering ? nested : deliveringScratch;
    list.assign(started.begin(), started.end());
    const bool outer = !std::exchange(delivering, true);
    for (const Contact& contact : list) DeliverTriggerEnter(contact);
    if (outer) delivering = false;
}

}  // namespace citadel
