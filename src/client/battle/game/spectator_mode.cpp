/*
 * Lets a player who has no character and no free drop slot watch living allies. The setup system
 * decides each frame whether the player is a spectator and keeps that as a flag on the local
 * player's client entity. The behaviour system reads the flag, opens or closes the screen to
 * match, and points the camera at a target. Server entities tell who is alive and on which side;
 * their client twins supply the camera target.
 */
#include "client/battle/game/spectator_mode.h"

#include "client/gui/binding/button.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/scene/camera_target.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/twins.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Client {

// Passes the clicks of its two buttons on as events of its own, so the system that listens needs
// to know nothing of the screen's components.
class GuiControllerSpectatorScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    GameEvent<> OnClickPrevious;
    GameEvent<> OnClickNext;

private:
    void CustomInit() override {
        auto& components = CreateDefaultInnerController();
        Subscriptions().Redispatch(components.Registry<GuiComponentButton>("leftButton").OnClick, OnClickPrevious);
        Subscriptions().Redispatch(components.Registry<GuiComponentButton>("rightButton").OnClick, OnClickNext);
    }
};

bool SpectatorUtils::SpectatorModeMustBeIsActiveNow(const Contexts& contexts) {
    const ClientEntity* player = contexts.client().localPlayerEntity();
    return player != nullptr && player->isSpectatorState();
}

ClientSetupSpectatorModeSystem::ClientSetupSpectatorModeSystem(Contexts& contexts)
    : _contexts(contexts),
      _freeSlots(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::DropTeamSlot).NoneOf(ServerMatcher::DropTeamSlotBlocked))) {}

void ClientSetupSpectatorModeSystem::Execute() {
    if (ClientEntity* player = _contexts.client().localPlayerEntity()) {
        const ServerEntity* actor = _contexts.server().FindActor(player->localPlayer().Id);
        // Written in every frame, so the flag also falls again as soon as a character spawns, a
        // slot becomes free or the actor is gone. The slots are counted without regard to team.
        player->isSpectatorState(actor != nullptr && !actor->hasSpawnedCharacter() && _freeSlots.Count() == 0);
    }
}

ClientSpectatorBehaviourModeSystem::ClientSpectatorBehaviourModeSystem(Contexts& contexts, IGuiManager& guiManager)
    : _contexts(contexts), _guiManager(guiManager),
      _liveCharacters(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::EntityIdentity, ServerMatcher::OwnerId)
              .NoneOf(ServerMatcher::Dead))) {}

void ClientSpectatorBehaviourModeSystem::Execute() {
    if (!SpectatorUtils::SpectatorModeMustBeIsActiveNow(_contexts)) {
        // Reached in each frame outside spectator mode, so CloseScreen has to cope with a screen
        // that is not open.
        CloseScreen();
    } else if (_spectatorScreen) {
        ValidateCurrentTarget();
    } else {
        SetWatchedTarget(0);
        OpenScreen();
    }
}

// Built afresh on each call, so an index is good only for the list it was checked against. The
// local player entity must exist, which spectator mode implies. Without an actor for the player,
// the list is empty.
std::vector<ClientEntity*> ClientSpectatorBehaviourModeSystem::AvailableCharacters() const {
    const ServerContext& server = _contexts.server();
    const ServerEntity* player = server.FindActor(_contexts.client().localPlayer().Id);
    std::vector<ClientEntity*> characters;
    for (const ServerEntity& mirror : _liveCharacters) {
        const ServerEntity* owner = server.FindActor(mirror.ownerId().Value);
        ClientEntity* robot = FindTwin(mirror, _contexts);
        // The twin may be missing or have no camera target yet; such a character is passed over,
        // and SetWatchedTarget relies on the target being there.
        if (robot != nullptr && robot->hasCameraTarget() && player != nullptr && owner != nullptr &&
            TeamUtils::IsAlly(*player, *owner)) {
            characters.push_back(robot);
        }
    }
    return characters;
}

void ClientSpectatorBehaviourModeSystem::SetWatchedTarget(int newIndex) {
    const std::vector<ClientEntity*> characters = AvailableCharacters();
    const int count = static_cast<int>(characters.size());
    // With nobody to watch, the index, the target and the camera stay as they are.
    if (count == 0) {
        return;
    }
    // Wraps at both ends: with three characters, -1 gives 2 and 3 gives 0. An index left over from
    // a longer list, such as 4 when two remain, also gives 0.
    _currentIndex = newIndex < 0 ? count - 1 : newIndex >= count ? 0 : newIndex;
    ClientEntity& robot = *characters[_currentIndex];
    // The identity is stored because the position in the list can shift when others die or spawn.
    _contexts.client().localPlayerEntity()->ReplaceSpectatorWatchTarget({robot.entityIdentity().value});
    const ICameraTargetView& view = *robot.cameraTarget().view;
    _contexts.client().camera().Camera->ToWatchTargetState(view.CameraPivot(), &robot, view.WatchSettings());
}

void ClientSpectatorBehaviourModeSystem::ValidateCurrentTarget() {
    const ClientEntity& player = *_contexts.client().localPlayerEntity();
    const auto isWatched = [&player](const ClientEntity* robot) {
        return player.hasSpectatorWatchTarget() &&
               player.spectatorWatchTarget().watchTarget == robot->entityIdentity().value;
    };
    // True for an empty list and for a player who has no target yet, so the choice is tried again
    // each frame until an ally can be watched. A target that died is replaced by the first in the
    // list.
    if (std::ranges::none_of(AvailableCharacters(), isWatched)) {
        SetWatchedTarget(0);
    }
}

void ClientSpectatorBehaviourModeSystem::OpenScreen() {
    _spectatorScreen =
        GuiManagerCompanion::CreateScreen<GuiControllerSpectatorScreen>(_guiManager, GuiMap::SpectatorScreen);
    // The index is read at the time of the click, so each click steps on from the latest target.
    _subscriptions.ListenEvent(_spectatorScreen->OnClickPrevious, [this] { SetWatchedTarget(_currentIndex - 1); });
    _subscriptions.ListenEvent(_spectatorScreen->OnClickNext, [this] { SetWatchedTarget(_currentIndex + 1); });
}

void ClientSpectatorBehaviourModeSystem::CloseScreen() {
    if (_spectatorScreen) {
        GuiHelper::CloseDialog(_spectatorScreen);
        // Each opening adds its own two handlers, so the old ones must go with the screen they
        // belong to.
        _subscriptions.Unsubscribe();
    }
}

} // namespace Qel::Lumo::Client
