/*
 * Tests that rendered frames show what the scene holds, by taking pictures and comparing pixels
 * rather than matching stored images. Most checks use a difference: a picture is taken, one thing
 * is hidden or altered, a second picture is taken, and the pixels that changed belong to that
 * thing. Two tests play a battle through HeadlessRunner and inspect the engine in its callback;
 * the others draw a small hand-built scene or run the command itself. World positions become
 * pixels through the main camera, so the screen size must be set before anything is projected or
 * drawn. Picture rows count upwards from the bottom.
 */
#include "app/Screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/CitadelProcess.h"
#include "app/DrawnTest.h"
#include "app/HeadlessRunner.h"
#include "app/RenderBatch.h"
#include "battle/field/UnitCreep.h"
#include "battle/field/UnitTower.h"
#include "effects/CombineMesh.h"
#include "platform/ScratchDirectory.h"
#include "platform/engine/BlurEffect.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

// Small frames keep the pixel loops short. Its half, (320, 180), is the centre pixel that the
// scene tests sample.
constexpr glm::ivec2 kSize{640, 360};
// The window's default size: what a player sees at the battle's default zoom.
constexpr glm::ivec2 kLookSize{1280, 720};

// Largest difference of the three colour channels; alpha is left out, so pictures are compared
// only by what shows.
float Difference(glm::vec4 a, glm::vec4 b) {
    const glm::vec3 d = glm::abs(glm::vec3(a) - glm::vec3(b));
    return std::max({d.r, d.g, d.b});
}

// Whether the pixel shows a face of `color` under the shader's light: each channel the colour's own times a light
// between the darkest hemisphere and full sun with a rim, the channels lit alike but for the light's slight tint.
bool ShowsLitColor(glm::vec4 pixel, glm::vec4 color) {
    // The dot products give the light that brings c closest to the pixel. For colour (0.9, 0.1,
    // 0.1) and pixel (0.45, 0.05, 0.05) that is 0.415 / 0.83 = 0.5, and c * 0.5 matches exactly. A
    // black colour would divide zero by zero and never match, so callers need a colour with some
    // brightness.
    const glm::vec3 c(color), p(pixel);
    const float light = glm::dot(p, c) / glm::dot(c, c);
    return light > 0.3f && light < 1.3f && Difference(pixel, glm::vec4(c * light, 1.0f)) < 0.08f;
}

// True when some mesh of some unit of type T lies on the screen where the main camera projects it.
template <class T>
bool SomeUnitDrawnWhereProjected(const SceneManager& scenes, const Picture& picture) {
    // Needs a scene with a main camera, and the picture must have been taken with that same camera
    // and screen size, or the projected points land on other pixels.
    const Camera* camera = Camera::main();
    for (const T* unit : scenes.FindObjectsOfType<T>()) {
        if (unit->IsDestroyed()) continue;
        // The word template is required here because the type of GetGameObject() depends on T;
        // without it the < would be read as a comparison.
        for (const MeshRenderer* mesh : unit->GetGameObject().template GetComponentsInChildren<MeshRenderer>()) {
            const glm::vec3 screen = camera->WorldToScreenPoint(mesh->GetTransform().GetPosition());
            // One match is enough: single units may be hidden behind others or behind the
            // interface, so asking it of each would fail on a correct frame.
            if (ShowsLitColor(picture.At(glm::ivec2(screen)), mesh->color)) return true;
        }
    }
    return false;
}

// Samples each fourth pixel in both directions, 160 by 90 points for a 640 by 360 picture, which
// is plenty to tell a drawn frame from a blank one.
size_t DistinctColors(const Picture& picture) {
    std::set<uint32_t> colors;
    for (int y = 0; y < picture.Size().y; y += 4)
        for (int x = 0; x < picture.Size().x; x += 4) {
            // Adding 0.5 rounds to the nearest step, since the conversion to bytes cuts off the
            // fraction. The three bytes then pack into one integer that serves as the set's key.
            const glm::u8vec4 c(picture.At({x, y}) * 255.0f + 0.5f);
            colors.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    return colors.size();
}

// Counts pixels from rect.min up to but not including rect.max, so {20, 20} to {280, 80} spans 260
// by 60 pixels. Both pictures must contain the rectangle. Differences up to 0.02, about five steps
// of 255, count as equal.
size_t PixelsDifferingIn(const Picture& a, const Picture& b, const RectTransform::Rect& rect) {
    size_t differing = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x)
            if (Difference(a.At({x, y}), b.At({x, y})) > 0.02f) ++differing;
    return differing;
}

