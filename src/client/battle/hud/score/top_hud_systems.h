/*
 * Declares the systems behind the top of the battle screen. A shared base owns the panel and seals
 * how it is updated and closed, while the match modes derived from it supply the panel and refresh
 * its objectives through two hooks. Whether the boss's health is shown is decided apart, by a
 * system outside that hierarchy.
 */
#pragma once

#include "client/scene/hud_system.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/team.h"

namespace Qel::Lumo::Client {

class GuiControllerBeaconsMatchInfo;
class GuiControllerMatchInfo;
class IGuiManager;

/// Base of the systems that keep the top panel open during warm-up and battle, once the player has a team.
class TopHudSystem : public HudSystem {
protected:
    TopHudSystem(Contexts& contexts, IGuiManager& guiManager);

    Contexts& _contexts;

private:
    // Both hooks are pure, so a mode has to supply them. They are private, so code outside cannot
    // reach them through the base.
    virtual std::shared_ptr<GuiControllerMatchInfo> Open(IGuiManager& guiManager) = 0;
    virtual void UpdateObjectives(GuiControllerMatchInfo& panel, const ServerEntity& game, Team myTeam) = 0;

    // Sealed together with `Close`, so that a mode varies only what the hooks do.
    void Update() final;
    void Close() final;
    void UpdatePlayers(Team myTeam);

    IGuiManager& _guiManager;
    Group<ServerEntity>& _actors;
    std::shared_ptr<GuiControllerMatchInfo> _panel;
    std::vector<int> _shownActors;
    std::vector<int> _previousActors;
};

class TdmTopHudSystem final : public TopHudSystem {
public:
    TdmTopHudSystem(Contexts& contexts, IGuiManager& guiManager) : TopHudSystem(contexts, guiManager) {}

private:
    std::shared_ptr<GuiControllerMatchInfo> Open(IGuiManager& guiManager) override;
    void UpdateObjectives(GuiControllerMatchInfo& panel, const ServerEntity& game, Team myTeam) override;
};

class BeaconsTopHudSystem final : public TopHudSystem {
public:
    // `_beacons` is a reference and has to be bound in the initialiser list, so this constructor
    // does more than pass its arguments on.
    BeaconsTopHudSystem(Contexts& contexts, IGuiManager& guiManager);

private:
    std::shared_ptr<GuiControllerMatchInfo> Open(IGuiManager& guiManager) override;
    void UpdateObjectives(GuiControllerMatchInfo& panel, const ServerEntity& game, Team myTeam) override;
    void UpdateBeacons(GuiControllerBeaconsMatchInfo& panel, Team myTeam) const;
    void UpdateContestZoneTimer(GuiControllerBeaconsMatchInfo& panel, const ServerEntity& game) const;

    Group<ServerEntity>& _beacons;
};

/// Decides whether the boss's health is shown: while it can be hurt and the player's robot is near.
class BossHudVisibilitySystem final : public IExecuteSystem {
public:
    explicit BossHudVisibilitySystem(Contexts& contexts);

    void Execute() override;

private:
    bool IsBossNear() const;

    Contexts& _contexts;
    Group<ServerEntity>& _bosses;
    Group<MetaEntity>& _settings;
};

} // namespace Qel::Lumo::Client
