/*
 * Describes the wire form of the single-field components: each DescribeWire hands its one field,
 * under a name and by reference, to the WireLayout. A field added to one of these structs stays
 * out of its description until it is passed here too.
 */
#include "shared/netcode/field_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void BoolField::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

void FloatField::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

void IntField::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

void UintField::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

void StringField::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

void Vector2Field::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

void Vector3Field::DescribeWire(WireLayout& wire) {
    wire("value", value);
}

// The lists go through the same call as the single values, under the name "list".
void ListOfFloat::DescribeWire(WireLayout& wire) {
    wire("list", list);
}

void ListOfInt::DescribeWire(WireLayout& wire) {
    wire("list", list);
}

void ListOfStrings::DescribeWire(WireLayout& wire) {
    wire("list", list);
}

void ListOfUint::DescribeWire(WireLayout& wire) {
    wire("list", list);
}

} // namespace Qel::Lumo::Shared