// Returns the first match in canvas draw order, or null when no canvas has such an element; the
// caller has to check.
GameObject* FindHud() {
    for (Canvas* canvas : Canvas::InDrawOrder())
        for (RectTransform* rect : canvas->GetGameObject().GetComponentsInChildren<RectTransform>())
            if (rect->GetGameObject().name == "HUD") return &rect->GetGameObject();
    return nullptr;
}

// Adds nothing to its base but a suite name; DrawnSceneTest builds on it to add a scene.
class ScreenshotTest : public test::DrawnTest {};

TEST_F(ScreenshotTest, LevelOneShowsTowersCreepsAndTheInterfaceWhereTheyAre) {
    test::ScratchDirectory data;
    HeadlessOptions options;
    options.scene = "Level 1";
    options.seconds = 20;
    options.bot = "basic";
    options.dataDir = data.Path().string();
    options.screenSize = kSize;
    BattleSummary summary;
    // The callback inspects the engine while the battle still exists, and its returned text comes
    // back as the error of Run. Failures inside it use EXPECT or ADD_FAILURE, because the fatal
    // macros return void and do not compile in a lambda that returns a value.
    const std::string error = HeadlessRunner(options).Run(summary, [&](Engine& engine) {
        const Picture picture = Take(engine.Scenes());
        EXPECT_GT(DistinctColors(picture), 8u) << "the frame is blank";
        EXPECT_TRUE(SomeUnitDrawnWhereProjected<UnitTower>(engine.Scenes(), picture));
        EXPECT_TRUE(SomeUnitDrawnWhereProjected<UnitCreep>(engine.Scenes(), picture));
        GameObject* hud = FindHud();
        if (hud == nullptr) {
            ADD_FAILURE() << "the scene has no element named HUD";
            // Stops before hud is dereferenced; the test has already been marked as failed.
            return "";
        }
        const RectTransform::Rect rect = hud->GetComponent<RectTransform>()->GetWorldRect();
        // The rectangle is read before the HUD is switched off. No frame is run between the two
        // pictures, so the units stand still and a change inside the rectangle comes from the HUD.
        hud->SetActive(false);
        EXPECT_GT(PixelsDifferingIn(picture, Take(engine.Scenes()), rect), 0u)
            << "nothing of the HUD is drawn in its rectangle";
        return "";
    });
    ASSERT_EQ(error, "");
    // Shows that the bot really played, so the tower check above had something to look for.
    EXPECT_GT(summary.towersBuilt, 0);
}

// Luminance as the eye weighs the channels.
float Luminance(glm::vec4 color) { return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b; }

// Switches off every drawn part of `unit` named `part` (every part when empty) for as long as it lives.
class HiddenParts {
public:
    // Records only meshes that were enabled, so the destructor does not switch on a part that was
    // already off. This also lets two guards nest on one unit: the inner one passes over what the
    // outer one holds.
    HiddenParts(const GameObject& unit, const std::string& part) {
        for (MeshRenderer* mesh : unit.GetComponentsInChildren<MeshRenderer>())
            if (mesh->IsEnabled() && (part.empty() || mesh->GetGameObject().name == part)) {
                mesh->SetEnabled(false);
                hidden.push_back(mesh);
            }
    }
    // The meshes are held by plain pointers and must still exist here, so the unit may not be
    // destroyed while a guard lives.
    ~HiddenParts() {
        for (MeshRenderer* mesh : hidden) mesh->SetEnabled(true);
    }
    // Lets a test tell that the name matched nothing, in which case the two pictures would be
    // equal for the wrong reason.
    bool Any() const { return !hidden.empty(); }

private:
    std::vector<MeshRenderer*> hidden;
};

