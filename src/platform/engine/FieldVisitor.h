#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Ref.h"

namespace citadel {

class FieldVisitor;

// A record or component that declares its authored fields once; loading, copying and checking all walk it.
template <class T>
concept HasFields = requires(T& value, FieldVisitor& visitor) {
    value.Fields(visitor);
};

// Names of an enum's values, index = value. Declare `std::span<const char* const> EnumNames(_MyEnum)` beside the
// enum (found by argument-dependent lookup) to let content files spell values by name.
template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const char* const>>;
};

// The inclusive range a number field accepts from content files.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    static FieldRange AtLeast(double min) { return {min, std::numeric_limits<double>::infinity()}; }
    static FieldRange Between(double min, double max) { return {min, max}; }
};

// What a rule found wrong in a field (an id that names nothing): the element of the list field it is about, or
// `wholeField`, and why. An empty `rule` means the field keeps it.
struct FieldProblem {
    static constexpr size_t wholeField = static_cast<size_t>(-1);
    size_t element = wholeField;
    std::string rule;
};

// Accepts objects a `Ref` field may point to; content loading checks the type through it. `kind` says what the
// field must name ("a creep (a template with a UnitCreep)") for the message when it names something else; without
// it the message only says the type is wrong.
struct RefTypeCheck {
    constexpr RefTypeCheck(bool (*accepts)(Object*), const char* kind = nullptr) : accepts(accepts), kind(kind) {}
    bool operator()(Object* object) const { return accepts(object); }

    bool (*accepts)(Object*);
    const char* kind;
};

// Walks the fields a `Fields(FieldVisitor&)` member declares. Every hook has a do-nothing default so that a
// visitor overrides only what it cares about (a reference remapper only looks at references). A derived visitor
// that overrides some `Field` overloads must say `using FieldVisitor::Field;` to keep the others visible.
// A `name` of nullptr means "the current list element".
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& value) { (void)name, (void)value; }
    virtual void Field(const char* name, int32_t& value, FieldRange range = {}) {
        (void)name, (void)value, (void)range;
    }
    virtual void Field(const char* name, float& value, FieldRange range = {}) { (void)name, (void)value, (void)range; }
    virtual void Field(const char* name, std::string& value) { (void)name, (void)value; }
    virtual void Field(const char* name, glm::vec2& value) { (void)name, (void)value; }
    virtual void Field(const char* name, glm::vec3& value) { (void)name, (void)value; }
    virtual void Field(const char* name, glm::vec4& value) { (void)name, (void)value; }
    // Rotations are authored as Euler angles in degrees (x, then y about the vertical axis, then z).
    virtual void Field(const char* name, glm::quat& value) { (void)name, (void)value; }
    virtual void RefField(const char* name, RefBase& ref, RefTypeCheck accepts) {
        (void)name, (void)ref, (void)accepts;
    }
    // `names` may be empty: the enum is then read and written as its number only.
    virtual void EnumField(const char* name, int32_t& value, std::span<const char* const> names) {
        (void)name, (void)value, (void)names;
    }

    // A rule between fields that no range can say (a minimum not above its maximum), stated after the fields it
    // is about. A reader refuses content that breaks it, naming the field `name` and `rule`; others ignore it. A view,
    // so that a rule written as a literal costs no text: pools walk these fields at every return of an object.
    virtual void Require(bool holds, const char* name, std::string_view rule) { (void)holds, (void)name, (void)rule; }
    // As `Require`, for a rule that costs a look elsewhere (ids that must name entries of another database): only a
    // reader calls `find`, and refuses the content at the field `name`, or at its element, when it reports one.
    virtual void Check(const char* name, const std::function<FieldProblem()>& find) { (void)name, (void)find; }

    // Composite navigation. Begin* returns false when the visitor wants to skip the whole record or list (a
    // reader whose content does not mention it). `BeginList` may change `size`: the list is resized to it.
    virtual bool BeginRecord(const char* name) {
        (void)name;
        return true;
    }
    virtual void EndRecord() {}
    virtual bool BeginList(const char* name, size_t& size) {
        (void)name, (void)size;
        return true;
    }
    virtual void BeginElement(size_t index) { (void)index; }
    virtual void EndElement() {}
    virtual void EndList() {}

    template <HasFields T>
    void Field(const char* name, T& record) {
        if (!BeginRecord(name)) return;
        record.Fields(*this);
        EndRecord();
    }

    template <class T>
    void Field(const char* name, Ref<T>& ref) {
        RefField(name, ref, &IsA<T>);
    }

    template <class E>
    requires std::is_enum_v<E>
    void Field(const char* name, E& value) {
        static_assert(sizeof(E) == sizeof(int32_t), "authored enums are 32-bit");
        int32_t number = static_cast<int32_t>(value);
        if constexpr (HasEnumNames<E>) {
            EnumField(name, number, EnumNames(value));
        } else {
            EnumField(name, number, {});
        }
        value = static_cast<E>(number);
    }

    // `range` applies to each element of a list of numbers.
    template <class T>
    void Field(const char* name, std::vector<T>& list, FieldRange range = {}) {
        VisitList(name, list, [&](size_t i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool element = list[i];  // std::vector<bool> hands out proxies, not references
                Field(nullptr, element);
                list[i] = element;
            } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float>) {
                Field(nullptr, list[i], range);
            } else {
                Field(nullptr, list[i]);
            }
        });
    }

    // A list of references whose every element must pass `accepts` (a database of tower templates).
    template <class T>
    void Field(const char* name, std::vector<Ref<T>>& list, RefTypeCheck accepts) {
        VisitList(name, list, [&](size_t i) { RefField(nullptr, list[i], accepts); });
    }

private:
    template <class T>
    static bool IsA(Object* object) {
        return dynamic_cast<T*>(object) != nullptr;
    }

    template <class T, class VisitElement>
    void VisitList(const char* name, std::vector<T>& list, VisitElement visitElement) {
        size_t size = list.size();
        if (!BeginList(name, size)) return;
        if (size != list.size()) list.resize(size);
        for (size_t i = 0; i < list.size(); ++i) {
            BeginElement(i);
            visitElement(i);
            EndElement();
        }
        EndList();
    }
};

}  // namespace citadel
