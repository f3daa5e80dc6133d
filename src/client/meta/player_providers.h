#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "client/meta/player_facade.h"
#include "client/meta/player_storage.h"
#include "meta_engine/model/public_profile.h"
#include "meta_model/items/faction.h"
#include "shared/matchmaking/squads/i_squad_manager.h"

namespace Qel::Lumo::Client {

class IMetaApi;

/// Another player, as lists show them.
struct MetaPlayerModel {
    Engine::PlayerId Id;
    std::string Name;
    bool IsOnline = false;
};

/// Looks other players up. Ids that the server does not know are left out.
class PlayersProvider {
public:
    explicit PlayersProvider(IMetaApi& metaApi) : _metaApi(metaApi) {}

    Task<Maybe<MetaPlayerModel>> GetPlayer(Engine::PlayerId id);
    Task<std::vector<MetaPlayerModel>> GetPlayers(std::vector<Engine::PlayerId> players);

private:
    IMetaApi& _metaApi;
};

struct RecentTeammateData {
    std::string playerId;
    DateTime lastPlayTime;

    void Describe(Fields& fields);
};

/// The players with whom this device lately went into battle as a squad.
class RecentTeammatesProvider {
public:
    RecentTeammatesProvider(const ISquadManager& squadManager, const ICurrentPlayerIdProvider& player,
                            Preferences& preferences, std::size_t maxSavedTeammates);

    std::vector<RecentTeammateData> GetTeammates(std::size_t maxCount, bool fromNewestToOldest) const;
    /// Notes the other members of the present squad, and forgets the oldest beyond the limit.
    void SaveRecentTeammates();

private:
    const ISquadManager& _squadManager;
    const ICurrentPlayerIdProvider& _player;
    Preferences& _preferences;
    std::size_t _maxSavedTeammates;
    std::vector<RecentTeammateData> _teammates;
};

/// The squad of one that screens show for a player who is in none. It follows the player's name.
class EmptySquadProvider {
public:
    EmptySquadProvider(IPlayerManagerHighLevel& playerManager, int maxMembers);

    const SquadView& EmptySquad() const { return _emptySquad; }

private:
    void Rebuild();

    IPlayerManagerHighLevel& _playerManager;
    int _maxMembers;
    SquadView _emptySquad;
    SubscribeAggregator _subscriptions;
};

struct LastBattleInfo {
    Model::Faction Faction;

    void Describe(Fields& fields);
};

/// Remembers, for each player, the faction of their last battle.
class LastBattleInfoProvider {
public:
    explicit LastBattleInfoProvider(UserPrefs& userPrefs) : _userPrefs(userPrefs) {}

    void SaveInfo(LastBattleInfo info);
    /// Read once: a later save does not change the answer.
    const Maybe<LastBattleInfo>& GetInfo();

private:
    UserPrefs& _userPrefs;
    bool _isRead = false;
    Maybe<LastBattleInfo> _info;
};

} // namespace Qel::Lumo::Client
