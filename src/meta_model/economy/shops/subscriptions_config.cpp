/*
 * Parses the subscriptions and the store's list of them from raw tables, and writes both to and
 * reads both from single blueprints of the internal configuration. The two parts depend on each
 * other in one direction: a shop entry is stored with only a subscription id, so the collection
 * has to be parsed or deserialized first and passed in. Raw parsing collects errors and reports
 * them together, while reading the internal form expects valid data. Bonuses from both sources go
 * through `MakeBonus`, which keeps the meaning of a bonus type in one place.
 */
#include "meta_model/economy/shops/subscriptions_config.h"

#include "base/overloaded.h"
#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/bundle_access.h"
#include "meta_model/economy/row_reader.h"
#include "meta_model/economy/sequences.h"

namespace Qel::Lumo::Meta::Model {

using namespace BundleValueProviderCompanion;

namespace {

// `WriteBonus` stores these numbers and `ReadBonus` casts them back, so they are part of the
// stored format. Quests is 2, RentContent 3 and ContinuousWeeklyCalendar 4; a new type belongs at
// the end, because one put in between would shift the numbers after it and change what stored
// bonuses mean.
enum class SubscriptionBonusType : std::int32_t { WeeklyCalendar = 1, Quests, RentContent, ContinuousWeeklyCalendar };
QEL_ENUM_NAMES(SubscriptionBonusType, WeeklyCalendar, Quests, RentContent, ContinuousWeeklyCalendar);

const BlueprintId CollectionId{"subscriptions"};
const BlueprintId ShopId{"subscriptions_shop"};
const BundleKey EntriesKey{"entries"};
const BundleKey IdKey{"id"};
const BundleKey TierKey{"tier"};
const BundleKey GoldKey{"additionalGold"};
const BundleKey SilverKey{"additionalSilver"};
const BundleKey BonusesKey{"bonuses"};
// Raw tables name a bonus's columns with this key and the next, while the stored form uses
// `TypeKey` and `ValueKey`. `ValueKey` also serves the label of a shop product.
const BundleKey BonusTypeKey{"bonusType"};
const BundleKey BonusValueKey{"bonusValue"};
const BundleKey TypeKey{"type"};
const BundleKey ValueKey{"value"};
const BundleKey MaxDurationKey{"maxDuration"};
const BundleKey SubscriptionIdKey{"subscriptionId"};
const BundleKey DurationKey{"duration"};
const BundleKey SkuKey{"sku"};
const BundleKey IsOfferKey{"offer"};

/// `text` and `number` read the bonus's value; only the one that its type needs is called.
SubscriptionBonus MakeBonus(SubscriptionBonusType type, auto text, auto number) {
    // There is no default branch: a number outside the enum leaves the switch and becomes an
    // unknown bonus. The callers treat that differently, as `ParseBonuses` reports an error and
    // `ReadBonus` accepts it. For type 3 with the value 5, only `number` is called and the result
    // is a rent bonus with a limit of 5.
    switch (type) {
    case SubscriptionBonusType::WeeklyCalendar:
        return AdditionalWeeklyCalendarBonus{Text::ToLower(text())};
    case SubscriptionBonusType::Quests:
        return AdditionalQuestsBonus{};
    case SubscriptionBonusType::RentContent:
        return RentContentBonus{number()};
    case SubscriptionBonusType::ContinuousWeeklyCalendar:
        return ContinuousWeeklyCalendar{};
    }
    return UnknownSubscriptionBonus{};
}

SubscriptionBonuses ParseBonuses(const Blueprint& table, Errors& errors) {
    SubscriptionBonuses bonuses;
    for (const BundleSnapshot& cells : table.DataList()) {
        RowReader row(cells, table, errors);
        // A row without a bonus type adds nothing, so a subscription's table may have a row that
        // carries only its other fields.
        if (const auto type = row.EnumOpt<SubscriptionBonusType>(BonusTypeKey)) {
            bonuses.push_back(
                MakeBonus(*type, [&] { return row.String(BonusValueKey); }, [&] { return row.Int(BonusValueKey); }));
            if (std::holds_alternative<UnknownSubscriptionBonus>(bonuses.back())) {
                row.Fail(BonusTypeKey, Format("Unsupported subscription bonus: {0}", *type));
            }
        }
    }
    return bonuses;
}

BundleSnapshot WriteBonus(const SubscriptionBonus& bonus) {
    using Type = SubscriptionBonusType;
    // Writes the type as a number under the key that `ReadBonus` expects. Types without a value
    // store this pair alone, which is enough because `MakeBonus` does not ask for a value for
    // them.
    const auto of = [](Type type) { return std::pair<BundleKey, BundleValue>(TypeKey, static_cast<int>(type)); };
    return std::visit(
        Overloaded{
            [&](const AdditionalWeeklyCalendarBonus& calendar) {
                return BundleSnapshot{of(Type::WeeklyCalendar), {ValueKey, calendar.CalendarId}};
            },
            [&](const AdditionalQuestsBonus&) { return BundleSnapshot{of(Type::Quests)}; },
            [&](const RentContentBonus& rent) { return BundleSnapshot{of(Type::RentContent), {ValueKey, rent.Limit}}; },
            [&](const ContinuousWeeklyCalendar&) { return BundleSnapshot{of(Type::ContinuousWeeklyCalendar)}; },
            [](const UnknownSubscriptionBonus&) -> BundleSnapshot {
                // The numeric type is lost once a bonus has become unknown, so there is nothing
                // correct to write. A collection read from a newer configuration can hold such a
                // bonus and cannot be serialized again.
                throw InvalidOperationException("Unsupported bonus type: UnknownSubscriptionBonus");
            },
        },
        bonus);
}

SubscriptionBonus ReadBonus(const BundleSnapshot& bonus) {
    return MakeBonus(
        static_cast<SubscriptionBonusType>(bonus[TypeKey].AsInt()), [&] { return bonus[ValueKey].AsString(); },
        [&] { return bonus[ValueKey].AsInt(); });
}

Bundle WriteSubscription(const SubscriptionDescription& subscription) {
    const Bundle entry(BundleSnapshot{{IdKey, subscription.Id},
                                      {TierKey, static_cast<int>(subscription.Tier)},
                                      {GoldKey, subscription.AdditionalGold},
                                      {SilverKey, subscription.AdditionalSilver}});
    // An empty list leaves the key out, and `ReadSubscription` puts an empty bundle in its place,
    // so no bonuses come back as no bonuses.
    if (!subscription.Bonuses.empty()) {
        entry.Set(BonusesKey, ToIndexedBundle(subscription.Bonuses, WriteBonus));
    }
    return entry;
}

SubscriptionDescription ReadSubscription(const BundleSnapshot& entry) {
    return {entry[IdKey].AsString(), BundleValueCompanion::AsEnum<SubscriptionTier>(entry[TierKey]),
            FromIndexedBundle(entry.TryGetAsBundleSnapshot(BonusesKey).GetOrElse(BundleSnapshot()), ReadBonus),
            entry[GoldKey].AsInt(), entry[SilverKey].AsInt()};
}

Bundle WriteProduct(const SubscriptionsShop::Entry& product) {
    const Bundle entry(BundleSnapshot{
        {SubscriptionIdKey, product.Subscription.Id}, {DurationKey, product.Duration}, {SkuKey, product.Sku}});
    // The flag is stored only when true. `Deserialize` has to use the same default, false, or the
    // products without the key would change their meaning.
    SetUnless(entry, IsOfferKey, product.IsOffer, false);
    BundleCompanion::SetIfPresent(entry, ValueKey, product.Value);
    return entry;
}

} // namespace

Parsed<SubscriptionsCollection> SubscriptionsCollectionParser::Parse(const GameConfig& rawGameConfig) {
    Errors errors;
    SubscriptionsCollection subscriptions;
    for (const Blueprint& table : rawGameConfig.Blueprints.FindByTag(BlueprintTag)) {
        RowReader row(table, errors);
        // The tier, gold and silver are read from the table itself, and the bonuses from its data
        // rows. A failed cell does not stop the loop, so the errors of later tables are found in
        // the same run.
        subscriptions.Entries.push_back({table.Id().Value(), row.Enum<SubscriptionTier>(TierKey),
                                         ParseBonuses(table, errors), row.Int(GoldKey), row.Int(SilverKey)});
    }
    return UnlessFailed(errors, std::move(subscriptions));
}

Maybe<Blueprint> SubscriptionsCollectionSerializer::Serialize(const SubscriptionsCollection& subscriptions) {
    if (subscriptions.Entries.empty()) {
        return {};
    }
    return Blueprint(CollectionId,
                     BundleSnapshot{{EntriesKey, ToIndexedBundle(subscriptions.Entries, WriteSubscription)}}, {});
}

SubscriptionsCollection SubscriptionsCollectionSerializer::Deserialize(const GameConfig& internalGameConfig) {
    // An empty collection is not written at all, so a missing blueprint is read as an empty
    // collection and not as an error.
    const auto stored = internalGameConfig.Blueprints.FindById(CollectionId);
    return stored ? SubscriptionsCollection{FromIndexedBundle(*stored / EntriesKey, ReadSubscription)}
                  : SubscriptionsCollection{};
}

Parsed<SubscriptionsShop> SubscriptionsShopParser::Parse(const GameConfig& rawGameConfig,
                                                         const SubscriptionsCollection& subscriptions) {
    Errors errors;
    SubscriptionsShop shop;
    // The lookup gives an optional table, and the loop runs once or not at all. Without the table
    // the result is an empty shop with no errors.
    for (const Blueprint& table : rawGameConfig.Blueprints.FindById(ShopId)) {
        for (const BundleSnapshot& cells : table.DataList()) {
            RowReader row(cells, table, errors);
            // The maximum duration belongs to the whole shop, so it is read from a single row, the
            // one that `table.Data()` refers to. The test compares addresses, not contents, and so
            // needs `cells` to stay a reference: with a copy it would never hold and the duration
            // would be lost.
            if (&cells == &table.Data()) {
                shop.MaxDuration = row.DurationOpt(MaxDurationKey);
            }
            const std::string id = row.String(SubscriptionIdKey);
            // The remaining cells are read before the subscription is looked up, so that a row
            // with an unknown id also reports its other errors. The empty first field is filled
            // below, once the description is found.
            SubscriptionsShop::Entry product{{},
                                             row.Duration(DurationKey),
                                             row.String(SkuKey),
                                             row.Bool(IsOfferKey, false),
                                             row.StringOpt(ValueKey)};
            if (const auto* subscription = subscriptions.FindById(id)) {
                product.Subscription = *subscription;
                shop.Entries.push_back(std::move(product));
            } else {
                row.Fail(SubscriptionIdKey, "Subscription description not found: " + id);
            }
        }
    }
    return UnlessFailed(errors, std::move(shop));
}

Maybe<Blueprint> SubscriptionsShopSerializer::Serialize(const SubscriptionsShop& shop) {
    // A shop without products gives no blueprint, whether or not a maximum duration is set;
    // `Deserialize` then returns an empty shop.
    if (shop.Entries.empty()) {
        return {};
    }
    const Bundle data(BundleSnapshot{{EntriesKey, ToIndexedBundle(shop.Entries, WriteProduct)}});
    BundleCompanion::SetIfPresent(data, MaxDurationKey, shop.MaxDuration);
    return Blueprint(ShopId, data.CreateSnapshot(), {});
}

SubscriptionsShop SubscriptionsShopSerializer::Deserialize(const GameConfig& internalGameConfig,
                                                           const SubscriptionsCollection& subscriptions) {
    const auto stored = internalGameConfig.Blueprints.FindById(ShopId);
    if (!stored || !stored->Contains(EntriesKey)) {
        return {};
    }
    const auto readProduct = [&subscriptions](const BundleSnapshot& entry) {
        const std::string id = entry[SubscriptionIdKey].AsString();
        const auto* subscription = subscriptions.FindById(id);
        // The raw parser reports an unknown id as an error of its row. Here it is a broken
        // precondition, which means that `subscriptions` does not belong to the same configuration
        // as the shop.
        Ensure::That(subscription != nullptr, "Subscription description not found: " + id);
        return SubscriptionsShop::Entry{*subscription, entry[DurationKey].AsTimeSpan(), entry[SkuKey].AsString(),
                                        GetAsBool(entry, IsOfferKey, false), entry.FindAsString(ValueKey)};
    };
    return {FindAsTimeSpan(*stored, MaxDurationKey), FromIndexedBundle(*stored / EntriesKey, readProduct)};
}

} // namespace Qel::Lumo::Meta::Model
