/*
 * Turns a parsed JSON document into a tree of game objects, for a whole scene or a single
 * template. BuildObject handles one node and comes back to itself through BuildChildren, reading
 * placement first, then components, then children. The first problem stops the walk: each step
 * returns false, the reader holds the message, and the public builders return it as their result.
 * References met while fields are read wait in the reader until every object exists, and only
 * after they resolve do the roots leave the staging holder.
 */
#include "platform/engine/SceneLoader.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace citadel {
namespace {

constexpr std::string_view kTemplatePrefix = "prefab:";
constexpr int32_t kLastLayer = 31;
constexpr const char* kRecordRefs = "a record can only reference templates (\"prefab:Name\")";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Names what a template is when it is not what a reference asks for: its components, in order.
std::string ComponentNames(const GameObject& object) {
    std::string names;
    for (const auto& component : object.Components()) {
        if (!names.empty()) names += ", ";
        names += component->TypeName();
    }
    return names.empty() ? "no components" : names;
}

// Builds the message for a reference whose target exists but does not fit. With target
// "prefab:Tower", kind "a Mesh" and components A and B it reads: "prefab:Tower" is not a Mesh; it
// carries A, B. The null test has to come first, as appending a null pointer to a string is
// undefined.
std::string NotAccepted(const PendingRef& pending, const GameObject& object) {
    if (pending.accepts.kind == nullptr) return Quoted(pending.target) + " is not of the referenced type";
    return Quoted(pending.target) + " is not " + pending.accepts.kind + "; it carries " + ComponentNames(object);
}

// Returns a copy of the list because BuildScene reparents while it loops. Indexing the live list
// would skip siblings: with two roots, moving the first slides the second to index 0 and the loop
// would end at index 1.
std::vector<GameObject*> ChildrenOf(const Transform& transform) {
    std::vector<GameObject*> children;
    for (size_t i = 0; i < transform.ChildCount(); ++i) children.push_back(&transform.GetChild(i).GetGameObject());
    return children;
}

}  // namespace

// The document is held by reference and must outlive the loader. Nothing here empties the staging
// after a failed build, and BuildTemplate takes child 0, so each build needs a loader of its own.
SceneLoader::SceneLoader(const JsonDocument& document)
    : document(document), reader(document), staging(GameObject::MakeHolder("Loading", nullptr)) {}

std::string SceneLoader::BuildScene(Scene& scene) {
    Transform& roots = staging->GetTransform();
    // The top level has no fields of its own, hence the empty visitor; "objects" is named as the
    // key that is read outside it.
    const bool built = reader.ReadObject(document.root, "", "", {"objects"}, [](FieldVisitor&) {}) &&
                       ForEachElement(document.root, "", "", "objects",
                                      [&](const Json& node, const std::string& pointer, const std::string& path) {
                                          return BuildObject(node, pointer, path, roots);
                                      });
    // Paths start at the staged roots, so a reference can reach objects of this document but not
    // ones already in the scene.
    const auto lookup = [&](const std::string& path) -> GameObject* {
        Transform* found = roots.Find(path);
        return found ? &found->GetGameObject() : nullptr;
    };
    // Must come before the move below: after an error the half-built objects stay in staging and
    // are destroyed with the loader.
    if (!built || !ResolveRefs(reader, lookup)) return reader.Error();
    for (GameObject* root : ChildrenOf(roots)) root->GetTransform().SetParent(&scene.Root(), false);
    return "";
}

// An error after `built` has run leaves `out` null and the root in staging, where it dies with the
// loader. A caller that recorded the root in `built` has to drop it again when an error comes
// back.
std::string SceneLoader::BuildTemplate(Transform& holder, GameObject*& out,
                                       const std::function<void(GameObject&)>& built) {
    out = nullptr;
    if (!BuildObject(document.root, "", "", staging->GetTransform())) return reader.Error();
    GameObject& root = staging->GetTransform().GetChild(0).GetGameObject();
    built(root);
    // Paths here start below the template's root, not at it: in a template "Tower" with a child
    // "Gun", the child is "Gun", while a scene would call it "Tower/Gun". The root itself is the
    // empty path or ".".
    const auto lookup = [&](const std::string& path) -> GameObject* {
        if (path.empty() || path == ".") return &root;
        Transform* found = root.GetTransform().Find(path);
        return found ? &found->GetGameObject() : nullptr;
    };
    if (!ResolveRefs(reader, lookup)) return reader.Error();
    root.GetTransform().SetParent(&holder, false);
    out = &root;
    return "";
}

