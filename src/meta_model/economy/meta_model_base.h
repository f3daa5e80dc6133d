#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/maybe.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// Base of the player's sub-models that refuse changes while the player is a read-only view.
class MetaModelBase {
protected:
    /// `className` is for messages and must outlive the object.
    MetaModelBase(bool readonly, std::string_view className) : Readonly(readonly), _className(className) {}

    void EnsureNotReadonly() const {
        if (Readonly) {
            throw InvalidOperationException(Format("Can't mutate readonly player (model={0})", _className));
        }
    }

    /// A read-only model never changes, so it computes a derived value once; a writable one does so at every call.
    template <class T>
    std::function<T()> CacheIfReadonly(std::function<T()> function) const {
        if (!Readonly) {
            return function;
        }
        return [function = std::move(function), kept = Maybe<T>()]() mutable {
            if (!kept) {
                kept = function();
            }
            return *kept;
        };
    }

    bool Readonly;

private:
    std::string_view _className;
};

} // namespace Qel::Lumo::Meta::Model
