/*
 * Registers the two "Show." commands, which take a screen service from the lobby's container when
 * run and keep its address, so that Dispose can close what was opened.
 */
#include "client/app/console/screens_cheats.h"

#include "client/lobby/flow/migrations_state.h"
#include "client/lobby/hangar/tokens_info.h"

namespace Qel::Lumo::Client {

ScreensCheats::ScreensCheats(SceneWorld& world, IManagerDevelopersConsole& developersConsole, DiContainer& lobby,
                             IProcessAggregatorsFactory& processes)
    : DeveloperConsoleContextBase(world), _developersConsole(developersConsole), _lobby(lobby),
      _processAggregator(processes.Create()) {
    _developersConsole.ActivateContext(*this);
}

void ScreensCheats::Activate() {
    RegistryCommand("Show.TokensInfo", "Show tokens info screen", [this] {
        _tokensInfo = &_lobby.Resolve<TokensInfoViewService>();
        _tokensInfo->ShowInfoPopUp();
    });
    RegistryCommand("Show.Migrations_v0_98", "Show tokens migrations screens for v0.98", [this] {
        _tokensMigration = &_lobby.Resolve<TokensMigrationViewService_v0_98>();
        _processAggregator->Register(_tokensMigration->ShowMigrationScreen(true));
    });
}

void ScreensCheats::Dispose() {
    if (std::exchange(_isDisposed, true)) {
        return;
    }
    // Routines are shut down first, so the migration routine is not left running on a screen that
    // is being closed. A null pointer below means that its command was not run and there is
    // nothing to close.
    _processAggregator->UnInit();
    if (_tokensMigration != nullptr) {
        _tokensMigration->Close();
    }
    if (_tokensInfo != nullptr) {
        _tokensInfo->ClosePopUp();
    }
    _developersConsole.DeactivateContext(*this);
}

} // namespace Qel::Lumo::Client