bool SceneLoader::BuildObject(const Json& node, const std::string& pointer, const std::string& path,
                              Transform& parent) {
    if (!node.is_object()) {
        reader.Fail(pointer, path, "expected an object, got " + JsonReader::Shown(node));
        return false;
    }
    // Tested before "name", since an instance may leave the name out and keep the one its copy
    // came with.
    if (node.contains("template")) return BuildInstance(node, pointer, path, parent);
    if (!node.contains("name")) {
        reader.Fail(pointer, path, "missing \"name\"");
        return false;
    }
    // The parent owns the object before anything is read into it, so a failure further down leaves
    // nothing to free here.
    GameObject& object = parent.AdoptChild(std::make_unique<GameObject>());  // named with the other fields
    return ReadPlacement(object, node, pointer, path) && AddComponents(object, node, pointer, path) &&
           BuildChildren(object, node, pointer, path);
}

// The copy is made at once, so the overrides and children below land on it exactly as on a plain object.
bool SceneLoader::BuildInstance(const Json& node, const std::string& pointer, const std::string& path,
                                Transform& parent) {
    const std::string templatePointer = pointer + "/template";
    const std::string templatePath = JsonReader::Member(path, "template");
    const Json& name = node["template"];
    if (!name.is_string()) {
        reader.Fail(templatePointer, templatePath, "expected a template name, got " + JsonReader::Shown(name));
        return false;
    }
    GameObject* original = nullptr;
    const std::string error = Content::LoadTemplate(name.get<std::string>(), original);
    if (!error.empty()) {
        // A failure inside the template is reported at the "template" key of this document, the
        // place that asked for it.
        reader.Fail(templatePointer, templatePath, error);
        return false;
    }
    GameObject& copy = Instantiate(*original, &parent);
    return ReadPlacement(copy, node, pointer, path) && OverrideComponents(copy, node, pointer, path) &&
           BuildChildren(copy, node, pointer, path);
}

// Each value starts from what the object already has, so one reader serves both cases: on a fresh
// object an absent field leaves the default, on an instance it leaves the template's value. The
// name and layer are written straight into the object, the rest goes through locals because it has
// to be applied by setters.
bool SceneLoader::ReadPlacement(GameObject& object, const Json& node, const std::string& pointer,
                                const std::string& path) {
    Transform& transform = object.GetTransform();
    bool active = object.IsActiveSelf();
    glm::vec3 position = transform.GetLocalPosition();
    glm::quat rotation = transform.GetLocalRotation();
    glm::vec3 scale = transform.GetLocalScale();
    // The listed keys belong to the other build steps and are not visited here.
    const bool read =
        reader.ReadObject(node, pointer, path, {"template", "components", "children"}, [&](FieldVisitor& visitor) {
            visitor.Field("name", object.name);
            visitor.Field("layer", object.layer, FieldRange::Between(0, kLastLayer));
            visitor.Field("active", active);
            visitor.Field("position", position);
            visitor.Field("rotation", rotation);
            visitor.Field("scale", scale);
        });
    if (!read) return false;
    // Reached only when all fields were read without an error; the active flag is applied last, on
    // an object that is already in place.
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);
    object.SetActive(active);
    return true;
}

// Makes one new component per entry, so two entries of the same type give two components.
bool SceneLoader::AddComponents(GameObject& object, const Json& node, const std::string& pointer,
                                const std::string& path) {
    return ForEachComponent(
        node, pointer, path,
        [&](const Json& entry, const std::string& at, const std::string& shown, const std::string& type) {
            std::unique_ptr<Component> made = ComponentRegistry::Create(type);
            if (!made) {
                reader.Fail(at + "/type", JsonReader::Member(shown, "type"), "unknown component type " + Quoted(type));
                return false;
            }
            // The object takes ownership first, and the fields are then read into the component
            // where it stands.
            Component& component = object.AddComponent(std::move(made));
            return reader.ReadObject(entry, at, shown, {"type"},
                                     [&](FieldVisitor& visitor) { component.Fields(visitor); });
        });
}

// Changes components the template already has and never adds one. Entries are matched by type name
// to the first such component, so two entries of one type both land on it, and a second component
// of that type cannot be reached.
bool SceneLoader::OverrideComponents(GameObject& object, const Json& node, const std::string& pointer,
                                     const std::string& path) {
    return ForEachComponent(
        node, pointer, path,
        [&](const Json& entry, const std::string& at, const std::string& shown, const std::string& type) {
            Component* target = nullptr;
            for (const auto& component : object.Components())
                if (!target && type == component->TypeName()) target = component.get();
            if (!target) {
                reader.Fail(at + "/type", JsonReader::Member(shown, "type"),
                            "the template has no component " + Quoted(type));
                return false;
            }
            return reader.ReadObject(entry, at, shown, {"type"},
                                     [&](FieldVisitor& visitor) { target->Fields(visitor); });
        });
}

