#pragma once

#include "meta_model/config/bundle_companion.h"
#include "meta_model/items/abilities/ability_description.h"
#include "meta_model/items/abilities/balance.h"

namespace Qel::Lumo::Meta::Model {

/// Ties an ability kind to the record in which its balance is stored.
template <class TDto, const AbilityKind& TKind>
struct ConfiguredAbility {
    using Dto = TDto;
    static constexpr const AbilityKind& Kind = TKind;

    /// Parses the stored record anew, so call it when an ability is built and not every frame.
    static Dto Progression(const AbilityDescription& description) {
        return BundleCompanion::GetDto<Dto>(description.AbilityBlueprint);
    }
    /// The stored record, parsed once for each text and shared, as the spawning of robots wants it.
    static std::shared_ptr<const Dto> SharedProgression(const AbilityDescription& description) {
        return BundleCompanion::GetSharedDto<Dto>(description.AbilityBlueprint);
    }
};

} // namespace Qel::Lumo::Meta::Model
