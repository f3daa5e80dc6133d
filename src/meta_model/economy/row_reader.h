#pragma once

#include <string>
#include <utility>
#include <vector>

#include "meta_model/config/parsed_row.h"
#include "meta_model/economy/price.h"
#include "meta_model/economy/rewards_container.h"
#include "meta_model/economy/sequences.h"

namespace Qel::Lumo::Meta::Model {

class RewardsIntermediateConfig;
struct EventDescription;
struct SubscriptionsCollection;

namespace ValidationHelpers {

Parsed<std::string> ValidatedSubscriptionId(const IBundleValueProvider& data, const Blueprint& blueprint,
                                            const BundleKey& key, const SubscriptionsCollection& knownSubscriptions);
Parsed<Maybe<std::string>> ValidatedEventIdOpt(const Blueprint& blueprint, const BundleKey& key,
                                               const std::vector<EventDescription>& knownEvents);

/// Both give a container that holds only its id, and count a reference to the real one.
Parsed<Maybe<RewardsContainer>> ValidatedRewardsContainerOpt(const IBundleValueProvider& source,
                                                             const Blueprint& blueprint, const BundleKey& key,
                                                             RewardsIntermediateConfig& rewards);
Parsed<RewardsContainer> ValidatedRewardsContainer(const IBundleValueProvider& source, const Blueprint& blueprint,
                                                   const BundleKey& key, RewardsIntermediateConfig& rewards);

} // namespace ValidationHelpers

/// Reads a row that may also hold durations, factions, prices and rewards.
class RowReader : public ParsedRowColumnsSet {
public:
    RowReader(const IBundleValueProvider& row, const Blueprint& table, Errors& errors)
        : ParsedRowColumnsSet(table, row, errors) {}

    /// Reads the table's first row.
    RowReader(const Blueprint& table, Errors& errors) : RowReader(table, table, errors) {}

    const Blueprint& Table() const { return _table; }
    void Fail(const BundleKey& key, std::string message);

    TimeSpan Duration(const BundleKey& key);
    Maybe<TimeSpan> DurationOpt(const BundleKey& key);
    Maybe<Faction> FactionOpt(const BundleKey& key);
    Maybe<Price> PriceOpt(const BundleKey& currencyKey, const BundleKey& amountKey);
    RewardsContainer Reward(const BundleKey& key, RewardsIntermediateConfig& rewards);

    /// For two cells that make sense only together: whether both are given. One alone is an error, unless the reader
    /// has already failed.
    bool RequireTogether(const BundleKey& firstKey, bool hasFirst, const BundleKey& secondKey, bool hasSecond);
};

/// Parses every table, and gives all the models or all the errors.
template <class T, class TParse>
Parsed<std::vector<T>> ParseEach(const std::vector<Blueprint>& tables, TParse parse) {
    Errors errors;
    auto models = ValidationHelpers::StripErrors(Mapped(tables, parse), errors);
    return UnlessFailed(errors, std::move(models));
}

} // namespace Qel::Lumo::Meta::Model
