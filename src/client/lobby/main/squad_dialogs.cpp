/*
 * Drives two squad dialogs, and the player row that one of them lists, through view models looked
 * up by string key. Each CustomInit registers models and keeps pointers to them, so it has to run
 * before the methods that push data. In the add-player dialog, players paired with a squad status
 * pass through one list builder into rows, and a row's invite click comes back up as the dialog's
 * own event. The invite dialog shows an invitation's remaining time at once, then hands the
 * invitation to a routine that updates it every frame.
 */
#include "client/lobby/main/squad_dialogs.h"

#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/registry/player_icon_provider.h"
#include "client/lobby/main/main_screen.h"
#include "client/lobby/main/squad_widget.h"
#include "platform/ui/text/rich_text.h"

namespace Qel::Lumo::Client {

using Shared::SquadInviteIncome;

void GuiControllerComponentSquadPlayerRow::Inject(DiContainer& container) {
    container.Fill(_iconProvider);
}

void GuiControllerComponentSquadPlayerRow::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    model.Text("nickname");
    model.Text("tag");
    model.Text("nicknameLetter");
    model.Color("icon");
    // Reads the four models registered above with Get, so it has to come after them. The player is
    // already there from the constructor.
    ShowPlayer();
    model.Bool("inviteState");
    model.Bool("inviteSentState");
    model.Bool("inSquadState");
    auto& invite = RegistryInnerController(std::make_shared<GuiComponentButton>("inviteButtonSubView", model));
    Subscriptions().ListenEvent(invite.OnClick, [this] {
        // The row changes before the event goes out, so a listener that sets another status during
        // the dispatch has the last word.
        SetInviteStatusInContainer(PlayerSquadStatus::Invited);
        OnInvitePlayer.Dispatch(this, GameEventSimpleArg<Engine::PlayerId>{_player.Id});
    });
}

void GuiControllerComponentSquadPlayerRow::ShowPlayer() {
    ModelsComponentContainer& model = SubModel();
    model.Get<ModelComponentText>("nickname").Text.Set(_player.Name);
    model.Get<ModelComponentText>("tag").Text.Set(MainScreenExtensions::Tag(_player.Id.Value()));
    model.Get<ModelComponentText>("nicknameLetter").Text.Set(MainScreenExtensions::FirstLetter(_player.Name));
    model.Get<ModelComponentColor>("icon").Value.Set(_iconProvider->GetByNick(_player.Name));
}

void GuiControllerComponentSquadPlayerRow::Refresh(const MetaPlayerModel& player, PlayerSquadStatus status) {
    // Stored first, because ShowPlayer and the invite click both read the player from this field.
    _player = player;
    ShowPlayer();
    SetInviteStatusInContainer(status);
}

// The status is not kept in a field; it lives only in these three flags, of which exactly one is
// true for each enum value. Invited, for instance, gives false, true, false.
void GuiControllerComponentSquadPlayerRow::SetInviteStatusInContainer(PlayerSquadStatus status) {
    ModelsComponentContainer& model = SubModel();
    model.Get<ModelComponentBool>("inviteState").Value.Set(status == PlayerSquadStatus::NotInSquad);
    model.Get<ModelComponentBool>("inviteSentState").Value.Set(status == PlayerSquadStatus::Invited);
    model.Get<ModelComponentBool>("inSquadState").Value.Set(status == PlayerSquadStatus::InSquad);
}

void GuiControllerAddSquadPlayerDialog::Inject(DiContainer& container) {
    container.Fill(_iconProvider);
}

