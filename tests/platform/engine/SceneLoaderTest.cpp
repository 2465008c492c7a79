/*
 * Writes JSON scenes and prefabs to a temporary content folder, loads them through the engine's
 * scene manager and checks what gets built. The fixture installs a source that hands each load to
 * Content and starts every test in Home, so a test either switches to Field or shows that a
 * refused load left Home as it was. Waking and updating are followed through static counters on
 * ContentProbe, which outlive a single load and must be zeroed before a scene is read. Both the
 * immediate and the frame-by-frame way of loading are covered, as are the exact error texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Subscription.h"
#include "platform/engine/content/ContentProbe.h"
#include "platform/engine/content/TempContent.h"

namespace citadel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Holds no ContentProbe, so loading it leaves the counters at zero for the load that follows.
const char* const kHome = R"({ "objects": [ { "name": "HomeObject" } ] })";

// Four roots with three probes: one on Spawner, one on the inactive Guard and one that Runner A
// gets from its template. Spawner refers to Guard, which comes later in the list, so references
// can only be resolved once the objects they name have been built.
const char* const kField = R"({ "objects": [
  { "name": "Paths", "children": [
    { "name": "Path1", "position": [1, 0, 0], "children": [ { "name": "Waypoint3", "position": [0, 0, 2] } ] } ] },
  { "name": "Spawner", "layer": 4, "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [ { "type": "ContentProbe", "speed": 2.5, "mode": "Run",
                      "target": "Paths/Path1/Waypoint3", "partner": "Guard" } ] },
  { "name": "Guard", "active": false, "components": [ { "type": "ContentProbe", "partner": null } ] },
  { "template": "Creeps/Runner", "name": "Runner A", "position": [5, 0, 0],
    "components": [ { "type": "ContentProbe", "count": 9 } ],
    "children": [ { "name": "Flag" } ] }
] })";

// The paths here start at the template's own root: "Body" is its child and "." the root itself. No
// count is given, so the template keeps the probe's default while Runner A overrides it with 9.
const char* const kRunner = R"({ "name": "Runner",
  "components": [ { "type": "ContentProbe", "label": "runner", "target": "Body", "partner": "." } ],
  "children": [ { "name": "Body", "position": [0, 1, 0] } ] })";

class SceneLoaderTest : public ::testing::Test {
protected:
    // The counters are static and carry over from the test before, so they are zeroed before
    // anything loads. A failed assertion in here makes the framework skip the test body.
    void SetUp() override {
        ContentProbe::awakes = ContentProbe::updates = 0;
        content.Write("scenes/Home.json", kHome);
        content.Write("scenes/Field.json", kField);
        content.Write("prefabs/Creeps/Runner.json", kRunner);
        // The check inside runs for every load, refused ones included, and compares with zero. A
        // test that loads again after probes have woken must therefore reset the counters first.
        engine.Scenes().SetSource([](const std::string& name, Scene& scene) {
            std::string error = Content::LoadScene(name, scene);
            EXPECT_EQ(ContentProbe::awakes, 0) << "components woke while the scene was read";
            return error;
        });
        ASSERT_EQ(engine.Scenes().LoadSceneNow("Home"), "");
    }
    Scene& Active() { return *engine.Scenes().GetActiveScene(); }
    // Dereferences both lookups unchecked, so the path must name an existing object that carries a
    // probe.
    ContentProbe& ProbeAt(const std::string& path) { return *Active().FindByPath(path)->GetComponent<ContentProbe>(); }
    // A count of one shows that the refused or waiting scene was not left among the loaded ones.
    // Looking up HomeObject shows that Home kept its contents and not just its name.
    void ExpectHomeKept() {
        EXPECT_EQ(engine.Scenes().LoadedScenes().size(), 1u);
        EXPECT_EQ(Active().Name(), "Home");
        EXPECT_NE(Active().FindByPath("HomeObject"), nullptr);
    }

    // Declared before the engine and so destroyed after it: the engine is torn down while the
    // content object still exists.
    TempContent content;
    Engine engine;
};

TEST_F(SceneLoaderTest, BuildsObjectsChildrenAndReferences) {
    ASSERT_EQ(engine.Scenes().LoadSceneNow("Field"), "");
    EXPECT_EQ(Active().Name(), "Field");
    EXPECT_EQ(Active().RootCount(), 4u);
    GameObject* waypoint = Active().FindByPath("Paths/Path1/Waypoint3");
    ASSERT_NE(waypoint, nullptr);
    // Path1's (1, 0, 0) plus Waypoint3's (0, 0, 2); Paths gives no position and adds nothing.
    EXPECT_EQ(waypoint->GetTransform().GetPosition(), glm::vec3(1, 0, 2));  // positions are local

    GameObject& spawner = *Active().FindByPath("Spawner");
    EXPECT_EQ(spawner.layer, 4);
    EXPECT_EQ(spawner.GetTransform().GetLocalScale(), glm::vec3(2));
    // Forward is +z when unrotated, and the 90 degrees about y turn it to +x. The tolerance
    // absorbs rounding in the rotation.
    EXPECT_NEAR(spawner.GetTransform().Forward().x, 1.0f, 1e-5f);
    ContentProbe& probe = ProbeAt("Spawner");
    EXPECT_FLOAT_EQ(probe.speed, 2.5f);
    // Spawner's JSON sets no count, so this is the default.
    EXPECT_EQ(probe.count, 3);
    EXPECT_EQ(probe.mode, _ProbeMode::Run);
    EXPECT_EQ(probe.target.Get(), waypoint);
    EXPECT_EQ(probe.partner.Get(), &ProbeAt("Guard"));  // an object path names its component of the wanted type

    EXPECT_FALSE(Active().FindByPath("Guard")->IsActiveSelf());
    EXPECT_EQ(ContentProbe::awakes, 2);  // the inactive guard stays asleep
}

TEST_F(SceneLoaderTest, TemplateInstanceIsACopyWithOverrides) {
    ASSERT_EQ(engine.Scenes().LoadSceneNow("Field"), "");
    GameObject& runner = *Active().FindByPath("Runner A");
    EXPECT_EQ(runner.GetTransform().GetPosition(), glm::vec3(5, 0, 0));
    ContentProbe& probe = *runner.GetComponent<ContentProbe>();
    // The label comes from the template and the count from the scene: an override of the same
    // component type changes the copied component field by field and leaves the rest alone.
    EXPECT_EQ(probe.label, "runner");
    EXPECT_EQ(probe.count, 9);
    EXPECT_EQ(probe.target.Get(), Active().FindByPath("Runner A/Body"));  // remapped into the copy
    EXPECT_EQ(probe.partner.Get(), &probe);
    EXPECT_NE(Active().FindByPath("Runner A/Flag"), nullptr);

    GameObject* original = Content::GetTemplate("Creeps/Runner");
    ASSERT_NE(original, nullptr);
    // Still the default, so the override of 9 was written to the copy and not through to the
    // shared template.
    EXPECT_EQ(original->GetComponent<ContentProbe>()->count, 3);
    EXPECT_TRUE(original->IsTemplate());
    EXPECT_FALSE(original->IsActive());
    engine.Frame(kFrame);
    EXPECT_EQ(ContentProbe::updates, 2);  // the spawner and the copy; the template is never updated
    // Spawner, the inactive Guard and Runner A. A fourth would mean that the template was found
    // too, or that the override had added a second probe.
    EXPECT_EQ(engine.Scenes().FindObjectsOfType<ContentProbe>(true).size(), 3u);
}

TEST_F(SceneLoaderTest, UnknownSceneKeepsTheCurrentOne) {
    EXPECT_EQ(engine.Scenes().LoadSceneNow("Nope"), R"(unknown scene "Nope" (no content/scenes/Nope.json))");
    ExpectHomeKept();
}

// The name only labels the trace. The text is a std::string because one case is built by a
// function, and the error is compared whole, so a change of wording in the loader has to be made
// here too.
struct BrokenScene {
    const char* name;
    std::string text;
    const char* error;
};

// Objects each the only child of the one before.
std::string DeepScene(int levels) {
    // Two levels give {"objects": [{"name": "A", "children": [{"name": "A", "children": []}]}]}:
    // the second loop closes one list and one object for each that the first opened.
    std::string text = "{\"objects\": [";
    for (int i = 0; i < levels; ++i) text += "{\"name\": \"A\", \"children\": [";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

// Each error gives file, line and the path to the value. Lines count from 1 and follow the \n in
// the text, so two of them before the bad component give Bad.json:3, while list indices count from
// 0. An error inside a template is prefixed with the place in the scene that asked for it. In the
// NUL case, a name cut at that character would read "Plain", which does exist, so it must be
// refused rather than shortened.
const BrokenScene brokenScenes[] = {
    {"unknown component type", "{\"objects\": [\n {\"name\": \"A\", \"components\": [\n {\"type\": \"Nope\"}]}]}",
     R"(content/scenes/Bad.json:3: objects[0].components[0].type: unknown component type "Nope")"},
    {"missing name", "{\"objects\": [\n {\"name\": \"A\"},\n {\"layer\": 1}]}",
     R"(content/scenes/Bad.json:3: objects[1]: missing "name")"},
    {"name not a string", "{\"objects\": [{\"name\": 7}]}",
     "content/scenes/Bad.json:1: objects[0].name: expected a string, got 7"},
    {"unknown object key", "{\"objects\": [{\"name\": \"A\",\n \"colour\": 1}]}",
     R"(content/scenes/Bad.json:2: objects[0].colour: unknown field "colour")"},
    {"unknown component field",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"ContentProbe\",\n "
     "\"speeed\": 1}]}]}",
     R"(content/scenes/Bad.json:2: objects[0].components[0].speeed: unknown field "speeed")"},
    {"field out of range",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"ContentProbe\", "
     "\"speed\": 7.5}]}]}",
     "content/scenes/Bad.json:1: objects[0].components[0].speed: 7.5 is out of range [0, 5]"},
    {"negative count",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"ContentProbe\", "
     "\"count\": -1}]}]}",
     "content/scenes/Bad.json:1: objects[0].components[0].count: -1 is out of range [0, inf]"},
    {"layer out of range", "{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"layer\": 32}]}]}",
     "content/scenes/Bad.json:1: objects[0].children[0].layer: 32 is out of range [0, 31]"},
    {"unknown template", "{\"objects\": [\n{\"template\": \"Creeps/Nope\"}]}",
     R"(content/scenes/Bad.json:2: objects[0].template: unknown template "Creeps/Nope")"},
    {"broken template", "{\"objects\": [{\"template\": \"Broken\"}]}",
     R"(content/scenes/Bad.json:1: objects[0].template: content/prefabs/Broken.json:2: components[0].speed: )"
     R"(expected a number, got "x")"},
    {"template containing itself", "{\"objects\": [{\"template\": \"Loop\"}]}",
     R"(content/scenes/Bad.json:1: objects[0].template: content/prefabs/Loop.json:1: children[0].template: )"
     R"(template "Loop" contains itself)"},
    {"override of a missing component",
     "{\"objects\": [{\"template\": \"Plain\", \"components\": "
     "[{\"type\": \"ContentProbe\"}]}]}",
     R"(content/scenes/Bad.json:1: objects[0].components[0].type: the template has no component "ContentProbe")"},
    {"reference not found",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"ContentProbe\",\n "
     "\"target\": \"Paths/Nowhere\"}]}]}",
     R"(content/scenes/Bad.json:2: objects[0].components[0].target: no object at "Paths/Nowhere")"},
    {"reference of the wrong type",
     "{\"objects\": [{\"name\": \"B\"}, {\"name\": \"A\", \"components\": "
     "[{\"type\": \"ContentProbe\", \"partner\": \"B\"}]}]}",
     R"(content/scenes/Bad.json:1: objects[1].components[0].partner: "B" is not of the referenced type)"},
    {"reference not a path",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"ContentProbe\", "
     "\"target\": 3}]}]}",
     "content/scenes/Bad.json:1: objects[0].components[0].target: expected a path or null, got 3"},
    {"unknown scene key", "{\"objects\": [],\n \"lights\": 1}",
     R"(content/scenes/Bad.json:2: lights: unknown field "lights")"},
    {"objects not a list", "{\"objects\": {}}", "content/scenes/Bad.json:1: objects: expected a list, got {}"},
    {"component type not a name", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": 1}]}]}",
     "content/scenes/Bad.json:1: objects[0].components[0].type: expected a component type name, got 1"},
    {"component without type", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"speed\": 1}]}]}",
     R"(content/scenes/Bad.json:1: objects[0].components[0]: missing the component "type")"},
    {"objects nested too deep", DeepScene(30000), "content/scenes/Bad.json:1: nested more than 64 levels deep"},
    {"NUL in a template name", "{\"objects\": [{\"template\": \"Plain\\u0000.json\"}]}",
     "content/scenes/Bad.json:1: objects[0].template: a template name cannot hold a NUL character"},
};

TEST_F(SceneLoaderTest, BrokenSceneIsRefusedAndTheCurrentOneStays) {
    // Broken fails on a field of its own, on its second line because of the \n. Loop names itself
    // as a child. Plain is valid but has no components, so an override has nothing to apply to.
    content.Write("prefabs/Broken.json",
                  "{\"name\": \"Broken\", \"components\": [\n{\"type\": \"ContentProbe\", "
                  "\"speed\": \"x\"}]}");
    content.Write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    content.Write("prefabs/Plain.json", R"({"name": "Plain"})");
    for (const BrokenScene& c : brokenScenes) {
        SCOPED_TRACE(c.name);
        // All cases reuse one scene name, so the error matches only if each load reads the text
        // just written.
        content.Write("scenes/Bad.json", c.text);
        EXPECT_EQ(engine.Scenes().LoadSceneNow("Bad"), c.error);
        ExpectHomeKept();
    }
}

TEST_F(SceneLoaderTest, AsyncLoadSwitchesAfterAFewFrames) {
    AsyncOperation& operation = engine.Scenes().LoadSceneAsync("Field");
    float last = operation.progress;
    int frames = 0;
    // The limit of ten frames turns a load that never finishes into a failure instead of a hang.
    while (!operation.isDone && frames < 10) {
        // Checked before every frame while the load is unfinished, so the switch of scenes and
        // isDone must show up in the same frame.
        EXPECT_EQ(Active().Name(), "Home");
        engine.Frame(kFrame);
        EXPECT_GE(operation.progress, last);
        last = operation.progress;
        ++frames;
    }
    EXPECT_TRUE(operation.isDone);
    // More than one frame shows that the work was spread out and not done in a single step.
    EXPECT_GT(frames, 1);
    EXPECT_FLOAT_EQ(operation.progress, 1.0f);
    EXPECT_EQ(operation.error, "");
    EXPECT_EQ(Active().Name(), "Field");
    EXPECT_EQ(engine.Scenes().LoadedScenes().size(), 1u);
}

TEST_F(SceneLoaderTest, AsyncLoadHoldsUntilActivationIsAllowed) {
    AsyncOperation& operation = engine.Scenes().LoadSceneAsync("Field");
    // Set before the first frame runs, so no frame gets the chance to activate the scene.
    operation.allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    // Progress stops at 0.9 while activation is held back; the rest comes with the switch itself.
    EXPECT_FLOAT_EQ(operation.progress, 0.9f);
    EXPECT_FALSE(operation.isDone);
    EXPECT_EQ(ContentProbe::awakes, 0);  // built, but asleep until shown
    ExpectHomeKept();

    operation.allowSceneActivation = true;
    // With everything already built, one frame is enough to switch, wake the probes and finish the
    // operation.
    engine.Frame(kFrame);
    EXPECT_TRUE(operation.isDone);
    EXPECT_EQ(Active().Name(), "Field");
    EXPECT_EQ(ContentProbe::awakes, 2);
}

// What a scene prepares as it loads happens once all of it has woken and before any of it has a frame, whichever
// way it was loaded; a refused load tells nobody.
TEST_F(SceneLoaderTest, ALoadedSceneIsAnnouncedOnceAwakeAndBeforeItsFirstFrame) {
    struct LoadCase {
        const char* name;
        bool async;
        int announced;
    };
    const LoadCase cases[] = {{"Field", false, 1}, {"Field", true, 1}, {"Nope", false, 0}, {"Nope", true, 0}};
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.async ? " async" : " now"));
        // The case before may have left Field active with two woken probes, and the source expects
        // zero when Home is read.
        ContentProbe::awakes = ContentProbe::updates = 0;
        ASSERT_EQ(engine.Scenes().LoadSceneNow("Home"), "");
        std::vector<std::string> announced;
        // Subscribed after Home has loaded, so Home's own announcement is not recorded. The
        // subscription is declared after the list its callback captures, and so is destroyed
        // first.
        Subscription sub = engine.Scenes().sceneLoadedE.Subscribe([&](Scene& scene) {
            announced.push_back(scene.Name());
            EXPECT_EQ(&scene, &Active());
            EXPECT_EQ(ContentProbe::awakes, 2) << "announced before the scene woke";
            EXPECT_EQ(ContentProbe::updates, 0) << "announced after the scene's first frame";
        });
        if (c.async) {
            engine.Scenes().LoadSceneAsync(c.name);
            for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
        } else {
            engine.Scenes().LoadSceneNow(c.name);
            // Gives a late or repeated announcement the chance to arrive and be counted.
            engine.Frame(kFrame);
        }
        // Checks number and name together: a count of 1 gives a list holding just "Field", and 0
        // gives an empty one.
        EXPECT_EQ(announced, std::vector<std::string>(static_cast<size_t>(c.announced), c.name));
    }
}

TEST_F(SceneLoaderTest, FailedAsyncLoadKeepsTheCurrentScene) {
    AsyncOperation& operation = engine.Scenes().LoadSceneAsync("Nope");
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    // A failed load is also done; only the error tells it from a successful one.
    EXPECT_TRUE(operation.isDone);
    EXPECT_EQ(operation.error, R"(unknown scene "Nope" (no content/scenes/Nope.json))");
    ExpectHomeKept();
}

}  // namespace
}  // namespace citadel
