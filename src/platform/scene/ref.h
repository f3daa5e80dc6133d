#pragma once

#include <string>
#include <typeinfo>

#include "base/fields.h"
#include "base/handle.h"

namespace Qel::Platform {

/// A handle to a scene object, a component, or an interface of one. It has a name of its own because many components
/// have a method called `Handle`. As a described field it reads "@Name" (an object of the template, or its component
/// of that type) or the path of another template.
template <class T>
using Ref = Handle<T>;

/// What a `Ref` can point to.
class Referable : public Trackable {
public:
    Referable() = default;
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;
    virtual ~Referable() = default;

    /// Destroyed; the memory lasts until the frame ends.
    bool IsExpired() const { return _expired; }

protected:
    void Expire() {
        _expired = true;
        InvalidateHandles();
    }

private:
    bool _expired = false;
};

/// The kind of thing that a reference field wants.
struct RefKind {
    const std::type_info& type;
    bool (*accepts)(const Referable&);
};

/// The part of a field walk that gives references and layer names their meaning.
class SceneFieldContext : public FieldContext {
public:
    virtual Referable& ReadReference(const Document& source, const RefKind& kind) = 0;
    virtual Document WriteReference(Referable& target) = 0;
    virtual int ReadLayer(const Document& source) = 0;
};

/// Returns what a reference to `target` points to once it is described.
Referable* DescribeReference(Fields& fields, Referable* target, const RefKind& kind);

/// The same for a copy, whose reference passes through its tape (`FieldOptions::tape`) as the twin's address.
Referable* CopyReference(Fields& fields, Referable* target);

/// A class's name as the source has it, for messages only.
std::string ReadableName(const std::type_info& type);

} // namespace Qel::Platform

namespace Qel::inline Base {

template <class T>
void DescribeValue(Fields& fields, Handle<T>& reference) {
    using Platform::Referable;
    const Platform::RefKind kind{typeid(T),
                                 [](const Referable& one) { return dynamic_cast<const T*>(&one) != nullptr; }};
    auto* current = const_cast<Referable*>(dynamic_cast<const Referable*>(reference.Get()));
    if (Referable* target = Platform::DescribeReference(fields, current, kind); fields.IsReading()) {
        reference = dynamic_cast<T*>(target);
    }
}

template <class T>
void CopyThroughTape(Fields& fields, Handle<T>& reference) {
    using Platform::Referable;
    auto* current =
        fields.IsWriting() ? const_cast<Referable*>(dynamic_cast<const Referable*>(reference.Get())) : nullptr;
    if (Referable* target = Platform::CopyReference(fields, current); fields.IsReading()) {
        reference = dynamic_cast<T*>(target);
    }
}

} // namespace Qel::inline Base
