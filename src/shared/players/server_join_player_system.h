#pragma once

#include "shared/entities/event_processing.h"
#include "shared/netcode/join_messages.h"
#include "shared/netcode/message_handlers.h"
#include "shared/netcode/srv_actor.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/game_modes.h"

namespace Qel::Lumo::Shared {

class IActorsManager;
class IAiBrainResolver;
class ITeamManager;
struct MatchedPlayer;

/// Gives a joining player an actor, or binds the new connection to the one that player has. When the battle begins it
/// fills the empty places with bots and registers all the bots of the match.
class ServerJoinPlayerSystem final : public ServerNetworkMessageHandlerBase<JoinRequest>,
                                     public EventSystem<EnterGameStateComponent> {
public:
    ServerJoinPlayerSystem(Room& room, const RoomServices& services, IActorsManager& actorsManager,
                           ITeamManager& teamManager, IAiBrainResolver& aiBrainResolver);

private:
    struct Registration;

    using EventSystem::Handle;
    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>& peer,
                const JoinRequest& request) override;
    void OnEvent(const EnterGameStateComponent& event) override;

    /// The error to answer with, if a checksum is wrong.
    Maybe<std::string_view> CheckCheckSum(const JoinRequest& request) const;
    static Registration FromMatch(const MatchedPlayer& player);
    /// For a bot that a client runs, or a player whom the match does not know. None when the request is unusable.
    Maybe<Registration> FromRequest(const PlayerId& sender, const JoinRequest& request) const;

    /// `peer` is null for a matched bot.
    void RegisterPlayer(const Registration& player, const std::shared_ptr<INetworkPeer>& peer);
    void RegisterNewPlayer(const Registration& player, const std::shared_ptr<INetworkPeer>& peer);
    void RegisterPlayerDropTeam(SrvActor actor, const Registration& player) const;
    /// Binds the peer, counts the connection and answers.
    void Connect(SrvActor actor, const std::shared_ptr<INetworkPeer>& peer) const;
    void TrackPlayerGamesCount(const PlayerId& playerId) const;
    void GenerateBots() const;

    Room& _room;
    Contexts& _contexts;
    MatchedPlayersCollection& _matchedPlayers;
    IGameServerClient& _gameServerClient;
    IActorsManager& _actorsManager;
    ITeamManager& _teamManager;
    IAiBrainResolver& _aiBrainResolver;
    bool _allowCheats;
    bool _isMatchedPlayersRegistered = false;
};

} // namespace Qel::Lumo::Shared
