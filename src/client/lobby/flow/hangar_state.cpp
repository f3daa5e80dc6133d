/*
 * Sets up the hangar scene on entry and runs its screens in a nested state machine. CustomEnter
 * may first turn aside to the faction unlock state; otherwise it creates the drop team, activates
 * the camera, builds the nested machine and shows the currencies bar. Some sub-states raise
 * request events, which handlers here turn into lobby state changes or moves inside the nested
 * machine. HangarModel carries the wanted start screen in and the selected slot between screens.
 * CustomExit stops the machine, drops the handlers and switches the scene objects off.
 */
#include "client/lobby/flow/hangar_state.h"

#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/hangar_armory_state.h"
#include "client/lobby/flow/hangar_change_character_state.h"
#include "client/lobby/flow/hangar_change_weapon_state.h"
#include "client/lobby/flow/hangar_drop_team_overview_state.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/hangar_overview_selected_character_state.h"
#include "client/lobby/flow/main_screen_state.h"
#include "client/lobby/flow/upgrade_item_states.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/meta/player_queries.h"
#include "client/scene/camera_manager.h"
#include "client/screens/currencies.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

HangarState::HangarState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _hangarModel(lobby.Resolve<HangarModel>()),
      _factionService(lobby.Resolve<FactionViewService>()), _hangarService(lobby.Resolve<IHangarViewService>()),
      _lobbyCameraManager(lobby.Resolve<IMetaCameraManager>()),
      _playerStateManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _sceneReferencesManager(lobby.Resolve<ISceneReferencesManager>()),
      _currenciesViewService(lobby.Resolve<CurrenciesViewService>()) {}

void HangarState::ToShop(LobbyStateId shop) {
    // Asked first because LobbyFsm::TypeOf throws for an id that is not registered; without the
    // shop the request is dropped.
    if (LobbyMachine().Has(shop)) {
        ChangeState(shop, ShopOpenerInfo::Hangar());
    }
}

void HangarState::CustomEnter() {
    // Comes before the calls to HangarSceneReference below, which read what this manager holds.
    _sceneReferencesManager.Rebuild();
    if (PlayerManagerFactionExtensions::CanUnlockNewFaction(_playerStateManager) &&
        LobbyMachine().Has(LobbyStateId::FactionUnlockState)) {
        ChangeState(LobbyStateId::FactionUnlockState);
        // Nothing below may run once the lobby has been sent to another state, so this visit
        // creates no drop team, nested machine or subscriptions.
        return;
    }
    RecreateDropTeam();
    if (HangarSceneReferences* references = _sceneReferencesManager.HangarSceneReference();
        references != nullptr && references->virtualCamera) {
        _lobbyCameraManager.Camera().ActivateVirtualCamCamera(*references->virtualCamera, true);
    }
    BuildSubMachine();
    // Must follow BuildSubMachine, which reads InitialState to pick the first screen. Clearing it
    // makes the request count for one entry.
    _hangarModel.ClearInitialState();

    const bool shop = LobbyMachine().Has(LobbyStateId::CurrencyShopState);
    _currenciesViewService.Show({.ShowAddButton = shop, .ShowSettingsButton = false});
    _subscribeAggregator.ListenEvent(
        _currenciesViewService.OnAddCurrenciesClicked, [this](const GameEventSimpleArg<Engine::Currency>& currency) {
            if (LobbyMachine().Has(LobbyStateId::CurrencyShopState)) {
                ChangeState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(currency.Value));
            }
        });
    if (HangarSceneReferences* references = _sceneReferencesManager.HangarSceneReference()) {
        references->ChangeActiveSceneObjects(true);
    }
}

void HangarState::RecreateDropTeam() {
    // The faction is read at the time of the call, so a faction change has to be in effect before
    // OnChangeFactionRequest leads here.
    _hangarService.CreateDropTeam(_playerStateManager.PlayerState(), _factionService.CurrentFaction().Value());
}

template <class T>
T& HangarState::AddSubState() {
    auto state = std::make_shared<T>(App(), Lobby());
    // Remembered beside the machine so that BuildSubMachine can test whether the type named by
    // InitialState is registered.
    _subStates.insert(typeid(T));
    return _fsm->RegistryState(std::move(state));
}

void HangarState::BuildSubMachine() {
    _fsm = std::make_unique<Fsm>();
    _subStates.clear();
    // Emptied until both upgrade states are registered below, so the model does not name them
    // while the machine is only partly built.
    _hangarModel.UpgradeStates = {};
    // The other hangar screens join this machine, in the order of their registration, as they are built.
    auto& changeCharacter = AddSubState<HangarChangeCharacterState>();
    AddSubState<HangarOverviewSelectedCharacterState>();
    AddSubState<HangarCharactersArmoryState>();
    AddSubState<HangarWeaponArmoryState>();
    AddSubState<UpgradeCharacterState>();
    AddSubState<UpgradeWeaponState>();
    // The addresses stay valid for the whole program, because type_info objects have static
    // storage duration.
    _hangarModel.UpgradeStates = {&typeid(UpgradeCharacterState), &typeid(UpgradeWeaponState)};
    auto& changeWeapon = AddSubState<HangarChangeWeaponState>();
    auto& overview = AddSubState<HangarDropTeamOverviewState>();
    // Loops over the addresses of two events, not states, so that both screens share one handler.
    for (auto* state : {&changeCharacter.OnToSubscriptionShopRequest, &changeWeapon.OnToSubscriptionShopRequest}) {
        _subscribeAggregator.ListenEvent(*state, [this] { ToShop(LobbyStateId::SubscriptionsShopState); });
    }
    for (auto* state : {&changeCharacter.OnToCurrencyShopRequest, &changeWeapon.OnToCurrencyShopRequest}) {
        _subscribeAggregator.ListenEvent(*state, [this] { ToShop(LobbyStateId::CurrencyShopState); });
    }
    _subscribeAggregator.ListenEvent(overview.OnChangeFactionRequest, [this] { RecreateDropTeam(); });
    _subscribeAggregator.ListenEvent(overview.OnToStateRequest, [this](const GameEventSimpleArg<LobbyStateId>& id) {
        if (LobbyMachine().Has(id.Value)) {
            ChangeState(id.Value);
        }
    });
    _subscribeAggregator.ListenEvent(overview.OnToHangarArmoryRequest,
                                     [this](const GameEventSimpleArg<Model::SlotNumber>& slot) {
                                         // The slot is stored in the shared model before the
                                         // switch, so it is already set when the armory is
                                         // entered.
                                         _hangarModel.ChangeSelectedCharacterSlot(slot.Value);
                                         _fsm->ToState<HangarCharactersArmoryState>();
                                     });

    // A null or unregistered type falls back to the drop team overview. With InitialState at
    // UpgradeWeaponState, for example, the set contains it and the hangar opens there.
    if (_hangarModel.InitialState != nullptr && _subStates.contains(*_hangarModel.InitialState)) {
        _fsm->ToState(*_hangarModel.InitialState);
    } else {
        _fsm->ToState<HangarDropTeamOverviewState>();
    }
}

void HangarState::CustomExit() {
    _currenciesViewService.Close();
    Processes().UnInit();
    // Null if the first entry turned aside to the faction unlock state before BuildSubMachine ran.
    if (_fsm) {
        _fsm->Stop();
    }
    _subscribeAggregator.Unsubscribe();
    ShowMainScreenView(App().World(), _lobbyCameraManager);
    if (HangarSceneReferences* references = _sceneReferencesManager.HangarSceneReference()) {
        references->ChangeActiveSceneObjects(false);
    }
}

} // namespace Qel::Lumo::Client
