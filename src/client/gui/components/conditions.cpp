/*
 * Evaluates configured tests of an integer. The combining conditions hand the same value to their
 * children until the answer is settled, and children may be combinations themselves, so tests can
 * form a tree.
 */
#include "client/gui/components/conditions.h"

namespace Qel::Lumo::Client {

// The empty case is handled apart because all_of over nothing is true, which would ignore
// _defaultValue.
bool AndCondition::Check(int value) const {
    return _conditions.empty()
               ? _defaultValue
               : std::ranges::all_of(_conditions, [value](const auto& one) { return one->Check(value); });
}

// Likewise, any_of over nothing is always false.
bool OrCondition::Check(int value) const {
    return _conditions.empty()
               ? _defaultValue
               : std::ranges::any_of(_conditions, [value](const auto& one) { return one->Check(value); });
}

// With _value 3 and LessOrEqual, 5 passes because 3 <= 5, while 2 fails.
bool ComparisonCondition::Check(int checkValue) const {
    switch (_comparisionType) {
    case ComparisionType::Equal:
        return _value == checkValue;
    case ComparisionType::NotEqual:
        return _value != checkValue;
    case ComparisionType::Greater:
        return _value > checkValue;
    case ComparisionType::GreaterOrEqual:
        return _value >= checkValue;
    case ComparisionType::Less:
        return _value < checkValue;
    case ComparisionType::LessOrEqual:
        return _value <= checkValue;
    }
    // Reached only by a value outside the enumeration.
    throw ArgumentOutOfRangeException("comparisionType");
}

} // namespace Qel::Lumo::Client
