/*
 * Reads configuration cells as typed values and gathers the errors in a shared list, so that one
 * pass can report several faults. The free validators give either a value or an error tied to a
 * table and key; the RowReader methods pass such results through Take and return the plain value.
 * A value may therefore come from a cell that failed, and callers check the error list before they
 * use what was read.
 */
#include "meta_model/economy/row_reader.h"

#include <algorithm>

#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/shops/subscriptions.h"
#include "meta_model/liveops/events.h"

namespace Qel::Lumo::Meta::Model {

namespace ValidationHelpers {

namespace {

// The Contains lookup is the one use of `rewards` here, so it is also what counts the reference
// that the header promises. Keep it even where the id is known to exist.
Parsed<RewardsContainer> Reference(const std::string& id, const Blueprint& blueprint, const BundleKey& key,
                                   RewardsIntermediateConfig& rewards) {
    if (!rewards.Contains(id)) {
        return ErrorAt(blueprint, key, "Rewards container not exists: " + id);
    }
    return RewardsContainer{id};
}

} // namespace

Parsed<std::string> ValidatedSubscriptionId(const IBundleValueProvider& data, const Blueprint& blueprint,
                                            const BundleKey& key, const SubscriptionsCollection& knownSubscriptions) {
    auto id = ValidatedNotEmptyString(data, blueprint, key);
    // The id is looked up only after it was read successfully, so a missing or empty cell keeps
    // its own error.
    if (id.IsSuccess() && !knownSubscriptions.FindById(id.Model())) {
        return ErrorAt(blueprint, key, "Unknown subscription id: " + id.Model());
    }
    return id;
}

Parsed<Maybe<std::string>> ValidatedEventIdOpt(const Blueprint& blueprint, const BundleKey& key,
                                               const std::vector<EventDescription>& knownEvents) {
    // The table is passed twice, as the source of the value and as the place that errors name,
    // because this id belongs to the table and not to one row. An absent id passes as none.
    auto id = ValidatedStringOpt(blueprint, blueprint, key);
    if (id.IsSuccess() && id.Model() && std::ranges::count(knownEvents, *id.Model(), &EventDescription::Id) == 0) {
        return ErrorAt(blueprint, key, "Event not found: " + *id.Model());
    }
    return id;
}

Parsed<Maybe<RewardsContainer>> ValidatedRewardsContainerOpt(const IBundleValueProvider& source,
                                                             const Blueprint& blueprint, const BundleKey& key,
                                                             RewardsIntermediateConfig& rewards) {
    return IfPresent<RewardsContainer>(ValidatedStringOpt(source, blueprint, key),
                                       [&](const std::string& id) { return Reference(id, blueprint, key, rewards); });
}

Parsed<RewardsContainer> ValidatedRewardsContainer(const IBundleValueProvider& source, const Blueprint& blueprint,
                                                   const BundleKey& key, RewardsIntermediateConfig& rewards) {
    return ValidatedNotEmptyString(source, blueprint, key).Map([&](const std::string& id) {
        return Reference(id, blueprint, key, rewards);
    });
}

} // namespace ValidationHelpers

using namespace ValidationHelpers;

void RowReader::Fail(const BundleKey& key, std::string message) {
    _errors.push_back(ErrorAt(_table, key, std::move(message)));
}

TimeSpan RowReader::Duration(const BundleKey& key) {
    return Take(ValidatedTimeSpan(_row, _table, key));
}

Maybe<TimeSpan> RowReader::DurationOpt(const BundleKey& key) {
    return Take(ValidatedTimeSpanOpt(_row, _table, key));
}

Maybe<Faction> RowReader::FactionOpt(const BundleKey& key) {
    return Take(ValidatedFactionOpt(_row, _table, key));
}

Maybe<Price> RowReader::PriceOpt(const BundleKey& currencyKey, const BundleKey& amountKey) {
    // RequireTogether asks this separate reader, not the current one, whether reading has failed.
    // Both report into the same error list.
    RowReader cells(_row, _table, _errors);
    const auto currency = Take(ValidatedCurrencyOpt(_row, _table, currencyKey));
    const auto amount = IntOpt(amountKey, 1);
    if (!cells.RequireTogether(currencyKey, currency.HasValue(), amountKey, amount.HasValue())) {
        return {};
    }
    return Price{*currency, *amount};
}

RewardsContainer RowReader::Reward(const BundleKey& key, RewardsIntermediateConfig& rewards) {
    return Take(ValidatedRewardsContainer(_row, _table, key, rewards));
}

bool RowReader::RequireTogether(const BundleKey& firstKey, bool hasFirst, const BundleKey& secondKey, bool hasSecond) {
    // The error lands on the empty cell: a currency without an amount is reported at the amount
    // key. The result is still false then, so PriceOpt does not dereference the missing half.
    if (!Failed() && hasFirst != hasSecond) {
        Fail(hasFirst ? secondKey : firstKey, "Value required");
    }
    return hasFirst && hasSecond;
}

} // namespace Qel::Lumo::Meta::Model
