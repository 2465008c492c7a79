/*
 * Builds small scenes, collects them into a render batch and checks the instances, mesh draws,
 * quads, view matrix and blur that come out. World content ends up as instances grouped by shape,
 * with lines, trails and particles turned into cubes; interface content ends up as quads in
 * drawing order. A batch is a snapshot: scene changes show up only after the next collection, so
 * the tests change something, collect and then read. The longest test keeps one batch through many
 * changes and compares it with a new one each time. The last test checks the tower database's icon
 * names against the templates.
 */
#include "app/RenderBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/FontAtlas.h"
#include "battle/field/TowerDB.h"
#include "battle/field/UnitTower.h"
#include "platform/engine/BlurEffect.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

// The matrix has four columns of three values, and the last column is the translation.
glm::vec3 Origin(const glm::mat4x3& model) { return model[3]; }

// Allows 1e-4 per axis, since rotations and scales do not come out exact in floating point.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Gives each test a fresh scene, an engine and a batch, with helpers that build objects in that
// scene. The batch is declared after the engine, so it is destroyed first.
class RenderBatchTest : public ::testing::Test {
protected:
    // The scene is made before a test body creates objects, and the 800 by 600 screen agrees with
    // the aspect ratio that Collect passes on.
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        Screen::SetSize(800, 600);
    }
    // The screen size is static state and would otherwise carry over into the next test.
    void TearDown() override { Screen::Reset(); }
    // The position is local to the parent, or to the world when there is none. Inside the fixture
    // this name hides the type of the same name, which is why a test below writes citadel::Mesh
    // for the type.
    MeshRenderer& Mesh(_PrimitiveShape shape, glm::vec3 position, GameObject* parent = nullptr) {
        GameObject& object = GameObject::Create("Mesh", parent ? &parent->GetTransform() : nullptr);
        object.GetTransform().SetLocalPosition(position);
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
        mesh.shape = shape;
        return mesh;
    }
    // An element of `parent` (a canvas or another element) covering `min` to `max` in canvas units.
    static GameObject& Element(const char* name, GameObject& parent, glm::vec2 min, glm::vec2 max) {
        GameObject& object = GameObject::Create(name, &parent.GetTransform());
        // PlaceInParent takes a corner and a size, so the far corner is turned into a size here.
        object.AddComponent<RectTransform>().PlaceInParent(min, max - min);
        return object;
    }
    static GameObject& CanvasObject(int sortingOrder) {
        GameObject& object = GameObject::Create("Canvas");
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }
    // The red value works as a label: QuadReds reads it back to tell which image a quad came from.
    // The image is returned so that a test can change it further.
    static Image& Tinted(GameObject& object, float red) {
        Image& image = object.AddComponent<Image>();
        image.color = {red, 0, 0, 1};
        return image;
    }
    // Keeps the order of the quads, which is what the draw order test compares.
    std::vector<float> QuadReds() const {
        std::vector<float> reds;
        for (const InterfaceQuad& quad : batch.Quads()) reds.push_back(quad.color.r);
        return reds;
    }
    // Refills the one batch of the fixture and returns it, so a result read earlier must not be
    // relied on after another call.
    const RenderBatch& Collect() {
        batch.Collect(engine.Scenes(), 800.0f / 600.0f);
        return batch;
    }
    Engine engine;
    RenderBatch batch;
};

