#pragma once

#include "client/app/console/console_contexts.h"
#include "client/core/utils/lifetime_hooks.h"
#include "platform/services/di_container.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {

class TokensInfoViewService;
class TokensMigrationViewService_v0_98;

/// The lobby's commands that open screens out of turn. For as long as the lobby lasts.
class ScreensCheats final : public DeveloperConsoleContextBase, public IDisposable {
public:
    static constexpr std::string_view Prefix = "Show.";

    /// Activates itself. The screens' services come from the lobby's container once a command needs them.
    ScreensCheats(SceneWorld& world, IManagerDevelopersConsole& developersConsole, DiContainer& lobby,
                  IProcessAggregatorsFactory& processes);
    ~ScreensCheats() override { Dispose(); }

    void Activate() override;
    void Dispose() override;

private:
    IManagerDevelopersConsole& _developersConsole;
    DiContainer& _lobby;
    TokensInfoViewService* _tokensInfo = nullptr;
    TokensMigrationViewService_v0_98* _tokensMigration = nullptr;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    bool _isDisposed = false;
};

} // namespace Qel::Lumo::Client
