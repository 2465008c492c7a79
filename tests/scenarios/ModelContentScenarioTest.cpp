// The shipped templates as the battle shows them: every one loads, and the tower lines can be told apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

const char* const kLines[] = {"GoldMine", "Gun", "Slow", "Missile", "Fire", "Laser", "Tree"};
constexpr int kLevels = 4;

GameObject& Tower(const std::string& line, int level) {
    GameObject* tower = Content::GetTemplate("Towers/" + line + std::to_string(level));
    if (!tower) throw std::runtime_error("no template for " + line + std::to_string(level));
    return *tower;
}

std::vector<MeshRenderer*> Meshes(const GameObject& model) { return model.GetComponentsInChildren<MeshRenderer>(true); }

bool IsFlat(const MeshRenderer& mesh) {
    return mesh.shape == _PrimitiveShape::Ring || mesh.shape == _PrimitiveShape::Quad;
}

// The highest point of the model: the top of each shape, as far up as the shape reaches from its centre.
float Height(const GameObject& model) {
    float top = 0;
    for (const MeshRenderer* mesh : Meshes(model)) {
        const bool tall = mesh->shape == _PrimitiveShape::Cylinder || mesh->shape == _PrimitiveShape::Capsule;
        const float reach = IsFlat(*mesh) ? 0.0f : tall ? 1.0f : 0.5f;
        top = std::max(top, mesh->GetTransform().TransformPoint({0, reach, 0}).y);
    }
    return top;
}

// The colour a model shows most of (by the size of its parts, a flat part as a thin slab), leaving out the colours
// in `common`.
glm::vec4 MainColour(const GameObject& model, const std::vector<glm::vec4>& common) {
    std::map<std::vector<float>, float> amount;
    for (const MeshRenderer* mesh : Meshes(model)) {
        if (std::find(common.begin(), common.end(), mesh->color) != common.end()) continue;
        const glm::vec3 scale = mesh->GetTransform().GetLocalScale();
        const float thickness = IsFlat(*mesh) ? 0.05f : scale.y;
        amount[{mesh->color.r, mesh->color.g, mesh->color.b, mesh->color.a}] += scale.x * thickness * scale.z;
    }
    if (amount.empty()) return glm::vec4(0.0f);
    const auto most = std::max_element(amount.begin(), amount.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return {most->first[0], most->first[1], most->first[2], most->first[3]};
}

TEST(ModelContentTest, EveryTemplateLoadsWithoutComplaint) {
    Engine engine;
    LogCapture log;
    const std::filesystem::path prefabs = Content::Root() / "prefabs";
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(prefabs)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().lexically_relative(prefabs).replace_extension().generic_string();
        EXPECT_NE(Content::GetTemplate(name), nullptr) << name;
        ++count;
    }
    EXPECT_GT(count, 0);
    EXPECT_EQ(log.Text().find("error"), std::string::npos) << log.Text();
}

TEST(ModelContentTest, EachLevelOfALineIsBiggerAndRicherThanTheLast) {
    Engine engine;
    for (const char* line : kLines) {
        for (int level = 2; level <= kLevels; ++level) {
            SCOPED_TRACE(std::string(line) + std::to_string(level));
            const GameObject& previous = Tower(line, level - 1);
            const GameObject& tower = Tower(line, level);
            EXPECT_GT(Meshes(tower).size(), Meshes(previous).size());
            EXPECT_GT(Height(tower), Height(previous));
        }
    }
}

// What every line is built on (a shared plinth, say) does not tell lines apart; the colour each shows most must.
TEST(ModelContentTest, EachLineShowsAColourOfItsOwn) {
    Engine engine;
    std::vector<glm::vec4> common;
    for (const MeshRenderer* mesh : Meshes(Tower(kLines[0], 1))) {
        const bool everywhere = std::all_of(std::begin(kLines), std::end(kLines), [&](const char* line) {
            const std::vector<MeshRenderer*> meshes = Meshes(Tower(line, 1));
            return std::any_of(meshes.begin(), meshes.end(),
                               [&](const MeshRenderer* m) { return m->color == mesh->color; });
        });
        if (everywhere) common.push_back(mesh->color);
    }
    std::vector<glm::vec4> colours;
    for (const char* line : kLines) colours.push_back(MainColour(Tower(line, 1), common));
    for (size_t a = 0; a < colours.size(); ++a)
        for (size_t b = a + 1; b < colours.size(); ++b)
            EXPECT_GT(glm::distance(glm::vec3(colours[a]), glm::vec3(colours[b])), 0.2f)
                << kLines[a] << " and " << kLines[b];
}

}  // namespace
}  // namespace citadel
