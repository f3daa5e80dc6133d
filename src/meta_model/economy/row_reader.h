#pragma once

#include <string>
#include <utility>
#include <vector>

#include "meta_model/config/validation_helpers.h"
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

/// Reads the cells of one raw row. A bad cell adds its error to the list and reads as a default, so that a parser fills
/// its record in one expression and still reports everything.
class RowReader {
public:
    RowReader(const IBundleValueProvider& row, const Blueprint& table, Errors& errors)
        : _row(row), _table(table), _errors(errors), _errorsBefore(errors.size()) {}
    /// Reads the table's first row.
    RowReader(const Blueprint& table, Errors& errors) : RowReader(table, table, errors) {}

    const Blueprint& Table() const { return _table; }
    /// Whether an error has been added since this reader was made.
    bool Failed() const { return _errors.size() > _errorsBefore; }
    void Fail(const BundleKey& key, std::string message);

    template <class T>
    T Take(const Parsed<T>& cell, std::type_identity_t<T> fallback = {}) {
        return cell.CollectErrorsTo(_errors) ? fallback : cell.Model();
    }

    std::string String(const BundleKey& key);
    Maybe<std::string> StringOpt(const BundleKey& key);
    int Int(const BundleKey& key, Maybe<int> min = {}, Maybe<int> max = {});
    Maybe<int> IntOpt(const BundleKey& key, Maybe<int> min = {}, Maybe<int> max = {});
    /// False when absent. Also takes a number.
    bool Flag(const BundleKey& key);
    TimeSpan Duration(const BundleKey& key);
    Maybe<TimeSpan> DurationOpt(const BundleKey& key);
    Maybe<Faction> FactionOpt(const BundleKey& key);
    Maybe<Price> PriceOpt(const BundleKey& currencyKey, const BundleKey& amountKey);
    RewardsContainer Reward(const BundleKey& key, RewardsIntermediateConfig& rewards);

    template <class T>
    T Enum(const BundleKey& key) {
        return Take(ValidationHelpers::ValidatedEnum<T>(_row, _table, key));
    }

    template <class T>
    Maybe<T> EnumOpt(const BundleKey& key) {
        return Take(ValidationHelpers::ValidatedEnumOpt<T>(_row, _table, key));
    }

    /// For two cells that make sense only together: whether both are given. One alone is an error, unless the reader
    /// has already failed.
    bool RequireTogether(const BundleKey& firstKey, bool hasFirst, const BundleKey& secondKey, bool hasSecond);

private:
    const IBundleValueProvider& _row;
    const Blueprint& _table;
    Errors& _errors;
    std::size_t _errorsBefore;
};

/// Parses every table, and gives all the models or all the errors.
template <class T, class TParse>
Parsed<std::vector<T>> ParseEach(const std::vector<Blueprint>& tables, TParse parse) {
    Errors errors;
    auto models = ValidationHelpers::StripErrors(Mapped(tables, parse), errors);
    return UnlessFailed(errors, std::move(models));
}

} // namespace Qel::Lumo::Meta::Model
