#pragma once

#include "base/signal.h"
#include "client/meta/player_facade.h"

namespace Qel::Platform {
class Preferences;
}

namespace Qel::Lumo::Client {

class ManagerPlayerSettings;

/// Knows whether the player has finished the tutorial battle.
class ICoreTutorialController {
public:
    virtual ~ICoreTutorialController() = default;
    virtual bool IsCoreTutorialCompleted() = 0;
    virtual void MarkCoreTutorialAsCompleted() = 0;
};

/// The server's record holds. The device keeps one too, in case the server's was lost, until another player signs in.
class CoreTutorialController final : public ICoreTutorialController {
public:
    static constexpr const char* TutorialCompletedKey = "tutorialCompletedKey";
    static constexpr const char* CoreTutorialCompletedMarkOnMetaServer = "core.tutorial_completed";

    CoreTutorialController(IPlayerManagerHighLevel& playerManager, ManagerPlayerSettings& playerSettings,
                           Preferences& preferences);

    /// Sends the server a completion that only the device knows of, once for each player.
    bool IsCoreTutorialCompleted() override;
    void MarkCoreTutorialAsCompleted() override;

private:
    void MarkCoreTutorialAsCompletedOnMetaServer();
    void ClearTutorialCache();

    IPlayerManagerHighLevel& _playerManager;
    Preferences& _preferences;
    Subscription _playerChanged;
    bool _isSentToMetaServer = false;
};

} // namespace Qel::Lumo::Client