// What a unit's parts change on screen, against the same frame without them: the pixels they cover, how far they
// stand out from what is behind them, and how much darker or lighter they leave the ground.
struct Footprint {
    int pixels = 0;
    float colour = 0;     // mean of the largest channel difference over the covered pixels
    float luminance = 0;  // mean luminance difference over the covered pixels
    // Strictly lower luminance counts as darkened and the rest, equal luminance included, as
    // lightened, so the two add up to pixels.
    int darkened = 0;
    int lightened = 0;
};

// Looks at a square of `reach` pixels around the centre, cut off at the picture's edges: centre 10
// with reach 90 gives columns 0 to 99. Both pictures must have the same size. Whatever else
// differs inside the square is counted too, so only the measured parts may change between the
// pictures.
Footprint Compare(const Picture& with, const Picture& without, glm::ivec2 centre, int reach) {
    Footprint footprint;
    for (int y = std::max(0, centre.y - reach); y < std::min(with.Size().y, centre.y + reach); ++y)
        for (int x = std::max(0, centre.x - reach); x < std::min(with.Size().x, centre.x + reach); ++x) {
            const glm::vec4 a = with.At({x, y}), b = without.At({x, y});
            // Skips differences too faint to see; they would otherwise swell the pixel count and
            // pull both means down.
            if (Difference(a, b) <= 0.02f) continue;
            ++footprint.pixels;
            footprint.colour += Difference(a, b);
            footprint.luminance += std::abs(Luminance(a) - Luminance(b));
            (Luminance(a) < Luminance(b) ? footprint.darkened : footprint.lightened) += 1;
        }
    // The sums become means here. With no covered pixel they stay zero instead of being divided by
    // zero.
    if (footprint.pixels > 0) {
        footprint.colour /= static_cast<float>(footprint.pixels);
        footprint.luminance /= static_cast<float>(footprint.pixels);
    }
    return footprint;
}

// The units of type T on screen whose body's centre projects inside the picture, as many as `most`.
template <class T>
std::vector<const T*> UnitsOnScreen(const SceneManager& scenes, glm::ivec2 size, size_t most) {
    std::vector<const T*> units;
    const Camera* camera = Camera::main();
    for (const T* unit : scenes.FindObjectsOfType<T>()) {
        // Once `most` units are found the loop runs on but adds no more.
        if (unit->IsDestroyed() || units.size() == most) continue;
        const glm::vec3 screen = camera->WorldToScreenPoint(unit->GetPosition());
        // Keeps units in front of the camera and away from the borders, with a wider margin at the
        // top. In a 1280 by 720 picture x must lie between 80 and 1200 and y between 80 and 560.
        if (screen.z > 0 && screen.x > 80 && screen.y > 80 && screen.x < size.x - 80 && screen.y < size.y - 160)
            units.push_back(unit);
    }
    return units;
}

// Aims half a unit above the unit's position, nearer the middle of its body than its foot. There
// is no check that the point is on screen; the callers pass units that UnitsOnScreen has chosen.
glm::ivec2 PictureAt(const Unit& unit) {
    const glm::vec3 screen = Camera::main()->WorldToScreenPoint(unit.GetPosition() + glm::vec3(0, 0.5f, 0));
    return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
}

