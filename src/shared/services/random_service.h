#pragma once

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/random.h"

namespace Qel::Lumo::Shared {

/// The battle's source of chance.
class IRandomService {
public:
    virtual ~IRandomService() = default;
    /// Never negative.
    virtual int Int() = 0;
    /// From the smaller of the two up to, but not including, the larger.
    virtual float FloatBetween(float a, float b) = 0;
};

/// Draws from a generator of its own, seeded from the process's seed.
class DefaultRandomService final : public IRandomService {
public:
    int Int() override { return _random.Next(); }
    float FloatBetween(float a, float b) override { return _random.NextFloat(std::min(a, b), std::max(a, b)); }

private:
    Random _random;
};

namespace RandomCompanion {

/// Throws for an empty list.
template <class List>
const auto& OneOf(IRandomService& random, const List& list) {
    return list[CheckedRemainder(static_cast<std::size_t>(std::abs(random.Int())), std::size(list))];
}

} // namespace RandomCompanion

} // namespace Qel::Lumo::Shared
