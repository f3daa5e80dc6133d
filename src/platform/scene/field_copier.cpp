#include "platform/scene/field_copier.h"

#include <algorithm>

#include "base/exceptions.h"
#include "platform/scene/scene_object.h"

namespace Qel::Platform {
namespace {

constexpr auto OriginalOf = &std::pair<const Referable*, Referable*>::first;

/// The copier of this thread whose twins are sorted by their originals. They are sorted only as a copy writes its first
/// reference: most copies, such as a zone's tiles, write none, and sorting them cost a tile some 1 K instructions.
thread_local const FieldCopier* sortedTwins = nullptr;

} // namespace

FieldCopier::~FieldCopier() {
    // A copier made later at the same address must not count as sorted.
    Clear();
}

void FieldCopier::Pair(const SceneObject& original, SceneObject& twin) {
    _twins.emplace_back(&original, &twin);
    if (sortedTwins == this) {
        sortedTwins = nullptr;
    }
}

void FieldCopier::Pair(SceneComponent& original, SceneComponent& twin) {
    _twins.emplace_back(&original, &twin);
    if (sortedTwins == this) {
        sortedTwins = nullptr;
    }
    _components.emplace_back(&original, &twin);
}

void FieldCopier::Clear() {
    if (sortedTwins == this) {
        sortedTwins = nullptr;
    }
    _twins.clear();
    _components.clear();
    _stowed.clear();
    _plain.clear();
    _tape.Clear();
}

void FieldCopier::CopyFields() {
    const FieldOptions options{.positional = true, .context = this, .tape = &_tape};

    // One list serves all components, so that it is allocated once.
    Document values;
    for (const auto& [original, twin] : _components) {
        values.EditList().clear();
        _tape.Clear();
        Fields writer = Fields::Writer(values, options);
        original->Describe(writer);
        Fields reader = Fields::Reader(values, options);
        twin->Describe(reader);
        if (!_tape.IsTaken()) {
            throw InvalidOperationException(
                Format("a copy of {0} took fewer of its fields than its original gave", ReadableName(typeid(*twin))));
        }
    }
    for (const auto& [original, twin] : _components) {
        twin->OnCopied(*original);
    }
}

Referable& FieldCopier::ReadReference(const Document& source, const RefKind&) {
    Referable* target = nullptr;
    std::memcpy(&target, _plain.data() + source.AsInteger(), sizeof target);
    return *target;
}

Referable& FieldCopier::TwinOf(Referable& original) {
    if (sortedTwins != this) {
        std::ranges::sort(_twins, {}, OriginalOf);
        sortedTwins = this;
    }
    const auto pair = std::ranges::lower_bound(_twins, &original, {}, OriginalOf);
    return pair != _twins.end() && pair->first == &original ? *pair->second : original;
}

Document FieldCopier::WriteReference(Referable& target) {
    Referable* const twin = &TwinOf(target);
    // A reference passes as the bytes of its pointer among the plain values, not as a value stowed apart.
    const auto* bytes = reinterpret_cast<const std::byte*>(&twin);
    const auto offset = static_cast<std::int64_t>(_plain.size());
    _plain.insert(_plain.end(), bytes, bytes + sizeof twin);
    return offset;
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
