/*
 * Moves a player along the league ladder by a running total of marks, kept in a backing item.
 * Unlock lets the player in by applying the first mark, and ApplyMarks turns each later change
 * into a new total, a division and any rewards due. GetPlayerDivision rebuilds the place from the
 * stored division ids and the marks within the division. Without a config the trait is disabled.
 */
#include "meta_model/liveops/leagues.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "meta_model/economy/bundle_access.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/rewards_granter.h"

namespace Qel::Lumo::Meta::Model {

namespace {

const ItemId BackboneItemId{"leagues"};
const BundleKey DivisionKey{"division"};
const BundleKey MaxDivisionKey{"_max_division"};
const BundleKey DivisionMarksKey{"division_marks"};
const BundleKey MarksKey{"marks"};

} // namespace

LeaguesPlayerTrait LeaguesPlayerTrait::Create(const Player& player, std::shared_ptr<const LeaguesConfig> config,
                                              LumoPlayer& lumoPlayer, bool readonly) {
    LeaguesPlayerTrait trait(lumoPlayer);
    trait._config = std::move(config);
    trait._backbone = FindOrCreateItem(player, BackboneItemId, readonly);
    return trait;
}

Maybe<LeaguesPlayerTrait::PlayerDivision> LeaguesPlayerTrait::GetPlayerDivision() const {
    // The division key doubles as the sign that the player has entered, since ApplyMarks is what
    // first writes it.
    if (!IsEnabled() || !Backbone().Contains(DivisionKey)) {
        return {};
    }
    const auto divisionAt = [this](const BundleKey& key) {
        return _config->GetDivisionById(LeaguesDivisionId(MaybeExtensions::Get(Backbone().FindAsString(key))));
    };
    PlayerDivision place{divisionAt(DivisionKey), divisionAt(MaxDivisionKey), Backbone()[DivisionMarksKey].AsInt()};
    // The total is derived from the division's range, not read from MarksKey: 3 marks in a
    // division that starts at 6 give 3 + 6 - 1 = 8. If the config shifts the range, the total
    // shifts with it.
    place.LeaguesMarks = place.DivisionMarks + *place.Division.MarksRange.Left - 1;
    return place;
}

bool LeaguesPlayerTrait::Unlock() {
    if (!IsEnabled() || GetPlayerDivision()) {
        return false;
    }
    const auto isHighEnough = [this](const auto& faction) {
        return faction.second.Level() >= _config->UnlockFactionLevel;
    };
    if (std::ranges::none_of(_lumoPlayer.AccountProgression.Factions(), isHighEnough)) {
        return false;
    }
    ApplyMarks(1);
    return true;
}

void LeaguesPlayerTrait::ApplyMarks(int marksToApply) {
    Ensure::That(IsEnabled(), "Leagues are disabled");
    if (marksToApply == 0) {
        return;
    }
    const auto before = GetPlayerDivision();
    // Summed in 64 bits so that a huge change cannot overflow before it is clamped. The lower
    // bound of 1 keeps a player in the leagues: 3 marks with -5 applied give -2, which becomes 1.
    const std::int64_t unclamped = std::int64_t{before ? before->LeaguesMarks : 0} + marksToApply;
    const int total = static_cast<int>(std::clamp<std::int64_t>(unclamped, 1, _config->MaxMarksCount));
    const LeaguesDivision& division = _config->GetDivisionByMarksCount(total);

    // On entry the best starts at the division entered, so that one pays no reward. Later, a best
    // index of 1 and a new index of 3 pay for 2 and 3, while falling back and climbing again pays
    // nothing.
    int bestIndex = before ? before->MaxDivision.DivisionIndex : division.DivisionIndex;
    while (bestIndex < division.DivisionIndex) {
        ClaimRewards(_config->Divisions[++bestIndex]);
    }
    Backbone().Set(DivisionKey, division.DivisionId.Value);
    Backbone().Set(MaxDivisionKey, _config->Divisions[bestIndex].DivisionId.Value);
    // The inverse of the sum in GetPlayerDivision: a total of 8 in a range that starts at 6 is
    // stored as 3.
    Backbone().Set(DivisionMarksKey, total - *division.MarksRange.Left + 1);
    Backbone().Set(MarksKey, total);
}

const Item& LeaguesPlayerTrait::Backbone() const {
    Ensure::That(_backbone.HasValue(), "LeaguesPlayerTrait is readonly.");
    return *_backbone;
}

// Needs a division with a reward container. The loop in ApplyMarks never passes the first
// division, the only one that the parser lets go without.
void LeaguesPlayerTrait::ClaimRewards(const LeaguesDivision& division) {
    const BundleSnapshot reason{{"league", division.DivisionId.Value}};
    DefaultRewardsGranter(_lumoPlayer, {CurrencyMoveReason(reason), FactionGrantExpReason(reason)},
                          RewardSource::LeagueDivision(division))
        .Grant(*division.RewardsContainer);
}

void LeaguesAnalyticsEvents::TrackLeagueChanged(LumoPlayer& player) {
    if (const auto place = player.Leagues.GetPlayerDivision()) {
        const BundleSnapshot attributes{{"league", place->Division.LeagueId.Value},
                                        {LeagueDivisionProp, place->Division.DivisionId.Value},
                                        {"league_division_marks", place->DivisionMarks},
                                        {LeagueRatingProp, place->LeaguesMarks}};
        player.Analytics.Track(LeagueChangedEventName, Bundle(attributes));
    }
}

} // namespace Qel::Lumo::Meta::Model
