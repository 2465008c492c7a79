#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/JsonReader.h"

namespace citadel {

class Scene;

// Builds the objects one scene or template file describes. Everything is built under a holder outside every
// scene, so nothing wakes while it is read; references are resolved once the whole file stands, and only a file
// without errors is moved to its destination.
class SceneLoader {
public:
    explicit SceneLoader(const JsonDocument& document);

    // `{ "objects": [OBJECT, ...] }` into the roots of `scene`; the scene is untouched on an error.
    std::string BuildScene(Scene& scene);
    // A single OBJECT, placed under `holder` (the template library's); `out` is the new template on success.
    // `built` hears of the root once the objects stand and before its references resolve, so that they may
    // name it (or name templates that name it) before it is in the library.
    std::string BuildTemplate(Transform& holder, GameObject*& out, const std::function<void(GameObject&)>& built);

    // Finds the object a reference path names, or nullptr.
    using PathLookup = std::function<GameObject*(const std::string& path)>;
    // Points every reference `reader` collected at its target: "prefab:Name" names a template, any other path is
    // looked up through `lookup` (none: only templates can be named). False with the reader's error on a miss.
    static bool ResolveRefs(JsonReader& reader, const PathLookup& lookup);

private:
    using Json = JsonReader::Json;

    bool BuildObject(const Json& node, const std::string& pointer, const std::string& path, Transform& parent);
    bool BuildInstance(const Json& node, const std::string& pointer, const std::string& path, Transform& parent);
    bool ReadPlacement(GameObject& object, const Json& node, const std::string& pointer, const std::string& path);
    bool AddComponents(GameObject& object, const Json& node, const std::string& pointer, const std::string& path);
    bool OverrideComponents(GameObject& object, const Json& node, const std::string& pointer, const std::string& path);
    bool BuildChildren(GameObject& object, const Json& node, const std::string& pointer, const std::string& path);
    // The component entries of `node["components"]`, each checked to be an object with a string "type"; calls
    // `use(entry, pointer, path, type)` for each until it returns false.
    bool ForEachComponent(
        const Json& node, const std::string& pointer, const std::string& path,
        const std::function<bool(const Json&, const std::string&, const std::string&, const std::string&)>& use);
    // Iterates the optional list `node[key]`: false (with the error) when it is not a list or `use` fails.
    bool ForEachElement(const Json& node, const std::string& pointer, const std::string& path, const char* key,
                        const std::function<bool(const Json&, const std::string&, const std::string&)>& use);
    static bool Resolve(JsonReader& reader, const PendingRef& pending, GameObject& object);
    static GameObject* FindTemplate(JsonReader& reader, const PendingRef& pending, const std::string& name);

    const JsonDocument& document;
    JsonReader reader;
    std::unique_ptr<GameObject> staging;
};

}  // namespace citadel
