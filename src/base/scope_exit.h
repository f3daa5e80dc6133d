#pragma once

#include <utility>

namespace Qel::inline Base {

/// Runs an action when the scope is left, also by an exception. The action must not throw.
template <class Cleanup>
class ScopeExit {
public:
    explicit ScopeExit(Cleanup cleanup) : _cleanup(std::move(cleanup)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { _cleanup(); }

private:
    Cleanup _cleanup;
};

} // namespace Qel::inline Base
