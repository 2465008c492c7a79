/*
 * Checks the per-kind lists of live renderers that the scene manager keeps. Tests create, disable,
 * destroy and unload components, then compare a list's exact contents and order. Joining and
 * leaving show at once, but a leaver's slot holds null until Engine::Frame closes the gap, so code
 * walking a list between frames has to expect null entries.
 */
#include "platform/engine/RendererLists.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TrailRenderer.h"

namespace citadel {
namespace {

// A renderer of its own class, as a game component that draws a mesh with more to it would be.
class TintedMesh : public MeshRenderer {
    CITADEL_COMPONENT(TintedMesh)
};

// A component of none of the listed kinds, put among the others to show that it disturbs no list.
class Unrelated : public Component {
    CITADEL_COMPONENT(Unrelated)
};

class RendererListsTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }
    // Takes any component type, not just renderers; each call makes a new active object at the
    // root of the active scene.
    template <class T>
    static T& Renderer(const char* name) {
        return GameObject::Create(name).AddComponent<T>();
    }
    const RendererLists& Lists() { return engine.Scenes().Renderers(); }
    // Returns a copy, so a comparison sees the list as it was at the call.
    std::vector<MeshRenderer*> Meshes() { return Lists().Meshes(); }
    Engine engine;
};

// Kinds are created interleaved, so the expected order is the order within one kind, not over all
// components.
TEST_F(RendererListsTest, EachKindIsListedInTheOrderItBecameLiveAndAGapClosesAtTheFramesEnd) {
    MeshRenderer& first = Renderer<MeshRenderer>("First");
    LineRenderer& line = Renderer<LineRenderer>("Line");
    MeshRenderer& second = Renderer<MeshRenderer>("Second");
    TrailRenderer& trail = Renderer<TrailRenderer>("Trail");
    ParticleSystem& particles = Renderer<ParticleSystem>("Particles");
    MeshRenderer& third = Renderer<MeshRenderer>("Third");
    MeshFilter& filter = Renderer<MeshFilter>("Filter");
    Renderer<Unrelated>("Unrelated");
    EXPECT_EQ(Meshes(), (std::vector<MeshRenderer*>{&first, &second, &third}));
    EXPECT_EQ(Lists().Filters(), std::vector<MeshFilter*>{&filter});
    EXPECT_EQ(Lists().Lines(), std::vector<LineRenderer*>{&line});
    EXPECT_EQ(Lists().Trails(), std::vector<TrailRenderer*>{&trail});
    EXPECT_EQ(Lists().ParticleSystems(), std::vector<ParticleSystem*>{&particles});

    second.SetEnabled(false);
    EXPECT_EQ(Meshes(), (std::vector<MeshRenderer*>{&first, nullptr, &third})) << "the others keep their places";
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(Meshes(), (std::vector<MeshRenderer*>{&first, &third}));
    second.SetEnabled(true);
    EXPECT_EQ(Meshes(), (std::vector<MeshRenderer*>{&first, &third, &second})) << "back in, last";

    // The third moved forward when the gap closed: it must still leave from its new place.
    third.GetGameObject().SetActive(false);
    // This was the only line, so closing its gap must leave an empty list, not one holding a null.
    line.SetEnabled(false);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(Meshes(), (std::vector<MeshRenderer*>{&first, &second}));
    EXPECT_TRUE(Lists().Lines().empty());
}

// A component added to an inactive object stays out until the object is activated, and its place
// is then decided by that moment, not by when it was created.
TEST_F(RendererListsTest, OnlyLiveRenderersOfTheLoadedScenesAreListed) {
    GameObject& parked = GameObject::Create("Parked");
    parked.SetActive(false);
    MeshRenderer& waiting = parked.AddComponent<MeshRenderer>();
    MeshRenderer& derived = Renderer<TintedMesh>("Derived");
    MeshRenderer& destroyed = Renderer<MeshRenderer>("Destroyed");
    EXPECT_EQ(Meshes(), (std::vector<MeshRenderer*>{&derived, &destroyed})) << "a derived class is its base's kind";
    DestroyImmediate(destroyed.GetGameObject());
    parked.SetActive(true);
    // The destroyed renderer's slot is already null, and the newcomer goes behind it: a gap is not
    // reused.
    EXPECT_EQ(Meshes(), (std::vector<MeshRenderer*>{&derived, nullptr, &waiting}));

    Scene& other = engine.Scenes().CreateScene("Other");
    // The new scene has to be active before the line is created, or the line would land in the
    // first scene and survive the unload.
    engine.Scenes().SetActiveScene(other);
    Renderer<LineRenderer>("Elsewhere");
    ASSERT_EQ(Lists().Lines().size(), 1u);
    engine.Scenes().UnloadScene(other);
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(Lists().Lines().empty()) << "an unloaded scene's renderers are gone with it";
    // The mesh renderers belong to the first scene and outlast the unload; the same frame has
    // closed the gap left by the destroyed one.
    EXPECT_EQ(Meshes(), (std::vector<MeshRenderer*>{&derived, &waiting}));
}

}  // namespace
}  // namespace citadel