TEST_F(RenderBatchTest, MeshesAreGroupedByShapeWithTheirColours) {
    Mesh(_PrimitiveShape::Cube, {1, 0, 0}).color = {1, 0, 0, 1};
    // Keeps its default colour, so the two cubes differ and entry 0 can be recognised as the first
    // one created.
    Mesh(_PrimitiveShape::Cube, {2, 0, 0});
    Mesh(_PrimitiveShape::Cone, {3, 0, 0}).color = {0, 0, 1, 1};
    Collect();
    ASSERT_EQ(batch.Instances(_PrimitiveShape::Cube).size(), 2u);
    ASSERT_EQ(batch.Instances(_PrimitiveShape::Cone).size(), 1u);
    EXPECT_TRUE(batch.Instances(_PrimitiveShape::Sphere).empty());
    EXPECT_EQ(batch.Instances(_PrimitiveShape::Cube)[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(batch.Instances(_PrimitiveShape::Cone)[0].color, glm::vec4(0, 0, 1, 1));
    ExpectNear(Origin(batch.Instances(_PrimitiveShape::Cone)[0].model), {3, 0, 0});
}

// Three cubes are made and two of them drop out, one by its renderer and one by its object. The
// count staying at 1 after the second collection shows that entries are replaced, not appended.
TEST_F(RenderBatchTest, DisabledMeshesAndInactiveObjectsAreLeftOutAndCollectingAgainReplaces) {
    Mesh(_PrimitiveShape::Cube, {}).SetEnabled(false);
    Mesh(_PrimitiveShape::Cube, {}).GetGameObject().SetActive(false);
    Mesh(_PrimitiveShape::Cube, {});
    Collect();
    EXPECT_EQ(batch.Instances(_PrimitiveShape::Cube).size(), 1u);
    Collect();
    EXPECT_EQ(batch.Instances(_PrimitiveShape::Cube).size(), 1u);
}

// The shape is a plain field that can change at any time, so an instance must leave its old group
// as well as enter the new one.
TEST_F(RenderBatchTest, AMeshIsDrawnAsTheShapeItHasWhenCollected) {
    MeshRenderer& mesh = Mesh(_PrimitiveShape::Cube, {});
    Collect();
    mesh.shape = _PrimitiveShape::Prism;
    Collect();
    EXPECT_TRUE(batch.Instances(_PrimitiveShape::Cube).empty());
    EXPECT_EQ(batch.Instances(_PrimitiveShape::Prism).size(), 1u);
}

// Compares the two batches entry by entry, so the order within a shape matters as well as the
// content.
void ExpectSameWorld(const RenderBatch& kept, const RenderBatch& fresh, const std::string& step) {
    for (int shape = 0; shape < RenderBatch::kShapeCount; ++shape) {
        const auto& got = kept.Instances(static_cast<_PrimitiveShape>(shape));
        const auto& want = fresh.Instances(static_cast<_PrimitiveShape>(shape));
        // Stops this function on a size mismatch, because the loop below indexes both lists with
        // the same counter. The caller goes on to its next step.
        ASSERT_EQ(got.size(), want.size()) << step << ", shape " << shape;
        for (size_t i = 0; i < got.size(); ++i) {
            // Compared without a tolerance: a matrix that was kept must equal the newly computed
            // one exactly.
            EXPECT_EQ(got[i].model, want[i].model) << step << ", shape " << shape << ", instance " << i;
            EXPECT_EQ(got[i].color, want[i].color) << step << ", shape " << shape << ", instance " << i;
            EXPECT_EQ(got[i].sortingOrder, want[i].sortingOrder) << step << ", shape " << shape << ", instance " << i;
        }
    }
}

// A batch collected frame after frame keeps the matrices of parts that stood still; whatever changed in between,
// it must hold what a batch collecting the scene for the first time holds.
TEST_F(RenderBatchTest, CollectingFrameAfterFrameMatchesAFreshCollectionWhateverChanged) {
    // Unit i owns parts 3i to 3i + 2. The first hangs directly on the unit and the other two on
    // its turret, so parts[4] is the second part of units[1] and sits on that unit's turret.
    std::vector<GameObject*> units;
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 4; ++i) {
        GameObject& unit = GameObject::Create("Unit");
        unit.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        units.push_back(&unit);
        GameObject& turret = GameObject::Create("Turret", &unit.GetTransform());
        turret.GetTransform().SetLocalPosition({0, 1, 0});
        for (int part = 0; part < 3; ++part)
            parts.push_back(&Mesh(static_cast<_PrimitiveShape>(part), {0, 0.5f * static_cast<float>(part), 0},
                                  part == 0 ? units.back() : &turret));
    }
    // Far below the object that moves it.
    GameObject& deepTop = GameObject::Create("Deep");
    GameObject* deep = &deepTop;
    // Eight levels under the top object, with the mesh below the last of them, put nine parent
    // links between the mesh and the top.
    for (int level = 0; level < 8; ++level) deep = &GameObject::Create("Level", &deep->GetTransform());
    MeshRenderer& deepest = Mesh(_PrimitiveShape::Cube, {}, deep);
    // Filled in by a later step. The steps capture by reference, so those that follow see the
    // objects.
    MeshRenderer* away = nullptr;
    MeshRenderer* after = nullptr;
    // The steps run in this order on the same scene, and each starts from what the earlier ones
    // left. Removing a unit leaves its pointers in the two lists, so steps after a removal must
    // not use that unit or the parts still under it.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"nothing", [] {}},
        {"a unit moves",
         [&] {
             // Only the unit's own position changes. The local positions of its parts stay as they
             // were, yet their world matrices must all follow.
             units[0]->GetTransform().SetLocalPosition({5, 0, 2});
         }},
        {"a turret turns", [&] { parts[4]->GetTransform().GetParent()->SetLocalRotation(EulerDegrees(0, 40, 0)); }},
        {"a part grows",
         [&] {
             // Three different factors, so a mixed-up axis would show in the matrix.
             parts[2]->GetTransform().SetLocalScale({2, 3, 4});
         }},
        {"a unit moves twice",
         [&] {
             // Both moves fall between two collections, and the last one, to z 4, must be the one
             // that is drawn.
             units[1]->GetTransform().SetLocalPosition({0, 0, 3});
             units[1]->GetTransform().SetLocalPosition({0, 0, 4});
         }},
        {"a part is re-coloured and reordered",
         [&] {
             // Colour and order change while the transform stands still, so they have to be taken
             // over even where the matrix is kept.
             parts[5]->color = {0.2f, 0.4f, 0.6f, 0.5f};
             parts[5]->sortingOrder = 3;
         }},
        {"a part changes shape", [&] { parts[3]->shape = _PrimitiveShape::Prism; }},
        {"a part is hidden", [&] { parts[6]->GetGameObject().SetActive(false); }},
        {"a hidden part moves and shows again",
         [&] {
             // The move happens while the part is not drawn, so the matrix from before it was
             // hidden is out of date when it returns.
             parts[6]->GetTransform().SetLocalPosition({1, 1, 1});
             parts[6]->GetGameObject().SetActive(true);
         }},
        {"a renderer is switched off", [&] { parts[7]->SetEnabled(false); }},
        {"a unit is removed", [&] { Destroy(*units[2]); }},
        {"a part moves to another unit", [&] { parts[1]->GetTransform().SetParent(&units[3]->GetTransform(), false); }},
        {"a part moves under a unit that moved and was read since",
         [&] {
             // The position is read between the two moves on purpose. The part joins a unit that
             // has already been asked for its position, and must still follow the unit's second
             // move, from z 6 to z 7.
             units[3]->GetTransform().SetLocalPosition({3, 0, 6});
             units[3]->GetTransform().GetPosition();
             parts[5]->GetTransform().SetParent(&units[3]->GetTransform(), false);
             units[3]->GetTransform().SetLocalPosition({3, 0, 7});
         }},
        {"a new part joins",
         [&] {
             // Adds an instance to a unit whose other parts are already in the batch, so old and
             // new entries have to end up in the right order.
             Mesh(_PrimitiveShape::Sphere, {7, 0, 0}, units[3]);
         }},
        {"a part is renewed as pools do", [&] { parts[0]->Renew(); }},
        {"the deep root moves",
         [&] {
             // Moves the lowest level, the direct parent of the mesh, and not the top object.
             deepest.GetTransform().GetParent()->SetLocalPosition({0, 2, 0});
         }},
        {"the top of the deep tree moves after only it was read",
         [&] {
             // Reads the top object alone between its two moves, without touching anything below
             // it. The mesh nine links down must still end up with the move to z 2.
             deepTop.GetTransform().SetLocalPosition({0, 0, 1});
             deepTop.GetTransform().GetPosition();
             deepTop.GetTransform().SetLocalPosition({0, 0, 2});
         }},
        {"a removed unit's slots go to a new unit",
         [&] {
             Destroy(*units[1]);
             // A whole frame passes between the removal and the creation, so the new unit is made
             // when the old one is already gone. The matrix of the removed part must not turn up
             // for the new one.
             engine.Frame(1.0f / 60.0f);
             GameObject& renewed = GameObject::Create("Renewed");
             renewed.GetTransform().SetLocalPosition({-4, 0, 0});
             Mesh(_PrimitiveShape::Sphere, {0, 1, 0}, &renewed);
         }},
        {"a renderer is switched off and on in one frame",
         [&] {
             // The renderer ends as it began, enabled, but it has gone through both changes before
             // the next collection.
             parts[9]->SetEnabled(false);
             parts[9]->SetEnabled(true);
         }},
        {"two parts join last of their shape",
         [&] {
             // The order of these two matters: the next steps hide the first one, so that the
             // second moves up into its place.
             away = &Mesh(_PrimitiveShape::Cube, {9, 0, 0});
             after = &Mesh(_PrimitiveShape::Cube, {0, 0, 9});
         }},
        {"a part is hidden and the next moves into its entry", [&] { away->GetGameObject().SetActive(false); }},
        {"the hidden part shows again unmoved where the next one stood as that one goes",
         [&] {
             // The entry held the part at (0, 0, 9) in the previous frame and now belongs to the
             // one at (9, 0, 0). That part has not moved, so a check for movement alone would
             // leave the wrong matrix in place.
             after->GetGameObject().SetActive(false);
             away->GetGameObject().SetActive(true);
         }},
    };
    // Fills the batch once before the first change, so even the first step has matrices to keep.
    Collect();
    for (const auto& [name, change] : steps) {
        change();
        // Runs a frame between the change and the collection, so whatever the engine does to
        // transforms and removed objects in a frame has been done.
        engine.Frame(1.0f / 60.0f);
        Collect();
        // Made anew in each pass, so it has nothing from an earlier collection and serves as the
        // reference.
        RenderBatch fresh;
        fresh.Collect(engine.Scenes(), 800.0f / 600.0f);
        ExpectSameWorld(batch, fresh, name);
    }
}

