/*
 * Gathers the drop-team robots that are rented or carry rented weapons, shows them on a screen,
 * and turns the screen's clicks into lobby state changes. CustomEnter builds the list once from
 * the player state, then subscribes the handlers. The remove button starts a routine that waits
 * for the command to end and then goes to the hangar. CustomExit undoes the visit: it closes the
 * screen, drops the handlers and ends the processes.
 */
#include "client/lobby/flow/hangar_rebuild_state.h"

#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/shops/hangar_rebuild.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/meta/player_queries.h"
#include "client/screens/currencies.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

HangarRebuildState::HangarRebuildState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _currenciesViewService(lobby.Resolve<CurrenciesViewService>()) {}

// Every faction's drop team is listed, not only the current one's.
void HangarRebuildState::CustomEnter() {
    _screen = GuiManagerCompanion::CreateScreen<GuiControllerHangarRebuildScreen>(App().GuiManager(),
                                                                                  GuiMap::HangarRebuildScreen);
    // Held in a local for the whole loop, since the drop teams and slots below are walked by
    // reference.
    const SharedPlayer player = _playerManager.SharedPlayerState();
    for (const Model::PlayerDropTeam& dropTeam : player->DropTeams.All()) {
        for (const Model::PlayerDropTeamSlot& slot : dropTeam.Slots) {
            const Maybe<Model::ItemId> characterId = slot.TryGetEquipment();
            // An empty slot has no robot to look up, so it is passed over before GetCharacter
            // needs an id.
            if (!characterId) {
                continue;
            }
            const Model::Character character = player->Characters.GetCharacter(*characterId);
            std::vector<Model::Weapon> rentedWeapons;
            for (const Model::CharacterWeaponRef& reference : character.GetEquippedWeapons()) {
                const Model::Weapon weapon = player->Weapons.GetWeapon(reference.WeaponId);
                if (Model::RentableItemMixin::IsRented(weapon)) {
                    rentedWeapons.push_back(weapon);
                }
            }
            // Either reason is enough. A robot the player owns with one rented weapon out of two
            // is added with a list of one; a rented robot with two owned weapons is added with an
            // empty list.
            if (!rentedWeapons.empty() || Model::RentableItemMixin::IsRented(character)) {
                _screen->AddCharacter(character, rentedWeapons);
            }
        }
    }

    _subscribeAggregator.ListenEvent(_screen->OnBackClick, [this] { ChangeState(LobbyStateId::MainScreenState); });
    _subscribeAggregator.ListenEvent(_screen->OnToHangarClick, [this] { ChangeState(LobbyStateId::HangarState); });
    _subscribeAggregator.ListenEvent(_screen->OnBuySubscriptionClick, [this] {
        ChangeState(LobbyStateId::SubscriptionsShopState, ShopOpenerInfo::HangarRebuild());
    });
    _subscribeAggregator.ListenEvent(_screen->OnRemoveLockedContentClick, [this] { HandleRemoveLockedContent(); });

    _currenciesViewService.Show({.ShowAddButton = true, .ShowSettingsButton = false});
    _subscribeAggregator.ListenEvent(
        _currenciesViewService.OnAddCurrenciesClicked, [this](const GameEventSimpleArg<Engine::Currency>& currency) {
            ChangeState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(currency.Value));
        });
}

void HangarRebuildState::HandleRemoveLockedContent() {
    // The handle doubles as a busy flag: a second click while the removal is still running starts
    // nothing.
    if (!_removeLockedContentProcess) {
        _removeLockedContentProcess = Processes().Register(RemoveLockedContentProcess());
    }
}

// A refused command was shown by the facade; the hangar shows whatever the player holds now.
Routine HangarRebuildState::RemoveLockedContentProcess() {
    co_yield WaitWithRoutine(
        PlayerManagerExtensions::RemoveAllRentedItemsWithThrobber(_playerManager, App().GuiManager()));
    _removeLockedContentProcess = nullptr;
    ChangeState(LobbyStateId::HangarState);
}

void HangarRebuildState::CustomExit() {
    if (_screen) {
        // The member is emptied before Close runs, so Screen() already returns null during the
        // closing.
        std::exchange(_screen, nullptr)->Close();
    }
    // The handlers capture this, and the currencies service is shared with other lobby states, so
    // a handler left subscribed would still react to its clicks after this state is left.
    _subscribeAggregator.Unsubscribe();
    _currenciesViewService.Close();
    Processes().UnInit();
    // The same state object can be entered again; a handle left set would make
    // HandleRemoveLockedContent ignore the button on the next visit.
    _removeLockedContentProcess = nullptr;
}

} // namespace Qel::Lumo::Client
