/*
 * Loads JSON records through Content::LoadRecord into structs that describe their own fields, and
 * checks both the values read and the wording of the errors. LoadRecord returns an empty string on
 * success and otherwise a single message, which for a fault inside the JSON names the file, the
 * line and, where there is one, the path of the field. The fixture writes each text to the same
 * temporary content file and loads it into one sample, so a second Load in a test starts from what
 * the first one left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/content/TempContent.h"

namespace citadel {
namespace {

enum class _Mood : int32_t { Calm = 0, Angry = 1 };
// The position in the list is the enum's number, so the names must follow the values from 0
// without gaps. The errors reflect the same list: with two names, 2 is out of range [0, 1].
std::span<const char* const> EnumNames(_Mood) {
    // Static because the returned span only points at the array, which has to outlive the call.
    static const char* const names[] = {"Calm", "Angry"};
    return names;
}

struct Cost {
    int32_t amount = 0;
    std::string name;
    // The strings are the keys the JSON must use, and they also appear in error paths such as
    // costs[2].amount. A key that is not visited here is refused as unknown.
    void Fields(FieldVisitor& visitor) {
        visitor.Field("amount", amount);
        visitor.Field("name", name);
    }
};

struct Sample {
    bool flag = false;
    int32_t count = 7;
    float scale = 1.0f;
    std::string title = "untitled";
    glm::vec2 size{1, 2};
    glm::vec3 offset{0, 0, 0};
    glm::vec4 tint{1, 1, 1, 1};
    // The quaternion constructor takes w first, so this is no rotation. In the JSON a rotation is
    // three angles in degrees instead.
    glm::quat turn{1, 0, 0, 0};
    _Mood mood = _Mood::Calm;
    // Three entries by default, so a test can tell a list that was kept from one replaced by the
    // file's.
    std::vector<Cost> costs{Cost{}, Cost{}, Cost{}};
    std::vector<int32_t> levels;
    std::vector<std::vector<float>> grid;
    Cost main;
    Ref<GameObject> prefab;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("flag", flag);
        // Both ends belong to the range: a count of 10 is accepted.
        visitor.Field("count", count, FieldRange::Between(0, 10));
        visitor.Field("scale", scale, FieldRange::Between(0, 5));
        visitor.Field("title", title);
        visitor.Field("size", size);
        visitor.Field("offset", offset);
        visitor.Field("tint", tint);
        visitor.Field("turn", turn);
        visitor.Field("mood", mood);
        visitor.Field("costs", costs);
        visitor.Field("levels", levels);
        visitor.Field("grid", grid);
        visitor.Field("main", main);
        visitor.Field("prefab", prefab);
    }
};

class JsonReaderTest : public ::testing::Test {
protected:
    // Returns the error text, empty if the record was read. Each call overwrites the file of the
    // call before.
    std::string Load(const std::string& text) {
        content.Write("DB/Sample.json", text);
        return Content::LoadRecord("DB/Sample", sample);
    }
    TempContent content;
    Sample sample;
};

TEST_F(JsonReaderTest, AbsentFieldsKeepTheirDefaults) {
    ASSERT_EQ(Load(R"({ "title": "Keep" })"), "");
    EXPECT_EQ(sample.title, "Keep");
    EXPECT_EQ(sample.count, 7);
    EXPECT_FLOAT_EQ(sample.scale, 1.0f);
    EXPECT_EQ(sample.size, glm::vec2(1, 2));
    EXPECT_EQ(sample.costs.size(), 3u);
    EXPECT_EQ(sample.mood, _Mood::Calm);
}

TEST_F(JsonReaderTest, ReadsEveryKindOfField) {
    ASSERT_EQ(Load(R"({
        "flag": true, "count": 10, "scale": 2.5, "title": "Full",
        "size": [3, 4], "offset": [1, 2, 3], "tint": [0.5, 0.5, 0.5, 1], "turn": [0, 90, 0],
        "costs": [ { "amount": 5, "name": "gold" } ],
        "levels": [1, 2, 3.0],
        "grid": [[1], [2, 3]],
        "main": { "amount": 9 },
        "prefab": null
    })"),
              "");
    EXPECT_TRUE(sample.flag);
    EXPECT_EQ(sample.count, 10);
    EXPECT_FLOAT_EQ(sample.scale, 2.5f);
    EXPECT_EQ(sample.offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(sample.tint, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    const glm::quat expected = EulerDegrees(0, 90, 0);
    // The dot product of two unit quaternions is 1 when they are equal, which allows for rounding
    // in all four parts at once.
    EXPECT_NEAR(glm::dot(sample.turn, expected), 1.0f, 1e-6f);
    ASSERT_EQ(sample.costs.size(), 1u);  // lists take the file's length
    EXPECT_EQ(sample.costs[0].amount, 5);
    EXPECT_EQ(sample.costs[0].name, "gold");
    // A number written as 3.0 still counts as whole, while 2.5 is refused for an integer.
    EXPECT_EQ(sample.levels, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(sample.grid, (std::vector<std::vector<float>>{{1}, {2, 3}}));
    EXPECT_EQ(sample.main.amount, 9);
    // Defaults hold inside a nested object as well: the file gives main an amount but no name.
    EXPECT_EQ(sample.main.name, "");
}

TEST_F(JsonReaderTest, EnumsByNameOrNumber) {
    ASSERT_EQ(Load(R"({ "mood": "Angry" })"), "");
    EXPECT_EQ(sample.mood, _Mood::Angry);
    // The first load left Angry, so Calm can only come from reading the 0.
    ASSERT_EQ(Load(R"({ "mood": 0 })"), "");
    EXPECT_EQ(sample.mood, _Mood::Calm);
}

TEST_F(JsonReaderTest, RecordsReferenceTemplates) {
    content.Write("prefabs/Towers/Cannon.json", R"({ "name": "Cannon" })");
    ASSERT_EQ(Load(R"({ "prefab": "prefab:Towers/Cannon" })"), "");
    EXPECT_EQ(sample.prefab.Get(), Content::GetTemplate("Towers/Cannon"));
    // A null clears the reference set by the load before; leaving the field out would keep it.
    ASSERT_EQ(Load(R"({ "prefab": null })"), "");
    EXPECT_FALSE(sample.prefab);
}

TEST_F(JsonReaderTest, RefusedFileLeavesTheRecordAsItWas) {
    // The title is valid and comes before the bad count, yet it must not reach the sample: a
    // record is taken over whole or not at all.
    ASSERT_NE(Load(R"({ "title": "Half", "count": "many" })"), "");
    EXPECT_EQ(sample.title, "untitled");
}

struct ErrorCase {
    const char* name;
    std::string text;
    const char* error;
};
const ErrorCase errorCases[] = {
    {"number expected", "{\n \"costs\": [{}, {},\n  {\"amount\": \"far\"}]\n}",
     R"(content/DB/Sample.json:3: costs[2].amount: expected a whole number, got "far")"},
    {"float expected", "{\n\"scale\": \"far\"}", R"(content/DB/Sample.json:2: scale: expected a number, got "far")"},
    {"string expected", "{\"title\": 3}", "content/DB/Sample.json:1: title: expected a string, got 3"},
    {"boolean expected", "{\"flag\": 1}", "content/DB/Sample.json:1: flag: expected a boolean, got 1"},
    {"vector of the wrong length", "{\n\n\"offset\": [1, 2]}",
     "content/DB/Sample.json:3: offset: expected a list of 3 numbers, got [1,2]"},
    {"vector with a string", "{\"size\": [1, \"2\"]}",
     R"(content/DB/Sample.json:1: size: expected a list of 2 numbers, got [1,"2"])"},
    {"object expected", "{\"main\": [1]}", "content/DB/Sample.json:1: main: expected an object, got [1]"},
    {"list expected", "{\"costs\": {}}", "content/DB/Sample.json:1: costs: expected a list, got {}"},
    {"unknown field at its key", "{\"main\": {\n \"amount\": 1,\n \"colour\":\n 2}}",
     R"(content/DB/Sample.json:3: main.colour: unknown field "colour")"},
    {"out of range", "{\"scale\": 7.5}", "content/DB/Sample.json:1: scale: 7.5 is out of range [0, 5]"},
    {"fraction for an integer", "{\"count\": 2.5}",
     "content/DB/Sample.json:1: count: expected a whole number, got 2.5"},
    {"beyond 32 bits", "{\"levels\": [4294967296]}",
     "content/DB/Sample.json:1: levels[0]: 4294967296 is out of range [-2147483648, 2147483647]"},
    {"unknown enum name", "{\"mood\": \"Sad\"}",
     R"(content/DB/Sample.json:1: mood: unknown value "Sad", expected one of: Calm, Angry)"},
    {"enum number out of range", "{\"mood\": 2}", "content/DB/Sample.json:1: mood: 2 is out of range [0, 1]"},
    {"nested list element", "{\"grid\": [[1], [2,\n true]]}",
     "content/DB/Sample.json:2: grid[1][1]: expected a number, got true"},
    {"reference outside a template", "{\"prefab\": \"Some/Object\"}",
     R"(content/DB/Sample.json:1: prefab: a record can only reference templates ("prefab:Name"))"},
    {"missing template", "{\"prefab\": \"prefab:Nope\"}",
     R"(content/DB/Sample.json:1: prefab: unknown template "Nope")"},
    {"first error wins", "{\"flag\": 1,\n \"title\": 2}", "content/DB/Sample.json:1: flag: expected a boolean, got 1"},
    {"not an object", "[1]", "content/DB/Sample.json:1: expected an object, got [1]"},
    {"beyond a double", "{\"costs\": [{},\n {\"amount\": -1e400}]}",
     "content/DB/Sample.json:2: costs[1].amount: -1e400 is too large to be a number"},
    {"beyond a double in a nested list", "{\"grid\": [[1], [2, 1e999]]}",
     "content/DB/Sample.json:1: grid[1][1]: 1e999 is too large to be a number"},
    {"beyond a float", "{\"scale\": 1e39}",
     "content/DB/Sample.json:1: scale: 1e+39 is too large for this field (at most 3.4028234663852886e+38)"},
    {"vector beyond a float", "{\"offset\": [0,\n 0, -1e39]}",
     "content/DB/Sample.json:2: offset[2]: -1e+39 is too large for this field (at most 3.4028234663852886e+38)"},
    {"nested too deep", "{\n\"grid\": " + std::string(70, '[') + std::string(70, ']') + "}",
     "content/DB/Sample.json:2: nested more than 64 levels deep"},
    {"brackets in strings do not nest", "{\"title\": \"" + std::string(70, '[') + "\\\"\", \"flag\": 1}",
     "content/DB/Sample.json:1: flag: expected a boolean, got 1"},
};

TEST_F(JsonReaderTest, ErrorsNameFileLineAndFieldPath) {
    for (const ErrorCase& c : errorCases) {
        SCOPED_TRACE(c.name);
        Sample fresh;
        // All cases share the fixture's sample, so it goes back to its defaults before each.
        sample = fresh;
        EXPECT_EQ(Load(c.text), c.error);
    }
}

// The rest of the message is the JSON library's own wording.
TEST_F(JsonReaderTest, MalformedJsonNamesTheLine) {
    EXPECT_TRUE(
        Load("{\n \"flag\": true,\n \"title\": tru\n}")
            .starts_with(
                "content/DB/Sample.json:3: malformed JSON: syntax error while parsing value - invalid literal"));
    EXPECT_TRUE(Load("{\n \"flag\": true,\n").starts_with("content/DB/Sample.json:3: malformed JSON: "));
}

// A FIFO would block the start for ever and /dev/zero never end.
TEST_F(JsonReaderTest, OnlyPlainFilesOfASaneSizeAreRead) {
    const std::filesystem::path db = Content::Root() / "DB";
    // This also creates DB itself, which the FIFO and the link below need.
    std::filesystem::create_directories(db / "Folder.json");
    ASSERT_EQ(::mkfifo((db / "Fifo.json").c_str(), 0600), 0);
    // The check looks at what the link leads to, and a character device is not a regular file.
    std::filesystem::create_symlink("/dev/zero", db / "Zero.json");
    // The JSON is well formed, and its 9 MB are the reason it is refused.
    content.Write("DB/Huge.json", "{\"title\": \"" + std::string(9 * 1024 * 1024, 'x') + "\"}");
    // Absent is the one name for which nothing was created above.
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"Absent", "content/DB/Absent.json: cannot read the file"},
        {"Fifo", "content/DB/Fifo.json: not a regular file"},
        {"Zero", "content/DB/Zero.json: not a regular file"},
        {"Folder", "content/DB/Folder.json: not a regular file"},
        {"Huge", "content/DB/Huge.json: larger than 8 MB, too large for a content file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Content::LoadRecord(std::string("DB/") + c.name, sample), c.error);
    }
}

}  // namespace
}  // namespace citadel