// With a scale of 2 the child lands 2 units from the parent, and the point one unit ahead of the
// child lands 4 units from it. Expected values come from the Transform itself, so drawing and game
// logic are held to the same answer.
TEST_F(RenderBatchTest, ModelMatrixComposesTheParentsScaleRotationAndPosition) {
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(EulerDegrees(0, 90, 0));
    parent.GetTransform().SetLocalScale(glm::vec3(2.0f));
    MeshRenderer& child = Mesh(_PrimitiveShape::Sphere, {0, 0, 1}, &parent);
    Collect();
    const glm::mat4x3& model = batch.Instances(_PrimitiveShape::Sphere).at(0).model;
    ExpectNear(Origin(model), child.GetTransform().GetPosition());
    // The origin alone would not show a wrong rotation or scale in the child's matrix; a second
    // point does.
    ExpectNear(glm::vec3(model * glm::vec4(0, 0, 1, 1)), child.GetTransform().TransformPoint({0, 0, 1}));
}

// Four points make three segments, and the middle one has no length, which leaves two boxes. A box
// is a unit cube whose z axis runs along the segment, so local z -0.5 and 0.5 are the segment's
// two ends.
TEST_F(RenderBatchTest, LineSegmentsBecomeBoxesSpanningTheirEnds) {
    LineRenderer& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    line.positions = {{0, 0, 0}, {0, 0, 4}, {0, 0, 4}, {3, 0, 4}};  // the repeated point draws nothing
    line.width = 0.5f;
    Collect();
    const auto& cubes = batch.Instances(_PrimitiveShape::Cube);
    ASSERT_EQ(cubes.size(), 2u);
    ExpectNear(Origin(cubes[0].model), {0, 0, 2});
    ExpectNear(glm::vec3(cubes[0].model * glm::vec4(0, 0, 0.5f, 1)), {0, 0, 4});
    ExpectNear(glm::vec3(cubes[1].model * glm::vec4(0, 0, -0.5f, 1)), {0, 0, 4});
    ExpectNear(glm::vec3(cubes[1].model * glm::vec4(0, 0, 0.5f, 1)), {3, 0, 4});
    // The length of the first column is the box's size across the line, which is the line's width.
    EXPECT_NEAR(glm::length(glm::vec3(cubes[1].model[0])), 0.5f, 1e-4f);
}