// At the default zoom of a battle a creep is a shape of its own: large enough to make out, standing clear of the
// ground in colour and light, and laying a soft shadow that darkens the ground beside it; so do the towers.
TEST_F(ScreenshotTest, UnitsStandOutFromTheGroundAndShadowIt) {
    test::ScratchDirectory data;
    HeadlessOptions options;
    options.scene = "Level 1";
    options.seconds = 22;
    options.bot = "basic";
    options.dataDir = data.Path().string();
    options.screenSize = kLookSize;
    BattleSummary summary;
    const std::string error = HeadlessRunner(options).Run(summary, [&](Engine& engine) {
        // Only the map: a panel over a unit would hide what is measured here.
        for (Canvas* canvas : Canvas::InDrawOrder()) canvas->GetGameObject().SetActive(false);
        // Taken after the canvases are off, like the later pictures, so the interface never enters
        // a comparison.
        const Picture picture = Take(engine.Scenes());
        const auto creeps = UnitsOnScreen<UnitCreep>(engine.Scenes(), kLookSize, 6);
        const auto towers = UnitsOnScreen<UnitTower>(engine.Scenes(), kLookSize, 3);
        EXPECT_GE(creeps.size(), 2u) << "the battle should have creeps on screen by now";
        // The two vectors hold different pointer types, so they are merged as pointers to the
        // common base and measured alike.
        std::vector<const Unit*> units(creeps.begin(), creeps.end());
        units.insert(units.end(), towers.begin(), towers.end());
        for (const Unit* unit : units) {
            SCOPED_TRACE(unit->GetGameObject().name);
            const GameObject& object = unit->GetGameObject();
            // Declared outside the block so that the pictures outlive the guards that were needed
            // to take them.
            Picture withoutShadow, without;
            {
                // The order matters: the shadow goes first, leaving the body alone on the ground,
                // then the rest, leaving bare ground. Both guards end with the block, so the next
                // unit is measured with this one fully drawn again.
                const HiddenParts shadow(object, "Shadow");
                EXPECT_TRUE(shadow.Any()) << "no shadow under the unit";
                withoutShadow = Take(engine.Scenes());
                const HiddenParts all(object, "");
                without = Take(engine.Scenes());
            }
            // Both pictures lack the shadow, so what differs is the body alone and the shadow's
            // dark pixels cannot make it seem larger.
            const Footprint body = Compare(withoutShadow, without, PictureAt(*unit), 90);
            EXPECT_GE(body.pixels, 120) << "too small to make out";
            EXPECT_GT(body.colour, 0.2f) << "blends into the ground";
            EXPECT_GT(body.luminance, 0.08f) << "as light as the ground";
            // Here the body is in both pictures and only the shadow differs. Neighbouring units
            // are in both as well and cancel out.
            const Footprint shade = Compare(picture, withoutShadow, PictureAt(*unit), 90);
            EXPECT_GE(shade.darkened, 40) << "the shadow darkens too little of the ground";
            EXPECT_EQ(shade.lightened, 0) << "a shadow never lightens";
        }
        return "";
    });
    ASSERT_EQ(error, "");
}

// A small scene: a red cube in front of the camera, and a canvas with a dark panel holding a white label.
class DrawnSceneTest : public ScreenshotTest {
protected:
    // Puts the cube in the middle of the view, at the camera's own height, and the panel at (20,
    // 20) with size 260 by 60. Its far corner is therefore (280, 80), the rectangle the tests
    // below compare; moving the panel means changing them too.
    void SetUp() override {
        ScreenshotTest::SetUp();
        // A skip or fatal failure in the base only returns from the base, so it must be checked
        // here before anything is built.
        if (IsSkipped() || HasFatalFailure()) return;
        engine = std::make_unique<Engine>();
        engine->Scenes().CreateScene("Test");
        Screen::SetSize(kSize.x, kSize.y);
        GameObject& cameraObject = GameObject::Create("Camera");
        cameraObject.GetTransform().SetPosition({0, 5, -10});
        cameraObject.AddComponent<Camera>();
        blur = &cameraObject.AddComponent<BlurEffect>();
        GameObject& cube = GameObject::Create("Cube");
        cube.GetTransform().SetPosition({0, 5, 0});
        cube.GetTransform().SetLocalScale(glm::vec3(4.0f));
        cube.AddComponent<MeshRenderer>().color = {0.9f, 0.1f, 0.1f, 1};
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& panel = GameObject::Create("Panel", &canvas.GetTransform());
        panel.AddComponent<RectTransform>().PlaceInParent({20, 20}, {260, 60});
        panel.AddComponent<Image>().color = {0.1f, 0.1f, 0.15f, 1};
        GameObject& label = GameObject::Create("Label", &panel.GetTransform());
        label.AddComponent<RectTransform>().PlaceInParent({0, 0}, {260, 60});
        text = &label.AddComponent<Text>();
        text->text = "Wave 3";
        text->fontSize = 32;
        text->color = glm::vec4(1.0f);
        text->alignment = _TextAnchor::MiddleCenter;
    }
    // Hides the base's Take, which needs the scenes as an argument; hence the qualified call.
    Picture Take() { return ScreenshotTest::Take(engine->Scenes()); }

