#pragma once

#include "client/app/console/console_contexts.h"
#include "client/core/utils/lifetime_hooks.h"
#include "meta_engine/server/commands.h"
#include "shared/foundation/faction_type.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {

class IAuthFactorManager;
class IMetaTutorialController;
class IPlayerManagerHighLevel;
class IRewardScreensQueue;
class ITutorialLockedContentManager;

/// The lobby's commands: developer commands of the meta server, quests done at a stroke, the next battles' map and
/// mode, and previews of the reward screens. For as long as the lobby lasts.
class MetaDeveloperConsoleContext final : public DeveloperConsoleContextBase, public IDisposable {
public:
    static constexpr std::string_view Prefix = "Meta.";
    /// The feature tutorial step that "Meta.FinishFeatureTutor" marks completed.
    static constexpr const char* FeatureTutorialStep = "ft_s1_change_faction";

    struct Services {
        SceneWorld& world;
        IManagerDevelopersConsole& developersConsole;
        IAuthFactorManager& authFactorManager;
        ITutorialLockedContentManager& tutorialLockedContent;
        IMetaTutorialController& metaTutorialController;
        IPlayerManagerHighLevel& playerManager;
        IProcessAggregatorsFactory& processes;
        IRewardScreensQueue& rewardScreensQueue;
    };

    /// Activates itself.
    explicit MetaDeveloperConsoleContext(Services services);
    ~MetaDeveloperConsoleContext() override { Dispose(); }

    void Activate() override;
    void Dispose() override;

    bool IsCompletingQuests() const { return _completeAllQuestsProcess || _completeAndClaimAllQuestsProcess; }

private:
    void Execute(Engine::AnyCommand command);
    Routine GrantAndUnlockAll();
    Routine CompleteAllQuests();
    Routine CompleteAndClaimAllQuests();
    void SetGameMode(const std::string& gameModeName);
    void ShowFactionLevelUp(FactionType factionType, int level);
    void ShowAccountLevelUp(int level);
    void ShowManyRewards();

    Services _services;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    RoutineHandle _completeAllQuestsProcess;
    RoutineHandle _completeAndClaimAllQuestsProcess;
    bool _isDisposed = false;
};

} // namespace Qel::Lumo::Client