// The texture coordinate runs on over the corner: the second segment starts where the first one ended.
TEST_F(RenderBatchTest, ATexturedLinesBoxesCarryItsBandsAlongTheLine) {
    LineRenderer& line = GameObject::Create("Beam").AddComponent<LineRenderer>();
    line.positions = {{0, 0, 0}, {0, 0, 2}, {1.5f, 0, 2}};
    line.textureTiling = 2;
    line.textureOffset = {0.25f, 0};
    LineRenderer& plain = GameObject::Create("Plain").AddComponent<LineRenderer>();
    plain.positions = {{5, 0, 0}, {5, 0, 3}};
    Collect();
    const auto& cubes = batch.Instances(_PrimitiveShape::Cube);
    ASSERT_EQ(cubes.size(), 3u);
    // The first value is where the bands start and the second how many the box spans. Two units at
    // a tiling of 2 span 4 from 0.25, so the next box starts at 4.25, and its 1.5 units span 3.
    EXPECT_NEAR(cubes[0].bands.x, 0.25f, 1e-5f);
    EXPECT_NEAR(cubes[0].bands.y, 4.0f, 1e-5f);
    EXPECT_NEAR(cubes[1].bands.x, 4.25f, 1e-5f);
    EXPECT_NEAR(cubes[1].bands.y, 3.0f, 1e-5f);
    EXPECT_EQ(cubes[2].bands, glm::vec2(0)) << "an untextured line has no bands";
}