    std::unique_ptr<Engine> engine;
    // Borrowed pointers to components of the scene, filled by SetUp; the tests change the scene
    // through them between pictures.
    BlurEffect* blur = nullptr;
    Text* text = nullptr;
};

// Pixels along a row through the cube's right edge that are neither the cube's colour nor the sky's.
int BlendedPixelsAcrossEdge(const Picture& picture, glm::vec4 sky, glm::vec4 cube) {
    // Walks right from the picture's centre, inside the cube, to the border, where the sky is. A
    // sharp edge leaves hardly a pixel between the two colours, while a blurred one leaves a run
    // of them.
    int blended = 0;
    const int y = kSize.y / 2;
    for (int x = kSize.x / 2; x < kSize.x; ++x) {
        const glm::vec4 pixel = picture.At({x, y});
        if (Difference(pixel, sky) > 0.03f && Difference(pixel, cube) > 0.03f) ++blended;
    }
    return blended;
}

TEST_F(DrawnSceneTest, TheWorldBlursUnderTheBlurEffectWhileTheInterfaceStaysSharp) {
    blur->blurSize = 2;
    blur->SetEnabled(false);
    const Picture sharp = Take();
    blur->SetEnabled(true);
    const Picture blurred = Take();
    // The reference colours come from the sharp picture, so lighting needs no allowance, and serve
    // for the blurred one too.
    const glm::vec4 sky = sharp.At({kSize.x - 1, kSize.y / 2});
    const glm::vec4 cube = sharp.At(kSize / 2);
    EXPECT_LE(BlendedPixelsAcrossEdge(sharp, sky, cube), 2);
    EXPECT_GT(BlendedPixelsAcrossEdge(blurred, sky, cube), 4);
    EXPECT_EQ(PixelsDifferingIn(sharp, blurred, {{20, 20}, {280, 80}}), 0u) << "the panel and its label blurred";

    // The effect is still enabled here, so a size of zero must give the same frame as switching it
    // off.
    blur->blurSize = 0;
    EXPECT_EQ(PixelsDifferingIn(sharp, Take(), {{0, 0}, glm::vec2(kSize)}), 0u) << "a zero size still blurs";
}

TEST_F(DrawnSceneTest, SeeThroughPartsBlendOverWhatIsBehindThem) {
    // Taken before the veil exists: the colour of the cube's face at the centre pixel. The same
    // pixel is read for all three colours.
    const glm::vec4 behind = Take().At(kSize / 2);
    GameObject& veil = GameObject::Create("Veil");
    veil.GetTransform().SetPosition({0, 5, -4});
    veil.GetTransform().SetLocalScale(glm::vec3(1.5f));
    MeshRenderer& mesh = veil.AddComponent<MeshRenderer>();
    mesh.shape = _PrimitiveShape::Quad;  // one face towards the camera: a box would blend its back face in too
    mesh.color = {0.1f, 0.2f, 0.9f, 1};
    // At full alpha this gives the veil's own colour as lit, which the half blend is then measured
    // against.
    const glm::vec4 solid = Take().At(kSize / 2);
    mesh.color.a = 0.5f;
    const glm::vec4 blended = Take().At(kSize / 2);
    EXPECT_GT(Difference(blended, behind), 0.1f) << "the veil is not drawn";
    EXPECT_GT(Difference(blended, solid), 0.1f) << "the veil hides what is behind it";
    // At alpha 0.5 the result is the mean of both: a channel of 0.8 behind and 0.2 in the veil
    // should give 0.5, within 0.05.
    EXPECT_LT(Difference(blended, (behind + solid) * 0.5f), 0.05f);
}

