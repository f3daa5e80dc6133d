#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "shared/namespaces.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

// No entity carries these. Their slots are part of the client's table, and so of the protocol.

/// One replicated bool.
struct BoolField {
    bool value = false;

    void DescribeWire(WireLayout& wire);
};

/// One replicated float.
struct FloatField {
    float value = 0;

    void DescribeWire(WireLayout& wire);
};

/// One replicated signed number.
struct IntField {
    int value = 0;

    void DescribeWire(WireLayout& wire);
};

/// One replicated unsigned number.
struct UintField {
    std::uint32_t value = 0;

    void DescribeWire(WireLayout& wire);
};

/// One replicated text.
struct StringField {
    std::string value;

    void DescribeWire(WireLayout& wire);
};

/// One replicated point of a plane.
struct Vector2Field {
    Vector2 value;

    void DescribeWire(WireLayout& wire);
};

/// One replicated point of space.
struct Vector3Field {
    Vector3 value;

    void DescribeWire(WireLayout& wire);
};

/// A replicated list of floats.
struct ListOfFloat {
    std::vector<float> list;

    void DescribeWire(WireLayout& wire);
};

/// A replicated list of signed numbers.
struct ListOfInt {
    std::vector<int> list;

    void DescribeWire(WireLayout& wire);
};

/// A replicated list of texts.
struct ListOfStrings {
    std::vector<std::string> list;

    void DescribeWire(WireLayout& wire);
};

/// A replicated list of unsigned numbers.
struct ListOfUint {
    std::vector<std::uint32_t> list;

    void DescribeWire(WireLayout& wire);
};

} // namespace Qel::Lumo::Shared