// On an instance these children come in addition to those copied from the template.
bool SceneLoader::BuildChildren(GameObject& object, const Json& node, const std::string& pointer,
                                const std::string& path) {
    return ForEachElement(node, pointer, path, "children",
                          [&](const Json& child, const std::string& at, const std::string& shown) {
                              return BuildObject(child, at, shown, object.GetTransform());
                          });
}

bool SceneLoader::ForEachComponent(
    const Json& node, const std::string& pointer, const std::string& path,
    const std::function<bool(const Json&, const std::string&, const std::string&, const std::string&)>& use) {
    return ForEachElement(node, pointer, path, "components",
                          [&](const Json& entry, const std::string& at, const std::string& shown) {
                              if (!entry.is_object()) {
                                  reader.Fail(at, shown, "expected an object, got " + JsonReader::Shown(entry));
                                  return false;
                              }
                              auto type = entry.find("type");
                              // A missing type is reported at the entry, as there is no "type" key
                              // to point at; a type of the wrong kind is reported at the key
                              // itself.
                              if (type == entry.end()) {
                                  reader.Fail(at, shown, "missing the component \"type\"");
                                  return false;
                              }
                              if (!type->is_string()) {
                                  reader.Fail(at + "/type", JsonReader::Member(shown, "type"),
                                              "expected a component type name, got " + JsonReader::Shown(*type));
                                  return false;
                              }
                              return use(entry, at, shown, type->get<std::string>());
                          });
}

// Extends both forms of the location for each element: from pointer "/objects/2" and key
// "children", the second child gets "/objects/2/children/1". Errors deeper in the tree can
// therefore name their exact place.
bool SceneLoader::ForEachElement(const Json& node, const std::string& pointer, const std::string& path, const char* key,
                                 const std::function<bool(const Json&, const std::string&, const std::string&)>& use) {
    auto list = node.find(key);
    // An absent list counts as an empty one, but a key that is present with null or another
    // non-list value is an error.
    if (list == node.end()) return true;
    const std::string listPointer = pointer + "/" + key;
    const std::string listPath = JsonReader::Member(path, key);
    if (!list->is_array()) {
        reader.Fail(listPointer, listPath, "expected a list, got " + JsonReader::Shown(*list));
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i)
        if (!use((*list)[i], listPointer + "/" + std::to_string(i), JsonReader::Element(listPath, i))) return false;
    return true;
}

// Static and given its reader, so it also works without a loader. It stops at the first reference
// that fails; those before it have been set by then.
bool SceneLoader::ResolveRefs(JsonReader& reader, const PathLookup& lookup) {
    for (const PendingRef& pending : reader.Refs()) {
        GameObject* object = nullptr;
        if (!pending.target.starts_with(kTemplatePrefix)) {
            // Calling an empty std::function throws, so a missing lookup is tested first and gets
            // its own message.
            object = lookup ? lookup(pending.target) : nullptr;
            if (!lookup)
                reader.Fail(pending.pointer, pending.path, kRecordRefs);
            else if (!object)
                reader.Fail(pending.pointer, pending.path, "no object at " + Quoted(pending.target));
        } else {
            // Cuts off the seven characters of the prefix: "prefab:Tower" asks for the template
            // "Tower".
            object = FindTemplate(reader, pending, pending.target.substr(kTemplatePrefix.size()));
        }
        if (!object || !Resolve(reader, pending, *object)) return false;
    }
    return true;
}

GameObject* SceneLoader::FindTemplate(JsonReader& reader, const PendingRef& pending, const std::string& name) {
    GameObject* object = nullptr;
    const std::string error = Content::LoadTemplate(name, object);
    if (!error.empty()) reader.Fail(pending.pointer, pending.path, error);
    return object;
}

// The object itself when the reference accepts it, else its first component that it accepts.
bool SceneLoader::Resolve(JsonReader& reader, const PendingRef& pending, GameObject& object) {
    // The object is asked before its components. A reference that accepts the object gets it even
    // if a component would fit too; otherwise the first fitting component in list order wins.
    Object* target = pending.accepts(&object) ? &object : nullptr;
    for (const auto& component : object.Components())
        if (!target && pending.accepts(component.get())) target = component.get();
    if (!target) {
        reader.Fail(pending.pointer, pending.path, NotAccepted(pending, object));
        return false;
    }
    // The reference is written only here, so a target that does not fit leaves it as it was.
    pending.ref->SetObject(target);
    return true;
}

}  // namespace citadel
