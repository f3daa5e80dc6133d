/*
 * Turns the contest zone's state on the server into a panel driven by an animator. On an update
 * with all its data at hand, the system computes the countdown, the slider or the final scores
 * from the local team's point of view and hands them to the controller. The controller writes them
 * into the model's observable properties, and the model's listeners pass them on as animator
 * triggers, animator floats and texts. The controller listens to the same state property for its
 * sounds. The slider takes a detour through a tween, which has to be killed before the model goes
 * away.
 */
#include "client/battle/hud/score/contest_zone_hud.h"

#include <cmath>

#include "base/exceptions.h"
#include "base/format.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/scene/hud_queries.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/animation/tweens.h"
#include "platform/scene/scene_world.h"
#include "shared/rules/zone_components.h"
#include "shared/services/sound_service.h"
#include "shared/services/time_components.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Client {
namespace {

using ContestState = ContestZoneHudModel::ContestState;
using ZoneState = ContestZoneStateComponent::ZoneState;

// Initial has no trigger: it is the value the model starts with, and asking for its trigger
// throws, as does a value outside the enum.
const char* TriggerOf(ContestState state) {
    switch (state) {
    case ContestState::Activating:
        return "activating";
    case ContestState::Contest:
        return "contest";
    case ContestState::Win:
        return "win";
    case ContestState::Lose:
        return "lose";
    case ContestState::Draw:
        return "draw";
    case ContestState::Initial:
        break;
    }
    throw ArgumentOutOfRangeException(Format("state: {0}", static_cast<int>(state)));
}

// A team without an entry counts as 0. The lookup uses find because the component is const, and so
// that reading never adds an entry.
int ScoreOf(const ContestZoneScoreComponent& score, Team team) {
    const auto found = score.score.find(team);
    return found != score.score.end() ? found->second : 0;
}

int CountOf(const ContestZoneScoreComponent& score, Team team) {
    const auto found = score.playerCount.find(team);
    return found != score.playerCount.end() ? found->second : 0;
}

} // namespace

// Wires the properties to the view. A slider position travels in two hops: SliderPos starts a
// tween, the tween writes _smoothSliderPos, and that property's listener sends the float to the
// animator. The listeners capture this, so Term has to unsubscribe them before the model is
// destroyed.
ContestZoneHudModel::ContestZoneHudModel(ModelsComponentContainer& viewModel, Tweens& tweens)
    : SecondsTillStart(viewModel.Text("activatingText")),
      _animator(viewModel.Registry<GuiModelComponentAnimator>("animator")), _leftCounter(viewModel.Text("leftCounter")),
      _rightCounter(viewModel.Text("rightCounter")), _tweens(tweens) {
    _subscriptions.ListenEvent(State.OnValueChanged, [this](const auto& args) { OnStateChanged(args.Value); });
    _subscriptions.ListenEvent(SliderPos.OnValueChanged, [this](const auto& args) { OnSliderPosChanged(args.Value); });
    _subscriptions.ListenEvent(_smoothSliderPos.OnValueChanged,
                               [this](const auto& args) { SetFloat("slider", args.Value); });
    // The sign and the direction go straight to the animator, without the smoothing the position
    // gets.
    _subscriptions.ListenEvent(SliderSign.OnValueChanged,
                               [this](const auto& args) { SetFloat("sliderSign", args.Value); });
    _subscriptions.ListenEvent(SliderMoveDir.OnValueChanged,
                               [this](const auto& args) { SetFloat("sliderMoveDir", args.Value); });
    // The count starts at -1, which no real count equals, so even a first count of 0 differs from
    // it and reaches the text.
    _subscriptions.ListenEvent(FriendlyPlayerCount.OnValueChanged, [this](const auto& args) {
        _leftCounter.Text.Set(std::to_string(args.Value));
        SetFloat("friendlyCounterIsZero", args.Value != 0 ? 1.0F : 0.0F);
        SetTrigger("friendlyCounterChanged");
    });
    _subscriptions.ListenEvent(EnemyPlayerCount.OnValueChanged, [this](const auto& args) {
        _rightCounter.Text.Set(std::to_string(args.Value));
        SetFloat("enemyCounterIsZero", args.Value != 0 ? 1.0F : 0.0F);
        SetTrigger("enemyCounterChanged");
    });
    SetTrigger("init");
}

