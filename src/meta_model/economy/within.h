#pragma once

#include <memory>

#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// A pointer to a part of `owner` that keeps all of it alive. Views hold their descriptions so, and a screen may
/// therefore keep a view after a newer player or configuration has arrived.
template <class TOwner, class TPart>
std::shared_ptr<const TPart> Within(const std::shared_ptr<TOwner>& owner, const TPart& part) {
    return {owner, &part};
}

} // namespace Qel::Lumo::Meta::Model
