#include "app/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace citadel {
namespace {

struct ShapeCase {
    _PrimitiveShape shape;
    glm::vec3 min, max;
    glm::vec3 facing{0.0f};  // the one normal of a flat shape; zero for a solid, whose normals point outwards
};

const ShapeCase kShapes[] = {
    {_PrimitiveShape::Cube, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {_PrimitiveShape::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {_PrimitiveShape::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {_PrimitiveShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {_PrimitiveShape::Cone, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {_PrimitiveShape::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    {_PrimitiveShape::Ring, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {0.0f, 1.0f, 0.0f}},
    {_PrimitiveShape::Pyramid, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {_PrimitiveShape::Prism, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {_PrimitiveShape::Shadow, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {0.0f, 1.0f, 0.0f}},
};

bool IsSolid(const ShapeCase& c) { return c.facing == glm::vec3(0.0f); }

glm::vec3 Centre(const std::vector<PrimitiveMesh::Vertex>& vertices, size_t first) {
    return (vertices[first].position + vertices[first + 1].position + vertices[first + 2].position) / 3.0f;
}

// Every shape is whole triangles whose normals are unit length and point away from the centre (or the way a flat
// shape faces), within the size the scenes are authored for.
TEST(PrimitiveMeshTest, ShapesHaveOutwardFaceNormalsAndTheirAuthoredSize) {
    ASSERT_EQ(std::size(kShapes), EnumNames(_PrimitiveShape{}).size()) << "a shape without a case";
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(EnumNames(c.shape)[static_cast<size_t>(c.shape)]);
        const std::vector<PrimitiveMesh::Vertex> vertices = PrimitiveMesh::Build(c.shape);
        ASSERT_FALSE(vertices.empty());
        EXPECT_EQ(vertices.size() % 3, 0u);
        for (size_t i = 0; i < vertices.size(); i += 3) {
            EXPECT_NEAR(glm::length(vertices[i].normal), 1.0f, 1e-5f);
            if (IsSolid(c)) {
                EXPECT_GT(glm::dot(vertices[i].normal, Centre(vertices, i)), 0.0f);
            } else {
                EXPECT_EQ(vertices[i].normal, c.facing);
            }
        }
        glm::vec3 low(1e9f), high(-1e9f);
        for (const PrimitiveMesh::Vertex& vertex : vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(low[axis], c.min[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(high[axis], c.max[axis], 1e-5f) << "axis " << axis;
        }
    }
}

// A closed surface's face areas, each along its outward normal, add up to nothing: a missing or doubled face, or
// one turned the wrong way, leaves a remainder.
TEST(PrimitiveMeshTest, SolidsAreClosed) {
    for (const ShapeCase& c : kShapes) {
        if (!IsSolid(c)) continue;
        SCOPED_TRACE(EnumNames(c.shape)[static_cast<size_t>(c.shape)]);
        const std::vector<PrimitiveMesh::Vertex> vertices = PrimitiveMesh::Build(c.shape);
        glm::vec3 sum(0.0f);
        for (size_t i = 0; i < vertices.size(); i += 3) {
            const glm::vec3 a = vertices[i].position, b = vertices[i + 1].position, c3 = vertices[i + 2].position;
            sum += vertices[i].normal * 0.5f * glm::length(glm::cross(b - a, c3 - a));
        }
        EXPECT_LT(glm::length(sum), 1e-4f);
    }
}

// A range ring is a band, not a disc: every corner lies on the outer edge or on the hole's, 0.9 of it.
TEST(PrimitiveMeshTest, TheRingIsABandAroundAHole) {
    float area = 0.0f;
    const std::vector<PrimitiveMesh::Vertex> vertices = PrimitiveMesh::Build(_PrimitiveShape::Ring);
    for (size_t i = 0; i < vertices.size(); i += 3) {
        for (size_t k = i; k < i + 3; ++k) {
            const float radius = glm::length(vertices[k].position);
            EXPECT_TRUE(std::abs(radius - 0.5f) < 1e-5f || std::abs(radius - 0.45f) < 1e-5f) << radius;
        }
        const glm::vec3 a = vertices[i].position, b = vertices[i + 1].position, c = vertices[i + 2].position;
        area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    const float band = glm::pi<float>() * (0.5f * 0.5f - 0.45f * 0.45f);
    EXPECT_NEAR(area, band, 0.01f * band) << "the band is covered once, without overlaps";
}

// Faces are lit by their own normal, so the three corners of a triangle share it.
TEST(PrimitiveMeshTest, TheCornersOfAFaceShareItsNormal) {
    for (const _PrimitiveShape shape : {_PrimitiveShape::Sphere, _PrimitiveShape::Prism}) {
        const std::vector<PrimitiveMesh::Vertex> vertices = PrimitiveMesh::Build(shape);
        for (size_t i = 0; i < vertices.size(); i += 3) {
            EXPECT_EQ(vertices[i].normal, vertices[i + 1].normal);
            EXPECT_EQ(vertices[i].normal, vertices[i + 2].normal);
        }
    }
}

}  // namespace
}  // namespace citadel
