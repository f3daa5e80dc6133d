/*
 * Gives object references and layer masks their form in a field walk. Ordinary walks turn
 * references into documents and back through the scene context, while a copy passes the twin's
 * address over the tape as raw bytes. Masks are written as plain bits but can be read from several
 * forms.
 */
#include <cstdlib>
#include <cstring>
#include <memory>

#include <cxxabi.h>

#include "platform/scene/field_copier.h"
#include "platform/scene/layers.h"
#include "platform/scene/ref.h"

namespace Qel::Platform {
namespace {

/// Copies ask most often.
SceneFieldContext* FindContext(const Fields& fields) {
    if (FieldCopier* copier = FieldCopier::Of(fields)) {
        return copier;
    }
    return fields.Context<SceneFieldContext>();
}

SceneFieldContext& ContextOf(const Fields& fields) {
    auto* context = FindContext(fields);
    if (context == nullptr) {
        fields.Source().Fail("only content files can name objects and layers");
    }
    return *context;
}

} // namespace

Referable* DescribeReference(Fields& fields, Referable* target, const RefKind& kind) {
    if (fields.IsReading()) {
        // A null source is an empty reference and needs no context, so it also reads where objects
        // cannot be named.
        return fields.Source().IsNull() ? nullptr : &ContextOf(fields).ReadReference(fields.Source(), kind);
    }
    if (auto* context = FindContext(fields); context != nullptr && target != nullptr && fields.IsWriting()) {
        fields.Target() = context->WriteReference(*target);
    }
    return target;
}

Referable* CopyReference(Fields& fields, Referable* target) {
    FieldTape& tape = *fields.Tape();
    if (fields.IsWriting()) {
        FieldCopier* copier = FieldCopier::Of(fields);
        // A null target stays null, and without a copier the original's own address goes onto the
        // tape.
        Referable* twin = target != nullptr && copier != nullptr ? &copier->TwinOf(*target) : target;
        tape.Put(&twin, sizeof twin);
        return target;
    }
    if (fields.IsReading()) {
        std::memcpy(&target, tape.Take(sizeof target), sizeof target);
    }
    return target;
}

std::string ReadableName(const std::type_info& type) {
    // The demangler allocates its result with malloc, hence free as the deleter. It returns null
    // on failure, and the raw name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name != nullptr ? name.get() : type.name();
}

void DescribeValue(Fields& fields, LayerMask& mask) {
    if (!fields.IsReading() || fields.Source().IsInteger()) {
        fields.Value(mask.bits);
        return;
    }
    const Document& source = fields.Source();
    if (source == Document("all")) {
        mask = LayerMask::All;
        return;
    }
    mask = {};
    // A single name is treated as a list of one. Layers 0 and 3 give 1 | 8 = 9, and an empty list
    // leaves no layer set.
    for (const Document& layer : source.IsList() ? source.AsList() : Document::List{source}) {
        mask.bits |= LayerMask::Of(ContextOf(fields).ReadLayer(layer));
    }
}

} // namespace Qel::Platform
