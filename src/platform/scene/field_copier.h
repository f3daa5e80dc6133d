#pragma once

#include <any>
#include <utility>
#include <vector>

#include "platform/scene/ref.h"

namespace Qel::Platform {

class SceneComponent;
class SceneObject;

/// Copies the described fields of components to their twins, turning references to originals into references to twins.
class FieldCopier final : public SceneFieldContext {
public:
    void Pair(const SceneObject& original, SceneObject& twin);
    void Pair(SceneComponent& original, SceneComponent& twin);
    void CopyFields();

    /// For the first line of a `DescribeValue` whose type is simply to be copied: true if this walk is a copy, in which
    /// case the value has been dealt with.
    template <class T>
    static bool Carry(Fields& fields, T& value) {
        auto* copier = fields.Context<FieldCopier>();
        if (copier != nullptr && fields.IsWriting()) {
            fields.Target() = copier->Stow(value);
        } else if (copier != nullptr) {
            value = std::any_cast<T>(std::move(copier->Stowed(fields.Source())));
        }
        return copier != nullptr;
    }

    Referable& ReadReference(const Document& source, const RefKind& kind) override;
    Document WriteReference(Referable& target) override;
    int ReadLayer(const Document& source) override;

private:
    Document Stow(std::any value);
    std::any& Stowed(const Document& ticket);

    std::vector<std::pair<const Referable*, Referable*>> _twins;
    std::vector<std::pair<SceneComponent*, SceneComponent*>> _components;
    std::vector<std::any> _stowed;
};

} // namespace Qel::Platform
