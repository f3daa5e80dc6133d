/*
 * Builds a tree of scene objects from template documents in two stages. BuildObjects walks the
 * file and those it uses, with ApplyFile and ApplyNode calling each other; objects and components
 * are made at once, but component fields are only gathered in _components. ReadFields must come
 * second, while the tree still lives, because it follows the raw pointers kept there. On the way
 * _origins notes what each file calls an object, and FindObject resolves a reference by the names
 * of the file that wrote it.
 */
#include "platform/assets/template_builder.h"

#include <algorithm>
#include <array>

#include "platform/assets/assets.h"
#include "platform/assets/parameters.h"

namespace Qel::Platform {
namespace {

/// The keys of a node that are neither a property of the object nor a component.
constexpr std::array<std::string_view, 8> StructureKeys{"use",        "with", "if",       "slot",
                                                        "components", "add",  "children", "edit"};

const std::string& FileOf(const Document& document) {
    static const std::string none;
    return document.Location().file != nullptr ? *document.Location().file : none;
}

// A member that is null counts as absent. The result may be the fallback itself, so a caller that
// passes a temporary must use the result within the same expression.
const Document& MemberOr(const Document& node, std::string_view key, const Document& fallback) {
    const Document* member = node.Find(key);
    return member != nullptr && !member->IsNull() ? *member : fallback;
}

// The static empty map lets callers loop over the result after this returns; a temporary would be
// gone by then.
const Document& MapIn(const Document& node, std::string_view key) {
    static const Document none = Document::Map();
    return MemberOr(node, key, none);
}

const Document::List& ListIn(const Document& node, std::string_view key) {
    static const Document none = Document::List();
    return MemberOr(node, key, none).AsList();
}

// A missing condition means yes, while null and false mean no. Other values, even 0, count as yes.
bool IsWanted(const Document& node) {
    const Document* condition = node.Find("if");
    return condition == nullptr || (!condition->IsNull() && *condition != Document(false));
}

/// The defaults of a file, overridden by its user's arguments. A default may build on the parameters before it.
Document ParametersOf(const Document& file, const Document& arguments) {
    // With params {size: 2, half: "= $size / 2"} and the argument size: 6, half becomes 3, because
    // size is already in the result when half is worked out. Arguments are taken as they stand,
    // since the file that passes them has filled in its own parameters.
    const Document& declared = MapIn(file, "params");
    for (const auto& [name, value] : arguments.AsMap()) {
        if (declared.Find(name) == nullptr) {
            value.Fail(Format("{0} has no parameter '{1}'", FileOf(file), name));
        }
    }
    Document parameters = Document::Map();
    for (const auto& [name, value] : declared.AsMap()) {
        const Document* argument = arguments.Find(name);
        parameters.Set(name, argument != nullptr ? *argument : ApplyParameters(value, parameters));
    }
    return parameters;
}

/// A component's fields as a map: anything else is the value of its first field.
Document AsFieldMap(ComponentFactory factory, const Document& value) {
    if (value.IsMap()) {
        return value;
    }
    // A null value gives an empty map, hence a component with its defaults. For other short forms
    // a throwaway component is made to learn the name of the first field: where that is event, the
    // text Boom becomes {event: Boom}.
    Document fields(Document::Map(), value.Location());
    if (!value.IsNull()) {
        const Document defaults = ToDocument(*factory());
        if (defaults.AsMap().empty()) {
            value.Fail("this component has no fields");
        }
        fields.Set(defaults.AsMap().front().name, value);
    }
    return fields;
}

} // namespace

std::unique_ptr<SceneObject> TemplateBuilder::BuildObjects(const std::string& path) {
    const Document& file = Store().ReadDocument(path);
    std::unique_ptr<SceneObject> root = Store().World().CreateTemplate({});
    _root = root.get();
    // No file uses the outermost one, so its own document stands in as the place to report faults.
    ApplyFile(*root, path, Document::Map(), file);
    // Layers wait until the whole tree is done, because a later edit or a using file may still set
    // the layer of a parent.
    InheritLayers(*root);
    return root;
}

// Runs in two passes, so that OnLoaded finds the fields of all the components read, whatever their
// order.
void TemplateBuilder::ReadFields() {
    for (const PendingComponent& pending : _components) {
        // FindObject starts its search here, so this must be set before the fields are read.
        _referrer = &pending.component->Object();
        Blaming(pending.fields, [&] {
            Fields fields = Fields::Reader(pending.fields, Options());
            bool enabled = true;
            fields.BeginRecord();
            fields("enabled", enabled);
            pending.component->Describe(fields);
            fields.EndRecord();
            pending.component->SetEnabled(enabled);
        });
    }
    for (const PendingComponent& pending : _components) {
        Blaming(pending.fields, [&] { pending.component->OnLoaded(); });
    }
}

SceneObject* TemplateBuilder::ApplyFile(SceneObject& object, const std::string& path, const Document& arguments,
                                        const Document& user) {
    // The list holds just the files that are still open, so using one file twice side by side is
    // fine, while a file that leads back to itself is stopped before it recurses without end.
    if (std::ranges::find(_filesBeingApplied, path) != _filesBeingApplied.end()) {
        user.Fail(Format("'{0}' includes itself", path));
    }
    const Document* file = Store().FindDocument(path);
    if (file == nullptr) {
        user.Fail(Format("there is no template '{0}'", path));
    }
    // Works on a copy, as the changes below must not reach the document in the store.
    Document node = *file;
    const Document parameters = ParametersOf(node, arguments);
    // The declarations have done their work in ParametersOf. Left in, "params" would be taken for
    // a component, as it is not among the StructureKeys.
    std::erase_if(node.EditMap(), [](const Document::Member& member) { return member.name == "params"; });
    node = ApplyParameters(node, parameters);
    if (node.Find("name") == nullptr) {
        // The name falls back to the last part of the path: "Units/Tank" gives "Tank". Without a
        // slash, rfind gives npos, which plus one wraps to 0 and keeps the whole path.
        node.Set("name", Document(path.substr(path.rfind('/') + 1), node.Location()));
    }

    // Must precede ApplyNode, which asks at its end whether the object is the root of this file.
    _origins[&object].rootOf.push_back(FileOf(*file));
    _filesBeingApplied.push_back(path);
    SceneObject* slot = ApplyNode(object, node);
    _filesBeingApplied.pop_back();
    return slot;
}

// The order decides who wins: the used file comes first, then this node's own settings on top,
// then edits of what the used file made, and last the new children, which the edits therefore
// cannot reach. If the used file marks a child Inside as its slot, this node's children go under
// Inside.
SceneObject* TemplateBuilder::ApplyNode(SceneObject& object, const Document& node) {
    SceneObject* usedSlot = nullptr;
    if (const Document* use = node.Find("use")) {
        usedSlot = ApplyFile(object, use->AsText(), MapIn(node, "with"), *use);
    } else if (const Document* with = node.Find("with")) {
        with->Fail("'with' needs 'use'");
    }
    ApplySettings(object, node);
    // Noted after the settings, which may have renamed the object. An edit passes through here
    // too, so the editing file gets its own name for the target.
    _origins[&object].names[FileOf(node)] = object.Name();
    for (const auto& [name, changes] : MapIn(node, "edit").AsMap()) {
        SceneObject* target = object.FindDescendant(name);
        if (target == nullptr) {
            changes.Fail(Format("there is no object '{0}' to edit", name));
        }
        ApplyNode(*target, changes);
    }

    SceneObject& parent = usedSlot != nullptr ? *usedSlot : object;
    // A node that marks itself while using a file with a slot hands on that inner slot, not its
    // own object. Otherwise the first child that yields a slot provides it.
    SceneObject* slot = MemberOr(node, "slot", false).AsBool() ? &parent : nullptr;
    for (const Document& child : ListIn(node, "children")) {
        if (!child.IsMap()) {
            child.Fail("a child is a map, such as {name: Body}");
        }
        if (IsWanted(child)) {
            SceneObject* childSlot = ApplyNode(parent.AddChild("Object"), child);
            slot = slot != nullptr ? slot : childSlot;
        }
    }
    // A file that only dresses up another one passes that one's slot on.
    return slot != nullptr || !IsRootOf(object, FileOf(node)) ? slot : usedSlot;
}

// False means that the key is no property, and ApplySettings then tries it as a component type.
bool TemplateBuilder::ApplyProperty(SceneObject& object, const std::string& key, const Document& value) {
    if (key == "name") {
        object.SetName(FromDocument<std::string>(value));
    } else if (key == "tag") {
        object.SetTag(FromDocument<std::string>(value));
    } else if (key == "layer") {
        object.SetLayer(ReadLayer(value));
        _origins[&object].hasLayer = true;
    } else if (key == "active") {
        object.SetActive(value.AsBool());
    } else if (key == "static") {
        object.SetStatic(value.AsBool());
    } else if (key == "position") {
        object.SetLocalPosition(FromDocument<Vector3>(value));
    } else if (key == "rotation") {
        object.SetLocalRotation(FromDocument<Quaternion>(value));
    } else if (key == "scale") {
        object.SetLocalScale(FromDocument<Vector3>(value));
    } else {
        return false;
    }
    return true;
}

void TemplateBuilder::ApplySettings(SceneObject& object, const Document& node) {
    // Holds the components that the object had before this node, as indices, because _components
    // may move its elements when it grows.
    std::vector<std::size_t> inherited;
    for (std::size_t i = 0; !object.Components().empty() && i < _components.size(); ++i) {
        if (&_components[i].component->Object() == &object) {
            inherited.push_back(i);
        }
    }
    for (const auto& [key, value] : node.AsMap()) {
        if (std::ranges::find(StructureKeys, key) == StructureKeys.end() && !ApplyProperty(object, key, value)) {
            ApplyComponent(object, key, value, inherited);
        }
    }
    for (const char* list : {"components", "add"}) {
        for (const Document& entry : ListIn(node, list)) {
            if (entry.IsText()) {
                // A bare name carries no fields, so a new component keeps its defaults and an
                // inherited one stays as it is.
                ApplyComponent(object, entry.AsText(), Document({}, entry.Location()), inherited);
                continue;
            }
            for (const auto& [type, value] : entry.AsMap()) {
                ApplyComponent(object, type, value, inherited);
            }
        }
        inherited.clear(); // what is added never changes a component that is there
    }
}

void TemplateBuilder::ApplyComponent(SceneObject& object, const std::string& type, const Document& value,
                                     std::vector<std::size_t>& inherited) {
    const ComponentFactory factory = Store().Types().FindComponent(type);
    if (factory == nullptr) {
        value.Fail(Format("unknown component or property '{0}'", type));
    }
    Document fields = AsFieldMap(factory, value);
    // The type must match, and the ids too if both have one. With inherited ids a and b, an entry
    // with id b changes the second, and one without an id changes the first that is left.
    const auto same = std::ranges::find_if(inherited, [&](std::size_t i) {
        const Document* id = fields.Find("id");
        const Document* inheritedId = _components[i].fields.Find("id");
        return _components[i].factory == factory && (!id || !inheritedId || *id == *inheritedId);
    });
    if (same == inherited.end()) {
        _components.push_back({&object.Add(factory), factory, std::move(fields)});
        return;
    }
    // Merges member by member, so fields that the entry does not mention keep their inherited
    // values. Nothing has been read into the component yet.
    for (const auto& member : fields.AsMap()) {
        _components[*same].fields.Set(member.name, member.value);
    }
    // Each inherited component is changed once per node, so a second entry of the same type goes
    // to the next match or makes a new component.
    inherited.erase(same);
}

// Works from the top down, so a layer passes through any number of generations until an object
// that set its own.
void TemplateBuilder::InheritLayers(SceneObject& object) {
    for (SceneObject* child : object.Children()) {
        if (!_origins[child].hasLayer) {
            child->SetLayer(object.Layer());
        }
        InheritLayers(*child);
    }
}

SceneObject& TemplateBuilder::FindObject(const Document& source, std::string_view path) {
    // A reference means what it meant in the file where it was written, even when it was passed on as an argument.
    const std::string& file = FileOf(source);
    // Climbs to the root of the file that wrote the reference, or to the root of the template if
    // no such object is met. An empty path means that object.
    SceneObject* scope = _referrer;
    while (scope != _root && !IsRootOf(*scope, file)) {
        scope = scope->Parent();
    }
    if (path.empty()) {
        return *scope;
    }

    // The nearest object of that name wins, and the file's own objects win over those of the files that it uses.
    const std::string_view first = path.substr(0, path.find('/'));
    // "Turret/Muzzle" splits into "Turret" and "Muzzle". Without a slash the start would lie one
    // past the end, so min holds it at the end and the rest is empty.
    const std::string_view rest = path.substr(std::min(path.size(), first.size() + 1));
    for (const std::string* namedBy : {&file, static_cast<const std::string*>(nullptr)}) {
        for (const SceneObject* around = _referrer; around != scope->Parent(); around = around->Parent()) {
            const SceneObject* start = FindNamed(*around, first, namedBy);
            // A match for the first part that lacks the rest does not end the search; it goes on
            // further out.
            if (SceneObject* found = start != nullptr ? start->FindDescendant(rest) : nullptr) {
                return *found;
            }
        }
    }
    source.Fail(Format("there is no object '{0}'", path));
}

// With a file, looks for the name which that file gave. If a used file says Door and its user
// renames the object to Gate, references in the used file still find it as Door. Without a file,
// the current names count.
SceneObject* TemplateBuilder::FindNamed(const SceneObject& within, std::string_view name, const std::string* file) {
    if (file == nullptr) {
        return within.FindDescendant(name);
    }
    for (SceneObject* object : within.Subtree()) {
        const auto& names = _origins[object].names;
        if (const auto called = names.find(*file); called != names.end() && called->second == name) {
            return object;
        }
    }
    return nullptr;
}

// One object can be the root of several files, as when a file's top node uses another file.
bool TemplateBuilder::IsRootOf(const SceneObject& object, const std::string& file) {
    const std::vector<std::string>& files = _origins[&object].rootOf;
    return std::ranges::find(files, file) != files.end();
}

} // namespace Qel::Platform
