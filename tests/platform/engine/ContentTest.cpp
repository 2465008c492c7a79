/*
 * Checks how JSON files become templates and scenes: how references between objects are resolved,
 * what is cached, and what is reported for bad names or contents. Each test writes its files into
 * a temporary content folder and then asks Content for them by name, without folder or extension.
 * ContentProbe components carry the references under test and count their awakes and updates in
 * static members, which reveals whether a template ever came to life.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Scene.h"
#include "platform/engine/content/ContentProbe.h"
#include "platform/engine/content/TempContent.h"

namespace citadel {
namespace {

// Two probes at different depths, so a path resolved from the component's own object instead of
// the template root would give a different result on the barrel.
const char* const kTower = R"({ "name": "Tower",
  "components": [ { "type": "ContentProbe", "target": "Turret/Barrel", "partner": "" } ],
  "children": [ { "name": "Turret", "children": [ { "name": "Barrel", "position": [0, 0, 1],
    "components": [ { "type": "ContentProbe", "target": "prefab:Shots/Bullet", "partner": "." } ] } ] } ] })";

// The probe counters are static and outlive a test, so SetUp zeroes them before writing the two
// prefabs that several tests share.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContentProbe::awakes = ContentProbe::updates = 0;
        content.Write("prefabs/Towers/Cannon.json", kTower);
        content.Write("prefabs/Shots/Bullet.json", R"({ "name": "Bullet", "active": false })");
    }
    TempContent content;
};

// Paths without a prefix are looked up inside the template, while "prefab:" leads to another
// template and must yield the very object GetTemplate returns.
TEST_F(ContentTest, TemplateReferencesAreRelativeToItsRoot) {
    GameObject* tower = Content::GetTemplate("Towers/Cannon");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->name, "Tower");
    GameObject* barrel = &tower->GetTransform().Find("Turret/Barrel")->GetGameObject();
    ContentProbe& probe = *tower->GetComponent<ContentProbe>();
    EXPECT_EQ(probe.target.Get(), barrel);
    EXPECT_EQ(probe.partner.Get(), &probe);  // "" is the root itself
    ContentProbe& barrelProbe = *barrel->GetComponent<ContentProbe>();
    EXPECT_EQ(barrelProbe.target.Get(), Content::GetTemplate("Shots/Bullet"));
    EXPECT_EQ(barrelProbe.partner.Get(), &probe);  // "." is the template root too, not the barrel
    EXPECT_FALSE(Content::GetTemplate("Shots/Bullet")->IsActiveSelf());
}

// The reference is met while Echo itself is still being loaded, so it has to find the object under
// construction; loading the name afresh would never end.
TEST_F(ContentTest, TemplateMayNameItself) {
    content.Write("prefabs/Echo.json", R"({ "name": "Echo", "components": [ { "type": "ContentProbe",
        "target": "prefab:Echo" } ] })");
    GameObject* echo = Content::GetTemplate("Echo");
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->GetComponent<ContentProbe>()->target.Get(), echo);
}

// A tower level names the next and the next names the one before: references, not copies.
TEST_F(ContentTest, TemplatesMayReferenceEachOther) {
    // Asking for Low pulls in High, whose reference leads back to the unfinished Low. Both
    // pointers must close the circle on the same two objects.
    content.Write("prefabs/Low.json", R"({ "name": "Low", "components": [ { "type": "ContentProbe",
        "target": "prefab:High" } ] })");
    content.Write("prefabs/High.json", R"({ "name": "High", "components": [ { "type": "ContentProbe",
        "target": "prefab:Low" } ] })");
    GameObject* low = Content::GetTemplate("Low");
    ASSERT_NE(low, nullptr);
    GameObject* high = low->GetComponent<ContentProbe>()->target.Get();
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high, Content::GetTemplate("High"));
    EXPECT_EQ(high->GetComponent<ContentProbe>()->target.Get(), low);
}

// An engine with a scene runs here so that a template has every chance to wake by mistake.
TEST_F(ContentTest, TemplatesAreLoadedOnceAndNeverWake) {
    Engine engine;
    engine.Scenes().CreateScene("Battle");
    GameObject* tower = Content::GetTemplate("Towers/Cannon");
    ASSERT_NE(tower, nullptr);
    // Rewriting the file after the first load makes a second read visible, as the name and the
    // pointer would change.
    content.Write("prefabs/Towers/Cannon.json", R"({ "name": "Changed" })");
    EXPECT_EQ(Content::GetTemplate("Towers/Cannon"), tower);  // kept for the process, not read again
    EXPECT_TRUE(tower->IsTemplate());
    EXPECT_EQ(tower->GetScene(), nullptr);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(ContentProbe::awakes, 0);
    EXPECT_EQ(ContentProbe::updates, 0);
    EXPECT_TRUE(engine.Scenes().FindObjectsOfType<ContentProbe>(true).empty());

    // Instantiating wakes the copy without waiting for a frame: two awakes, one for the root's
    // probe and one for the barrel's. The copied reference must name the copy's barrel, not the
    // template's.
    GameObject& copy = Instantiate(*tower);
    EXPECT_EQ(ContentProbe::awakes, 2);
    EXPECT_EQ(copy.GetComponent<ContentProbe>()->target.Get(),
              &copy.GetTransform().Find("Turret/Barrel")->GetGameObject());
}

// GetTemplate logs the failure and returns null, while LoadTemplate returns the same message to
// its caller and leaves the output pointer null.
TEST_F(ContentTest, UnknownOrBrokenTemplateIsNullAndLogged) {
    // The line break puts "scale" on the second line, which is where the 2 after the file name in
    // the expected message comes from.
    content.Write("prefabs/Broken.json", "{ \"name\": \"Broken\",\n \"scale\": 2 }");
    LogCapture log;
    EXPECT_EQ(Content::GetTemplate("Nope"), nullptr);
    EXPECT_TRUE(log.Contains(R"(unknown template "Nope")"));
    EXPECT_EQ(Content::GetTemplate("../scenes/Any"), nullptr);
    EXPECT_TRUE(log.Contains(R"(unknown template "../scenes/Any")"));
    EXPECT_EQ(Content::GetTemplate("Broken"), nullptr);
    const std::string expected = "content/prefabs/Broken.json:2: scale: expected a list of 3 numbers, got 2";
    EXPECT_TRUE(log.Contains(expected));
    GameObject* out = nullptr;
    EXPECT_EQ(Content::LoadTemplate("Broken", out), expected);
    EXPECT_EQ(out, nullptr);
}

// Names are sorted as text, so "Level 10" comes before "Level 2" because '1' is less than '2'. The
// text file is left out and the extension is dropped.
TEST_F(ContentTest, SceneNamesAreTheSortedSceneFiles) {
    content.Write("scenes/Level 2.json", "{}");
    content.Write("scenes/Level 10.json", "{}");
    content.Write("scenes/Menu.json", "{}");
    content.Write("scenes/notes.txt", "");
    EXPECT_EQ(Content::SceneNames(), (std::vector<std::string>{"Level 10", "Level 2", "Menu"}));
}

// Labels keep messages independent of where the content folder lies; a path outside it is shown
// whole.
TEST_F(ContentTest, LabelsAreRelativeToTheRootsParent) {
    EXPECT_EQ(Content::Label(Content::Root() / "scenes" / "Menu.json"), "content/scenes/Menu.json");
    EXPECT_EQ(Content::Label("/elsewhere/x.json"), "/elsewhere/x.json");
}

TEST_F(ContentTest, SceneNamesCannotLeaveTheScenesFolder) {
    // The file really exists, so the refusal must come from the name leading out of the scenes
    // folder. The message shows the path with its ".." resolved.
    content.Write("prefabs/Shots/Inside.json", R"({ "objects": [] })");
    Scene scene("Probe");
    EXPECT_EQ(Content::LoadScene("../prefabs/Shots/Inside", scene),
              R"(unknown scene "../prefabs/Shots/Inside" (no content/prefabs/Shots/Inside.json))");
}

}  // namespace
}  // namespace citadel
