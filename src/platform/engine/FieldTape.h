#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/FieldVisitor.h"

namespace citadel {

// The values a `Fields()` walk visits, in visiting order: list sizes before their elements, enums as their
// numbers, references as handles. Copying a component records its walk and plays it into a fresh one, so that
// `Fields()` stays the one list of what a component carries.
struct FieldEntry {
    using Value =
        std::variant<bool, int32_t, float, std::string, glm::vec2, glm::vec3, glm::vec4, glm::quat, RefBase, size_t>;
    const char* name = nullptr;  // nullptr: a list element
    Value value;
};
using FieldTape = std::vector<FieldEntry>;

class FieldRecorder final : public FieldVisitor {
public:
    FieldTape tape;

    using FieldVisitor::Field;
    void Field(const char* name, bool& value) override { Add(name, value); }
    void Field(const char* name, int32_t& value, FieldRange) override { Add(name, value); }
    void Field(const char* name, float& value, FieldRange) override { Add(name, value); }
    void Field(const char* name, std::string& value) override { Add(name, value); }
    void Field(const char* name, glm::vec2& value) override { Add(name, value); }
    void Field(const char* name, glm::vec3& value) override { Add(name, value); }
    void Field(const char* name, glm::vec4& value) override { Add(name, value); }
    void Field(const char* name, glm::quat& value) override { Add(name, value); }
    void RefField(const char* name, RefBase& ref, RefTypeCheck) override { Add(name, ref); }
    void EnumField(const char* name, int32_t& value, std::span<const char* const>) override { Add(name, value); }
    bool BeginList(const char* name, size_t& size) override {
        Add(name, size);
        return true;
    }

private:
    void Add(const char* name, FieldEntry::Value value) { tape.push_back({name, std::move(value)}); }
};

// Writes a recorded walk into an object of the same type. A walk that leaves the recording (a `Fields()` whose
// shape depends on something it does not declare) stops there and leaves the remaining fields as they are.
class FieldPlayer final : public FieldVisitor {
public:
    explicit FieldPlayer(const FieldTape& tape) : tape(tape) {}

    using FieldVisitor::Field;
    void Field(const char* name, bool& value) override { Take(name, value); }
    void Field(const char* name, int32_t& value, FieldRange) override { Take(name, value); }
    void Field(const char* name, float& value, FieldRange) override { Take(name, value); }
    void Field(const char* name, std::string& value) override { Take(name, value); }
    void Field(const char* name, glm::vec2& value) override { Take(name, value); }
    void Field(const char* name, glm::vec3& value) override { Take(name, value); }
    void Field(const char* name, glm::vec4& value) override { Take(name, value); }
    void Field(const char* name, glm::quat& value) override { Take(name, value); }
    void RefField(const char* name, RefBase& ref, RefTypeCheck) override { Take(name, ref); }
    void EnumField(const char* name, int32_t& value, std::span<const char* const>) override { Take(name, value); }
    bool BeginList(const char* name, size_t& size) override { return Take(name, size); }

    // Whether the walk took every recorded value, in order; otherwise where it left the recording.
    bool Matched() const { return !broken && next == tape.size(); }
    std::string StoppedAt() const;

private:
    template <class T>
    bool Take(const char* name, T& value) {
        const T* recorded = Next<T>(name);
        if (recorded) value = *recorded;
        return recorded != nullptr;
    }
    template <class T>
    const T* Next(const char* name) {
        if (broken) return nullptr;
        const T* recorded =
            next < tape.size() && SameName(tape[next].name, name) ? std::get_if<T>(&tape[next].value) : nullptr;
        if (!recorded) {
            broken = true;
            stoppedAt = name;
            return nullptr;
        }
        ++next;
        return recorded;
    }
    static bool SameName(const char* a, const char* b);

    const FieldTape& tape;
    size_t next = 0;
    bool broken = false;
    const char* stoppedAt = nullptr;
};

}  // namespace citadel