void GuiControllerAddSquadPlayerDialog::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    // Kept because ReplaceList adds and removes row controllers long after this method has ended.
    _controllersComponentContainer = &controllers;
    _searchComponent = &model.Registry<ModelTextInputComponent>("search");
    _searchComponent->Text.Set(std::string());
    // Typed text arrives as an intent and is written back to the model here, which is where the
    // search button later reads it.
    Subscriptions().ListenEvent(
        _searchComponent->IntentTextChange,
        [this](const GameEventSimpleArg<std::string>& text) { _searchComponent->Text.Set(text.Value); });
    _foundPlayersContainer = &model.Container("foundPlayersContainer");
    _recentPlayersContainer = &model.Container("recentPlayersContainer");
    _hasRecentPlayers = &model.Bool("hasRecentPlayers");
    // The widget stores references to the icon provider and to this dialog's subscriptions, so
    // injection must have filled the provider by now and both must outlive the widget.
    _squadWidget = &controllers.RegistryComponent(
        "squadWidget", std::make_shared<GuiControllerSquadWidget>(*_iconProvider, Subscriptions()));
    _squadWidget->SetVisible(true);
    Subscriptions().ListenEvent(controllers.Registry<GuiComponentButton>("searchButton").OnClick, [this] {
        // The text goes out as typed, with no trimming or minimum length, so judging it is left to
        // the listener.
        OnSearch.Dispatch(this, GameEventSimpleArg<std::string>{_searchComponent->Text.Value().GetOrElse("")});
    });
    _hasFoundPlayersComponent = &model.Bool("hasFoundPlayers", false);
    Subscriptions().ListenEvent(controllers.Registry<GuiComponentButton>("closeButton").OnClick, [this] {
        // Listeners hear of the click before the dialog closes itself.
        OnCloseClick.Dispatch(this);
        Close();
    });
}

void GuiControllerAddSquadPlayerDialog::UpdateSquadWidget(const std::vector<Shared::SquadMember>& members,
                                                          int maxMembersCount, const Engine::PlayerId& leaderId,
                                                          const Engine::PlayerId& currentPlayer) {
    _squadWidget->SetSquadInfo(members, maxMembersCount, leaderId, currentPlayer);
    // Has to follow SetSquadInfo, which turns the leave button on for two or more members; this
    // call turns it off again.
    _squadWidget->SetViewOnlyState(true);
}

void GuiControllerAddSquadPlayerDialog::SetRecentPlayers(const std::vector<PlayerWithSquadStatus>& players) {
    // Rows of both lists are registered in one controller container, and the prefixes keep their
    // keys apart: player 7 in both lists becomes "r_7" and "f_7".
    ReplaceList(_recentPlayersControllers, *_recentPlayersContainer, "r_", players);
    _hasRecentPlayers->Value.Set(!players.empty());
    // Counts every player passed in, including those already invited or in the squad.
    _squadWidget->SetFriendsOnline(static_cast<int>(players.size()));
}

void GuiControllerAddSquadPlayerDialog::SetFoundPlayers(const std::vector<PlayerWithSquadStatus>& players) {
    ReplaceList(_foundPlayersControllers, *_foundPlayersContainer, "f_", players);
    _hasFoundPlayersComponent->Value.Set(!players.empty());
}

void GuiControllerAddSquadPlayerDialog::UpdatePlayerInviteStatus(const Engine::PlayerId& id, PlayerSquadStatus status) {
    for (Rows* rows : {&_foundPlayersControllers, &_recentPlayersControllers}) {
        // A player may be in one list, both or neither; a list without the player is skipped
        // silently.
        if (GuiControllerComponentSquadPlayerRow* const* row = rows->Find(id)) {
            (*row)->SetInviteStatusInContainer(status);
        }
    }
}

