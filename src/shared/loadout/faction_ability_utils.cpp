#include "shared/loadout/faction_ability_utils.h"

#include "base/numbers.h"
#include "ecs_world/server_context.h"
#include "ecs_world/server_entity.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/items/attributes.h"
#include "shared/abilities/perk_components.h"
#include "shared/abilities/shield_components.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/foundation/maybe_extensions.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.FactionAbilityUtils");

namespace Attributes = Model::MetaPredefinedAttributes;
namespace Values = Model::UpgradableItemDescriptionTraitLogic;

template <class Perk>
ServerEntity* FindUpwards(const ServerContext& server, RukEntityId id) {
    ServerEntity* entity = server.FindEntity(id);
    while (entity != nullptr && !entity->Has<Perk>()) {
        entity = entity->hasParent() ? server.FindEntity(entity->parent().Value) : nullptr;
    }
    return entity;
}

/// The perks of one faction at one robot's level.
class FactionPerks {
public:
    FactionPerks(ServerEntity& entity, const Model::FactionAbilityDescription& description)
        : _entity(entity), _character(entity.character()), _description(description) {}

    void Attach(const std::string& behaviour) const {
        const std::string name = Text::ToLower(behaviour);
        if (name == "repair") {
            AttachRepairPerk();
        } else if (name == "evacuation") {
            AttachEvacuationPerk();
        } else if (name == "mobility") {
            AttachMobilityPerk();
        } else if (name == "support") {
            AttachSupportPerk();
        } else if (name == "annihilation") {
            AttachAnnihilationPerk();
        } else {
            Log.Error("Unknown faction ability behaviour (character_id={0},character_level={1},behaviour={2})",
                      _character.id, _character.level, behaviour);
        }
    }

private:
    /// Factors and times within this of zero count as not configured.
    static constexpr float ZeroTolerance = 0.01F;
    /// Shares of full health are fractions, whose smallest in the tables, 1 %, is 0.01 itself.
    static constexpr float ShareTolerance = 0.0001F;

    /// The attribute's value, unless it is missing or within `tolerance` of zero.
    Maybe<float> Find(const Engine::BundleKey& attribute, float tolerance = ZeroTolerance) const {
        const float value =
            MapAsFloat(Values::GetActualValue(_description, _character.level, _character.perksLevels, attribute))
                .GetOrElse(0);
        return FloatUtils::AlmostZero(value, tolerance) ? Maybe<float>{} : Maybe<float>{value};
    }

    void LogMissing(const Engine::BundleKey& attribute) const {
        Log.Error("{0} attribute not configured or zero (character_id={1},character_level={2})", attribute,
                  _character.id, _character.level);
    }

    Maybe<float> Require(const Engine::BundleKey& attribute) const {
        const Maybe<float> value = Find(attribute);
        if (!value) {
            LogMissing(attribute);
        }
        return value;
    }

    /// A perk that is a factor for a time.
    template <class Record>
    bool AttachBoost(const Engine::BundleKey& factorAttribute) const {
        const Maybe<float> factor = Require(factorAttribute);
        const Maybe<float> duration = factor ? Require(Attributes::FactionAbility.Duration) : std::nullopt;
        if (duration) {
            _entity.Replace(Record{*factor, *duration});
        }
        return duration.HasValue();
    }

    void AttachRepairPerk() const { AttachBoost<RepairPerkDescriptionComponent>(Attributes::FactionAbility.Regen); }
    bool AttachEvacuationPerk() const {
        return AttachBoost<MobilityPerkDescriptionComponent>(Attributes::FactionAbility.Speed);
    }

    void AttachMobilityPerk() const {
        if (const Maybe<float> barrier =
                AttachEvacuationPerk() ? Require(Attributes::FactionAbility.ReactivationBarrier) : std::nullopt) {
            _entity.ReplaceSelfEnergyShieldFactionPerkTriggerDescription({*barrier});
        }
    }

    /// Poison stacks that burst heal the poisoner by a share of its full health, and so does every second that
    /// their poison burns. Either share may be missing, not both.
    void AttachSupportPerk() const {
        const Maybe<float> onStack = Find(Attributes::FactionAbility.RegenOnStack, ShareTolerance);
        const Maybe<float> whileBurning = Find(Attributes::FactionAbility.Regen, ShareTolerance);
        if (!onStack && !whileBurning) {
            LogMissing(Attributes::FactionAbility.RegenOnStack);
            return;
        }
        _entity.ReplaceSupportPerkDescription({onStack.GetOrElse(0), whileBurning.GetOrElse(0)});
    }

    /// Poison stacks hit harder, come sooner or come several at once. A factor that is missing leaves that side as it
    /// is without the perk (1, or no further stack), so that a table may set only the ones it means.
    void AttachAnnihilationPerk() const {
        const Maybe<float> damage = Find(Attributes::FactionAbility.StackDamageMod);
        const Maybe<float> threshold = Find(Attributes::FactionAbility.StackActivationThresholdMod);
        const Maybe<float> additional = Find(Attributes::FactionAbility.StackAdditionalCount);
        if (!damage && !threshold && !additional) {
            LogMissing(Attributes::FactionAbility.StackDamageMod);
            return;
        }
        _entity.ReplaceAnnihilationPerkDescription(
            {damage.GetOrElse(1), threshold.GetOrElse(1), RoundToInt(additional.GetOrElse(0))});
    }

    ServerEntity& _entity;
    const CharacterComponent& _character;
    const Model::FactionAbilityDescription& _description;
};

} // namespace

ServerEntity* GetEntityWithSupportPerkDescription(const ServerContext& serverContext, RukEntityId id) {
    return FindUpwards<SupportPerkDescriptionComponent>(serverContext, id);
}

ServerEntity* GetEntityWithAnnihilationPerkDescription(const ServerContext& serverContext, RukEntityId id) {
    return FindUpwards<AnnihilationPerkDescriptionComponent>(serverContext, id);
}

void FactionAbilityUtils::AttachFactionAbility(ServerEntity& character, const Model::LumoGameConfig& gameConfig) {
    const CharacterComponent& progress = character.character();
    const Maybe<Model::Faction>& faction = gameConfig.Characters.at(progress.id)->Faction;
    const Model::FactionAbilityDescription* description =
        faction ? gameConfig.FactionAbilities.Find(*faction) : nullptr;
    if (description == nullptr) {
        return;
    }
    const FactionPerks perks(character, *description);
    for (const Engine::BundleValue& behaviour : Values::GetActualValues(
             *description, progress.level, progress.perksLevels, Attributes::FactionAbility.Behaviour)) {
        perks.Attach(behaviour.AsString());
    }
}

} // namespace Qel::Lumo::Shared
