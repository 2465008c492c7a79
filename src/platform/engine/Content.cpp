/*
 * Finds content files below one root folder and turns them into records, scenes and templates,
 * reporting load failures as strings. The root, the refusals, the template library and the
 * database cache are function-local statics shared by the static methods, and setting the root
 * empties the other three. Records run a caller's field callback over the parsed JSON, scenes go
 * through SceneLoader, and templates come from the library.
 */
#include "platform/engine/Content.h"

#include <algorithm>
#include <map>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/engine/JsonDocument.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TemplateLibrary.h"

namespace citadel {
namespace {

std::filesystem::path& RootPath() {
    static std::filesystem::path root = std::filesystem::path(CITADEL_CONTENT_DIR).lexically_normal();
    return root;
}

std::vector<std::string>& Refusals() {
    static std::vector<std::string> refusals;
    return refusals;
}

TemplateLibrary& Templates() {
    static TemplateLibrary templates;
    return templates;
}

// By path and record type: two readers of one file as different records get a record each.
using DatabaseKey = std::pair<std::string, std::type_index>;

// A shared_ptr to const void still destroys its record as the type it was made with, so one map
// can hold databases of different types.
std::map<DatabaseKey, std::shared_ptr<const void>>& Databases() {
    static std::map<DatabaseKey, std::shared_ptr<const void>> databases;
    return databases;
}

// Scene names are file names in one folder: no separators, nothing that walks out of it, no NUL (the file
// system would read the name only up to it).
bool IsSceneName(const std::string& name) {
    // The length 3 is needed: without it the string would end before the NUL, and a NUL in a name
    // would pass.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

void Content::SetRoot(std::filesystem::path root) {
    root = root.lexically_normal();
    // With the slash left on, parent_path() in Label would give "content" itself, and labels would
    // lose that leading folder.
    if (!root.has_filename() && root.has_parent_path()) root = root.parent_path();  // "content/" -> "content"
    RootPath() = std::move(root);
    // Databases first: their records hold handles to the templates.
    Databases().clear();
    Templates().Clear();
    Refusals().clear();
}

const std::vector<std::string>& Content::RefusedDatabases() { return Refusals(); }

void Content::Refuse(const std::string& error) {
    spdlog::error("{}", error);
    Refusals().push_back(error);
}

// The first request inserts an empty pointer, which Database fills through the returned reference.
// Adding other entries to a std::map meanwhile leaves that reference valid.
std::shared_ptr<const void>& Content::CachedDatabase(const std::string& resourcePath, std::type_index type) {
    return Databases()[DatabaseKey(resourcePath, type)];
}

const std::filesystem::path& Content::Root() { return RootPath(); }

std::string Content::Label(const std::filesystem::path& file) {
    const std::filesystem::path base = Root().parent_path();
    const std::filesystem::path relative = file.lexically_normal().lexically_relative(base);
    // With base "/repo", "/repo/content/a.json" becomes "content/a.json", but "/tmp/a.json"
    // becomes "../tmp/a.json" and is shown as given.
    if (relative.empty() || *relative.begin() == "..") return file.string();
    return relative.generic_string();
}

std::string Content::LoadFields(const std::string& resourcePath, const std::function<void(FieldVisitor&)>& fields) {
    const std::filesystem::path file = Root() / (resourcePath + ".json");
    JsonDocument document;
    std::string error = JsonDocument::Load(file, Label(file), document);
    if (!error.empty()) return error;
    JsonReader reader(document);
    if (!reader.ReadObject(document.root, "", "", {}, fields)) return reader.Error();
    // Runs once the fields are read and before Error() is returned, so a failure recorded in the
    // reader here is reported too.
    SceneLoader::ResolveRefs(reader, nullptr);
    return reader.Error();
}

std::string Content::LoadScene(const std::string& name, Scene& scene) {
    const std::filesystem::path file = Root() / "scenes" / (name + ".json");
    std::error_code ignored;
    // The name is checked first, so a refused one never reaches the file system. The error_code
    // overload reports a failed lookup as an unknown scene instead of throwing.
    if (!IsSceneName(name) || !std::filesystem::is_regular_file(file, ignored))
        return "unknown scene \"" + name + "\" (no " + Label(file) + ")";
    JsonDocument document;
    std::string error = JsonDocument::Load(file, Label(file), document);
    if (!error.empty()) return error;
    return SceneLoader(document).BuildScene(scene);
}

std::vector<std::string> Content::SceneNames() {
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder sets the error code and yields no entries, so the list is empty.
    for (const auto& entry : std::filesystem::directory_iterator(Root() / "scenes", error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem());
    std::sort(names.begin(), names.end());
    return names;
}

GameObject* Content::GetTemplate(const std::string& name) {
    GameObject* found = nullptr;
    const std::string error = LoadTemplate(name, found);
    if (!error.empty()) spdlog::error("{}", error);
    return found;
}

std::string Content::LoadTemplate(const std::string& name, GameObject*& out) {
    return Templates().Get(Root() / "prefabs", name, out);
}

}  // namespace citadel
