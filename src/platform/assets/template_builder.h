#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/content_reader.h"

namespace Qel::Platform {

/// Makes one template from its file and from those that it uses: first all objects and components, and then their
/// fields, which may refer to any of them. docs/content.md describes the format.
class TemplateBuilder final : public ContentReader {
public:
    using ContentReader::ContentReader;

    std::unique_ptr<SceneObject> BuildObjects(const std::string& path);
    void ReadFields();

private:
    /// What is known of an object beyond itself.
    struct Origin {
        std::map<std::string, std::string> names; ///< What each file that mentions it calls it.
        std::vector<std::string> rootOf;          ///< The files of which it is the root.
        bool hasLayer = false;
    };

    struct PendingComponent {
        SceneComponent* component;
        ComponentFactory factory;
        Document fields;
    };

    /// Each gives the object that the node marked as its slot, if any.
    SceneObject* ApplyFile(SceneObject& object, const std::string& path, const Document& arguments,
                           const Document& user);
    SceneObject* ApplyNode(SceneObject& object, const Document& node);

    bool ApplyProperty(SceneObject& object, const std::string& key, const Document& value);
    void ApplySettings(SceneObject& object, const Document& node);
    void ApplyComponent(SceneObject& object, const std::string& type, const Document& value,
                        std::vector<std::size_t>& inherited);
    void InheritLayers(SceneObject& object);

    SceneObject& FindObject(const Document& source, std::string_view path) override;
    SceneObject* FindNamed(const SceneObject& within, std::string_view name, const std::string* file);
    bool IsRootOf(const SceneObject& object, const std::string& file);

    SceneObject* _root = nullptr;
    SceneObject* _referrer = nullptr;
    std::map<const SceneObject*, Origin> _origins;
    std::vector<PendingComponent> _components;
    std::vector<std::string> _filesBeingApplied;
};

} // namespace Qel::Platform
