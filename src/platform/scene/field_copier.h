#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/ref.h"

namespace Qel::Platform {

class SceneComponent;
class SceneObject;

/// Copies the described fields of components to their twins, turning references to originals into references to twins.
class FieldCopier final : public SceneFieldContext {
public:
    FieldCopier() = default;
    FieldCopier(const FieldCopier&) = delete;
    FieldCopier& operator=(const FieldCopier&) = delete;
    ~FieldCopier() override;

    void Pair(const SceneObject& original, SceneObject& twin);
    void Pair(SceneComponent& original, SceneComponent& twin);
    void CopyFields();

    /// The copier that runs this walk, if one does.
    static FieldCopier* Of(const Fields& fields) {
        // Walks ask often, and this is much quicker than a cast.
        FieldContext* context = fields.Options().context;
        return context != nullptr && typeid(*context) == typeid(FieldCopier) ? static_cast<FieldCopier*>(context)
                                                                             : nullptr;
    }

    /// For the first line of a `DescribeValue` whose type is simply to be copied: true if this walk is a copy, in which
    /// case the value has been dealt with. It must hold no reference to another object.
    template <class T>
    static bool Carry(Fields& fields, T& value) {
        auto* copier = Of(fields);
        if (copier == nullptr) {
            return false;
        }
        if constexpr (std::is_trivially_copyable_v<T>) {
            CopyBytes(fields, value);
        } else if (fields.IsWriting()) {
            fields.Target() = copier->Stow(value);
        } else if (fields.IsReading()) {
            value = std::any_cast<T>(std::move(copier->Stowed(fields.Source())));
        }
        return true;
    }

    /// For a group of fields that are plain values and refer to no object: `describe` lists them, unless this walk is a
    /// copy, which takes the group in one piece.
    template <class T, class Describe>
    static void Plain(Fields& fields, T& group, Describe&& describe) {
        if (Of(fields) == nullptr) {
            describe();
            return;
        }
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (fields.Tape() != nullptr) {
                CopyBytes(fields, group);
                return;
            }
        }
        Whole<T> whole{group};
        fields("", whole);
    }

    /// The twin of `original` in this copy, or `original` itself if the copy has none of it.
    Referable& TwinOf(Referable& original);

    /// Forgets the last copy, but keeps the room that it took.
    void Clear();

    Referable& ReadReference(const Document& source, const RefKind& kind) override;
    Document WriteReference(Referable& target) override;
    int ReadLayer(const Document& source) override;

private:
    /// Through the tape, or as an offset into the plain bytes where a walk has none.
    template <class T>
    static void CopyBytes(Fields& fields, T& value) {
        if (FieldTape* tape = fields.Tape()) {
            if (fields.IsWriting()) {
                tape->Put(&value, sizeof value);
            } else if (fields.IsReading()) {
                std::memcpy(&value, tape->Take(sizeof value), sizeof value);
            }
            return;
        }
        auto& plain = Of(fields)->_plain;
        if (fields.IsWriting()) {
            const auto* bytes = reinterpret_cast<const std::byte*>(&value);
            fields.Target() = static_cast<std::int64_t>(plain.size());
            plain.insert(plain.end(), bytes, bytes + sizeof(T));
        } else if (fields.IsReading()) {
            std::memcpy(&value, plain.data() + fields.Source().AsInteger(), sizeof(T));
        }
    }

    template <class T>
    struct Whole {
        T& value;
        friend void DescribeValue(Fields& fields, Whole& whole) { Carry(fields, whole.value); }
    };

    Document Stow(std::any value);
    std::any& Stowed(const Document& ticket);

    std::vector<std::pair<const Referable*, Referable*>> _twins;
    std::vector<std::pair<SceneComponent*, SceneComponent*>> _components;
    std::vector<std::any> _stowed;
    std::vector<std::byte> _plain;
    FieldTape _tape;
};

} // namespace Qel::Platform
