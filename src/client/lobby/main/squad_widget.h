#pragma once

#include <vector>

#include "client/gui/binding/controller_component.h"
#include "meta_engine/model/ids.h"
#include "shared/matchmaking/squads/squad.h"

namespace Qel::Lumo::Client {

class IPlayerIconProvider;

/// The squad as a row of member cards, then empty cards with an invite button up to the squad's size. It only raises
/// the player's intents; the lobby's squad flow acts on them. Its relays are subscribed through its owner's
/// aggregator, so they end with the owner's subscriptions.
class GuiControllerSquadWidget final : public GuiControllerSubComponent {
public:
    GuiControllerSquadWidget(IPlayerIconProvider& iconProvider, SubscribeAggregator& subscribeAggregator)
        : _iconProvider(iconProvider), _subscribeAggregator(subscribeAggregator) {}

    /// Cards "0", "1", ... in the order of `members`; exactly `maxMembersCount` of them, or as many as there are
    /// members when there are more. The leader may kick everybody but itself.
    void SetSquadInfo(const std::vector<Shared::SquadMember>& members, int maxMembersCount,
                      const Engine::PlayerId& leaderId, const Engine::PlayerId& currentPlayer);
    /// A view-only widget offers neither actions nor the leave button.
    void SetViewOnlyState(bool isViewOnly);
    void SetSquadActionsAvailability(bool isAvailable) { _isSquadActionsAvailable->Value.Set(isAvailable); }
    void SetFriendsOnline(int count);
    void SetVisible(bool isVisible) { _visible->Value.Set(isVisible); }
    void SetHighlight(bool isHighlighted) { _isHighlighted->Value.Set(isHighlighted); }

    GameEvent<> OnInvitePlayerClicked;
    GameEvent<GameEventSimpleArg<Engine::PlayerId>> OnKickPlayerClicked;
    GameEvent<> OnLeaveSquadClicked;

private:
    void CustomInit() override;
    ModelsComponentContainer& GetOrAddContainer(int index);
    void FillMemberCard(ModelsComponentContainer& card, const Shared::SquadMember& member, bool isLeader,
                        bool canBeKicked);
    static void MakeEmptyCard(ModelsComponentContainer& card);

    IPlayerIconProvider& _iconProvider;
    SubscribeAggregator& _subscribeAggregator;
    ModelComponentDictionaryComponentsContainer* _playersContainer = nullptr;
    ModelComponentText* _playersOnlineComponent = nullptr;
    ModelComponentBool* _hasLeaveButtonComponent = nullptr;
    ModelComponentBool* _hasFriendsOnlineComponent = nullptr;
    ModelComponentBool* _isSquadActionsAvailable = nullptr;
    ModelComponentBool* _visible = nullptr;
    ModelComponentBool* _isHighlighted = nullptr;
};

} // namespace Qel::Lumo::Client
