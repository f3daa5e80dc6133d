#pragma once

#include <utility>
#include <vector>

#include "base/enum_names.h"
#include "base/ordered_map.h"
#include "client/gui/binding/controller_component.h"
#include "client/gui/core/gui_controller.h"
#include "client/meta/player_providers.h"
#include "shared/matchmaking/squads/squad.h"

namespace Qel::Lumo::Client {

class GuiControllerSquadWidget;
class IPlayerIconProvider;
struct ModelTextInputComponent;

/// Where another player stands to the local squad: a member, invited, or neither.
enum class PlayerSquadStatus : std::int32_t { NotInSquad, Invited, InSquad };
QEL_ENUM_NAMES(PlayerSquadStatus, NotInSquad, Invited, InSquad);

using PlayerWithSquadStatus = std::pair<MetaPlayerModel, PlayerSquadStatus>;

/// One player of the add-player dialog's lists. Its invite click shows the player as invited at once.
class GuiControllerComponentSquadPlayerRow final : public GuiControllerSubComponent {
public:
    explicit GuiControllerComponentSquadPlayerRow(MetaPlayerModel player) : _player(std::move(player)) {}

    void SetInviteStatusInContainer(PlayerSquadStatus status);
    /// The same player as it is now, in place.
    void Refresh(const MetaPlayerModel& player, PlayerSquadStatus status);

    GameEvent<GameEventSimpleArg<Engine::PlayerId>> OnInvitePlayer;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void ShowPlayer();

    MetaPlayerModel _player;
    IPlayerIconProvider* _iconProvider = nullptr;
};

/// Looks for players to invite: a search by id, the recent teammates who are online, and a view-only copy of the
/// squad widget. It neither searches nor invites; the lobby's squad flow answers its events.
class GuiControllerAddSquadPlayerDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// The squad as the widget shows it, without its actions.
    void UpdateSquadWidget(const std::vector<Shared::SquadMember>& members, int maxMembersCount,
                           const Engine::PlayerId& leaderId, const Engine::PlayerId& currentPlayer);
    /// Each replaces its list; the widget's count of friends online is the number of recent teammates.
    void SetRecentPlayers(const std::vector<PlayerWithSquadStatus>& players);
    void SetFoundPlayers(const std::vector<PlayerWithSquadStatus>& players);
    /// In both lists, wherever the player is shown.
    void UpdatePlayerInviteStatus(const Engine::PlayerId& id, PlayerSquadStatus status);

    GameEvent<GameEventSimpleArg<std::string>> OnSearch;
    GameEvent<GameEventSimpleArg<Engine::PlayerId>> OnInvitePlayer;

private:
    using Rows = OrderedMap<Engine::PlayerId, GuiControllerComponentSquadPlayerRow*>;

    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void ReplaceList(Rows& rows, ModelComponentDictionaryComponentsContainer& list, const std::string& prefix,
                     const std::vector<PlayerWithSquadStatus>& players);

    Rows _foundPlayersControllers;
    Rows _recentPlayersControllers;
    GuiControllersComponentContainer* _controllersComponentContainer = nullptr;
    ModelTextInputComponent* _searchComponent = nullptr;
    ModelComponentDictionaryComponentsContainer* _foundPlayersContainer = nullptr;
    ModelComponentDictionaryComponentsContainer* _recentPlayersContainer = nullptr;
    ModelComponentBool* _hasFoundPlayersComponent = nullptr;
    ModelComponentBool* _hasRecentPlayers = nullptr;
    GuiControllerSquadWidget* _squadWidget = nullptr;
    IPlayerIconProvider* _iconProvider = nullptr;
};

/// Another player's invitation into a squad: accept, or decline with the seconds counting down, over a bar that runs
/// from 1 to 0 while the invitation lives. What the answers do is the lobby's business, and so is closing it.
class GuiControllerSquadInviteDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// The name is shown in bold, and as it is: markup in it is not read.
    void InitMessage(const std::string& playerNick);
    void StartCountdown(Shared::SquadInviteIncome inviteIncome);

    /// Whole seconds left, halves to the even neighbour.
    static int RemainingSeconds(const Shared::SquadInviteIncome& invite);
    /// From 1 down to 0.
    static float RemainingProgress(const Shared::SquadInviteIncome& invite);

    GameEvent<> OnAcceptClick;
    GameEvent<> OnDeclinedClick;

private:
    void CustomInit() override;
    void ShowSeconds(int seconds);
    Routine TimerProcess(Shared::SquadInviteIncome invite);

    ModelComponentText* _messageTextComponent = nullptr;
    ModelComponentText* _declineButtonTextComponent = nullptr;
    ModelComponentFloat* _progressComponent = nullptr;
};

} // namespace Qel::Lumo::Client
