/*
 * Generates triangle lists for the primitive shapes and for meshes assembled from them. Solids
 * come either from corner and face lists or from a profile turned around the y axis, and both ways
 * end in the same triangle helper, which picks the normal. The flat shapes write their vertices
 * directly with a fixed normal. Vertices are not shared between triangles, so every three in a row
 * form one.
 */
#include "app/PrimitiveMesh.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace citadel {
namespace {

constexpr int kSides = 12;
// Must stay even: the capsule is split at the step where twice the step equals this number, the
// equator.
constexpr int kRoundSteps = 6;
// A ring is drawn as large as a tower's range, where twelve sides would show as corners.
constexpr int kRingSides = 40;
constexpr float kRingInner = 0.45f;

}  // namespace

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Build(const Mesh& mesh) {
    std::vector<Vertex> vertices;
    for (const Mesh::Part& part : mesh.parts) {
        // Normals go by the inverse transpose, so that a part scaled unevenly still faces the right way.
        const glm::mat3 normalTransform = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        // The fourth coordinate of 1 lets the part's translation move positions; normals use the
        // 3x3 part alone and are brought back to length 1. The part's transform needs an inverse,
        // so no axis may be scaled to zero.
        for (const Vertex& vertex : Build(part.shape))
            vertices.push_back({glm::vec3(part.transform * glm::vec4(vertex.position, 1.0f)),
                                glm::normalize(normalTransform * vertex.normal)});
    }
    return vertices;
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Build(_PrimitiveShape shape) {
    switch (shape) {
        case _PrimitiveShape::Cube:
            return Cube();
        case _PrimitiveShape::Sphere:
            return Lathe(RoundProfile(0.0f));
        case _PrimitiveShape::Cylinder:
            // The profile starts and ends on the axis, which closes the cylinder with a flat cap
            // at each end.
            return Lathe({{0.0f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}});
        case _PrimitiveShape::Capsule:
            return Lathe(RoundProfile(1.0f));
        case _PrimitiveShape::Cone:
            return Lathe({{0.0f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}});
        case _PrimitiveShape::Quad:
            return Quad();
        case _PrimitiveShape::Ring:
            return FlatRing();
        case _PrimitiveShape::Pyramid:
            return Pyramid();
        case _PrimitiveShape::Prism:
            return Prism();
        case _PrimitiveShape::Shadow:
            return Disc();
    }
    return Cube();
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Cube() {
    const float h = 0.5f;
    // Corners 0 to 3 go around the side at -z, and 4 to 7 repeat them at +z.
    return Polyhedron(
        {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}},
        {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}});
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Pyramid() {
    const float h = 0.5f;
    return Polyhedron({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, h, 0}},
                      {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}});
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Prism() {
    const float h = 0.5f;
    return Polyhedron({{-h, -h, -h}, {h, -h, -h}, {0, h, -h}, {-h, -h, h}, {h, -h, h}, {0, h, h}},
                      {{0, 1, 2}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}});
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Polyhedron(const std::vector<glm::vec3>& corners,
                                                             const std::vector<std::vector<int>>& faces) {
    std::vector<Vertex> vertices;
    const auto at = [&corners](int index) { return corners[static_cast<size_t>(index)]; };
    // Each face becomes a fan from its first corner: {0, 1, 2, 3} gives 0 1 2 and 0 2 3. This
    // holds only for convex faces.
    for (const std::vector<int>& face : faces)
        for (size_t i = 1; i + 1 < face.size(); ++i) AddTriangle(vertices, at(face[0]), at(face[i]), at(face[i + 1]));
    return vertices;
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Quad() {
    // The quad's plane passes through the origin, so the outward test in `AddTriangle` could not
    // choose a side; the normal is given here instead.
    const glm::vec3 normal{0.0f, 0.0f, -1.0f};
    const float h = 0.5f;
    return {{{-h, -h, 0}, normal}, {{h, -h, 0}, normal}, {{h, h, 0}, normal},
            {{-h, -h, 0}, normal}, {{h, h, 0}, normal},  {{-h, h, 0}, normal}};
}

// Flat and open in the middle, so it has no inside to point away from: every face looks up, the way it is seen.
std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::FlatRing() {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const auto at = [](float radius, int side) {
        const float angle = glm::two_pi<float>() * static_cast<float>(side) / kRingSides;
        return glm::vec3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    };
    std::vector<Vertex> vertices;
    for (int side = 0; side < kRingSides; ++side) {
        // The last side asks for side 40, a full turn, which lands on side 0 again and closes the
        // ring.
        const glm::vec3 outerA = at(0.5f, side), outerB = at(0.5f, side + 1);
        const glm::vec3 innerA = at(kRingInner, side), innerB = at(kRingInner, side + 1);
        for (const glm::vec3& corner : {outerA, outerB, innerB, outerA, innerB, innerA})
            vertices.push_back({corner, up});
    }
    return vertices;
}

// A fan around the centre, fine enough that its rim reads round when the shader fades it out there.
std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Disc() {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const auto at = [](int side) {
        const float angle = glm::two_pi<float>() * static_cast<float>(side) / kRingSides;
        return glm::vec3(0.5f * std::cos(angle), 0.0f, 0.5f * std::sin(angle));
    };
    std::vector<Vertex> vertices;
    for (int side = 0; side < kRingSides; ++side)
        for (const glm::vec3& corner : {glm::vec3(0.0f), at(side), at(side + 1)}) vertices.push_back({corner, up});
    return vertices;
}

std::vector<PrimitiveMesh::Vertex> PrimitiveMesh::Lathe(const std::vector<Ring>& profile) {
    std::vector<Vertex> vertices;
    const auto at = [](const Ring& ring, int side) {
        const float angle = glm::two_pi<float>() * static_cast<float>(side) / kSides;
        return glm::vec3(ring.radius * std::cos(angle), ring.y, ring.radius * std::sin(angle));
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int side = 0; side < kSides; ++side) {
            const glm::vec3 a = at(profile[i], side), b = at(profile[i], side + 1);
            const glm::vec3 c = at(profile[i + 1], side + 1), d = at(profile[i + 1], side);
            // Two triangles for each side between neighbouring rings. Where a ring has shrunk to a
            // pole, two of the four corners coincide, and one of the triangles has no area and is
            // dropped.
            AddTriangle(vertices, a, b, c);
            AddTriangle(vertices, a, c, d);
        }
    }
    return vertices;
}