void ContestZoneHudModel::SetTrigger(const std::string& trigger) {
    // One AnimateArgs object, made with the model, is shared by all the dispatches of triggers and
    // floats.
    _animator.SetTrigger.Dispatch(this, {_animateArgs, trigger});
}

void ContestZoneHudModel::SetFloat(const std::string& name, float value) {
    _animator.SetFloat.Dispatch(this, {_animateArgs, name, value});
}

void ContestZoneHudModel::OnStateChanged(ContestState state) {
    // A new contest begins with the slider in the middle. The reset comes before the trigger, so
    // the contest animation does not start from the place where the last glide stopped.
    if (state == ContestState::Contest) {
        ResetSlider();
    }
    SetTrigger(TriggerOf(state));
}

// Restarts the glide from where the slider is now, not from the previous target, so a target that
// changes halfway causes no jump. Dividing the distance by the speed keeps the pace constant: from
// 0.5 to 0.3 is 0.2 / 0.1 = 2 seconds.
void ContestZoneHudModel::OnSliderPosChanged(float position) {
    // Without this, the old tween and the new one would both write _smoothSliderPos and pull it
    // towards different targets.
    if (Tween* running = _sliderTween.Get()) {
        running->Kill();
    }
    const float from = _smoothSliderPos.Value();
    _sliderTween = _tweens.Float(nullptr, from, position, std::abs(from - position) / SliderSpeed,
                                 [this](float value) { _smoothSliderPos.Set(value); });
}

// The running tween has to die first, or its next step would overwrite the middle position set
// here.
void ContestZoneHudModel::ResetSlider() {
    if (Tween* running = _sliderTween.Get()) {
        running->Kill();
    }
    _smoothSliderPos.Set(InitialSliderPos);
    // Sent directly too, so that the animator gets the middle position without relying on the
    // property's listener.
    SetFloat("slider", InitialSliderPos);
}

// Has to run before the model is destroyed: both the listeners and the tween's callback hold a
// bare this pointer.
void ContestZoneHudModel::Term() {
    _subscriptions.Unsubscribe();
    if (Tween* running = _sliderTween.Get()) {
        running->Kill();
    }
}

void GuiControllerContestZoneHud::Inject(DiContainer& container) {
    // The container has to supply a SceneWorld, since the pointer is used right after Fill with no
    // check.
    SceneWorld* world = nullptr;
    container.Fill(_sound, world);
    _tweens = &world->Get<Tweens>();
}

void GuiControllerContestZoneHud::CustomInit() {
    GuiControllerShooterBase<ModelsComponentContainer>::CustomInit();
    _model = std::make_unique<ContestZoneHudModel>(ViewModel(), *_tweens);
    // Activating and Draw fall to the default branch and stay silent.
    Subscriptions().ListenEvent(_model->State.OnValueChanged, [this](const auto& args) {
        switch (args.Value) {
        case ContestState::Contest:
            _sound->SendUISoundEvent(UISoundEventTypes::ZoneOfContestActivation);
            break;
        case ContestState::Win:
            _sound->SendUISoundEvent(UISoundEventTypes::ZoneOfContestWin);
            break;
        case ContestState::Lose:
            _sound->SendUISoundEvent(UISoundEventTypes::ZoneOfContestLose);
            break;
        default:
            break;
        }
    });
}

void GuiControllerContestZoneHud::CustomUninit() {
    // CustomInit may not have made a model, hence the check. Term comes before the reset because
    // it needs the live model to cut off its callbacks.
    if (_model) {
        _model->Term();
    }
    _model.reset();
    GuiControllerShooterBase<ModelsComponentContainer>::CustomUninit();
}

void GuiControllerContestZoneHud::UpdateActivatingState(float secondsTillStart) {
    // The text is set before the state, so the number is in place when the activating trigger
    // plays. With 2.1 seconds left it reads 3, with 0.4 it reads 1.
    _model->SecondsTillStart.Text.Set(std::to_string(static_cast<int>(std::ceil(secondsTillStart))));
    _model->State.Set(ContestState::Activating);
}

