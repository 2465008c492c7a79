// Every registered component with every field its `Fields()` declares set unlike its default, copied as
// `Instantiate` copies a template: each value survives, references into the copied tree name the copy's members
// and references out of it stay. A field left out of copying fails here, whatever the component.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldTape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

// Gives every visited field a value its constructor does not give it, within the field's range. References go,
// turn about, to a member of the copied tree and to an object outside it, of a type the field accepts.
class FieldFiller final : public FieldVisitor {
public:
    FieldFiller(std::vector<Object*> inside, std::vector<Object*> outside)
        : inside(std::move(inside)), outside(std::move(outside)) {}

    std::vector<std::string> unfilled;  // fields that could not be given another value

    using FieldVisitor::Field;
    void Field(const char*, bool& value) override { value = !value; }
    void Field(const char* name, int32_t& value, FieldRange range) override {
        value = static_cast<int32_t>(Other(name, value, range, 1));
    }
    void Field(const char* name, float& value, FieldRange range) override {
        value = static_cast<float>(Other(name, value, range, 0.25));
    }
    void Field(const char*, std::string& value) override { value += " filled " + std::to_string(++count); }
    void Field(const char*, glm::vec2& value) override { value += glm::vec2(1.5f, -2.5f); }
    void Field(const char*, glm::vec3& value) override { value += glm::vec3(1.5f, -2.5f, 3.5f); }
    void Field(const char*, glm::vec4& value) override { value += glm::vec4(0.25f, -0.5f, 0.75f, -1.0f); }
    void Field(const char*, glm::quat& value) override { value = EulerDegrees(12, 34, 56) * value; }
    void RefField(const char* name, RefBase& ref, RefTypeCheck accepts) override {
        const bool inFirst = ++count % 2 == 0;
        for (const auto* candidates : {inFirst ? &inside : &outside, inFirst ? &outside : &inside}) {
            for (Object* candidate : *candidates) {
                if (candidate == ref.GetObject() || !accepts(candidate)) continue;
                ref.SetObject(candidate);
                return;
            }
        }
        unfilled.push_back(Named(name));
    }
    void EnumField(const char*, int32_t& value, std::span<const char* const> names) override {
        value = names.size() > 1 ? (value + 1) % static_cast<int32_t>(names.size()) : value + 1;
    }
    bool BeginList(const char*, size_t& size) override {
        size += 2;
        return true;
    }

private:
    static std::string Named(const char* name) { return name ? name : "(a list element)"; }
    double Other(const char* name, double value, FieldRange range, double step) {
        double wanted = value + step * static_cast<double>(1 + ++count % 3);
        if (wanted > range.max) wanted = value - step;
        wanted = std::clamp(wanted, range.min, range.max);
        if (wanted == value) unfilled.push_back(Named(name));
        return wanted;
    }

    std::vector<Object*> inside;
    std::vector<Object*> outside;
    int count = 0;
};

std::vector<Object*> MembersOf(GameObject& object) {
    std::vector<Object*> members{&object};
    for (const auto& component : object.Components()) members.push_back(component.get());
    return members;
}

void AddEveryComponent(GameObject& object) {
    for (const std::string& type : ComponentRegistry::TypeNames()) object.AddComponent(ComponentRegistry::Create(type));
}

FieldTape Record(Component& component) {
    FieldRecorder recorder;
    component.Fields(recorder);
    return recorder.tape;
}

// `copies` maps each member of the original tree to its copy.
void ExpectSameWalk(const FieldTape& original, const FieldTape& copied, const std::map<Object*, Object*>& copies) {
    ASSERT_EQ(copied.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        const std::string name = original[i].name ? original[i].name : "(a list element)";
        SCOPED_TRACE(name);
        ASSERT_EQ(copied[i].value.index(), original[i].value.index());
        std::visit(
            [&](const auto& value) {
                using Value = std::decay_t<decltype(value)>;
                const Value& copy = std::get<Value>(copied[i].value);
                if constexpr (std::is_same_v<Value, RefBase>) {
                    Object* target = value.GetObject();
                    auto it = copies.find(target);
                    EXPECT_EQ(copy.GetObject(), it == copies.end() ? target : it->second);
                } else {
                    EXPECT_TRUE(copy == value);
                }
            },
            original[i].value);
    }
}

TEST(ComponentCopyTest, EveryDeclaredFieldOfEveryRegisteredComponentSurvivesACopy) {
    Engine engine;
    // Templates: nothing in them wakes, so what is compared is what was copied.
    std::unique_ptr<GameObject> library = GameObject::MakeHolder("Templates", nullptr);
    GameObject& outsider = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Outsider"));
    AddEveryComponent(outsider);
    for (const std::string& type : ComponentRegistry::TypeNames()) {
        SCOPED_TRACE(type);
        GameObject& original = library->GetTransform().AdoptChild(std::make_unique<GameObject>("Original"));
        Component& tested = original.AddComponent(ComponentRegistry::Create(type));
        GameObject& member = original.GetTransform().AdoptChild(std::make_unique<GameObject>("Member"));
        AddEveryComponent(member);
        std::vector<Object*> inside = MembersOf(original);
        const std::vector<Object*> inMember = MembersOf(member);
        inside.insert(inside.end(), inMember.begin(), inMember.end());
        FieldFiller filler(inside, MembersOf(outsider));
        tested.Fields(filler);
        EXPECT_TRUE(filler.unfilled.empty()) << "no other value for " << ::testing::PrintToString(filler.unfilled);
        tested.SetEnabled(false);

        GameObject& copy = Instantiate(original, &library->GetTransform());
        ASSERT_EQ(copy.Components().size(), 1u);
        ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
        Component& copied = *copy.Components()[0];
        EXPECT_STREQ(copied.TypeName(), type.c_str());
        EXPECT_FALSE(copied.IsEnabled());
        std::map<Object*, Object*> copies;
        const std::vector<Object*> originalMembers = inside;
        std::vector<Object*> copyMembers = MembersOf(copy);
        const std::vector<Object*> copiedMember = MembersOf(copy.GetTransform().GetChild(0).GetGameObject());
        copyMembers.insert(copyMembers.end(), copiedMember.begin(), copiedMember.end());
        ASSERT_EQ(copyMembers.size(), originalMembers.size());
        for (size_t i = 0; i < originalMembers.size(); ++i) copies[originalMembers[i]] = copyMembers[i];
        ExpectSameWalk(Record(tested), Record(copied), copies);
        DestroyImmediate(copy);
        DestroyImmediate(original);
    }
}

// A walk whose shape hangs on something it does not declare cannot be replayed into a blank copy.
class Moody : public Component {
    CITADEL_COMPONENT(Moody)
public:
    bool chatty = false;  // not declared
    int32_t extra = 0;
    void Fields(FieldVisitor& visitor) override {
        if (chatty) visitor.Field("extra", extra);
    }
};

#ifndef NDEBUG
TEST(ComponentCopyTest, AWalkThatCannotBeReplayedAsserts) {
    Moody moody;
    moody.chatty = true;
    EXPECT_DEATH((void)moody.Clone(), "a Fields\\(\\) walk may depend only on fields visited before");
}
#endif

}  // namespace
}  // namespace citadel