std::vector<PrimitiveMesh::Ring> PrimitiveMesh::RoundProfile(float stretch) {
    std::vector<Ring> profile;
    for (int step = 0; step <= kRoundSteps; ++step) {
        const float angle = glm::pi<float>() * (static_cast<float>(step) / kRoundSteps - 0.5f);
        const float y = 0.5f * std::sin(angle);
        const float radius = 0.5f * std::cos(angle);
        const float shift = 0.5f * stretch;
        // A capsule gets its equator twice, at y = -0.5 and 0.5, and the band between them is the
        // straight wall. Without the lower copy the wall would slant in from radius 0.5 to 0.433
        // at y = -0.75.
        if (stretch > 0.0f && 2 * step == kRoundSteps) profile.push_back({radius, y - shift});
        profile.push_back({radius, y + (2 * step < kRoundSteps ? -shift : shift)});
    }
    return profile;
}

// Every shape is convex around its origin, so a face's normal points outwards when it points away from it;
// the winding does not matter and degenerate slivers at the poles are dropped.
void PrimitiveMesh::AddTriangle(std::vector<Vertex>& into, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 normal = glm::cross(b - a, c - a);
    // Tested against a small length, not zero, because the cosine at a pole comes out as a tiny
    // number. Shapes are built at unit size before any part is scaled, so small parts lose
    // nothing.
    if (glm::length(normal) < 1e-6f) return;
    normal = glm::normalize(normal);
    // The sum is three times the triangle's centre, and only the sign counts. Flipping leaves the
    // corners in their order, so the winding differs between shapes and must not be used for
    // culling.
    if (glm::dot(normal, a + b + c) < 0.0f) normal = -normal;
    into.push_back({a, normal});
    into.push_back({b, normal});
    into.push_back({c, normal});
}

}  // namespace citadel
