#pragma once

#include <string>

#include "platform/behaviour/behaviour_tree.h"
#include "shared/foundation/faction_type.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class ContentTypes;
class DiContainer;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

class ArmorySelectionService;
class ChangeNicknameController;
class GoToBattleRequirements;
class IBusReferences;
class IContentHighlightController;
class IGuiManager;
class ILocalizationManager;
class IMetaTutorialController;
class IPlayerManagerHighLevel;
class IRewardScreensQueue;
class ISocialNetworkManager;
class ITutorialLockedContentManager;
class ManagerPlayerSettings;
class MetaTutorialEventsAggregator;
class NarratorController;

using SharedFactionType = TreeVariable<FactionType>;

/// The one way by which the tutorial's tasks reach the client. The last six are empty where the container has no
/// such service: the battle's holds none of the lobby's, which is how a task tells the two apart.
class MetaTutorialActionsServiceLocator {
public:
    /// Throws without one of the first eight.
    explicit MetaTutorialActionsServiceLocator(DiContainer& container);

    IGuiManager& GUIManager;
    ILocalizationManager& Localization;
    ITutorialLockedContentManager& LockedContentManager;
    IContentHighlightController& HighlightController;
    MetaTutorialEventsAggregator& EventsAggregator;
    IPlayerManagerHighLevel& PlayerManager;
    ManagerPlayerSettings& ManagerPlayerSettings;
    NarratorController& Narrator;
    IRewardScreensQueue* RewardScreensQueue;
    Client::ArmorySelectionService* ArmorySelectionService;
    Client::ChangeNicknameController* ChangeNicknameController;
    Client::GoToBattleRequirements* GoToBattleRequirements;
    IBusReferences* References;
    ISocialNetworkManager* SocialNetworkManager;
};

/// What every task of the tutorial's trees starts with: the controller, the locator, and whether its tree is a
/// feature tutorial's.
class BaseMetaTutorialAction : public TreeTask {
protected:
    void OnStart() override;

    /// Throws when the tree has no such variable, or one of another type.
    template <class T>
    T* Get(const std::string& name) {
        if (!Tree().Variables().Contains(name)) {
            ThrowMissing(name);
        }
        return Tree().Variables().Get<T*>(name);
    }

    IMetaTutorialController* controller = nullptr;
    MetaTutorialActionsServiceLocator* locator = nullptr;
    bool IsFeatureTutorial = false;

private:
    [[noreturn]] static void ThrowMissing(const std::string& name);
};

/// Every task of the tutorial's trees, under its class name.
void AddMetaTutorialTasks(ContentTypes& types);

} // namespace Qel::Lumo::Client
