#include "effects/FlashFade.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary
const glm::vec4 kOrange{1.0f, 0.5f, 0.0f, 1.0f};

void ExpectNear(glm::vec4 actual, glm::vec4 expected) { EXPECT_LT(glm::distance(actual, expected), 1e-5f); }

// A blast of scale 2 with a mesh below it, growing from half to one and a half times that size over half a second.
class FlashFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        GameObject& object = GameObject::Create("Blast");
        object.SetActive(false);
        object.GetTransform().SetLocalScale(glm::vec3(2.0f));
        mesh = &GameObject::Create("Ball", &object.GetTransform()).AddComponent<MeshRenderer>();
        mesh->color = kOrange;
        FlashFade& flash = object.AddComponent<FlashFade>();
        flash.duration = 0.5f;
        flash.startScale = 0.5f;
        flash.endScale = 1.5f;
        flash.endColor = glm::vec4(0.0f);
        blast = &object;
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    float Scale() const { return blast->GetTransform().GetLocalScale().x; }

    Engine engine;
    GameObject* blast = nullptr;
    MeshRenderer* mesh = nullptr;
};

TEST_F(FlashFadeTest, GrowsFastFadesEvenlyAndGoesDarkAtTheEnd) {
    blast->SetActive(true);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    ExpectNear(mesh->color, kOrange);
    RunFrames(2);  // half way: three quarters of the growth, half of the fade
    EXPECT_FLOAT_EQ(Scale(), 2.5f);
    ExpectNear(mesh->color, kOrange * 0.5f);
    EXPECT_TRUE(mesh->IsEnabled());
    RunFrames(2);
    EXPECT_FLOAT_EQ(Scale(), 3.0f);
    EXPECT_FALSE(mesh->IsEnabled());
    RunFrames(2);
    EXPECT_FLOAT_EQ(Scale(), 3.0f) << "an ended flash stays as it ended";
}

// The object pool enables the same blast again and again, each use a new life of the object: it must start from
// the authored look each time, not from where the last blast left it.
TEST_F(FlashFadeTest, EachEnableReplaysFromTheAuthoredLook) {
    for (int use = 0; use < 3; ++use) {
        SCOPED_TRACE(use);
        blast->SetActive(true);
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
        ExpectNear(mesh->color, kOrange);
        EXPECT_TRUE(mesh->IsEnabled());
        RunFrames(use == 0 ? 5 : 1);
        blast->SetActive(false);
        if (use > 0) blast->Renew();  // as the pool parks it
    }
}

}  // namespace
}  // namespace citadel
