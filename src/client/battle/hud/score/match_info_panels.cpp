/*
 * Fills the top panels of the team modes by writing into view model components. The base panel's
 * CustomInit creates the shared components and both player lists, and its setters need that to
 * have run. The beacon panel builds on this: it reuses the base timer under a second name and adds
 * bars, a dashboard and a second countdown, whose urgency threshold comes from a data provider in
 * the view.
 */
#include "client/battle/hud/score/match_info_panels.h"

#include "client/battle/hud/beacons_dashboard.h"

namespace Qel::Lumo::Client {

void GuiControllerComponentPlayerMechDashboard::CreateOrUpdatePlayer(int id, int mechCount) {
    // A known player's number is changed in place, so the dictionary does not get a second entry
    // under the same key.
    if (const auto known = _mechCounts.find(id); known != _mechCounts.end()) {
        known->second->Value.Set(mechCount);
        return;
    }
    const auto entry = std::make_shared<ModelsComponentContainer>();
    // This raw pointer leads into the entry, which outlives the call only through the dictionary.
    // RemovePlayer therefore drops both together.
    _mechCounts[id] = &entry->Int("mechCount", mechCount);
    Model().Model.Add(ToText(id), entry);
}

void GuiControllerComponentPlayerMechDashboard::RemovePlayer(int id) {
    _mechCounts.erase(id);
    Model().Model.Remove(ToText(id));
}

void GuiControllerMatchInfo::CustomInit() {
    auto& components = CreateDefaultInnerController();
    _unionPlayers = &components.Registry<GuiControllerComponentPlayerMechDashboard>("mechUnionPlayerStatusBoard");
    _enemyPlayers = &components.Registry<GuiControllerComponentPlayerMechDashboard>("mechEnemyPlayerStatusBoard");
    // Registered here so that SetSecondTimer can fetch it by name later.
    ViewModel().Registry<GuiModelComponentAnimator>("timerAnimator");
    _models.emplace(ViewModel());
}

void GuiControllerMatchInfo::SetTime(float secondsToEnd) {
    const int seconds = SaturatingCast(secondsToEnd);
    // The text is rebuilt only when the whole second changes. The remembered value starts at 0,
    // matching the initial text "00:00". For 3725 seconds the result is 3725 / 60 % 60 = 2 and
    // 3725 % 60 = 5, so "02:05".
    if (std::exchange(_shownSeconds, seconds) != seconds) {
        _models->timer.Text.Set(Format("{0:00}:{1:00}", seconds / 60 % 60, seconds % 60));
    }
}

void GuiControllerMatchInfo::SetScores(int unionScore, int enemyScore) {
    _models->unionScore.Show(unionScore);
    _models->enemyScore.Show(enemyScore);
}

void GuiControllerMatchInfo::CreateOrUpdatePlayer(int id, int mechCount, bool isUnion) {
    (isUnion ? _unionPlayers : _enemyPlayers)->CreateOrUpdatePlayer(id, mechCount);
}

void GuiControllerMatchInfo::RemovePlayer(int id) {
    // The caller does not say which team the id belonged to, so both lists are asked; the one that
    // lacks it ignores the call.
    _unionPlayers->RemovePlayer(id);
    _enemyPlayers->RemovePlayer(id);
}

void BeaconsTopHudViewAsDataProvider::DescribeSettings(Fields& fields) {
    fields("animationStartTime", _animationStartTime);
    fields.Required("boolParameterName", _boolParameterName);
}

void BeaconsTopHudViewAsDataProvider::CustomInit() {
    Model().animationStartTime = _animationStartTime;
    Model().boolParameterName = _boolParameterName;
}

void GuiControllerBeaconsMatchInfo::CustomInit() {
    // Has to run first, because it creates the "timer" component that is looked up below.
    GuiControllerMatchInfo::CustomInit();
    ModelsComponentContainer& model = ViewModel();
    model.RegistryComponent("timer1", model.ComponentsModels["timer"]);
    // One timer object under two names, so a single Set in SetSecondTimer serves both.
    model.RegistryComponent("timer2", _secondTimer);
    model.RegistryComponent("zocTimer", _secondTimer);
    _contestModeActive = &model.Bool("contestModeActive");
    _unionBar = &model.Float("unionTeamHpBar");
    _enemyBar = &model.Float("enemyTeamHpBar");
    _data = &model.Registry<BeaconsTopHudData>("dataProvider");
    _beaconsDashboard = &CreateDefaultInnerController().Registry<GuiControllerComponentBeaconsDashboard>("beacons");
}

void GuiControllerBeaconsMatchInfo::SetTeamHp(int unionHp, int enemyHp, int maxHp) {
    SetScores(unionHp, enemyHp);
    // The bar shows the share of the maximum: 30 of 120 gives 0.25.
    _unionBar->Value.Set(InverseLerp(0, static_cast<float>(maxHp), static_cast<float>(unionHp)));
    _enemyBar->Value.Set(InverseLerp(0, static_cast<float>(maxHp), static_cast<float>(enemyHp)));
}

void GuiControllerBeaconsMatchInfo::SetSecondTimer(TimeSpan timeLeft) {
    if (timeLeft == _secondTimer->Value.Value()) {
        return;
    }
    _secondTimer->Value.Set(timeLeft);
    // The flag turns true once the time left is at or below the threshold: with a threshold of 10,
    // 12 seconds give false and 9.5 give true. A threshold left at 0 raises it only when the time
    // is up.
    ViewModel()
        .Get<GuiModelComponentAnimator>("timerAnimator")
        .SetBool.Dispatch(this, {std::make_shared<AnimateArgs>(), _data->boolParameterName,
                                 timeLeft.TotalSeconds() <= _data->animationStartTime});
}

} // namespace Qel::Lumo::Client
