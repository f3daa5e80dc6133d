/*
 * Makes, resets and frees records through function pointers. Replication calls are passed on to a
 * wire layout that is built once, with the descriptor. A type without `describeWire` gets no
 * layout, so Wire() throws for it while the lifetime calls still work.
 */
#include "ecs_world/component_type.h"

#include <algorithm>
#include <new>

#include "base/format.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void RecordDeleter::operator()(void* record) const {
    type->Operations().destroy(record);
    ::operator delete(record);
}

ComponentType::ComponentType(const ComponentDeclaration& declaration, const RecordOperations& operations)
    : _declaration(declaration), _operations(operations) {
    if (declaration.describeWire != nullptr) {
        // The layout is described on a real record, so one is made just for this. Create needs
        // only `_operations`, which is already set, and the prototype is freed at the end of the
        // block.
        const LooseRecord prototype = Create();
        _wire = new WireLayout(prototype.get(), declaration.describeWire);
    }
}

ComponentType::~ComponentType() {
    delete _wire;
}

const ComponentType* ComponentType::FindByRecordName(std::string_view recordName) {
    const auto types = All();
    const auto found = std::ranges::find(types, recordName, &ComponentType::RecordName);
    return found != types.end() ? *found : nullptr;
}

LooseRecord ComponentType::Create() const {
    // Plain operator new is enough, as ComponentType::Of refuses records with a stricter alignment
    // than it gives.
    void* record = ::operator new(_operations.size);
    _operations.construct(record);
    return LooseRecord(record, {this});
}

void ComponentType::Reset(void* record) const {
    _operations.destroy(record);
    _operations.construct(record);
}

void ComponentType::ThrowNotReplicated() const {
    throw LumoException(Format("{0} is not a replicated component", RecordName()));
}

void ComponentType::ReadFrom(IDataReader& reader, void* record) const {
    Wire().Read(reader, record);
}

void ComponentType::WriteTo(IDataWriter& writer, const void* record) const {
    Wire().Write(writer, record);
}

void ComponentType::CopyTo(const void* source, void* target) const {
    Wire().Copy(source, target);
}

bool ComponentType::EqualsTo(const void* record, const void* other) const {
    // An immutable type answers before the records or the layout are looked at.
    return _declaration.isImmutable || Wire().AreEqual(record, other);
}

void ComponentType::Interpolate(void* record, const void* start, const void* end, float progress) const {
    if (!IsInterpolated()) {
        throw LumoException(Format("{0} should not call interpolation method", RecordName()));
    }
    Wire().Interpolate(record, start, end, progress);
}

} // namespace Qel::Lumo::Shared
