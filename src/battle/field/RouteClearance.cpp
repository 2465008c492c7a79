/*
 * Decides whether straight walks over a platform's grid come too near to blocked cells. Positions
 * are first converted to cell units, where a cell's centre has whole-number coordinates and its
 * edges lie 0.5 to either side. The public tests then rest on one comparison of a segment with a
 * square, in which a gap of exactly the clearance still counts as clear.
 */
#include "battle/field/RouteClearance.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace citadel {

namespace {

constexpr float kHalfCell = 0.5f;

float PointToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment: for p (3, 1), a (0, 0), b (2, 0), t is 6 /
    // 4 = 1.5, cut to 1, and the distance is measured from b. A zero-length segment would divide
    // by zero, so it is treated as the point a.
    const float t = lengthSquared > 0 ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

float PointToCell(glm::vec2 p, glm::vec2 cell) {
    // Only the overshoot past the edge counts on each axis, and inside the cell it is 0. An offset
    // of (0.8, 0.2) from the centre gives (0.3, 0), a distance of 0.3.
    return glm::length(glm::max(glm::abs(p - cell) - kHalfCell, glm::vec2(0.0f)));
}

// Clips the segment against the cell's slabs; it crosses the cell when some part survives.
bool SegmentCrossesCell(glm::vec2 a, glm::vec2 b, glm::vec2 cell) {
    float enter = 0;
    float leave = 1;
    const glm::vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        const float low = cell[axis] - kHalfCell - a[axis];
        const float high = cell[axis] + kHalfCell - a[axis];
        // Parallel to this slab, the segment is either within it along its whole length or misses
        // the cell; dividing by `d` is not possible here.
        if (d[axis] == 0) {
            if (low > 0 || high < 0) return false;
            continue;
        }
        float t0 = low / d[axis];
        float t1 = high / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// Outside the cell, the nearest points of a segment and a square are an end of one and a point of the other.
bool SegmentNearCell(glm::vec2 a, glm::vec2 b, glm::vec2 cell, float clearance) {
    if (SegmentCrossesCell(a, b, cell)) return true;
    if (PointToCell(a, cell) < clearance || PointToCell(b, cell) < clearance) return true;
    // Catches a segment that passes close to a corner while both its ends are far from the cell.
    for (const glm::vec2 corner : {glm::vec2(-kHalfCell, -kHalfCell), glm::vec2(kHalfCell, -kHalfCell),
                                   glm::vec2(-kHalfCell, kHalfCell), glm::vec2(kHalfCell, kHalfCell)})
        if (PointToSegment(cell + corner, a, b) < clearance) return true;
    return false;
}

glm::vec2 CellOf(const GridLayout& grid, int nodeID) {
    // IDs run along x first: with 10 cells in x, ID 23 is cell (3, 2).
    return {static_cast<float>(nodeID % grid.cellsX), static_cast<float>(nodeID / grid.cellsX)};
}

bool InGraph(const NodeGraph& graph, int nodeID) { return nodeID >= 0 && static_cast<size_t>(nodeID) < graph.size(); }

}  // namespace

bool RouteClearance::IsSegmentClear(const NodeGraph& graph, glm::vec3 a, glm::vec3 b, int extraBlocked) {
    const GridLayout& grid = graph.grid;
    if (!grid.IsGrid()) return true;
    const glm::vec2 from = grid.ToCells(a);
    const glm::vec2 to = grid.ToCells(b);
    // Half a cell plus the clearance, 0.875, bounds which centres can matter. A segment from x = 2
    // to x = 4 spans 1.125 to 4.875, so only columns 2 to 4 are tested.
    const float reach = kHalfCell + kClearanceShare;
    const glm::vec2 low = glm::min(from, to) - reach;
    const glm::vec2 high = glm::max(from, to) + reach;
    const int x0 = std::max(0, static_cast<int>(std::ceil(low.x)));
    const int x1 = std::min(grid.cellsX - 1, static_cast<int>(std::floor(high.x)));
    const int z0 = std::max(0, static_cast<int>(std::ceil(low.y)));
    const int z1 = std::min(grid.cellsZ - 1, static_cast<int>(std::floor(high.y)));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const int id = grid.Index(x, z);
            if (static_cast<size_t>(id) >= graph.size()) continue;
            if (graph[static_cast<size_t>(id)].walkable && id != extraBlocked) continue;
            if (SegmentNearCell(from, to, {static_cast<float>(x), static_cast<float>(z)}, kClearanceShare))
                return false;
        }
    }
    return true;
}

bool RouteClearance::IsSegmentClearOf(const NodeGraph& graph, glm::vec3 a, glm::vec3 b, int nodeID) {
    const GridLayout& grid = graph.grid;
    if (!grid.IsGrid() || !InGraph(graph, nodeID)) return true;
    return !SegmentNearCell(grid.ToCells(a), grid.ToCells(b), CellOf(grid, nodeID), kClearanceShare);
}

bool RouteClearance::IsRouteClearOf(const NodeGraph& graph, glm::vec3 from, const std::vector<glm::vec3>& route,
                                    size_t next, int nodeID) {
    // With `next` at or past the end no leg is left to walk, and the route counts as clear.
    for (size_t i = next; i < route.size(); ++i) {
        if (!IsSegmentClearOf(graph, from, route[i], nodeID)) return false;
        from = route[i];
    }
    return true;
}

}  // namespace citadel
