/*
 * Keeps two small records in the player's items: the history of rating prompts, and the state left
 * by migrations. Missing keys read as a player with no history: count 0, not completed, version 0,
 * no times or amounts. `RateUs` goes from showings through completion to a possible reset by
 * `TryReactivate`, which compares the stored campaign version with the configured one. The
 * migration functions share one item, with the last version beside a nested "data" bundle that
 * holds the compensation.
 */
#include "meta_model/economy/player_records.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/settings.h"

namespace Qel::Lumo::Meta::Model {

using namespace BundleValueProviderCompanion;

namespace {

const BundleKey ShowCountKey{"show_count"};
const BundleKey ShowTimeKey{"show_dt"};
const BundleKey ShowBattlesKey{"show_bt"};
const BundleKey CompletedKey{"completed"};
const BundleKey ReactivationVersionKey{"rav"};
const BundleKey LastMigrationKey{"last"};
const BundleKey CompensationKey{"098"};

LazyBundle Migrations(const Player& player) {
    return {player.Items(), ItemId("migrations")};
}

} // namespace

int RateUs::ShowCount() const {
    return _data.GetAsInt(ShowCountKey, 0);
}

Maybe<DateTime> RateUs::ShowLastTime() const {
    return FindAsDateTime(_data, ShowTimeKey);
}

Maybe<int> RateUs::ShowLastBattlesCount() const {
    return FindAsInt(_data, ShowBattlesKey);
}

bool RateUs::Completed() const {
    return GetAsBool(_data, CompletedKey, false);
}

void RateUs::IncShowsCount(int battlesCount, DateTime now) const {
    _data.Set(ShowCountKey, ShowCount() + 1);
    _data.Set(ShowTimeKey, now);
    _data.Set(ShowBattlesKey, battlesCount);
}

// Storing the version along with the flag keeps `TryReactivate` from reopening the prompt for the
// campaign in which it was completed.
void RateUs::Complete(const RateUsSettings& settings) const {
    _data.Set(CompletedKey, true);
    _data.Set(ReactivationVersionKey, settings.ReactivationVersion);
}

// A player never shown the prompt is left alone, and a wait of exactly the period is enough. With
// version 2 stored, a configured 2 changes nothing while 3 clears the history. A missing version
// counts as -1, so a configured 0 already qualifies.
void RateUs::TryReactivate(const RateUsSettings& settings, DateTime now) const {
    const auto shownAt = ShowLastTime();
    if (settings.ReactivationEnabled && shownAt && now - *shownAt >= settings.ReactivationPeriod &&
        _data.GetAsInt(ReactivationVersionKey, -1) < settings.ReactivationVersion) {
        for (const BundleKey& key : {ShowCountKey, ShowTimeKey, ShowBattlesKey, CompletedKey}) {
            _data.Remove(key);
        }
        // Marks this campaign as used, so a later showing in it cannot lead to a second reset.
        _data.Set(ReactivationVersionKey, settings.ReactivationVersion);
    }
}

LazyBundle MigrationsData::GetMigrationsData(const Player& player) {
    return {Migrations(player), "data"};
}

int MigrationsData::GetLastVersion(const Player& player) {
    return Migrations(player).GetAsInt(LastMigrationKey, 0);
}

void MigrationsData::SetLastVersion(const Player& player, int version) {
    Migrations(player).Set(LastMigrationKey, version);
}

Maybe<V098Compensation::Amounts> V098Compensation::Get(const Player& player) {
    return MigrationsData::GetMigrationsData(player)
        .TryGetAsBundleSnapshot(CompensationKey)
        .Map([](const BundleSnapshot& stored) {
            Amounts amounts;
            for (const auto& [currency, amount] : stored) {
                amounts.Add(Currency(currency.AsString()), amount.AsInt());
            }
            return amounts;
        });
}

void V098Compensation::Set(const Player& player, const Maybe<Amounts>& value) {
    const LazyBundle data = MigrationsData::GetMigrationsData(player);
    // Removal comes first so that an empty `value` erases the record, after which `Get` finds
    // nothing.
    data.Remove(CompensationKey);
    if (value) {
        const Bundle stored;
        for (const auto& [currency, amount] : *value) {
            stored.Set(currency.Name(), amount);
        }
        data.Set(CompensationKey, stored);
    }
}

} // namespace Qel::Lumo::Meta::Model
