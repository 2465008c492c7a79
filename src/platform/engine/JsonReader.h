#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/JsonDocument.h"

namespace citadel {

// A reference field waiting for its target: paths can point anywhere in the file, so they are resolved once the
// whole file is built.
struct PendingRef {
    RefBase* ref;
    RefTypeCheck accepts;
    std::string target;
    std::string pointer;
    std::string path;
};

// Reads the values of one document into the fields a `Fields` member declares. Absent keys keep the field's
// default, keys no field declares are errors, and the first error stops the reading: every later hook does
// nothing. Error texts name the file, the line of the value and its field path ("rscList[3].value").
class JsonReader final : public FieldVisitor {
public:
    using Json = nlohmann::ordered_json;
    using DeclareFields = std::function<void(FieldVisitor&)>;

    explicit JsonReader(const JsonDocument& document) : document(document) {}

    // Reads the object `node` (found at `pointer`, shown as `path`) through `fields`. Keys in `handled` belong to
    // the caller and are not reported as unknown. Returns false once any error has happened.
    bool ReadObject(const Json& node, const std::string& pointer, const std::string& path,
                    std::initializer_list<std::string_view> handled, const DeclareFields& fields);

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    // Records the error unless an earlier one stands. `atKey` points at the member's key instead of its value.
    void Fail(const std::string& pointer, const std::string& path, const std::string& message, bool atKey = false);
    const std::vector<PendingRef>& Refs() const { return refs; }

    static std::string Member(const std::string& path, std::string_view key);
    static std::string Element(const std::string& path, size_t index);
    // A short rendering of a value for messages ("far" with its quotes, [1,2], ...).
    static std::string Shown(const Json& value);

    using FieldVisitor::Field;
    void Field(const char* name, bool& value) override;
    void Field(const char* name, int32_t& value, FieldRange range = {}) override;
    void Field(const char* name, float& value, FieldRange range = {}) override;
    void Field(const char* name, std::string& value) override;
    void Field(const char* name, glm::vec2& value) override;
    void Field(const char* name, glm::vec3& value) override;
    void Field(const char* name, glm::vec4& value) override;
    void Field(const char* name, glm::quat& value) override;
    void RefField(const char* name, RefBase& ref, RefTypeCheck accepts) override;
    void EnumField(const char* name, int32_t& value, std::span<const char* const> names) override;
    void Require(bool holds, const char* name, std::string_view rule) override;
    void Check(const char* name, const std::function<FieldProblem()>& find) override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;
    bool BeginList(const char* name, size_t& size) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndList() override;

private:
    struct Frame {
        const Json* node;
        std::string pointer;
        std::string path;
        std::vector<std::string> seen;  // keys a field has claimed, for objects
    };
    struct Found {
        const Json* node = nullptr;
        std::string pointer;
        std::string path;
    };

    // The value a field named `name` reads (nullptr `name`: the current list element); no node when absent or
    // after an error.
    Found Find(const char* name);
    void PushObject(const Json& node, std::string pointer, std::string path);
    void PopObject(std::initializer_list<std::string_view> handled);
    bool ReadInteger(const Found& found, int64_t& value);
    bool InRange(const Found& found, double value, FieldRange range);
    bool FitsFloat(const Found& found, double value);
    template <int N>
    bool ReadNumbers(const Found& found, float (&numbers)[N]);

    const JsonDocument& document;
    std::vector<Frame> frames;
    std::vector<PendingRef> refs;
    std::string error;
};

}  // namespace citadel