void GuiControllerContestZoneHud::UpdateContestState(int friendlyPlayers, int enemyPlayers, float sliderPos,
                                                     float sliderSign, float sliderMoveDir) {
    // The state has to come first. Entering Contest kills the slider's tween and recentres it, so
    // a position set earlier would lose the glide it had just started.
    _model->State.Set(ContestState::Contest);
    _model->FriendlyPlayerCount.Set(friendlyPlayers);
    _model->EnemyPlayerCount.Set(enemyPlayers);
    _model->SliderPos.Set(sliderPos);
    _model->SliderSign.Set(sliderSign);
    _model->SliderMoveDir.Set(sliderMoveDir);
}

void GuiControllerContestZoneHud::UpdateEndingState(int playerTeamScore, int enemyTeamScore) {
    // The player's own team is tested first: a score of 1 or more is a win whatever the enemy has.
    // A draw needs both scores below 1.
    _model->State.Set(playerTeamScore >= 1  ? ContestState::Win
                      : enemyTeamScore >= 1 ? ContestState::Lose
                                            : ContestState::Draw);
}

void ContestZoneHudSystem::Update() {
    ServerContext& server = _contexts.server();
    const ServerEntity* game = server.gameEntity();
    MetaContext& meta = _contexts.meta();
    // The panel needs the zone, the battle clock and the zone's settings together; until all are
    // there, the update does nothing and tries again next time.
    if (!server.hasContestZoneState() || game == nullptr || !game->hasGameTime() || !meta.hasContestZoneSettings()) {
        return;
    }
    const ServerEntity& zone = *server.contestZoneStateEntity();
    const Maybe<Team> team = HudQueries::FindLocalTeam(_contexts);
    if (!zone.hasContestZoneScore() || !team) {
        return;
    }
    // Created on the first update that has all its data, even if the zone is still Disabled, and
    // kept for the later ones.
    if (!_panel) {
        _panel =
            GuiManagerCompanion::CreateScreen<GuiControllerContestZoneHud>(_guiManager, GuiMap::ContestZoneHudPanel);
    }
    const ContestZoneSettings& settings = meta.contestZoneSettings().Data;
    const ContestZoneStateComponent& state = zone.contestZoneState();
    const ContestZoneScoreComponent& score = zone.contestZoneScore();
    const Team enemy = TeamUtils::GetEnemyTeam(*team);
    switch (state.State) {
    case ZoneState::Disabled:
        return;
    case ZoneState::Activating:
        // The zone opens activateTime after its last switch of state. Switched at 100 with an
        // activateTime of 10, at 103.4 there are 6.6 seconds left.
        _panel->UpdateActivatingState(state.stateSwitchTime + settings.activateTime - game->gameTime().timeFromStart);
        return;
    case ZoneState::Contest: {
        // The floor of 1 keeps the division below from dividing by zero when maxScore is 0.
        const float limit = std::max(1.0F, static_cast<float>(settings.maxScore));
        const float lead = static_cast<float>(ScoreOf(score, *team) - ScoreOf(score, enemy)) / limit;
        // The middle is 0.5, and a lead of the player's team moves the slider towards 0. With a
        // maxScore of 100 and 60 against 20, the lead is 0.4, the position 0.3 and the sign 2 *
        // 0.3 - 1 = -0.4. The clamp holds the position within 0 to 1 when the lead exceeds the
        // limit.
        const float position = std::clamp(0.5F - lead / 2, 0.0F, 1.0F);
        const int friends = CountOf(score, *team);
        const int enemies = CountOf(score, enemy);
        _panel->UpdateContestState(friends, enemies, position, 2 * position - 1,
                                   enemies > friends   ? 1.0F
                                   : enemies < friends ? -1.0F
                                                       : 0.0F);
        return;
    }
    case ZoneState::Ending:
        _panel->UpdateEndingState(ScoreOf(score, *team), ScoreOf(score, enemy));
        return;
    }
}

void ContestZoneHudSystem::Close() {
    GuiHelper::CloseDialog(_panel);
}

} // namespace Qel::Lumo::Client