// A renderer with a MeshFilter's mesh is one mesh draw in its colour and order, and no shape; without a mesh, or
// once the filter is gone, it draws its shape again.
TEST_F(RenderBatchTest, AFilteredMeshIsOneDrawInPlaceOfItsRenderersShape) {
    MeshRenderer& renderer = Mesh(_PrimitiveShape::Sphere, {2, 0, 0});
    renderer.color = {0, 1, 0, 1};
    renderer.sortingOrder = 7;
    // Added without a mesh at first, so the first collection covers the case where the filter has
    // nothing to draw.
    MeshFilter& filter = renderer.GetGameObject().AddComponent<MeshFilter>();
    Collect();
    EXPECT_EQ(batch.Instances(_PrimitiveShape::Sphere).size(), 1u) << "a filter without a mesh draws the shape";
    EXPECT_EQ(batch.Instances(_PrimitiveShape::Sphere).front().sortingOrder, 7);
    auto merged = std::make_shared<citadel::Mesh>();
    // Two parts in one mesh, so a single draw shows that the mesh is not split up again.
    merged->parts = {{_PrimitiveShape::Cube, glm::mat4(1)}, {_PrimitiveShape::Cone, glm::mat4(1)}};
    filter.sharedMesh = merged;
    Collect();
    EXPECT_TRUE(batch.Instances(_PrimitiveShape::Sphere).empty());
    ASSERT_EQ(batch.MeshDraws().size(), 1u);
    // Compares the pointers: the draw refers to the very mesh the filter shares, not to a copy.
    EXPECT_EQ(batch.MeshDraws()[0].mesh, merged);
    EXPECT_EQ(batch.MeshDraws()[0].instance.color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(batch.MeshDraws()[0].instance.sortingOrder, 7);
    ExpectNear(Origin(batch.MeshDraws()[0].instance.model), {2, 0, 0});
    renderer.SetEnabled(false);
    Collect();
    EXPECT_TRUE(batch.MeshDraws().empty());
    EXPECT_TRUE(batch.Instances(_PrimitiveShape::Sphere).empty()) << "a disabled renderer draws neither";
}

// The points are left at the line's defaults, whose segment has its middle at (0, 0, 0.5). Moving
// the object by 5 along x moves that middle to (5, 0, 0.5).
TEST_F(RenderBatchTest, LocalSpaceLinesMoveWithTheirObject) {
    LineRenderer& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.GetTransform().SetPosition({5, 0, 0});
    Collect();
    ExpectNear(Origin(batch.Instances(_PrimitiveShape::Cube).at(0).model), {5, 0, 0.5f});
}

TEST_F(RenderBatchTest, EachParticleIsASmallCubeOfTheSystemsColour) {
    ParticleSystem& particles = GameObject::Create("Sparks").AddComponent<ParticleSystem>();
    // Leaves the three emitted particles as the only ones. No frame runs before the collection, so
    // none of them has aged.
    particles.playOnAwake = false;
    particles.color = {1, 1, 0, 1};
    particles.Emit(3);
    Collect();
    const auto& cubes = batch.Instances(_PrimitiveShape::Cube);
    ASSERT_EQ(cubes.size(), 3u);
    EXPECT_EQ(cubes[2].color, glm::vec4(1, 1, 0, 1));
    // The length of a matrix column is the cube's edge, which must equal the particle size.
    EXPECT_NEAR(glm::length(glm::vec3(cubes[0].model[1])), particles.size, 1e-5f);
}

TEST_F(RenderBatchTest, WithoutACameraTheWorldHasNoView) {
    Collect();
    EXPECT_FALSE(batch.HasCamera());
}

// The drawn picture must agree with where the engine says a point is on the screen, for both projections.
TEST_F(RenderBatchTest, ViewProjectionPutsPointsWhereTheCameraProjectsThem) {
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
    camera.GetTransform().SetPosition({2, 8, -6});
    camera.GetTransform().LookAt({0, 0, 0});
    // Switches the same camera between projections, so the matrix must be worked out again at each
    // collection.
    for (const bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        Collect();
        ASSERT_TRUE(batch.HasCamera());
        for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, 0, 1), glm::vec3(-2, 1, 2)}) {
            const glm::vec4 clip = batch.ViewProjection() * glm::vec4(world, 1.0f);
            // The division by w gives the perspective its foreshortening; in an orthographic
            // projection w is 1 and it changes nothing.
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            // Maps the range -1 to 1 onto the screen, so (0, 0) becomes pixel (400, 300).
            const glm::vec2 pixels = (ndc * 0.5f + 0.5f) * glm::vec2(800, 600);
            const glm::vec3 expected = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(pixels.x, expected.x, 0.01f) << orthographic;
            EXPECT_NEAR(pixels.y, expected.y, 0.01f) << orthographic;
        }
    }
}

