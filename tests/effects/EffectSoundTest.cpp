/*
 * Checks when effect sounds and scene music reach the current audio controller. The fixture
 * installs a recorder as that controller, opens an empty scene and steps the engine frame by
 * frame, and the tests compare the names the recorder has collected. The current controller is a
 * global pointer, so the fixture sets it before each test body and clears it afterwards, before
 * the recorder itself is destroyed.
 */
#include "effects/EffectSound.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/SceneMusic.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/local/RecordingAudio.h"

namespace citadel {
namespace {

class EffectSoundTest : public ::testing::Test {
protected:
    EffectSoundTest() { AudioController::SetCurrent(&audio); }
    ~EffectSoundTest() override { AudioController::SetCurrent(nullptr); }
    void SetUp() override { engine.Scenes().CreateScene("Test"); }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    EffectSound& Blast(const std::string& sound) {
        GameObject& object = GameObject::Create("Blast");
        EffectSound& effect = object.AddComponent<EffectSound>();
        effect.sound = sound;
        return effect;
    }

    RecordingAudio audio;
    Engine engine;
};

TEST_F(EffectSoundTest, EachUseOfAPooledEffectIsHeardOnce) {
    GameObject& blast = Blast("Explosion").GetGameObject();
    Frame();
    Frame();
    EXPECT_EQ(audio.Played(), std::vector<std::string>{"Explosion"}) << "once, not every frame";
    // Switching the object off and on again is one pooled reuse. Four frames run in total, yet
    // only the two activations may each add an entry.
    blast.SetActive(false);
    Frame();
    blast.SetActive(true);
    Frame();
    EXPECT_EQ(audio.Played(), (std::vector<std::string>{"Explosion", "Explosion"})) << "taken out again";
}

// Both objects go inactive before any frame has run, so a sound played straight from the enable
// would show up here.
TEST_F(EffectSoundTest, StockAPoolMakesAndParksAtOnceStaysSilent) {
    GameObject& original = Blast("Explosion").GetGameObject();
    GameObject& stock = Instantiate(original);
    stock.SetActive(false);
    original.SetActive(false);
    Frame();
    EXPECT_TRUE(audio.Played().empty());
}

TEST_F(EffectSoundTest, NoSoundNameOrNoControllerPlaysNothing) {
    Blast("");
    Frame();
    EXPECT_TRUE(audio.Played().empty());
    AudioController::SetCurrent(nullptr);
    Blast("Explosion");
    Frame();
    EXPECT_TRUE(audio.Played().empty());
}

TEST_F(EffectSoundTest, AScreenAsksForItsMusicWhenItStarts) {
    GameObject& menu = GameObject::Create("Music");
    menu.SetActive(false);
    // The object is inactive while the track name is filled in, so the component starts with the
    // name already set.
    menu.AddComponent<SceneMusic>().music = "MenuMusic";
    EXPECT_EQ(audio.Music(), "");
    menu.SetActive(true);
    EXPECT_EQ(audio.Music(), "MenuMusic");
    GameObject::Create("Quiet").AddComponent<SceneMusic>();
    EXPECT_EQ(audio.Music(), "") << "an empty track lets the music end";
}

}  // namespace
}  // namespace citadel
