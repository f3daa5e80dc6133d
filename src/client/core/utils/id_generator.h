#pragma once

#include <limits>

namespace Qel::Lumo::Client {

/// Hands out 1, 2, 3 and so on; after the largest integer comes its negative.
class IdCounter {
public:
    constexpr explicit IdCounter(int last = 0) : _last(last) {}

    int GetId() {
        _last = _last == std::numeric_limits<int>::max() ? -_last : _last + 1;
        return _last;
    }

private:
    int _last;
};

/// The ids of resource handles, unique across all contexts of the process.
inline IdCounter IdGenerator;

/// The ids of the pools that universal pools make.
inline IdCounter PoolIdGenerator;

} // namespace Qel::Lumo::Client
