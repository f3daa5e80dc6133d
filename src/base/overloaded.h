#pragma once

namespace Qel::inline Base {

/// Joins lambdas into one visitor for `std::visit`.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

} // namespace Qel::inline Base
