#pragma once

#include <memory>
#include <set>
#include <typeindex>

#include "client/core/state_machine.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"

namespace Qel::Lumo::Client {

class CurrenciesViewService;
class FactionViewService;
class HangarModel;
class IHangarViewService;
class IMetaCameraManager;
class ISceneReferencesManager;

/// The 3D hangar with the drop team of the current faction. Its screens are the states of a machine of its own,
/// made anew on each entry; the hangar model names the one to start in.
class HangarState final : public BaseLobbyState {
public:
    HangarState(ApplicationContainer& app, DiContainer& lobby);

    /// The shop, opened from the hangar.
    void ToShop(LobbyStateId shop);
    /// The machine of the hangar's screens; null while the hangar is not entered.
    Fsm* HangarMachine() const { return _fsm.get(); }

private:
    void CustomEnter() override;
    void CustomExit() override;

    void BuildSubMachine();
    template <class T>
    T& AddSubState();
    void RecreateDropTeam();

    HangarModel& _hangarModel;
    FactionViewService& _factionService;
    IHangarViewService& _hangarService;
    IMetaCameraManager& _lobbyCameraManager;
    IPlayerManagerHighLevel& _playerStateManager;
    ISceneReferencesManager& _sceneReferencesManager;
    CurrenciesViewService& _currenciesViewService;
    SubscribeAggregator _subscribeAggregator;
    std::unique_ptr<Fsm> _fsm;
    std::set<std::type_index> _subStates;
};

} // namespace Qel::Lumo::Client
