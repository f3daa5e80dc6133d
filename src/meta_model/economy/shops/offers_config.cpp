/*
 * Turns the offer tables of the raw configuration into offer descriptions, and moves those
 * descriptions to and from the blueprints of the internal configuration. Parsing reads each table
 * on its own, gathers the errors in one list, then compares skus across offers, and gives a result
 * only if that list stayed empty. Writing and reading back share one set of keys, so a key used
 * differently on one side has to change on the other too. Rewards are stored by id alone, so the
 * rewards collection must exist before offers are read back.
 */
#include "meta_model/economy/shops/offers_config.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/bundle_access.h"
#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/row_reader.h"
#include "meta_model/economy/sequences.h"

namespace Qel::Lumo::Meta::Model {

using BundleCompanion::SetIfPresent;

namespace {

const Tag BlueprintTag{"offer"};
const BundleKey GroupKey{"group"};
const BundleKey EventIdKey{"activation/schedule/eventId"};
const BundleKey ForceShowPeriodKey{"activation/forceShowPeriod"};
const BundleKey InvalidateConditionKey{"invalidation/condition"};
const BundleKey DurationKey{"duration"};
const BundleKey ProductsKey{"products"};
const BundleKey IdKey{"id"};
const BundleKey SkuKey{"sku"};
const BundleKey BaseSkuKey{"baseSku"};
const BundleKey BenefitKey{"benefit"};
const BundleKey RewardKey{"reward"};

ScriptDescriptor AsScript(const std::string& sourceCode) {
    return ScriptDescriptor(sourceCode);
}

// The offer's own fields come through a reader of the table itself, and each entry of its data
// list becomes a product. Both kinds of reader write to the same `errors`, so one pass can report
// bad cells of the offer and of its products together.
Parsed<OfferDescription> ParseOffer(const Blueprint& table, RewardsIntermediateConfig& rewards,
                                    const EventDescriptions& events) {
    Errors errors;
    const auto parseProduct = [&](const BundleSnapshot& cells) {
        RowReader row(cells, table, errors);
        const std::string sku = row.String(SkuKey);
        // The sku doubles as the product's id, since no separate id is read here. The stored form
        // still keeps the two as separate fields.
        return OfferProductDescription{sku, sku, row.StringOpt(BaseSkuKey), row.StringOpt(BenefitKey),
                                       row.Reward(RewardKey, rewards)};
    };
    RowReader row(table, errors);
    // An event id is checked against `events`, while a table without one is allowed and leaves the
    // offer tied to no event.
    OfferDescription offer{
        .Id = table.Id().Value(),
        .Group = row.StringOpt(GroupKey),
        .EventId = row.Take(ValidationHelpers::ValidatedEventIdOpt(table, EventIdKey, events)),
        .ActivateCondition = row.StringOpt(OfferKeys::ActivateCondition).Map(AsScript),
        .InvalidateCondition = row.StringOpt(InvalidateConditionKey).Map(AsScript),
        .ForceShowPeriod = row.DurationOpt(ForceShowPeriodKey),
        .Duration = row.Duration(DurationKey),
        .Products = Mapped(table.DataList(), parseProduct),
    };
    return UnlessFailed(errors, std::move(offer));
}

// Reports a sku that occurs more than once, within one offer or across several. `seen` spans all
// offers: for the skus a, b, a the third insert fails, and the error names the offer that holds
// the third product, not the first.
void ValidateProductSku(const OfferDescriptions& offers, Errors& errors) {
    std::set<std::string> seen;
    for (const OfferDescription& offer : offers) {
        for (const OfferProductDescription& product : offer.Products) {
            if (!seen.insert(product.Sku).second) {
                errors.push_back({offer.Id, ValidationHelpers::Location(SkuKey), "Duplicate sku found"});
            }
        }
    }
}

Bundle WriteProduct(const OfferProductDescription& product) {
    // Of the reward only its id is stored; `Deserialize` looks the full reward up again. Optional
    // fields are left out when unset.
    const Bundle data(BundleSnapshot{{IdKey, product.Id}, {SkuKey, product.Sku}, {RewardKey, product.Reward.Id}});
    SetIfPresent(data, BaseSkuKey, product.BaseSku);
    SetIfPresent(data, BenefitKey, product.Benefit);
    return data;
}

} // namespace

Parsed<OfferDescriptions> OffersParser::Parse(const GameConfig& rawGameConfig, RewardsIntermediateConfig& rewards,
                                              const EventDescriptions& events) {
    Errors errors;
    const auto parse = [&](const Blueprint& table) { return ParseOffer(table, rewards, events); };
    auto offers =
        ValidationHelpers::StripErrors(Mapped(rawGameConfig.Blueprints.FindByTag(BlueprintTag), parse), errors);
    // Needs the whole list, because a repeated sku may sit in two different tables, and has to
    // come before `UnlessFailed` so that its errors still count.
    ValidateProductSku(offers, errors);
    return UnlessFailed(errors, std::move(offers));
}

Blueprints OffersSerializer::Serialize(const OfferDescriptions& offers) {
    return Mapped(offers, [](const OfferDescription& offer) {
        const Bundle data;
        data.Set(DurationKey, offer.Duration);
        SetIfPresent(data, GroupKey, offer.Group);
        SetIfPresent(data, EventIdKey, offer.EventId);
        SetIfPresent(data, OfferKeys::ActivateCondition, offer.ActivateCondition.Map(&ScriptDescriptor::SourceCode));
        SetIfPresent(data, InvalidateConditionKey, offer.InvalidateCondition.Map(&ScriptDescriptor::SourceCode));
        SetIfPresent(data, ForceShowPeriodKey, offer.ForceShowPeriod);
        data.Set(ProductsKey, ToIndexedBundle(offer.Products, WriteProduct));
        // The tag is what `Deserialize` searches by, so a blueprint written without it would not
        // be read back.
        return Blueprint(BlueprintId(offer.Id), data.CreateSnapshot(), {BlueprintTag});
    });
}

OfferDescriptions OffersSerializer::Deserialize(const GameConfig& internalGameConfig,
                                                const RewardsCollection& rewards) {
    const auto readProduct = [&rewards](const BundleSnapshot& product) {
        return OfferProductDescription{product[IdKey].AsString(), product[SkuKey].AsString(),
                                       product.FindAsString(BaseSkuKey), product.FindAsString(BenefitKey),
                                       rewards.GetById(product[RewardKey].AsString())};
    };
    return Mapped(internalGameConfig.Blueprints.FindByTag(BlueprintTag), [&](const Blueprint& offer) {
        return OfferDescription{
            .Id = offer.Id().Value(),
            .Group = offer.FindAsString(GroupKey),
            .EventId = offer.FindAsString(EventIdKey),
            .ActivateCondition = offer.FindAsString(OfferKeys::ActivateCondition).Map(AsScript),
            .InvalidateCondition = offer.FindAsString(InvalidateConditionKey).Map(AsScript),
            .ForceShowPeriod = BundleValueProviderCompanion::FindAsTimeSpan(offer, ForceShowPeriodKey),
            .Duration = offer[DurationKey].AsTimeSpan(),
            .Products = FromIndexedBundle(offer / ProductsKey, readProduct),
        };
    });
}

} // namespace Qel::Lumo::Meta::Model
