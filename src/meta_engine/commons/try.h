#pragma once

#include <exception>
#include <utility>

#include "meta_engine/commons/either.h"
#include "meta_engine/commons/errors.h"

namespace Qel::Meta::Engine {

/// A value, or the exception that kept it from being made: reports a failure without throwing it.
template <class T>
class [[nodiscard]] Try {
public:
    static Try Success(T value) { return Try(Outcome::Right(std::move(value))); }
    static Try Fail(std::exception_ptr exception) { return Try(Outcome::Left(std::move(exception))); }

    bool IsSuccess() const { return !IsFail(); }
    bool IsFail() const { return _outcome.IsLeft(); }

    const T& Value() const {
        if (IsFail()) {
            throw MetaEngineException("Can't get value from failed try.");
        }
        return _outcome.GetRight();
    }

    std::exception_ptr Exception() const {
        if (IsSuccess()) {
            throw MetaEngineException("Can't get exception from successful try.");
        }
        return _outcome.GetLeft();
    }

private:
    using Outcome = Either<std::exception_ptr, T>;

    explicit Try(Outcome outcome) : _outcome(std::move(outcome)) {}

    Outcome _outcome;
};

} // namespace Qel::Meta::Engine
