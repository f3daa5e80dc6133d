/*
 * Shows a squad as cards in a dictionary keyed by position and turns clicks on them into events.
 * SetSquadInfo walks the positions, filling cards for members, blanking the free ones and removing
 * the surplus. Cards are reused between calls, so a card can pass from one member to another, and
 * whatever belongs to the former member has to be reset. CustomInit registers the models that the
 * setters write through, so it comes first.
 */
#include "client/lobby/main/squad_widget.h"

#include "client/gui/registry/player_icon_provider.h"
#include "client/lobby/main/main_screen.h"

namespace Qel::Lumo::Client {

void GuiControllerSquadWidget::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _visible = &model.Bool("visible");
    _playersContainer = &model.Container("playersContainer");
    _playersOnlineComponent = &model.Text("playersOnline");
    _hasFriendsOnlineComponent = &model.Bool("hasFriendsOnline");
    _hasLeaveButtonComponent = &model.Bool("hasLeaveButton");
    _isSquadActionsAvailable = &model.Bool("isSquadActionsAvailable", true);
    _isHighlighted = &model.Bool("isHighlighted");
    _subscribeAggregator.Redispatch(model.Clicked("leaveSquadButton").OnEvent, OnLeaveSquadClicked);
}

void GuiControllerSquadWidget::SetSquadInfo(const std::vector<Shared::SquadMember>& members, int maxMembersCount,
                                            const Engine::PlayerId& leaderId, const Engine::PlayerId& currentPlayer) {
    const bool leaderIsMe = currentPlayer == leaderId;
    int index = 0;
    for (const Shared::SquadMember& member : members) {
        // Only a leader sees kick buttons, and not on the own card: if A leads A and B, A can kick
        // B, while B can kick nobody.
        FillMemberCard(GetOrAddContainer(index), member, member.PlayerId() == leaderId,
                       leaderIsMe && member.PlayerId() != currentPlayer);
        ++index;
    }
    // Here the index still equals the number of members; the next loop raises it. A squad of one
    // has nothing to leave.
    _hasLeaveButtonComponent->Value.Set(index > 1);
    for (; index < maxMembersCount; ++index) {
        MakeEmptyCard(GetOrAddContainer(index));
    }
    // The index is now the larger of the member count and the maximum. If the maximum drops from 4
    // to 3 with two members, card "3" goes. The keys parse as numbers because GetOrAddContainer
    // makes them from positions.
    for (const std::string& key : _playersContainer->Model.Keys()) {
        if (std::stoi(key) >= index) {
            _playersContainer->Model.Remove(key);
        }
    }
}

void GuiControllerSquadWidget::SetViewOnlyState(bool isViewOnly) {
    SetSquadActionsAvailability(!isViewOnly);
    // SetSquadInfo writes this flag too, so whichever of the two runs last decides.
    _hasLeaveButtonComponent->Value.Set(!isViewOnly);
}

void GuiControllerSquadWidget::SetFriendsOnline(int count) {
    _hasFriendsOnlineComponent->Value.Set(count > 0);
    _playersOnlineComponent->Text.Set(std::to_string(count));
}

ModelsComponentContainer& GuiControllerSquadWidget::GetOrAddContainer(int index) {
    const std::string key = std::to_string(index);
    if (const Maybe<SharedModels> card = _playersContainer->Model.TryGetValue(key)) {
        return **card;
    }
    const SharedModels card = ModelComponentDictionaryComponentsContainer::NewItem();
    card->Text("nicknameLetter");
    card->Color("icon");
    card->Text("nicknameTooltip");
    card->Bool("isLeader");
    card->Bool("isReadyToBattle");
    card->Bool("canBeKicked");
    card->Bool("hasPlayer");
    card->Clicked("kickPlayerButton");
    // Relayed once, when the card is created. Doing it on reuse as well would raise the event
    // several times for one click.
    _subscribeAggregator.Redispatch(card->Clicked("inviteButton").OnEvent, OnInvitePlayerClicked);
    _playersContainer->Model.Add(key, card);
    return *card;
}

void GuiControllerSquadWidget::FillMemberCard(ModelsComponentContainer& card, const Shared::SquadMember& member,
                                              bool isLeader, bool canBeKicked) {
    const std::string& name = member.PlayerName();
    card.Get<ModelComponentText>("nicknameLetter").Text.Set(MainScreenExtensions::FirstLetter(name));
    card.Get<ModelComponentColor>("icon").Value.Set(_iconProvider.GetByNick(name));
    card.Get<ModelComponentText>("nicknameTooltip").Text.Set(name);
    card.Get<ModelComponentBool>("isLeader").Value.Set(isLeader);
    card.Get<ModelComponentBool>("isReadyToBattle").Value.Set(member.IsReadyToBattle());
    card.Get<ModelComponentBool>("hasPlayer").Value.Set(true);
    card.Get<ModelComponentBool>("canBeKicked").Value.Set(canBeKicked);
    auto& kick = card.Get<ModelComponentClicked>("kickPlayerButton").OnEvent;
    // The card may have shown another member before. Without this, one click would also raise a
    // kick for that earlier id.
    kick.Clear();
    if (canBeKicked) {
        // The id is captured by value, since the member belongs to the caller's list and may be
        // gone by the time of the click.
        _subscribeAggregator.ListenEvent(kick, [this, id = member.PlayerId()] {
            OnKickPlayerClicked.Dispatch(this, GameEventSimpleArg<Engine::PlayerId>{id});
        });
    }
}

// Only the player flag and the kick handler are reset. The name, icon and leader mark keep their
// old values, so they mean something only while hasPlayer is true.
void GuiControllerSquadWidget::MakeEmptyCard(ModelsComponentContainer& card) {
    card.Get<ModelComponentBool>("hasPlayer").Value.Set(false);
    card.Get<ModelComponentClicked>("kickPlayerButton").OnEvent.Clear();
}

} // namespace Qel::Lumo::Client
