/*
 * Carries players into a battle room: a typed record over a bundle, paired with a player's id and
 * grouped into extensions for a running game. `DescribePlayer` fills such a record, and
 * `MatchedPlayersCollection` reads it to keep its totals.
 */
#pragma once

#include <vector>

#include "meta_model/items/drop_teams/matched_drop_team.h"
#include "shared/foundation/ids.h"
#include "shared/foundation/strong_bundle.h"

namespace Qel::Lumo::Shared {

/// One player or bot, as a battle room receives it.
class MatchedPlayerData final : public StrongBundle {
public:
    explicit MatchedPlayerData(const Engine::Bundle& bundle) : StrongBundle("MatchedPlayerData", bundle) {}
    explicit MatchedPlayerData(const Engine::BundleSnapshot& bundle) : StrongBundle("MatchedPlayerData", bundle) {}

    /// "a" for the first team, "b" for the second.
    std::string PlayerTeam() const { return Get(PlayerTeamKey).AsString(); }
    // The collection counts "a" in either case as the first team; any other text is left out of
    // that count.
    void SetPlayerTeam(const std::string& value) { Set(PlayerTeamKey, value); }
    std::string PlayerName() const { return Get(PlayerNameKey).AsString(); }
    void SetPlayerName(const std::string& value) { Set(PlayerNameKey, value); }
    // Empty for a member without a division, who then has no effect on the collection's division
    // bounds.
    Maybe<int> DivisionIndex() const { return FindInt(PlayerDivisionKey); }
    void SetDivisionIndex(Maybe<int> value) { Set(PlayerDivisionKey, value); }
    /// A bot has none, so reading it throws.
    int PlayerFactionLevel() const { return Get(PlayerFactionLevelKey).AsInt(); }
    void SetPlayerFactionLevel(int value) { Set(PlayerFactionLevelKey, value); }
    // A missing count reads as 0, so it needs no check but can't be told from a real 0.
    int PlayerBattlesCount() const { return GetAsInt(PlayerBattlesCountKey, 0); }
    void SetPlayerBattlesCount(int value) { Set(PlayerBattlesCountKey, value); }
    /// The predefined drop team that it was given.
    Maybe<std::string> DropTeamName() const { return FindAsString(DropTeamNameKey); }
    void SetDropTeamName(const Maybe<std::string>& value) { Set(DropTeamNameKey, value); }
    // A missing flag means a human player, so only bots need to set it.
    bool IsBot() const { return Find(IsBotKey).Map(&Engine::BundleValue::AsBool).GetOrElse(false); }
    void SetIsBot(bool value) { Set(IsBotKey, value); }
    // Rebuilds the team from its snapshot on every call; keep the result when reading it
    // repeatedly.
    Model::MatchedPlayerDropTeam DropTeam() const {
        return Model::MatchedPlayerDropTeam::Restore(Get(DropTeamKey).AsBundleSnapshot());
    }
    // Stores just the team's `Data`, which is what `DropTeam` restores from.
    void SetDropTeam(const Model::MatchedPlayerDropTeam& value) { Set(DropTeamKey, value.Data); }

private:
    static inline const Engine::BundleKey PlayerTeamKey{"team"};
    static inline const Engine::BundleKey PlayerNameKey{"name"};
    static inline const Engine::BundleKey PlayerDivisionKey{"div"};
    static inline const Engine::BundleKey PlayerFactionLevelKey{"flvl"};
    static inline const Engine::BundleKey PlayerBattlesCountKey{"bcnt"};
    static inline const Engine::BundleKey DropTeamNameKey{"dt_name"};
    static inline const Engine::BundleKey IsBotKey{"bot"};
    static inline const Engine::BundleKey DropTeamKey{"dt"};
};

/// A member of a game.
struct MatchedPlayer {
    // The member shares its type's name, hence the `Shared::` prefix.
    Shared::PlayerId PlayerId;
    Shared::MatchedPlayerData MatchedPlayerData;
};

/// Players to add to a running game.
struct GameExtension {
    Shared::GameId GameId;
    std::vector<MatchedPlayer> Players;
};

} // namespace Qel::Lumo::Shared
