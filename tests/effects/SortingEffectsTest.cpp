// The helpers that order flat pictures by depth and merge a model's parts into one mesh.
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "battle/core/BattleTestScene.h"
#include "effects/CombineMesh.h"
#include "effects/LayerControl.h"
#include "effects/SetChildLayer.h"
#include "effects/SetLayerZ.h"
#include "platform/engine/Animator.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"

namespace citadel {
namespace {

using test::BattleTestScene;
using test::kFrame;

struct DepthCase {
    float z;
    int32_t order;
};

// Smaller z on top, in steps of 0.01; truncated towards zero.
const DepthCase depthCases[] = {{0.05f, -5}, {-0.5f, 50}, {0.0f, 0}, {1.234f, -123}, {-0.019f, 1}};

// Both objects are moved to a new depth before each frame, so an order worked out only once would
// fail from the second case on. The object without an animator must keep order 0 through every
// case.
TEST(SetLayerZTest, TheAnimatedModelFollowsTheDepthOfItsObjectEveryFrame) {
    BattleTestScene scene;
    GameObject& creep = GameObject::Create("Creep");
    creep.AddComponent<Animator>();
    MeshRenderer& body = creep.AddComponent<MeshRenderer>();
    creep.AddComponent<SetLayerZ>();
    GameObject& still = GameObject::Create("Still");  // no animator: nothing to order, nothing breaks
    MeshRenderer& plain = still.AddComponent<MeshRenderer>();
    still.AddComponent<SetLayerZ>();
    for (const DepthCase& c : depthCases) {
        SCOPED_TRACE(c.z);
        creep.GetTransform().SetPosition({3.0f, 2.0f, c.z});
        still.GetTransform().SetPosition({3.0f, 2.0f, c.z});
        scene.engine.Frame(kFrame);
        EXPECT_EQ(body.sortingOrder, c.order);
        EXPECT_EQ(plain.sortingOrder, 0);
    }
}

TEST(LayerControlTest, OrdersTheModelItNamesByTheDepthOfItsOwnObject) {
    BattleTestScene scene;
    GameObject& model = GameObject::Create("Model");
    Animator& animator = model.AddComponent<Animator>();
    MeshRenderer& body = model.AddComponent<MeshRenderer>();
    // The model's own depth would give -900. The expected -5 can therefore only come from the
    // holder's z of 0.05.
    model.GetTransform().SetPosition({0, 0, 9});
    GameObject& holder = GameObject::Create("Holder");
    LayerControl& control = holder.AddComponent<LayerControl>();
    holder.GetTransform().SetPosition({0, 0, 0.05f});
    // This frame runs with the reference still unset, which the component must tolerate without
    // touching the model.
    scene.engine.Frame(kFrame);
    EXPECT_EQ(body.sortingOrder, 0) << "no model named yet";
    control.Ske = animator;
    scene.engine.Frame(kFrame);
    EXPECT_EQ(body.sortingOrder, -5);
    holder.GetTransform().SetPosition({0, 0, -0.5f});
    scene.engine.Frame(kFrame);
    EXPECT_EQ(body.sortingOrder, 50);
}

TEST(SetChildLayerTest, EachDirectChildsPictureIsOrderedOnceByItsDepth) {
    BattleTestScene scene;
    // The capture has to exist before the frame in which the component logs its child count.
    LogCapture log;
    GameObject& board = GameObject::Create("Board");
    MeshRenderer* sprites[3] = {};
    const float localZ[3] = {0.05f, 0.25f, 0.5f};  // the board stands at the origin: the world z too
    for (int i = 0; i < 3; ++i) {
        GameObject& child = GameObject::Create("Picture", &board.GetTransform());
        child.GetTransform().SetLocalPosition({0, 0, localZ[i]});
        sprites[i] = &child.AddComponent<MeshRenderer>();
        sprites[i]->shape = _PrimitiveShape::Quad;
    }
    // A child without a renderer must be skipped when ordering, yet it counts in the log: three
    // pictures and this one make 4. The grandchild below is neither ordered nor counted.
    GameObject::Create("Empty", &board.GetTransform());
    GameObject& grandchild = GameObject::Create("Deeper", &sprites[0]->GetTransform());
    MeshRenderer& deeper = grandchild.AddComponent<MeshRenderer>();
    board.AddComponent<SetChildLayer>();
    scene.engine.Frame(kFrame);
    EXPECT_EQ(sprites[0]->sortingOrder, -5);
    EXPECT_EQ(sprites[1]->sortingOrder, -25);
    EXPECT_EQ(sprites[2]->sortingOrder, -50);
    EXPECT_EQ(deeper.sortingOrder, 0) << "only direct children";
    EXPECT_TRUE(log.Contains("child num: 4"));
    // A depth of -1 would give order 100 if the component ran again; the picture must keep the -25
    // it got from 0.25.
    sprites[1]->GetTransform().SetPosition({0, 0, -1});
    scene.engine.Frame(kFrame);
    EXPECT_EQ(sprites[1]->sortingOrder, -25) << "ordered once, before the first frame";
}

// Three child models (one of them of two parts) merge into one mesh drawn in the first part's colour; every part
// keeps its place in the world, and the parts' own renderers are off.
TEST(CombineMeshTest, TheChildrensMeshesBecomeOneMeshWithTheFirstOnesColour) {
    // The group stands away from the origin, so local and world places differ. The first child at
    // (-2, 0, 0) below (10, 0, 5) must end up at (8, 0, 5) in the merged mesh.
    BattleTestScene scene;
    GameObject& rock = GameObject::Create("Rocks");
    rock.GetTransform().SetPosition({10, 0, 5});
    const glm::vec3 places[3] = {{-2, 0, 0}, {0, 1, 0}, {2, 0, 0}};
    const glm::vec4 colours[3] = {{0.4f, 0.3f, 0.2f, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
    MeshRenderer* parts[4] = {};
    for (int i = 0; i < 3; ++i) {
        GameObject& child = GameObject::Create("Rock", &rock.GetTransform());
        child.GetTransform().SetLocalPosition(places[i]);
        parts[i] = &child.AddComponent<MeshRenderer>();
        parts[i]->color = colours[i];
        parts[i]->shape = i == 1 ? _PrimitiveShape::Sphere : _PrimitiveShape::Cube;
    }
    // The cap hangs below the third child, so the merge has to go deeper than direct children. Its
    // place adds up over both parents: (10, 0, 5) + (2, 0, 0) + (0, 1, 0) = (12, 1, 5).
    GameObject& cap = GameObject::Create("Cap", &parts[2]->GetTransform());
    cap.GetTransform().SetLocalPosition({0, 1, 0});
    parts[3] = &cap.AddComponent<MeshRenderer>();
    parts[3]->shape = _PrimitiveShape::Cone;
    rock.AddComponent<CombineMesh>();
    scene.engine.Frame(kFrame);

    const MeshFilter* filter = rock.GetComponent<MeshFilter>();
    // The pointers are asserted, not merely expected, because the lines below follow them. The
    // same goes for the part count, which bounds the loop.
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->sharedMesh);
    const std::vector<Mesh::Part>& merged = filter->sharedMesh->parts;
    ASSERT_EQ(merged.size(), 4u);
    const _PrimitiveShape shapes[4] = {_PrimitiveShape::Cube, _PrimitiveShape::Sphere, _PrimitiveShape::Cube,
                                       _PrimitiveShape::Cone};
    const glm::vec3 centres[4] = {{8, 0, 5}, {10, 1, 5}, {12, 0, 5}, {12, 1, 5}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(merged[static_cast<size_t>(i)].shape, shapes[i]);
        // Sending the origin through a part's matrix gives the part's centre, which here is its
        // world position.
        const glm::vec4 centre = merged[static_cast<size_t>(i)].transform * glm::vec4(0, 0, 0, 1);
        EXPECT_NEAR(glm::distance(glm::vec3(centre), centres[i]), 0.0f, 1e-4f);
        EXPECT_FALSE(parts[i]->IsEnabled());
    }
    // The group was built without a renderer of its own, so the one found here came with the
    // merge. It has to be on, since the renderers of the parts are now off.
    const MeshRenderer* own = rock.GetComponent<MeshRenderer>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IsEnabled());
    EXPECT_EQ(own->color, colours[0]);
    // The parts already carry world positions. Had the group stayed at (10, 0, 5), its offset
    // would count twice and the first rock would be drawn at (18, 0, 10).
    EXPECT_EQ(rock.GetTransform().GetPosition(), glm::vec3(0)) << "the merged mesh is laid out in world space";
}

// The merged mesh lies in world space about the origin; the rotation the object had is given back and turns it.
TEST(CombineMeshTest, TheObjectKeepsItsOwnRotationAfterMerging) {
    BattleTestScene scene;
    GameObject& group = GameObject::Create("Group");
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    group.GetTransform().SetRotation(turned);
    GameObject& child = GameObject::Create("Part", &group.GetTransform());
    child.AddComponent<MeshRenderer>();
    group.AddComponent<CombineMesh>();
    scene.engine.Frame(kFrame);
    // For unit quaternions a dot product of 1 means the same rotation. An identity rotation left
    // over from the merge would give only about 0.707, the cosine of half of 90 degrees.
    EXPECT_NEAR(glm::dot(group.GetTransform().GetLocalRotation(), turned), 1.0f, 1e-5f);
    // The group has no mesh of its own to add, so the one child is the only part.
    EXPECT_EQ(group.GetComponent<MeshFilter>()->sharedMesh->parts.size(), 1u);
}

}  // namespace
}  // namespace citadel
