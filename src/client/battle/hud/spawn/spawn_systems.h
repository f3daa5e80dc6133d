#pragma once

#include "client/battle/hud/minimap/minimap_processors.h"
#include "ecs_world/systems.h"
#include "shared/players/drop_team_member.h"
#include "shared/simulation/client_execution_pipeline.h"

namespace Qel::Lumo::Shared {
class IClientToServerConnection;
class IFinishGameService;
class ITimeService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

class AnalyticsHelper;
class GuiControllerSpawnScreen;
class IGuiManager;

/// Opens and closes the spawn panel, once for each of the player's robots.
class SpawnScreenService {
public:
    SpawnScreenService(IGuiManager& guiManager, MinimapManager& minimapManager, Contexts& contexts,
                       AnalyticsHelper& analyticsHelper)
        : _guiManager(guiManager), _minimapManager(minimapManager), _contexts(contexts),
          _analyticsHelper(analyticsHelper) {}

    /// Null while it is closed.
    GuiControllerSpawnScreen* Screen() const { return _screen.get(); }
    /// Kept for the panels to come.
    void SetDropTeam(PlayerDropTeam dropTeam);
    void CreateScreen();
    void CloseScreen();

private:
    IGuiManager& _guiManager;
    MinimapManager& _minimapManager;
    Contexts& _contexts;
    AnalyticsHelper& _analyticsHelper;
    PlayerDropTeam _dropTeam;
    std::shared_ptr<GuiControllerSpawnScreen> _screen;
};

/// Hands the player's robots to the spawn panel, once, when they have arrived.
class ClientSetDropTeamViewSystem final : public IExecuteSystem {
public:
    ClientSetDropTeamViewSystem(Contexts& contexts, SpawnScreenService& spawnScreenService);
    void Execute() override;

private:
    SpawnScreenService& _spawnScreenService;
    Group<ServerEntity>& _members;
    bool _initialized = false;
};

/// Shows the spawn panel while the player has a robot to choose, and sends the choice to the room.
class ClientSelectCharacterForSpawnSystem final : public IExecuteSystem,
                                                  public ITearDownSystem,
                                                  public IMatchCompleteSystem {
public:
    ClientSelectCharacterForSpawnSystem(RukActorId playerActorId, Contexts& contexts, const ITimeService& timeService,
                                        SpawnScreenService& spawnScreenService, IClientToServerConnection& connection,
                                        const MinimapManager& minimapManager,
                                        const IFinishGameService& finishGameService, TimeSpan afterDeathDelay,
                                        const HierarchyLocator& hierarchyLocator);

    void Execute() override;
    void TearDown() override { CloseScreen(); }
    void MatchComplete(const EndGameResult&) override { CloseScreen(); }

private:
    /// For so many seconds a request is repeated after a rejoin, in case it was lost with the old connection.
    static constexpr float ResendRequestTimeout = 0.5F;

    void ResendAfterRejoin(ClientEntity& actor);
    bool WaitAfterDeath();
    void OpenScreen();
    void CloseScreen();
    void UpdateSpawnPanel(GuiControllerSpawnScreen& screen);
    Maybe<float> FindCooldown(const ServerEntity& dropTeam) const;
    void SendSpawnRequest(ClientEntity& actor, std::uint32_t slotNumber, std::uint32_t pointNumber);

    RukActorId _playerActorId;
    Contexts& _contexts;
    const ITimeService& _timeService;
    SpawnScreenService& _spawnScreenService;
    IClientToServerConnection& _connection;
    const MinimapManager& _minimapManager;
    const IFinishGameService& _finishGameService;
    float _afterDeathDelay;
    const HierarchyLocator& _hierarchyLocator;
    Group<ServerEntity>& _dropTeams;
    Group<ServerEntity>& _slots;
    Group<InputEntity>& _spawnEvents;
    Group<NetworkEntity>& _messages;
    MinimapProcessors _minimapProcessors;
    bool _allCharactersDestroyed = false;
    bool _showFirstTime = true;
    Maybe<float> _timeInDelay;
};

} // namespace Qel::Lumo::Client
