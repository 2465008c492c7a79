#include "app/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace citadel {
namespace {

struct ShapeCase {
    _PrimitiveShape shape;
    glm::vec3 min, max;
};

// Every shape is closed whole triangles whose normals are unit length and point away from the centre, within the
// size the scenes are authored for.
TEST(PrimitiveMeshTest, ShapesHaveOutwardFaceNormalsAndTheirAuthoredSize) {
    const ShapeCase cases[] = {
        {_PrimitiveShape::Cube, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {_PrimitiveShape::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {_PrimitiveShape::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {_PrimitiveShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {_PrimitiveShape::Cone, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {_PrimitiveShape::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const ShapeCase& c : cases) {
        const std::vector<PrimitiveMesh::Vertex> vertices = PrimitiveMesh::Build(c.shape);
        ASSERT_FALSE(vertices.empty()) << int(c.shape);
        EXPECT_EQ(vertices.size() % 3, 0u) << int(c.shape);
        glm::vec3 low(1e9f), high(-1e9f);
        for (size_t i = 0; i < vertices.size(); i += 3) {
            const glm::vec3 centre =
                (vertices[i].position + vertices[i + 1].position + vertices[i + 2].position) / 3.0f;
            EXPECT_NEAR(glm::length(vertices[i].normal), 1.0f, 1e-5f) << int(c.shape);
            if (c.shape != _PrimitiveShape::Quad) {
                EXPECT_GT(glm::dot(vertices[i].normal, centre), 0.0f) << int(c.shape);
            }
        }
        for (const PrimitiveMesh::Vertex& vertex : vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(low[axis], c.min[axis], 1e-5f) << int(c.shape) << " axis " << axis;
            EXPECT_NEAR(high[axis], c.max[axis], 1e-5f) << int(c.shape) << " axis " << axis;
        }
    }
}

// Faces are lit by their own normal, so the three corners of a triangle share it.
TEST(PrimitiveMeshTest, TheCornersOfAFaceShareItsNormal) {
    const std::vector<PrimitiveMesh::Vertex> vertices = PrimitiveMesh::Build(_PrimitiveShape::Sphere);
    for (size_t i = 0; i < vertices.size(); i += 3) {
        EXPECT_EQ(vertices[i].normal, vertices[i + 1].normal);
        EXPECT_EQ(vertices[i].normal, vertices[i + 2].normal);
    }
}

}  // namespace
}  // namespace citadel
