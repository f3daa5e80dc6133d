#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "meta_engine/commons/ensure.h"

namespace Qel::Meta::Engine {

template <class TModel, class TError>
class Validated;

template <class TError>
class Validation;

/// The result of mapping to `T`: a bare model is wrapped, a whole result stands as it is.
template <class T, class TError>
struct ValidatedOf {
    using Type = Validated<T, TError>;
};

template <class T, class TError>
struct ValidatedOf<Validated<T, TError>, TError> {
    using Type = Validated<T, TError>;
};

/// Errors held by pointer, so that one error keeps its identity however many results pass it on.
template <class TError>
struct SharedErrors {
    std::vector<std::shared_ptr<const TError>> items;
};

/// Either a model or at least one error. Parsers return it so that one pass reports every fault of the input.
template <class TModel, class TError>
class [[nodiscard]] Validated {
public:
    Validated(TModel model) : _model(std::move(model)) {}
    Validated(TError error) { _errors.items.push_back(std::make_shared<const TError>(std::move(error))); }
    Validated(std::vector<TError> errors) : Validated(Share(std::move(errors))) {}
    Validated(SharedErrors<TError> errors) : _errors(std::move(errors)) {
        Ensure::That(!_errors.items.empty(), "There is should be at least one validation error.");
    }

    static Validated Success(TModel model) { return Validated(std::move(model)); }
    static Validated Fail(std::vector<TError> errors) { return Validated(Share(std::move(errors))); }

    bool IsSuccess() const { return _model.has_value(); }
    bool IsFail() const { return !IsSuccess(); }

    const TModel& Model() const& {
        EnsureModel();
        return *_model;
    }

    TModel Model() && {
        EnsureModel();
        return std::move(*_model);
    }

    std::vector<TError> Errors() const {
        std::vector<TError> errors;
        Ensure::That(CollectErrorsTo(errors), "Errors not available. Validation process was successful.");
        return errors;
    }

    /// Passes this failure on as a result of another model type: `if (x.IsFail()) { return x.Failure(); }`.
    const SharedErrors<TError>& Failure() const { return _errors; }

    /// `f` may return a bare model or a whole result. It is not called on a failure.
    template <class F>
    auto Map(F&& f) const -> typename ValidatedOf<std::decay_t<std::invoke_result_t<F, const TModel&>>, TError>::Type {
        if (IsFail()) {
            return _errors;
        }
        return std::invoke(std::forward<F>(f), *_model);
    }

    /// Appends the errors of a failure, duplicates included, and tells whether this is one.
    bool CollectErrorsTo(std::vector<TError>& errors) const {
        for (const auto& error : _errors.items) {
            errors.push_back(*error);
        }
        return IsFail();
    }

private:
    static SharedErrors<TError> Share(std::vector<TError> errors) {
        SharedErrors<TError> shared;
        for (auto& error : errors) {
            shared.items.push_back(std::make_shared<const TError>(std::move(error)));
        }
        return shared;
    }

    void EnsureModel() const { Ensure::That(IsSuccess(), "Model not available. Validation process was failed."); }

    std::optional<TModel> _model;
    SharedErrors<TError> _errors;
};

/// Joins results and builds the final model only when none of them failed. An error that arrives twice is listed once;
/// errors are told apart by identity, so equal texts from two sources both stay.
template <class TError>
class Validation {
public:
    /// For models without a default value: the factory given to `Produce` reads `validated.Model()` itself.
    template <class TModel>
    Validation& Join(const Validated<TModel, TError>& validated) {
        AddErrors(validated.Failure());
        return *this;
    }

    /// `model` is a `TModel`, or anything that one can be assigned to, such as a `Maybe`. A failure resets it.
    template <class TModel, class TOut>
    Validation& Join(const Validated<TModel, TError>& validated, TOut& model) {
        if (validated.IsSuccess()) {
            model = validated.Model();
        } else if constexpr (std::is_default_constructible_v<TOut>) {
            model = TOut();
        }
        return Join(validated);
    }

    /// `f` may return a bare model or a whole result. It is called only when every join succeeded.
    template <class F>
    auto Produce(F&& f) const -> typename ValidatedOf<std::decay_t<std::invoke_result_t<F>>, TError>::Type {
        if (!_errors.items.empty()) {
            return _errors;
        }
        return std::forward<F>(f)();
    }

private:
    void AddErrors(const SharedErrors<TError>& errors) {
        for (const auto& error : errors.items) {
            if (std::ranges::find(_errors.items, error) == _errors.items.end()) {
                _errors.items.push_back(error);
            }
        }
    }

    SharedErrors<TError> _errors;
};

} // namespace Qel::Meta::Engine
