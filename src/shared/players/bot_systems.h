#pragma once

#include <vector>

#include "base/random.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/players/server_spawn.h"

namespace Qel::Lumo::Shared {

class IActorsManager;
class IAiBrainResolver;

/// Drops a robot for every bot that has none, as soon as its drop team allows: a random one, at its base or at a beacon
/// of its team.
class ServerSpawnBotCharacterSystem final : public IExecuteSystem {
public:
    explicit ServerSpawnBotCharacterSystem(const SpawnServices& services);
    void Execute() override;

private:
    void SpawnBot(SrvActor actor);
    bool IsDropTeamUnderCooldown(SrvActor actor) const;
    std::uint32_t ResolveSpawnPoint(const ServerEntity& actor);
    /// Gives the robot the behaviour and the health of the bot's predefined drop team.
    void ApplyBotModifications(const ServerEntity& actor, ServerEntity& character);

    SpawnServices _services;
    Group<ServerEntity>& _botSpawners;
    Group<ServerEntity>& _beacons;
    Random _random;
};

/// Makes a bot with a single robot of any build, for tutorials, bots placed on a map and developers.
class ServerCheatSpawnBotCharacterSystem final : public ServerNetworkMessageHandlerBase<CheatSpawnBotRequest> {
public:
    ServerCheatSpawnBotCharacterSystem(const SpawnServices& services, IActorsManager& actorsManager,
                                       IAiBrainResolver& aiBrainResolver)
        : ServerNetworkMessageHandlerBase(services.contexts), _services(services), _actorsManager(actorsManager),
          _aiBrainResolver(aiBrainResolver) {}

private:
    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>& peer,
                const CheatSpawnBotRequest& request) override;

    SpawnServices _services;
    IActorsManager& _actorsManager;
    IAiBrainResolver& _aiBrainResolver;
};

/// Sends one bot of a team after the players of the other, the likelier the fewer robots its team has left, so that a
/// match does not end in hide and seek.
class ServerAssignPlayerHunterBehaviourSystem final : public ReactiveSystem<ServerEntity> {
public:
    static constexpr const char* PlayerHunterPredefinedBehavior = "AiPlayerHunter";
    static constexpr const char* DefaultBotPredefinedBehavior = "AiDefaultController";

    ServerAssignPlayerHunterBehaviourSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig);

private:
    void React(EntityBatch<ServerEntity> changed) override;
    void ResolvePlayerHunter(Team team);
    bool IsHunterShouldBeAssigned(Team team);
    /// The team's bot that is farthest from the player's robot; null when it has none.
    ServerEntity* ChooseHunter(Team team, SrvActor player) const;

    Contexts& _contexts;
    Group<ServerEntity>& _players;
    Group<ServerEntity>& _aiCharacters;
    Group<ServerEntity>& _liveCharacters;
    std::vector<int> _probabilities; ///< per cent, by how many robots the team is short of five
    Random _random;
};

} // namespace Qel::Lumo::Shared