// Two see-through veils over one another: the one of the higher sorting order covers the other, even when it
// stands behind it.
TEST_F(DrawnSceneTest, SeeThroughPartsOfAHigherSortingOrderCoverTheLowerOnes) {
    const auto veil = [](float z, glm::vec4 color) -> MeshRenderer& {
        GameObject& object = GameObject::Create("Veil");
        object.GetTransform().SetPosition({0, 5, z});
        object.GetTransform().SetLocalScale(glm::vec3(2.0f));
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
        mesh.shape = _PrimitiveShape::Quad;
        mesh.color = color;
        return mesh;
    };
    // At alpha 0.7 the upper veil outweighs the lower. Leaving light aside, green on top gives
    // green 0.7 * 0.9 + 0.3 * 0.7 * 0.1 = 0.651 and blue 0.07 + 0.189 = 0.259, plus an equal share
    // of the cube behind, well past the margin of 0.2.
    const glm::vec4 green{0.1f, 0.9f, 0.1f, 0.7f}, blue{0.1f, 0.1f, 0.9f, 0.7f};
    // The camera stands at z -10, so the green veil at -6 is the nearer one.
    MeshRenderer& near = veil(-6, green);
    MeshRenderer& far = veil(-5, blue);
    near.sortingOrder = 1;
    const glm::vec4 nearOnTop = Take().At(kSize / 2);
    // The orders are swapped while the veils stay put, so a result that followed depth alone would
    // fail one of the two checks.
    near.sortingOrder = 0;
    far.sortingOrder = 1;
    const glm::vec4 farOnTop = Take().At(kSize / 2);
    EXPECT_GT(nearOnTop.g, nearOnTop.b + 0.2f) << "the green veil of order 1 is not on top";
    EXPECT_GT(farOnTop.b, farOnTop.g + 0.2f) << "the blue veil of order 1 behind the green one is not on top";
}

// Three cubes of three colours merged by CombineMesh: all three still show, each where it stood, all in the
// first one's colour, drawn as one mesh.
TEST_F(DrawnSceneTest, ACombinedModelIsDrawnAsOneMeshInItsFirstPartsColour) {
    GameObject& wall = GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 5, -4});
    const glm::vec4 colours[3] = {{0.1f, 0.8f, 0.2f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.2f, 0.3f, 0.9f, 1}};
    const float xs[3] = {-1.6f, 0.0f, 1.6f};
    glm::vec3 places[3];
    for (int i = 0; i < 3; ++i) {
        GameObject& part = GameObject::Create("Block", &wall.GetTransform());
        part.GetTransform().SetLocalPosition({xs[i], 0, 0});
        part.AddComponent<MeshRenderer>().color = colours[i];
        // World positions are noted before the merge, so the later check does not depend on the
        // parts.
        places[i] = part.GetTransform().GetPosition();
    }
    wall.AddComponent<CombineMesh>();
    // Gives the added component a frame to do its work before the picture is taken.
    engine->Frame(1.0f / 60.0f);
    const Picture picture = Take();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 screen = Camera::main()->WorldToScreenPoint(places[i]);
        EXPECT_TRUE(ShowsLitColor(picture.At(glm::ivec2(screen)), colours[0]));
    }
    RenderBatch batch;
    // The casts keep the fraction of the aspect ratio; whole-number division of 640 by 360 would
    // give 1.
    batch.Collect(engine->Scenes(), static_cast<float>(kSize.x) / static_cast<float>(kSize.y));
    EXPECT_EQ(batch.MeshDraws().size(), 1u);
    EXPECT_EQ(batch.Instances(_PrimitiveShape::Cube).size(), 1u) << "only the scene's own red cube";
}

