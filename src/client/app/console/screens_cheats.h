#pragma once

#include "client/app/console/console_contexts.h"
#include "client/core/utils/lifetime_hooks.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {

class TokensInfoViewService;
class TokensMigrationViewService_v0_98;

/// The lobby's commands that open screens out of turn. For as long as the lobby lasts.
class ScreensCheats final : public DeveloperConsoleContextBase, public IDisposable {
public:
    static constexpr std::string_view Prefix = "Show.";

    /// Activates itself.
    ScreensCheats(SceneWorld& world, IManagerDevelopersConsole& developersConsole, TokensInfoViewService& tokensInfo,
                  TokensMigrationViewService_v0_98& tokensMigration, IProcessAggregatorsFactory& processes);
    ~ScreensCheats() override { Dispose(); }

    void Activate() override;
    void Dispose() override;

private:
    IManagerDevelopersConsole& _developersConsole;
    TokensInfoViewService& _tokensInfo;
    TokensMigrationViewService_v0_98& _tokensMigration;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    bool _isDisposed = false;
};

} // namespace Qel::Lumo::Client
