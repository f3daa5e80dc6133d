#pragma once

#include "client/support/battle_screens.h"

namespace Qel::Lumo::Client {

/// A new player's first way through the game: consent, the lobby, the hangar, a battle with bots, its results with
/// every tab, the level-up and reward screens, and back to the hangar; then a second start. Every step is a click on
/// what the player sees, made by `Press`, so that a test may click headless or through a real window.
class Road : public BattleScreens {
protected:
    Road();

    /// Clicks the object as a player would.
    virtual void Press(SceneObject& object);
    /// Waits until the view shows that object, and clicks it.
    void Press(std::string_view view, std::string_view path);

    /// The whole road and its checks. What the results said the battle gave is what the wallet and the faction's
    /// experience show in the hangar, and the second start finds the same player.
    void Travel();

private:
    /// What the reward and level-up screens showed on the way back to the hangar.
    struct Shown {
        int silver = 0;
        int rewardScreens = 0;
        std::vector<std::string> levelUps;
    };

    /// Skips and claims every reward and level-up screen, reading what each shows once skipped, until the hangar is
    /// shown with none left.
    [[nodiscard]] bool ClaimScreensUntilTheHangar(Shown& shown);
    int Silver();
};

} // namespace Qel::Lumo::Client
