/*
 * Turns a parsed JSON document into field values by keeping a stack of frames, one for each
 * object, list or element being read. A hook that reads a named value goes through `Find`, which
 * looks in the top frame, marks the key as claimed and hands back the node with its pointer and
 * path. Leaving an object compares the file's keys with the claimed ones, so pushes and pops must
 * stay paired. The first failure fills `error`; from then on `Find` yields nothing and the fields
 * keep what they hold.
 */
#include "platform/engine/JsonReader.h"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "platform/engine/ContentError.h"
#include "platform/engine/Transform.h"

namespace citadel {
namespace {

// Counted in bytes of the dumped text, before the three dots are added.
constexpr size_t kShownLength = 40;

std::string NumberText(double value) { return fmt::format("{}", value); }

std::string Expected(const char* what, const JsonReader::Json& got) {
    return std::string("expected ") + what + ", got " + JsonReader::Shown(got);
}

// The separator depends on whether the list is still empty, so {"near", "far"} becomes "near, far"
// and an empty span gives an empty text.
std::string NameList(std::span<const char* const> names) {
    std::string list;
    for (const char* name : names) list += (list.empty() ? "" : ", ") + std::string(name ? name : "");
    return list;
}

}  // namespace

// Pushes and pops the frame itself, around `fields`. An earlier error returns false without
// calling `fields`; an unknown key found by `PopObject` also returns false, though the declared
// fields have been written by then.
bool JsonReader::ReadObject(const Json& node, const std::string& pointer, const std::string& path,
                            std::initializer_list<std::string_view> handled, const DeclareFields& fields) {
    if (Failed()) return false;
    if (!node.is_object()) {
        Fail(pointer, path, Expected("an object", node));
        return false;
    }
    PushObject(node, pointer, path);
    fields(*this);
    PopObject(handled);
    return !Failed();
}

void JsonReader::Fail(const std::string& pointer, const std::string& path, const std::string& message, bool atKey) {
    // Later failures often follow from the first, and `Failed` is just a test for a non-empty
    // text, so the one recorded first must stand.
    if (Failed()) return;
    const int line = atKey ? document.positions.KeyLine(pointer) : document.positions.ValueLine(pointer);
    error = ContentError{document.label, line, path, message}.Text();
}

// The document's root has an empty path, so its members get no leading dot: "" with "rscList"
// gives "rscList", "a" with "b" gives "a.b".
std::string JsonReader::Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string JsonReader::Element(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string JsonReader::Shown(const Json& value) {
    std::string text = value.dump();
    if (text.size() > kShownLength) text = text.substr(0, kShownLength) + "...";
    return text;
}

JsonReader::Found JsonReader::Find(const char* name) {
    // A frame without a node stands for a list element the file does not have; its fields are
    // treated as absent.
    if (Failed() || frames.empty() || !frames.back().node) return {};
    Frame& frame = frames.back();
    if (!name) return {frame.node, frame.pointer, frame.path};
    if (!frame.node->is_object()) return {};
    auto it = frame.node->find(name);
    if (it == frame.node->end()) return {};
    // Only keys the file has need claiming, since `PopObject` walks the file's keys and not the
    // declared names.
    frame.seen.emplace_back(name);
    return {&*it, frame.pointer + "/" + JsonPositions::Segment(name), Member(frame.path, name)};
}

void JsonReader::PushObject(const Json& node, std::string pointer, std::string path) {
    frames.push_back({&node, std::move(pointer), std::move(path), {}});
}

void JsonReader::PopObject(std::initializer_list<std::string_view> handled) {
    // Taken off the stack whole, because its pointer, path and claimed keys are still needed for
    // the messages below.
    const Frame frame = std::move(frames.back());
    frames.pop_back();
    for (const auto& [key, value] : frame.node->items()) {
        const bool claimed = std::find(frame.seen.begin(), frame.seen.end(), key) != frame.seen.end() ||
                             std::find(handled.begin(), handled.end(), key) != handled.end();
        // After an earlier error `Find` stops claiming keys, so declared ones can look unknown
        // here; `Fail` ignores them because that error already stands. Otherwise the first unknown
        // key in file order is the one reported, at the line of the key.
        if (!claimed)
            Fail(frame.pointer + "/" + JsonPositions::Segment(key), Member(frame.path, key),
                 "unknown field \"" + key + "\"", true);
    }
}

// Both bounds are allowed values.
bool JsonReader::InRange(const Found& found, double value, FieldRange range) {
    if (value >= range.min && value <= range.max) return true;
    Fail(found.pointer, found.path,
         NumberText(value) + " is out of range [" + NumberText(range.min) + ", " + NumberText(range.max) + "]");
    return false;
}

// Takes any number without a fraction, however it is written: 3.0 reads as 3, while 3.5 is
// refused. `value` is written only on success.
bool JsonReader::ReadInteger(const Found& found, int64_t& value) {
    const Json& node = *found.node;
    if (!node.is_number()) {
        Fail(found.pointer, found.path, Expected("a whole number", node));
        return false;
    }
    const double number = node.get<double>();
    if (node.is_number_float() && std::floor(number) != number) {
        Fail(found.pointer, found.path, Expected("a whole number", node));
        return false;
    }
    const FieldRange int32Range{double(std::numeric_limits<int32_t>::min()),
                                double(std::numeric_limits<int32_t>::max())};
    // Must come before the cast: 1e300 has no fraction and passes the test above, but converting
    // it to an integer would be undefined. A double holds every 32-bit integer exactly, so the
    // limits themselves compare correctly.
    if (!InRange(found, number, int32Range)) return false;
    value = static_cast<int64_t>(number);
    return true;
}

// A float field would silently hold infinity for a value beyond its range.
bool JsonReader::FitsFloat(const Found& found, double value) {
    if (std::abs(value) <= double(std::numeric_limits<float>::max())) return true;
    Fail(found.pointer, found.path,
         NumberText(value) + " is too large for this field (at most " + NumberText(std::numeric_limits<float>::max()) +
             ")");
    return false;
}

// The list must have exactly N entries, all numbers. A failure partway leaves the first entries of
// `numbers` written, so callers use the array only when this returns true.
template <int N>
bool JsonReader::ReadNumbers(const Found& found, float (&numbers)[N]) {
    const Json& node = *found.node;
    const bool fits = node.is_array() && node.size() == N &&
                      std::all_of(node.begin(), node.end(), [](const Json& n) { return n.is_number(); });
    if (!fits) {
        Fail(found.pointer, found.path, Expected(("a list of " + std::to_string(N) + " numbers").c_str(), node));
        return false;
    }
    for (int i = 0; i < N; ++i) {
        const double number = node[static_cast<size_t>(i)].template get<double>();
        // The check gets the entry's own pointer and path, so an error in the second number of
        // "position" names "position[1]" and its line, not the start of the list.
        if (!FitsFloat({found.node, found.pointer + "/" + std::to_string(i), Element(found.path, size_t(i))}, number))
            return false;
        numbers[i] = static_cast<float>(number);
    }
    return true;
}

void JsonReader::Field(const char* name, bool& value) {
    const Found found = Find(name);
    if (!found.node) return;
    if (found.node->is_boolean())
        value = found.node->get<bool>();
    else
        Fail(found.pointer, found.path, Expected("a boolean", *found.node));
}

void JsonReader::Field(const char* name, int32_t& value, FieldRange range) {
    const Found found = Find(name);
    int64_t number = 0;
    // The order matters: `ReadInteger` dereferences the node, and `number` means something only
    // once it has succeeded. The field's own range then narrows the 32-bit one.
    if (!found.node || !ReadInteger(found, number) || !InRange(found, double(number), range)) return;
    value = static_cast<int32_t>(number);
}

void JsonReader::Field(const char* name, float& value, FieldRange range) {
    const Found found = Find(name);
    if (!found.node) return;
    if (!found.node->is_number()) return Fail(found.pointer, found.path, Expected("a number", *found.node));
    const double number = found.node->get<double>();
    // Both checks look at the double, before rounding to float could carry it across a bound.
    if (FitsFloat(found, number) && InRange(found, number, range)) value = static_cast<float>(number);
}

void JsonReader::Field(const char* name, std::string& value) {
    const Found found = Find(name);
    if (!found.node) return;
    if (found.node->is_string())
        value = found.node->get<std::string>();
    else
        Fail(found.pointer, found.path, Expected("a string", *found.node));
}

void JsonReader::Field(const char* name, glm::vec2& value) {
    const Found found = Find(name);
    float n[2];
    if (found.node && ReadNumbers(found, n)) value = {n[0], n[1]};
}

void JsonReader::Field(const char* name, glm::vec3& value) {
    const Found found = Find(name);
    float n[3];
    if (found.node && ReadNumbers(found, n)) value = {n[0], n[1], n[2]};
}

void JsonReader::Field(const char* name, glm::vec4& value) {
    const Found found = Find(name);
    float n[4];
    if (found.node && ReadNumbers(found, n)) value = {n[0], n[1], n[2], n[3]};
}

// The file gives a rotation as three numbers, handed to `EulerDegrees` in their order; a list of
// four quaternion components is refused.
void JsonReader::Field(const char* name, glm::quat& value) {
    const Found found = Find(name);
    float n[3];
    if (found.node && ReadNumbers(found, n)) value = EulerDegrees(n[0], n[1], n[2]);
}

// An absent key leaves the reference as it is, while null resets it at once. A path is only
// queued, together with the address of `ref`, so the reference must not move in memory until the
// queue has been resolved.
void JsonReader::RefField(const char* name, RefBase& ref, RefTypeCheck accepts) {
    const Found found = Find(name);
    if (!found.node) return;
    if (found.node->is_null()) return ref.Reset();
    if (!found.node->is_string()) return Fail(found.pointer, found.path, Expected("a path or null", *found.node));
    refs.push_back({&ref, accepts, found.node->get<std::string>(), found.pointer, found.path});
}

// A name is stored as its index: with {"near", "far"}, "far" gives 1, and the number 1 is accepted
// as well. Without names a string falls through to `ReadInteger`, which refuses it, and any 32-bit
// whole number is taken.
void JsonReader::EnumField(const char* name, int32_t& value, std::span<const char* const> names) {
    const Found found = Find(name);
    if (!found.node) return;
    if (found.node->is_string() && !names.empty()) {
        const std::string text = found.node->get<std::string>();
        auto it = std::find_if(names.begin(), names.end(), [&](const char* n) { return n && text == n; });
        if (it != names.end())
            value = static_cast<int32_t>(it - names.begin());
        else
            Fail(found.pointer, found.path, "unknown value \"" + text + "\", expected one of: " + NameList(names));
        return;
    }
    int64_t number = 0;
    if (!ReadInteger(found, number)) return;
    // The test for empty names comes first because `size() - 1` would wrap around to a huge value.
    if (!names.empty() && !InRange(found, double(number), FieldRange::Between(0, double(names.size() - 1)))) return;
    value = static_cast<int32_t>(number);
}

// Named at the field when the file gives it, else at the record that left it at its default.
void JsonReader::Require(bool holds, const char* name, std::string_view rule) {
    if (holds || Failed() || frames.empty() || !frames.back().node) return;
    const Frame& frame = frames.back();
    // Decides only the pointer, and with it the line; the message shows the member's path in both
    // cases.
    const bool given = frame.node->is_object() && frame.node->contains(name);
    Fail(given ? frame.pointer + "/" + JsonPositions::Segment(name) : frame.pointer, Member(frame.path, name),
         std::string(rule));
}

// The line of the element when the file lists it, else as `Require` names the field.
void JsonReader::Check(const char* name, const std::function<FieldProblem()>& find) {
    if (Failed() || frames.empty() || !frames.back().node) return;
    // Runs only while no error stands, so `find` never judges values left over from a failed read.
    // An empty rule means it found nothing wrong.
    const FieldProblem problem = find();
    if (problem.rule.empty()) return;
    const Frame& frame = frames.back();
    const Json* given = frame.node->is_object() && frame.node->contains(name) ? &(*frame.node)[name] : nullptr;
    // With two entries in the file, element 1 is reported at its own line, while element 2 has
    // none and falls back to the field.
    if (given == nullptr || !given->is_array() || problem.element >= given->size())
        return Require(false, name, problem.rule);
    Fail(frame.pointer + "/" + JsonPositions::Segment(name) + "/" + std::to_string(problem.element),
         Element(Member(frame.path, name), problem.element), problem.rule);
}

// False means no frame was pushed, so `EndRecord` may follow only a true result.
bool JsonReader::BeginRecord(const char* name) {
    const Found found = Find(name);
    if (!found.node) return false;
    if (!found.node->is_object()) {
        Fail(found.pointer, found.path, Expected("an object", *found.node));
        return false;
    }
    PushObject(*found.node, found.pointer, found.path);
    return true;
}

void JsonReader::EndRecord() { PopObject({}); }

bool JsonReader::BeginList(const char* name, size_t& size) {
    const Found found = Find(name);
    if (!found.node) return false;
    if (!found.node->is_array()) {
        Fail(found.pointer, found.path, Expected("a list", *found.node));
        return false;
    }
    size = found.node->size();
    // This frame gives `BeginElement` its node, pointer and path; it has no keys to claim, so
    // `EndList` simply drops it.
    frames.push_back({found.node, found.pointer, found.path, {}});
    return true;
}

// Pushes a frame even for an index past the end, so `EndElement` has one to pop in every case.
void JsonReader::BeginElement(size_t index) {
    const Frame& list = frames.back();
    const bool present = list.node && list.node->is_array() && index < list.node->size();
    // The new frame is built completely before the vector can grow, so `list` is still valid while
    // its pointer and path are read.
    frames.push_back({present ? &(*list.node)[index] : nullptr,
                      list.pointer + "/" + std::to_string(index),
                      Element(list.path, index),
                      {}});
}

// No check for unknown keys here: an element that is an object can be opened by `BeginRecord` with
// a null name, and that record's own frame is checked.
void JsonReader::EndElement() { frames.pop_back(); }

void JsonReader::EndList() { frames.pop_back(); }

}  // namespace citadel
