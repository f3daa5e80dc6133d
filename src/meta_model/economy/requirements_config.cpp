/*
 * Turns the unlock columns of a content table into `Requirements`, stores them as bundles and
 * reads them back. Raw levels count from 1 and are lowered by one on extraction; from then on the
 * stored form, the model and the linker all use the lowered value. Whether a level exists is
 * checked later, by callbacks that receive the progression table. `UnlocksToRewardsLinker` uses
 * the same requirements to list content among the rewards of the levels that open it.
 */
#include "meta_model/economy/requirements_config.h"

#include <utility>
#include <variant>

#include "base/overloaded.h"
#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/bundle_access.h"
#include "meta_model/economy/keys.h"
#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/row_reader.h"
#include "meta_model/liveops/progression.h"

namespace Qel::Lumo::Meta::Model {

namespace {

namespace Raw = Keys::UnlockRequirements::RawConfig;
namespace Stored = Keys::UnlockRequirements::IntermediateConfig;

// The numbers are written into the stored config, so changing one would make existing bundles read
// as another type.
enum class RequirementType { AccountLevel = 1, FactionLevel = 2, Price = 3 };
QEL_ENUM_NAMES(RequirementType, AccountLevel, FactionLevel, Price);

/// Everyone has level 1, so it can lock nothing.
constexpr int LowestLockingLevel = 2;

// Adds nothing when the column yields no level. A table value of 5 is kept as 4, which
// `AccountLevelRequirement` compares with a level counted from 0.
void ReadAccountLevel(RowReader row, DeferredValidation& deferredValidation, Requirements& requirements) {
    const auto level = row.IntOpt(Raw::AccountLevel, LowestLockingLevel);
    if (!level) {
        return;
    }
    requirements.Entries.emplace_back(AccountLevelRequirement{*level - 1});
    // The callback captures copies because it can run after `row` is gone. It compares the table's
    // own number with the count: level 5 needs at least five entries, so four give an error and
    // five do not.
    deferredValidation.Register([table = row.Table(), level = *level](const DeferredValidationContext& context) {
        const auto count = std::ssize(context.AccountProgression.Entries);
        const auto message = Format("Value ({0}) is greater than account levels count ({1})", level, count);
        return count < level ? Errors{ValidationHelpers::ErrorAt(table, Raw::AccountLevel, message)} : Errors{};
    });
}

void ReadFactionLevel(RowReader row, DeferredValidation& deferredValidation, Requirements& requirements) {
    const auto faction = row.FactionOpt(Raw::FactionName);
    const auto level = row.IntOpt(Raw::FactionLevel, LowestLockingLevel);
    // Faction and level only make sense as a pair. Both are dereferenced below, so this check has
    // to come first.
    if (!row.RequireTogether(Raw::FactionName, faction.HasValue(), Raw::FactionLevel, level.HasValue())) {
        return;
    }
    requirements.Entries.emplace_back(FactionLevelRequirement{*faction, *level - 1});
    deferredValidation.Register(
        [table = row.Table(), faction = *faction, level = *level](const DeferredValidationContext& context) {
            // The count is that of the named faction, as factions have separate level tables that
            // may differ in length.
            const auto count = std::ssize(context.AccountProgression.Factions.at(faction).Entries);
            const auto message =
                Format("Value ({0}) is greater than {1} faction levels count ({2})", level, faction, count);
            return count < level ? Errors{ValidationHelpers::ErrorAt(table, Raw::FactionLevel, message)} : Errors{};
        });
}

// Writes the type number plus the fields of that type, which `FromBundle` must read under the same
// keys. The reason of a price is not written.
BundleSnapshot ToBundle(const Requirement& requirement) {
    const Overloaded write{
        [](const AccountLevelRequirement& account) {
            return BundleSnapshot{{Stored::Type, static_cast<int>(RequirementType::AccountLevel)},
                                  {Stored::AccountLevel, account.Value}};
        },
        [](const FactionLevelRequirement& faction) {
            return BundleSnapshot{{Stored::Type, static_cast<int>(RequirementType::FactionLevel)},
                                  {Stored::FactionName, faction.Faction.Name()},
                                  {Stored::FactionLevel, faction.Value}};
        },
        [](const PriceRequirement& price) {
            return BundleSnapshot{{Stored::Type, static_cast<int>(RequirementType::Price)},
                                  {Stored::CurrencyName, price.Value.Currency.Name()},
                                  {Stored::CurrencyAmount, price.Value.Amount}};
        },
    };
    return std::visit(write, requirement);
}

// Rebuilds what `ToBundle` wrote. Levels are taken as they stand, since they were already lowered
// by one; lowering them again would open content a level early.
Requirement FromBundle(const Blueprint& target, const BundleSnapshot& bundle) {
    const auto type = BundleValueCompanion::AsEnum<RequirementType>(bundle[Stored::Type]);
    switch (type) {
    case RequirementType::AccountLevel:
        return AccountLevelRequirement{bundle[Stored::AccountLevel].AsInt()};
    case RequirementType::FactionLevel:
        return FactionLevelRequirement{BundleValueCompanion::AsFaction(bundle[Stored::FactionName]),
                                       bundle[Stored::FactionLevel].AsInt()};
    case RequirementType::Price:
        return PriceRequirement{
            {BundleValueCompanion::AsCurrency(bundle[Stored::CurrencyName]), bundle[Stored::CurrencyAmount].AsInt()},
            CurrencyMoveReason::BuyItem(target)};
    }
    throw FormatException(Format("Unknown requirement type: {0}", type));
}

} // namespace

// The three readers share one `errors`, so a mistake in one column does not keep the others from
// being checked. They run in the order account, faction, price, which becomes the order of
// `Entries`; `Requirements::Unlock` depends on it to check levels before it takes money.
Parsed<Requirements> RequirementsConfig::ExtractFromRawConfig(const BundleSnapshot& bundle, const Blueprint& blueprint,
                                                              DeferredValidation& deferredValidation) {
    Errors errors;
    Requirements requirements;
    ReadAccountLevel({bundle, blueprint, errors}, deferredValidation, requirements);
    ReadFactionLevel({bundle, blueprint, errors}, deferredValidation, requirements);
    if (const auto price = RowReader(bundle, blueprint, errors).PriceOpt(Raw::PriceCurrency, Raw::PriceAmount)) {
        // The reason can stay null here because storing drops it and `FromBundle` supplies the
        // real one.
        requirements.Entries.emplace_back(PriceRequirement{*price, CurrencyMoveReason::Null()});
    }
    return UnlessFailed(errors, std::move(requirements));
}

void RequirementsConfig::EnrichIntermediateConfig(const Bundle& destination, const Requirements& requirements) {
    destination.Set(Stored::Requirements, ConvertToIntermediateConfig(requirements));
}

BundleSnapshot RequirementsConfig::ConvertToIntermediateConfig(const Requirements& requirements) {
    return ToIndexedBundle(requirements.Entries, ToBundle);
}

Requirements RequirementsConfig::ExtractFromEnrichedIntermediateConfig(const Blueprint& target,
                                                                       const BundleSnapshot& bundle) {
    // Content stored without this key gets an empty list, and so is not locked.
    return ExtractFromIntermediateConfig(
        target, bundle.TryGetAsBundleSnapshot(Stored::Requirements).GetOrElse(BundleSnapshot()));
}

Requirements RequirementsConfig::ExtractFromIntermediateConfig(const Blueprint& target, const BundleSnapshot& bundle) {
    return {FromIndexedBundle(bundle, [&target](const BundleSnapshot& entry) { return FromBundle(target, entry); })};
}

void UnlocksToRewardsLinker::Link(RewardThingCategory thingCategory, const BlueprintId& unlockedThingId,
                                  const Requirements& requirements, RewardsIntermediateConfig& rewards,
                                  const AccountProgressionDescription& accountProgression) {
    // `level` counts from 0 and so serves directly as an index. A requirement from table level 5
    // holds 4 and lands on the fifth entry; in a table of four, 4 < 4 fails and nothing is added.
    const auto link = [&](const auto& levels, int level) {
        if (level < std::ssize(levels)) {
            rewards.AddRewardToExistedContainer(At(levels, level).Rewards.Id, thingCategory, unlockedThingId.Value());
        }
    };
    // Prices match neither branch, since no level grants what has to be bought. Content that
    // requires both an account and a faction level is listed under both.
    for (const Requirement& requirement : requirements.Entries) {
        if (const auto* account = std::get_if<AccountLevelRequirement>(&requirement)) {
            link(accountProgression.Entries, account->Value);
        } else if (const auto* faction = std::get_if<FactionLevelRequirement>(&requirement)) {
            link(accountProgression.Factions.at(faction->Faction).Entries, faction->Value);
        }
    }
}

} // namespace Qel::Lumo::Meta::Model