void GuiControllerAddSquadPlayerDialog::ReplaceList(Rows& rows, ModelComponentDictionaryComponentsContainer& list,
                                                    const std::string& prefix,
                                                    const std::vector<PlayerWithSquadStatus>& players) {
    // The same players again, as a repeated search finds them, keep their rows: a press on one outlives the answer.
    const bool same = std::ssize(rows) == std::ssize(players) &&
                      std::ranges::equal(
                          rows, players, {}, [](const auto& row) { return row.first; },
                          [](const PlayerWithSquadStatus& found) { return found.first.Id; });
    if (same) {
        for (const auto& [player, status] : players) {
            rows.at(player.Id)->Refresh(player, status);
        }
        return;
    }
    // The keys are rebuilt from the ids in the map, so this must run before the map is cleared.
    // The map holds plain pointers to these rows and is emptied right afterwards.
    for (const auto& [id, row] : rows) {
        _controllersComponentContainer->RemoveComponent(prefix + id.Value());
    }
    rows.clear();
    list.Model.Clear();
    for (const auto& [player, status] : players) {
        const std::string key = prefix + player.Id.Value();
        auto& row = _controllersComponentContainer->RegistryComponent(
            key, std::make_shared<GuiControllerComponentSquadPlayerRow>(player));
        // The flags written here are created in the row's CustomInit, so the row has to be
        // registered first.
        row.SetInviteStatusInContainer(status);
        // Listeners subscribe once to the dialog's event and need not know when rows are replaced.
        Subscriptions().Redispatch(row.OnInvitePlayer, OnInvitePlayer);
        rows.insert_or_assign(player.Id, &row);
        // The view's entry uses the same key as the row's controller.
        list.Model.Add(key, row.Model().ComponentContainer.Value());
    }
}

void GuiControllerSquadInviteDialog::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("acceptButton").OnClick, OnAcceptClick);
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("declineButton").OnClick, OnDeclinedClick);
    _messageTextComponent = &model.Text("message");
    model.Text("acceptButtonText", Localization().GetTranslate("squad_invite_popup_accept_button"));
    _declineButtonTextComponent = &model.Text("declineButtonText");
    _progressComponent = &model.Float("timer");
}

void GuiControllerSquadInviteDialog::InitMessage(const std::string& playerNick) {
    // Only the name is escaped, and before the bold tags go around it; escaping the joined string
    // would show the tags as text.
    _messageTextComponent->Text.Set(
        Localization().GetTranslate("squad_invite_popup_message", "<b>" + EscapeRichText(playerNick) + "</b>"));
}

void GuiControllerSquadInviteDialog::StartCountdown(SquadInviteIncome inviteIncome) {
    // The routine starts out assuming the current second is already shown and writes the text only
    // when it changes. Without this call, an invitation with 12 seconds left would show no number
    // until 11. The invitation is moved away last, after both reads.
    ShowSeconds(RemainingSeconds(inviteIncome));
    _progressComponent->Value.Set(RemainingProgress(inviteIncome));
    Processes().Register(TimerProcess(std::move(inviteIncome)));
}

int GuiControllerSquadInviteDialog::RemainingSeconds(const SquadInviteIncome& invite) {
    return RoundToInt(static_cast<float>(invite.TimeTillExpire().TotalSeconds()));
}

float GuiControllerSquadInviteDialog::RemainingProgress(const SquadInviteIncome& invite) {
    const auto timeout = static_cast<float>(invite.ExpirationTimeout.TotalMilliseconds());
    // Guards the division below; an invitation without a timeout shows an empty bar.
    if (timeout == 0) {
        return 0;
    }
    // Both times are in milliseconds, so the bar moves smoothly within a second. With 7500 left of
    // 30000 it is 0.25; a negative remainder gives 0, and more time left than the timeout gives 1.
    const float share = static_cast<float>(invite.TimeTillExpire().TotalMilliseconds()) / timeout;
    return share < 0 ? 0 : std::min(share, 1.0F);
}

void GuiControllerSquadInviteDialog::ShowSeconds(int seconds) {
    _declineButtonTextComponent->Text.Set(Localization().GetTranslate("matchmaking_screen_waiting_time_text", seconds));
}

// The invitation is taken by value so that it lives in the coroutine's frame across the yields.
// The loop has no end of its own: past the expiry it keeps writing 0 to the bar until the process
// is stopped from outside.
Routine GuiControllerSquadInviteDialog::TimerProcess(SquadInviteIncome invite) {
    int shown = RemainingSeconds(invite);
    while (true) {
        _progressComponent->Value.Set(RemainingProgress(invite));
        // The bar is written every frame, the translated text only when the rounded second
        // changes.
        if (const int seconds = RemainingSeconds(invite); seconds != shown) {
            shown = seconds;
            ShowSeconds(seconds);
        }
        co_yield NextFrame;
    }
}

} // namespace Qel::Lumo::Client
