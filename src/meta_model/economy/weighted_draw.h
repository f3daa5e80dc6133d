#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/random.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// The elements in the order of a weighted draw without replacement. It takes exactly one number from `random` for
/// each element, whatever the outcome, which lets the client replay a draw from its seed.
template <class T, class TWeightOf>
std::vector<const T*> InDrawOrder(const std::vector<T>& elements, Random& random, TWeightOf weightOf) {
    std::vector<std::pair<double, const T*>> keyed;
    for (const T& element : elements) {
        const double draw = random.NextDouble();
        const int weight = std::invoke(weightOf, element);
        keyed.emplace_back(weight == 0 ? 0.0 : std::pow(draw, 1.0 / weight), &element);
    }
    std::ranges::stable_sort(keyed, std::greater(), [](const auto& entry) { return entry.first; });

    std::vector<const T*> order;
    for (const auto& [key, element] : keyed) {
        order.push_back(element);
    }
    return order;
}

/// A seed for draws that the client will replay.
inline int FreshSeed() {
    return static_cast<int>(Random::Shared().NextUInt());
}

} // namespace Qel::Lumo::Meta::Model
