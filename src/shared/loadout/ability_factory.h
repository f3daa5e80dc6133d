#pragma once

#include "base/type_name.h"
#include "ecs_world/fwd.h"
#include "meta_model/items/abilities/ability_description.h"
#include "meta_model/items/abilities/balance.h"
#include "shared/foundation/identities.h"
#include "shared/loadout/ability_description.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Meta::Model {
struct CharacterDescription;
}

namespace Qel::Lumo::Shared {

/// What the server builds a configured ability with.
struct AbilityFactoryServerContext {
    const Model::LumoGameConfig& Config;
    Shared::Contexts& Contexts;
    ServerEntity& Character;
    const Model::CharacterDescription& CharacterDescription;
    ServerEntity& Ability;
    const Model::AbilityDescription& AbilityDescription;
    ReplicationComponent& AbilityReplication;
    IEntityIdentityFactory& IdentityFactory;

    /// For entities that the ability brings along.
    RukEntityId NewEntityId() const { return IdentityFactory.Next(); }
    const CharacterComponent& Progress() const;
};

/// What a client builds its own entity of a configured ability with.
struct AbilityFactoryClientContext {
    const Model::LumoGameConfig& Config;
    Shared::Contexts& Contexts;
    ServerEntity& CharacterOnServer;
    ClientEntity& CharacterOnClient;
    ServerEntity& AbilityOnServer;
    ClientEntity& AbilityOnClient;
    const Model::AbilityDescription& AbilityDescription;

    const CharacterComponent& Progress() const;
};

/// Builds the abilities of one kind. On each side the two operations are called in this order.
class IAbilityFactory {
public:
    virtual ~IAbilityFactory() = default;

    /// Only for an active kind.
    virtual CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const = 0;
    virtual void ServerEnrichAbility(const AbilityFactoryServerContext& context) const = 0;

    virtual IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext& context) const = 0;
    virtual void ClientEnrichAbility(const AbilityFactoryClientContext& context) const = 0;
};

/// An ability's balance for one robot's level and perks.
template <class Dto>
class AbilityProgression {
public:
    AbilityProgression(std::shared_ptr<const Dto> table, const CharacterComponent& character)
        : _table(std::move(table)), _character(character) {}

    /// `field` picks one value from a level's entry and from a perk's alike: `Get([](auto& row) { return row.Delay;
    /// })`. Throws when the table has no row for the robot's level.
    auto Get(auto field) const { return _table->For(_character.level, _character.perksLevels).Get(field, field); }

private:
    std::shared_ptr<const Dto> _table;
    CharacterComponent _character;
};

namespace AbilityFactoryUtils {

/// The template's description behind a configured ability on the client; null when it has none.
const IAbilityDescription* FindOriginalDescription(const ClientEntity& abilityOnClient);
void LogWrongDescription(const IAbilityDescription& description, const std::type_info& required);

} // namespace AbilityFactoryUtils

/// The base of the factories whose kind has a balance table. `Configured` names it, as `Model::Jump` does.
template <class Configured>
class AbilityFactoryBase : public IAbilityFactory {
protected:
    using Progression = AbilityProgression<typename Configured::Dto>;

    /// The table is parsed once for each text it is stored as; keep the result while one ability is built.
    static Progression GetAbilityProgression(const auto& context) {
        return {context.AbilityDescription.Get(Configured::SharedProgression), context.Progress()};
    }

    static SimpleCooldownDescription SimpleCooldown(const AbilityFactoryServerContext& context) {
        return {GetAbilityProgression(context).Get([](auto& row) { return row.CooldownSeconds; })};
    }

    static MultipleCooldownDescription MultipleCooldown(const AbilityFactoryServerContext& context) {
        const Progression balance = GetAbilityProgression(context);
        return {balance.Get([](auto& row) { return row.CooldownSeconds; }),
                balance.Get([](auto& row) { return row.ChargeCount; }),
                balance.Get([](auto& row) { return row.Delay; }),
                balance.Get([](auto& row) { return row.IsSequential; })};
    }

    static ToggleCooldownDescription CreateToggleCooldown(const AbilityFactoryServerContext& context) {
        const Progression balance = GetAbilityProgression(context);
        return {balance.Get([](auto& row) { return row.CooldownEnable; }),
                balance.Get([](auto& row) { return row.CooldownDisable; })};
    }

    /// The effect that `vfx` picks from the template's description, which must be a `Description`.
    template <class Description>
    static Maybe<std::string> GetVfxName(const ClientEntity& abilityOnClient, auto vfx) {
        const IAbilityDescription* original = AbilityFactoryUtils::FindOriginalDescription(abilityOnClient);
        if (const auto* typed = dynamic_cast<const Description*>(original)) {
            return std::invoke(vfx, *typed);
        }
        if (original != nullptr) {
            AbilityFactoryUtils::LogWrongDescription(*original, typeid(Description));
        }
        return {};
    }
};

} // namespace Qel::Lumo::Shared
