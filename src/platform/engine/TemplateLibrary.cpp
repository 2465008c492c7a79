#include "platform/engine/TemplateLibrary.h"

#include "platform/engine/Content.h"
#include "platform/engine/JsonDocument.h"
#include "platform/engine/SceneLoader.h"

namespace citadel {
namespace {

// Names are paths below the prefabs folder; anything that could leave it is no template name.
bool IsTemplateName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name))
        if (part == ".." || part == ".") return false;
    return true;
}

}  // namespace

TemplateLibrary::TemplateLibrary() : holder(GameObject::MakeHolder("Templates", nullptr)) {}

std::string TemplateLibrary::Get(const std::filesystem::path& prefabsDir, const std::string& name, GameObject*& out) {
    out = nullptr;
    auto it = loaded.find(name);
    if (it != loaded.end() && it->second) {
        out = it->second.Get();
        return "";
    }
    // Templates that name each other (a tower level and the next) meet here: a reference needs only the object.
    if (auto staged = resolving.find(name); staged != resolving.end()) {
        out = staged->second;
        return "";
    }
    if (name.find('\0') != std::string::npos) return "a template name cannot hold a NUL character";
    const std::filesystem::path file = prefabsDir / (name + ".json");
    std::error_code ignored;
    if (!IsTemplateName(name) || !std::filesystem::is_regular_file(file, ignored))
        return "unknown template \"" + name + "\"";
    if (loading.count(name)) return "template \"" + name + "\" contains itself";
    loading.insert(name);
    std::string error = Build(file, name, out);
    loading.erase(name);
    if (error.empty()) loaded[name] = out;
    return error;
}

std::string TemplateLibrary::Build(const std::filesystem::path& file, const std::string& name, GameObject*& out) {
    JsonDocument document;
    std::string error = JsonDocument::Load(file, Content::Label(file), document);
    if (!error.empty()) return error;
    error = SceneLoader(document).BuildTemplate(holder->GetTransform(), out,
                                                [&](GameObject& built) { resolving[name] = &built; });
    resolving.erase(name);
    return error;
}

void TemplateLibrary::Clear() {
    loaded.clear();
    holder = GameObject::MakeHolder("Templates", nullptr);  // the old holder takes its templates along
}

}  // namespace citadel
