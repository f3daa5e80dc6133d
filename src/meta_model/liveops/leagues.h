#pragma once

#include <memory>
#include <string_view>

#include "meta_engine/model/player.h"
#include "meta_model/liveops/leagues_config.h"

namespace Qel::Lumo::Meta::Model {

class LumoPlayer;

/// A player's place in the leagues.
class LeaguesPlayerTrait {
public:
    /// Where the player stands.
    struct PlayerDivision {
        LeaguesDivision Division;
        /// The best ever reached.
        LeaguesDivision MaxDivision;
        /// Within the division, from 1.
        int DivisionMarks = 0;
        /// Over the whole ladder, from 1.
        int LeaguesMarks = 0;
    };

    /// `config` is null when there are no leagues. `lumoPlayer` owns the trait, and may still be under construction.
    static LeaguesPlayerTrait Create(const Player& player, std::shared_ptr<const LeaguesConfig> config,
                                     LumoPlayer& lumoPlayer, bool readonly);

    bool IsEnabled() const { return _config != nullptr; }
    /// None until the player has entered the leagues.
    Maybe<PlayerDivision> GetPlayerDivision() const;
    Maybe<PlayerDivision> Division() const { return GetPlayerDivision(); }

    /// Enters the first division once a faction is high enough, and tells whether that happened now.
    bool Unlock();
    /// Grants the reward of every division reached for the first time.
    void ApplyMarks(int marksToApply);

private:
    explicit LeaguesPlayerTrait(LumoPlayer& lumoPlayer) : _lumoPlayer(lumoPlayer) {}

    const Item& Backbone() const;
    void ClaimRewards(const LeaguesDivision& division);

    LumoPlayer& _lumoPlayer;
    std::shared_ptr<const LeaguesConfig> _config;
    Maybe<Item> _backbone;
};

namespace LeaguesAnalyticsEvents {

inline constexpr std::string_view LeagueChangedEventName = "league_changed";
inline constexpr std::string_view LeagueDivisionProp = "league_division";
inline constexpr std::string_view LeagueRatingProp = "league_rating";

void TrackLeagueChanged(LumoPlayer& player);

} // namespace LeaguesAnalyticsEvents

} // namespace Qel::Lumo::Meta::Model
