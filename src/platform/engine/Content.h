#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/engine/FieldVisitor.h"

namespace citadel {

class GameObject;
class Scene;

// The authored content below one root folder: records (`DB_Citadel/ResourceDB.json`), scenes
// (`scenes/<name>.json`) and templates (`prefabs/**.json`). Every load returns an empty string on success, else
// one line naming file, line and field path. A load that fails changes nothing (except a record that cannot be
// copied, which may then be partly filled). Content owns everything read from the root: the templates and the
// databases live until the root is set again, so no scene's run leaves a cache behind for another root.
class Content {
public:
    // Defaults to the repository's content folder. Setting it (even to the same folder) drops the templates and
    // databases loaded so far; they load again from the new root on their next request.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Reads `<root>/<resourcePath>.json` into `record`. References in records name templates ("prefab:Name").
    template <HasFields T>
    static std::string LoadRecord(const std::string& resourcePath, T& record) {
        if constexpr (std::is_copy_assignable_v<T>) {
            T staged = record;  // a refused file leaves the record as it was
            std::string error = LoadFields(resourcePath, [&](FieldVisitor& visitor) { staged.Fields(visitor); });
            if (error.empty()) record = std::move(staged);
            return error;
        } else {
            return LoadFields(resourcePath, [&](FieldVisitor& visitor) { record.Fields(visitor); });
        }
    }

    // A database: the record from `<root>/<resourcePath>.json`, or, when the file is missing or broken, the error
    // logged and kept among the refusals, and an empty record (a half-read list would offer entries nobody listed).
    template <HasFields T>
    static T LoadDatabase(const std::string& resourcePath) {
        T record;
        if (std::string error = LoadRecord(resourcePath, record); !error.empty()) Refuse(error);
        return record;
    }
    // The errors of the databases refused since the root was set, in the order they were read. A battle on an
    // empty database is no game, so the front ends stop on the first and say why.
    static const std::vector<std::string>& RefusedDatabases();

    // The database at `resourcePath`, loaded (as `LoadDatabase`) on its first request since the root was set and
    // shared by every later one. The reference lasts until the root is set again: hold it for a call, not longer.
    template <HasFields T>
    static const T& Database(const std::string& resourcePath) {
        std::shared_ptr<const void>& cached = CachedDatabase(resourcePath, typeid(T));
        if (!cached) cached = std::make_shared<const T>(LoadDatabase<T>(resourcePath));
        return *static_cast<const T*>(cached.get());
    }

    // Fills `scene` (not yet activated) from `<root>/scenes/<name>.json`; fits `SceneManager::SetSource`. On an
    // error the scene is left empty.
    static std::string LoadScene(const std::string& name, Scene& scene);
    // The names of the scene files, sorted.
    static std::vector<std::string> SceneNames();

    // The template `name` ("Creeps/Runner" for `prefabs/Creeps/Runner.json`), loaded on first request and kept
    // for the process. Templates are never updated and belong to no scene. nullptr (and a logged error) when it
    // is unknown or broken.
    static GameObject* GetTemplate(const std::string& name);
    static std::string LoadTemplate(const std::string& name, GameObject*& out);

    // How error messages show `file`: relative to the content root's parent ("content/scenes/Menu.json") when it
    // lies below it, else as given.
    static std::string Label(const std::filesystem::path& file);

private:
    static std::shared_ptr<const void>& CachedDatabase(const std::string& resourcePath, std::type_index type);
    static void Refuse(const std::string& error);
    static std::string LoadFields(const std::string& resourcePath, const std::function<void(FieldVisitor&)>& fields);
};

}  // namespace citadel