TEST_F(RenderBatchTest, InterfaceImagesBecomeQuadsWithFillAndGroupAlpha) {
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& bar = GameObject::Create("Bar", &canvasObject.GetTransform());
    bar.AddComponent<RectTransform>().PlaceInParent({0, 0}, {200, 20});
    Image& image = bar.AddComponent<Image>();
    image.color = {0, 1, 0, 1};
    // A quarter of the 200 units leaves a quad 50 wide. The group's alpha of 0.5 goes into the
    // colour's alpha.
    image.fillAmount = 0.25f;
    // Has a rectangle but no image, and so must not add a quad.
    GameObject::Create("Bare", &canvasObject.GetTransform()).AddComponent<RectTransform>();
    Collect();
    ASSERT_EQ(batch.Quads().size(), 1u);
    EXPECT_EQ(batch.Quads()[0].min, glm::vec2(0, 0));
    EXPECT_EQ(batch.Quads()[0].max, glm::vec2(50, 20));
    EXPECT_EQ(batch.Quads()[0].color, glm::vec4(0, 1, 0, 0.5f));

    // An empty bar gives no quad at all, rather than one without width.
    image.fillAmount = 0;
    Collect();
    EXPECT_TRUE(batch.Quads().empty());
}

// Canvases by sorting order, then each tree parents first and siblings in order, and an element's image under
// its own label; inactive objects and disabled images draw nothing.
TEST_F(RenderBatchTest, InterfaceQuadsComeInDrawOrder) {
    // Created before the canvas that belongs beneath it, so creation order alone would give the
    // wrong result.
    GameObject& top = CanvasObject(5);
    GameObject& bottom = CanvasObject(-1);
    GameObject& panel = Element("Panel", top, {0, 0}, {100, 100});
    Tinted(panel, 0.1f);
    Tinted(Element("Child", panel, {0, 0}, {10, 10}), 0.2f);
    Tinted(Element("Sibling", top, {0, 0}, {10, 10}), 0.3f);
    Tinted(Element("Hidden", top, {0, 0}, {10, 10}), 0.9f).GetGameObject().SetActive(false);
    Tinted(Element("Disabled", top, {0, 0}, {10, 10}), 0.9f).SetEnabled(false);
    Tinted(Element("Below", bottom, {0, 0}, {10, 10}), 0.05f);
    Collect();
    // The bottom canvas comes first, then the panel, its child and the panel's sibling. A 0.9 in
    // the list would mean that the hidden or the disabled image was drawn.
    EXPECT_EQ(QuadReds(), (std::vector<float>{0.05f, 0.1f, 0.2f, 0.3f}));
}

TEST_F(RenderBatchTest, NestedGroupAlphasMultiplyIntoImageAlpha) {
    GameObject& canvas = CanvasObject(0);
    GameObject& outer = Element("Outer", canvas, {0, 0}, {100, 100});
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = Element("Inner", outer, {0, 0}, {50, 50});
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    // 0.5 from each of the two groups times the image's own 0.8 gives 0.2.
    Tinted(inner, 1).color.a = 0.8f;
    Collect();
    ASSERT_EQ(batch.Quads().size(), 1u);
    EXPECT_FLOAT_EQ(batch.Quads()[0].color.a, 0.2f);
}

// A sprite is drawn as its icon, a square in the middle of the element, the same for the same name; the fill
// cuts the icon rather than squeezing it.
TEST_F(RenderBatchTest, SpriteImagesBecomeCentredIconsOfTheirName) {
    GameObject& canvas = CanvasObject(0);
    Image& wide = Tinted(Element("Wide", canvas, {0, 0}, {100, 40}), 1);
    wide.sprite = "Gold";
    // Replaces the red from Tinted with white, so that the icon's own colour comes through and can
    // be compared.
    wide.color = glm::vec4(1.0f);
    Image& half = Tinted(Element("Half", canvas, {0, 100}, {40, 140}), 1);
    half.sprite = "Gold";
    half.color = glm::vec4(1.0f);
    half.fillAmount = 0.5f;
    Collect();
    ASSERT_EQ(batch.Quads().size(), 2u);
    const InterfaceQuad& icon = batch.Quads()[0];
    EXPECT_EQ(icon.kind, RenderBatch::IconKind("Gold"));
    EXPECT_GE(icon.kind, InterfaceQuad::kFirstIcon);
    EXPECT_LT(icon.kind, InterfaceQuad::kFirstIcon + InterfaceQuad::kIconShapes);
    EXPECT_EQ(icon.color, RenderBatch::IconColor("Gold"));
    // The square takes the shorter side, 40, and is centred in the width of 100: (100 - 40) / 2 =
    // 30, so it runs from 30 to 70.
    EXPECT_EQ(icon.min, glm::vec2(30, 0));
    EXPECT_EQ(icon.max, glm::vec2(70, 40));
    const InterfaceQuad& cut = batch.Quads()[1];
    EXPECT_EQ(cut.max, glm::vec2(20, 140));
    // The texture coordinates run from -1 to 1 over a whole icon. Half a fill stops at x 20 and at
    // coordinate 0, so the left half keeps its proportions.
    EXPECT_EQ(cut.uvMin, glm::vec2(-1, -1));
    EXPECT_EQ(cut.uvMax, glm::vec2(0, 1));
}

