#pragma once

#include <limits>
#include <mutex>
#include <span>

#include "meta_model/config/interval.h"
#include "shared/matchmaking/matched_player.h"

namespace Qel::Lumo::Shared {

/// The lowest and highest of the values seen. Before the first, `Min` lies above `Max`.
struct IntBounds {
    int Min = std::numeric_limits<int>::max();
    int Max = std::numeric_limits<int>::min();

    void Add(int value) {
        Min = std::min(Min, value);
        Max = std::max(Max, value);
    }

    bool IsEmpty() const { return Min > Max; }
};

/// The players and bots matched into one game, in the order they came. None is ever removed. Any thread may use it.
class MatchedPlayersCollection {
public:
    MatchedPlayersCollection(GameId gameId, Maybe<int> maxPlayersInGame, std::span<const MatchedPlayer> matchedPlayers);
    static MatchedPlayersCollection Unlimited(GameId gameId) { return {std::move(gameId), {}, {}}; }

    int PlayersCount() const { return Totals().players; }
    int BotsCount() const { return Totals().bots; }
    int MembersCount() const;
    /// Bots included.
    int FirstTeamPlayersCount() const { return Totals().firstTeam; }
    Maybe<int> MinPlayerDivisionIndex() const;
    Maybe<int> MaxPlayerDivisionIndex() const;
    int MinPlayerWeaponLevel() const { return Totals().weaponLevels.Min; }
    int MaxPlayerWeaponLevel() const { return Totals().weaponLevels.Max; }
    int MinPlayerBattlesCount() const { return Totals().battles.Min; }
    int MaxPlayerBattlesCount() const { return Totals().battles.Max; }

    bool IsMaxMembersCountReached() const;
    void CloseToExtension(std::string_view reason);
    /// Takes all the new players or none. `force` gets past a closed collection, but never past the limit.
    bool ExtendWith(std::span<const MatchedPlayer> extensionPlayers, bool force);

    Maybe<MatchedPlayer> TryGetPlayer(const PlayerId& playerId) const;
    /// A copy, which later extensions leave alone.
    std::vector<MatchedPlayer> Members() const;

private:
    struct Tally {
        int players = 0;
        int bots = 0;
        int firstTeam = 0;
        IntBounds divisions;
        IntBounds weaponLevels;
        IntBounds battles;
    };

    Tally Totals() const;
    void Register(const MatchedPlayer& player);

    const GameId _gameId;
    const Maybe<int> _maxPlayersInGame;
    mutable std::recursive_mutex _mutex;
    OrderedMap<PlayerId, MatchedPlayer> _members;
    Tally _tally;
    bool _closedToExtension = false;
};

/// How strong a set of players is, so that bots can be made to match.
struct MatchedPlayersSummary {
    /// The three selectors take one of `players`. Without players the first three ranges are inverted.
    static MatchedPlayersSummary Collect(const auto& players, auto factionLevelF, auto battlesCountF, auto dropTeamF) {
        Collector collector;
        for (const auto& player : players) {
            collector.Add(std::invoke(factionLevelF, player), std::invoke(battlesCountF, player),
                          std::invoke(dropTeamF, player));
        }
        return collector.Summary();
    }

    Model::Interval<int> DropTeamSize;
    Model::Interval<int> FactionLevelsCondition;
    Model::Interval<int> BattlesCountCondition;
    Model::Interval<int> CharactersLevels;
    /// Of one robot's perk levels, summed over its branches.
    Model::Interval<int> PerksCounts;
    Model::Interval<int> WeaponLevels;

private:
    struct Collector {
        void Add(int factionLevel, int battlesCount, const Model::MatchedPlayerDropTeam& dropTeam);
        MatchedPlayersSummary Summary() const;

        IntBounds sizes;
        IntBounds factionLevels;
        IntBounds battles;
        IntBounds characterLevels;
        IntBounds perks;
        IntBounds weaponLevels;
    };
};

} // namespace Qel::Lumo::Shared