// A textured beam across the view shows light and dark bands along it, and its offset moves them.
TEST_F(DrawnSceneTest, ATexturedLineShowsBandsThatItsOffsetMoves) {
    LineRenderer& beam = GameObject::Create("Beam").AddComponent<LineRenderer>();
    beam.positions = {{-4, 5, -5}, {4, 5, -5}};
    beam.width = 0.6f;
    beam.color = {0.9f, 0.5f, 1.0f, 1};
    beam.textureTiling = 1;
    const auto brightnessAlong = [&](const Picture& picture) {
        std::vector<float> brightness;
        // Stays half a unit inside the beam's ends. The step of 0.125 is exact in binary, so each
        // call yields the same 57 points and the lists can be compared index by index.
        for (float x = -3.5f; x <= 3.5f; x += 0.125f) {
            const glm::vec3 screen = Camera::main()->WorldToScreenPoint({x, 5, -5});
            const glm::vec4 pixel = picture.At(glm::ivec2(screen));
            brightness.push_back(pixel.r + pixel.g + pixel.b);
        }
        return brightness;
    };
    const std::vector<float> banded = brightnessAlong(Take());
    const auto [darkest, brightest] = std::minmax_element(banded.begin(), banded.end());
    EXPECT_GT(*brightest - *darkest, 0.6f) << "no bands along the beam";
    beam.textureOffset = {0.5f, 0};
    const std::vector<float> moved = brightnessAlong(Take());
    float change = 0;
    // Compares brightness at the same place before and after. The spread alone would not do, as
    // moved bands are just as strong.
    for (size_t i = 0; i < banded.size(); ++i) change = std::max(change, std::abs(moved[i] - banded[i]));
    EXPECT_GT(change, 0.6f) << "half a band's offset left the bands where they were";
    beam.textureTiling = 0;
    const std::vector<float> plain = brightnessAlong(Take());
    const auto [plainDarkest, plainBrightest] = std::minmax_element(plain.begin(), plain.end());
    EXPECT_LT(*plainBrightest - *plainDarkest, 0.1f) << "an untextured line is banded";
}

TEST_F(DrawnSceneTest, ALabelIsDrawnInItsColourInsideItsRectangle) {
    // Without a font both pictures would be the same and the first check would fail for no fault
    // of the drawing.
    if (!screenshot->DrawsText()) GTEST_SKIP() << "no font on this machine";
    const Picture withText = Take();
    text->SetEnabled(false);
    const Picture withoutText = Take();
    EXPECT_GT(PixelsDifferingIn(withText, withoutText, {{20, 20}, {280, 80}}), 100u);
    EXPECT_EQ(PixelsDifferingIn(withText, withoutText, {{0, 0}, {640, 20}}), 0u) << "glyphs below the panel";
    EXPECT_EQ(PixelsDifferingIn(withText, withoutText, {{0, 80}, {640, 360}}), 0u) << "glyphs above the panel";
    bool white = false;
    // Row 50 is the panel's middle, 20 + 60 / 2. The search ends at the first pixel that is nearly
    // white.
    for (int x = 20; x < 280 && !white; ++x) white = Difference(withText.At({x, 50}), glm::vec4(1.0f)) < 0.05f;
    EXPECT_TRUE(white) << "no pixel of the label's own colour across its middle";
}

TEST_F(ScreenshotTest, TheCommandWritesAPngOrSaysWhyNot) {
    test::ScratchDirectory data;
    // The quotes hold together the scene name, which has a space, and a path that may have one.
    const std::string options =
        " --scene 'Proving Ground' --seconds 1 --size 64x48 --data-dir '" + data.Path().string() + "'";
    const std::filesystem::path file = data.Path() / "shot.png";
    const test::ProcessResult written = test::RunCitadel("--screenshot '" + file.string() + "'" + options);
    EXPECT_EQ(written.exitCode, 0) << written.output;
    std::ifstream png(file, std::ios::binary);
    // If the file cannot be opened the string keeps its zero bytes and the comparison with the PNG
    // signature fails.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");

    // The directory "missing" is never created, so opening the file fails. Only the last line of
    // the output is compared, so other messages may come before it.
    const test::ProcessResult refused =
        test::RunCitadel("--screenshot '" + (data.Path() / "missing" / "shot.png").string() + "'" + options);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(test::LastLine(refused.output), "citadel: cannot write the screenshot to '" +
                                                  (data.Path() / "missing" / "shot.png").string() +
                                                  "': No such file or directory");
}

}  // namespace
}  // namespace citadel