TEST_F(RenderBatchTest, LabelsBecomeGlyphsInsideTheirRectangleOnlyWithAFont) {
    GameObject& canvas = CanvasObject(0);
    canvas.AddComponent<CanvasGroup>().alpha = 0.5f;
    Text& label = Element("Label", canvas, {100, 100}, {300, 140}).AddComponent<Text>();
    label.text = "Gold 120";
    label.color = {1, 1, 0, 1};
    Collect();
    // No font has been set yet, so the label gives nothing, and this part runs even on a machine
    // without a font.
    EXPECT_TRUE(batch.Quads().empty());

    const std::unique_ptr<FontAtlas> font = FontAtlas::LoadSystemFont();
    if (!font) GTEST_SKIP() << "no font on this machine";
    // The batch gets a plain pointer, and the unique_ptr above keeps the atlas alive through the
    // collections that follow.
    batch.SetFont(font.get());
    Collect();
    // Four letters and three digits make 7 glyphs.
    ASSERT_EQ(batch.Quads().size(), 7u) << "one glyph per letter, none for the space";
    for (const InterfaceQuad& glyph : batch.Quads()) {
        EXPECT_EQ(glyph.kind, InterfaceQuad::kGlyph);
        EXPECT_EQ(glyph.color, glm::vec4(1, 1, 0, 0.5f));
        // The distance field's margin may reach past the rectangle; the letters themselves may not.
        EXPECT_TRUE(RectTransform::Rect({100, 100}, {300, 140}).Contains((glyph.min + glyph.max) * 0.5f));
    }
    // Measured before the label is scaled, as the base for the factor of 1.5 below.
    const float height = batch.Quads().front().max.y - batch.Quads().front().min.y;
    label.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    Collect();
    EXPECT_NEAR(batch.Quads().front().max.y - batch.Quads().front().min.y, height * 1.5f, 0.01f)
        << "a zoomed label draws bigger letters";
    label.SetEnabled(false);
    Collect();
    EXPECT_TRUE(batch.Quads().empty());
}

TEST_F(RenderBatchTest, BlurComesFromAnEnabledEffectOnTheMainCamera) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.AddComponent<Camera>();
    BlurEffect& blur = cameraObject.AddComponent<BlurEffect>();
    // Sits on an object without a camera. Its 9 must appear neither beside the enabled effect nor
    // in place of the disabled one.
    GameObject::Create("Elsewhere").AddComponent<BlurEffect>().blurSize = 9;
    blur.blurSize = 2;
    EXPECT_EQ(Collect().BlurSize(), 2.0f);
    blur.SetEnabled(false);
    EXPECT_EQ(Collect().BlurSize(), 0.0f);
}

TEST_F(RenderBatchTest, ATrailRunsFromItsOldestPointToItsObjectNarrowingAway) {
    GameObject& missile = GameObject::Create("Missile");
    TrailRenderer& trail = missile.AddComponent<TrailRenderer>();
    // Far longer than the three frames run here, which take 0.05 seconds, so no point runs out
    // during the test.
    trail.time = 10;
    for (const float z : {0.0f, 1.0f, 2.0f}) {
        missile.GetTransform().SetPosition({0, 0, z});
        engine.Frame(1.0f / 60.0f);
    }
    // Moved after the last frame, so the object is ahead of its newest recorded point and the last
    // box has to bridge the gap up to z 3.
    missile.GetTransform().SetPosition({0, 0, 3});
    Collect();
    const auto& cubes = batch.Instances(_PrimitiveShape::Cube);
    // The boxes between n points number n - 1, and one more joins the newest point to the object,
    // which makes n.
    ASSERT_EQ(cubes.size(), trail.Points().size());
    ExpectNear(glm::vec3(cubes.front().model * glm::vec4(0, 0, -0.5f, 1)), trail.Points().front().position);
    ExpectNear(glm::vec3(cubes.back().model * glm::vec4(0, 0, 0.5f, 1)), {0, 0, 3});
    // The first box is the oldest part of the trail, and must be thinner than the one at the
    // object.
    EXPECT_LT(glm::length(glm::vec3(cubes.front().model[0])), glm::length(glm::vec3(cubes.back().model[0])));
    EXPECT_LE(glm::length(glm::vec3(cubes.back().model[0])), trail.width);
}

