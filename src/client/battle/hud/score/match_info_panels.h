#pragma once

#include "client/battle/hud/number_text.h"
#include "client/gui/binding/animator_model.h"
#include "client/gui/binding/controller_component.h"
#include "client/gui/binding/view_component.h"

namespace Qel::Lumo::Client {

class GuiControllerComponentBeaconsDashboard;

/// The players of one team, each with the number of robots left.
class GuiControllerComponentPlayerMechDashboard final
    : public GuiControllerComponentBase<ModelComponentDictionaryComponentsContainer> {
public:
    void CreateOrUpdatePlayer(int id, int mechCount);
    /// An unknown id is ignored.
    void RemovePlayer(int id);

private:
    std::map<int, ModelComponentInt*> _mechCounts;
};

/// What the top panels of the team modes share: the clock, the two scores and the two teams.
class GuiControllerMatchInfo : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// Shows the minutes within the hour and the whole seconds.
    void SetTime(float secondsToEnd);
    void SetVisible(bool isVisible) { _models->isVisible.Value.Set(isVisible); }
    void SetTimerVisible(bool isVisible) { _models->isTimerVisible.Value.Set(isVisible); }
    void SetBeaconHudRushVisible(bool isVisible) { _models->beaconRushHudVisible.Value.Set(isVisible); }
    void SetScores(int unionScore, int enemyScore);
    void CreateOrUpdatePlayer(int id, int mechCount, bool isUnion);
    void RemovePlayer(int id);

protected:
    void CustomInit() override;

private:
    struct Models {
        ModelsComponentContainer& all;
        ModelComponentText& timer = all.Text("timer", "00:00");
        ModelComponentBool& isVisible = all.Bool("isVisible");
        ModelComponentBool& isTimerVisible = all.Bool("isTimerVisible", true);
        ModelComponentBool& beaconRushHudVisible = all.Bool("beaconRushHudVisible");
        NumberText unionScore{all, "unionTeamHpScore", 0};
        NumberText enemyScore{all, "enemyTeamHpScore", 0};
    };

    std::optional<Models> _models;
    GuiControllerComponentPlayerMechDashboard* _unionPlayers = nullptr;
    GuiControllerComponentPlayerMechDashboard* _enemyPlayers = nullptr;
    int _shownSeconds = 0;
};

class GuiControllerTdmMatchInfo final : public GuiControllerMatchInfo {};

/// When the contest zone's countdown grows urgent, as the template has it.
struct BeaconsTopHudData final : ModelComponentBase {
    /// Seconds left.
    float animationStartTime = 0;
    /// The flag of the countdown's animator.
    std::string boolParameterName;
};

class BeaconsTopHudViewAsDataProvider final : public GuiViewComponentBase<BeaconsTopHudData> {
    void DescribeSettings(Fields& fields) override;
    void CustomInit() override;

    float _animationStartTime = 0;
    std::string _boolParameterName;
};

/// The top panel of the beacon modes: also the way to victory as bars, the beacons, and a contest zone's countdown.
class GuiControllerBeaconsMatchInfo final : public GuiControllerMatchInfo {
public:
    GuiControllerComponentBeaconsDashboard& BeaconsDashboard() const { return *_beaconsDashboard; }
    /// The bars stop at the maximum; the numbers do not.
    void SetTeamHp(int unionHp, int enemyHp, int maxHp);
    void SetContestZoneTimerMode(bool isEnabled) { _contestModeActive->Value.Set(isEnabled); }
    void SetSecondTimer(TimeSpan timeLeft);

private:
    void CustomInit() override;

    GuiControllerComponentBeaconsDashboard* _beaconsDashboard = nullptr;
    ModelComponentFloat* _unionBar = nullptr;
    ModelComponentFloat* _enemyBar = nullptr;
    ModelComponentBool* _contestModeActive = nullptr;
    std::shared_ptr<ModelComponentTimer> _secondTimer = std::make_shared<ModelComponentTimer>();
    BeaconsTopHudData* _data = nullptr;
};

} // namespace Qel::Lumo::Client
