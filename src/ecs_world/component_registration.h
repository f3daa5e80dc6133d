#pragma once

#include <new>
#include <utility>

#include "ecs_world/component_type.h"
#include "shared/wire/wire_layout.h"

// For generated code only: turns a row of the component table and its complete record into a ComponentType.

namespace Qel::Lumo::Shared {

/// Specialized for each row of the component table.
template <class Record>
ComponentDeclaration DeclarationOf();

/// The wire forms that the component table can name.
namespace WireForms {

inline void Presence(void* /*record*/, WireLayout& /*wire*/) {}

template <class Record>
void Value(void* record, WireLayout& wire) {
    auto& value = static_cast<Record*>(record)->value;
    auto field = wire("value", value).Blended();
    if constexpr (std::is_same_v<decltype(value), float&>) {
        constexpr float DefaultPrecision = 0.00001F;
        field.Within(DefaultPrecision);
    }
}

template <class Record>
void Own(void* record, WireLayout& wire) {
    static_cast<Record*>(record)->DescribeWire(wire);
}

template <class Record>
void Holders(void* record, WireLayout& wire) {
    wire.UseFieldHolders();
    Own<Record>(record, wire);
}

} // namespace WireForms

template <class Record>
const ComponentType& ComponentType::Of() {
    static_assert(alignof(Record) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static const ComponentType type(
        DeclarationOf<Record>(),
        {
            .size = sizeof(Record),
            .alignment = alignof(Record),
            .construct = [](void* storage) { new (storage) Record{}; },
            .moveConstruct = [](void* storage,
                                void* source) { new (storage) Record(std::move(*static_cast<Record*>(source))); },
            .moveAssign =
                [](void* target, void* source) {
                    *static_cast<Record*>(target) = std::move(*static_cast<Record*>(source));
                },
            .destroy = [](void* record) { static_cast<Record*>(record)->~Record(); },
        });
    return type;
}

} // namespace Qel::Lumo::Shared
