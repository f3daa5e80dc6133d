#include "platform/scene/field_copier.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace Qel::Platform {
namespace {

constexpr auto OriginalOf = &std::pair<const Referable*, Referable*>::first;

} // namespace

void FieldCopier::Pair(const SceneObject& original, SceneObject& twin) {
    _twins.emplace_back(&original, &twin);
}

void FieldCopier::Pair(SceneComponent& original, SceneComponent& twin) {
    _twins.emplace_back(&original, &twin);
    _components.emplace_back(&original, &twin);
}

void FieldCopier::Clear() {
    _twins.clear();
    _components.clear();
    _stowed.clear();
    _plain.clear();
}

void FieldCopier::CopyFields() {
    std::ranges::sort(_twins, {}, OriginalOf);
    const FieldOptions options{.positional = true, .context = this};

    // One list serves all components, so that it is allocated once.
    Document values;
    for (const auto& [original, twin] : _components) {
        values.EditList().clear();
        Fields writer = Fields::Writer(values, options);
        original->Describe(writer);
        Fields reader = Fields::Reader(values, options);
        twin->Describe(reader);
    }
    for (const auto& [original, twin] : _components) {
        twin->OnCopied(*original);
    }
}

Referable& FieldCopier::ReadReference(const Document& source, const RefKind&) {
    return *std::any_cast<Referable*>(Stowed(source));
}

Document FieldCopier::WriteReference(Referable& target) {
    const auto pair = std::ranges::lower_bound(_twins, &target, {}, OriginalOf);
    return Stow(pair != _twins.end() && pair->first == &target ? pair->second : &target);
}

int FieldCopier::ReadLayer(const Document& source) {
    return FromDocument<int>(source);
}

Document FieldCopier::Stow(std::any value) {
    _stowed.push_back(std::move(value));
    return _stowed.size() - 1;
}

std::any& FieldCopier::Stowed(const Document& ticket) {
    return _stowed.at(ticket.AsUnsigned());
}

} // namespace Qel::Platform
