#include "client/app/console/screens_cheats.h"

#include "client/lobby/flow/migrations_state.h"
#include "client/lobby/hangar/tokens_info.h"

namespace Qel::Lumo::Client {

ScreensCheats::ScreensCheats(SceneWorld& world, IManagerDevelopersConsole& developersConsole,
                             TokensInfoViewService& tokensInfo, TokensMigrationViewService_v0_98& tokensMigration,
                             IProcessAggregatorsFactory& processes)
    : DeveloperConsoleContextBase(world), _developersConsole(developersConsole), _tokensInfo(tokensInfo),
      _tokensMigration(tokensMigration), _processAggregator(processes.Create()) {
    _developersConsole.ActivateContext(*this);
}

void ScreensCheats::Activate() {
    RegistryCommand("Show.TokensInfo", "Show tokens info screen", [this] { _tokensInfo.ShowInfoPopUp(); });
    RegistryCommand("Show.Migrations_v0_98", "Show tokens migrations screens for v0.98",
                    [this] { _processAggregator->Register(_tokensMigration.ShowMigrationScreen(true)); });
}

void ScreensCheats::Dispose() {
    if (std::exchange(_isDisposed, true)) {
        return;
    }
    _processAggregator->UnInit();
    _tokensMigration.Close();
    _tokensInfo.ClosePopUp();
    _developersConsole.DeactivateContext(*this);
}

} // namespace Qel::Lumo::Client