// A build button's icon names its tower's template: the icon is that model's parts in their colours, inside the
// image's square, a different tower a different picture; a name without a template falls back to a plain icon.
TEST_F(RenderBatchTest, AModelSpriteDrawsTheTowersPartsInsideItsImage) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& icon = GameObject::Create("Icon", &canvas.GetTransform());
    icon.AddComponent<RectTransform>().PlaceInParent({100, 100}, {80, 60});
    Image& image = icon.AddComponent<Image>();
    // Uses a new batch of its own in place of the fixture's, so one tower's picture cannot carry
    // over into the next. The quads are returned by value and outlive that batch.
    const auto collect = [&](const std::string& sprite) {
        image.sprite = sprite;
        RenderBatch batch;
        batch.Collect(engine.Scenes(), 800.0f / 600.0f);
        return batch.Quads();
    };
    std::vector<std::vector<InterfaceQuad>> pictures;
    for (const char* tower : {"Towers/Gun1", "Towers/Laser1", "Towers/Fire1"}) {
        SCOPED_TRACE(tower);
        const GameObject* model = Content::GetTemplate(tower);
        ASSERT_NE(model, nullptr);
        const std::vector<InterfaceQuad> quads = collect(std::string("prefab:") + tower);
        const std::vector<const MeshRenderer*> parts = RenderBatch::ModelIconParts(*model);
        // The parts are taken from the template itself, so the colours expected below follow the
        // model and are not written into the test.
        EXPECT_GE(parts.size(), 5u);
        EXPECT_GE(quads.size(), parts.size());
        for (const InterfaceQuad& quad : quads) {
            // The image starts at x 100 and is 80 wide, so the square runs from 110 to 170. Its
            // height of 60 is filled, from 100 to 160, and one unit is allowed on each side.
            EXPECT_GE(quad.min.x, 110.0f - 1.0f);  // the 60-pixel square centred in the 80-pixel-wide image
            EXPECT_LE(quad.max.x, 170.0f + 1.0f);
            EXPECT_GE(quad.min.y, 100.0f - 1.0f);
            EXPECT_LE(quad.max.y, 160.0f + 1.0f);
        }
        // Looks for a quad in exactly the part's colour, so a part that was left out, or tinted on
        // the way, is reported by name.
        for (const MeshRenderer* part : parts)
            EXPECT_TRUE(std::any_of(quads.begin(), quads.end(),
                                    [&](const InterfaceQuad& quad) { return quad.color == part->color; }))
                << part->GetGameObject().name << " is not in the icon";
        pictures.push_back(quads);
    }
    EXPECT_NE(pictures[0].size(), 0u);
    // Compares each pair once: with three towers, pictures 0 and 1, 0 and 2, and 1 and 2.
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            // The sizes are compared first because std::equal is given no end for the second range
            // and would read past a shorter one.
            const bool same = pictures[a].size() == pictures[b].size() &&
                              std::equal(pictures[a].begin(), pictures[a].end(), pictures[b].begin(),
                                         [](const InterfaceQuad& x, const InterfaceQuad& y) {
                                             return x.color == y.color && x.min == y.min && x.max == y.max;
                                         });
            EXPECT_FALSE(same) << "two towers, one icon";
        }
    LogCapture log;
    const std::vector<InterfaceQuad> missing = collect("prefab:Towers/NoSuchTower");
    // One quad, since an unknown name has no parts to draw.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_GE(missing[0].kind, InterfaceQuad::kFirstIcon) << "a missing model is an icon like any other";
}

// Every button of the shipped build bar shows the tower it builds.
TEST(BuildBarIcons, EveryTowerInTheDatabaseNamesItsOwnModel) {
    for (const Ref<GameObject>& entry : TowerDB::Get().towerList) {
        const UnitTower* tower = UnitTower::Of(entry);
        // Stops the test on an entry without a tower, since the tower is used in the next lines.
        ASSERT_NE(tower, nullptr);
        SCOPED_TRACE(tower->unitName);
        ASSERT_TRUE(tower->iconSprite.starts_with(RenderBatch::modelSprite)) << tower->iconSprite;
        // Cuts off the prefix that the check above has made sure of; what remains is the
        // template's name.
        const GameObject* model =
            Content::GetTemplate(tower->iconSprite.substr(std::string(RenderBatch::modelSprite).size()));
        // Compares addresses, so the icon must name the very object listed in the database and not
        // another tower that looks like it.
        EXPECT_EQ(model, &tower->GetGameObject());
    }
}

}  // namespace
}  // namespace citadel
