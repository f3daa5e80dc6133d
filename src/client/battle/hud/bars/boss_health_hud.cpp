/*
 * Shows the active boss's health and which team is credited with each segment. On each update the
 * system picks the boss and the local player's team and robot, builds the bar data and hands it to
 * the controller. The controller translates team ids to the player's point of view and writes them
 * to the model. The background view listens to that list of ids: a new length lays the segments
 * out again, a changed element only recolours them.
 */
#include "client/battle/hud/bars/boss_health_hud.h"

#include "base/fields.h"
#include "client/battle/hud/bars/hp_bar_ui_data.h"
#include "client/gui/components/segmented_hp_bar.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/scene/hud_queries.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shared/damage/boss_components.h"
#include "shared/entities/core_components.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Client {

void GuiViewComponentBossHpBarBackground::DescribeSettings(Fields& fields) {
    fields("colorMap", colorMap);
    fields.Required("hpBar", hpBar);
    fields.Required("sourceSegment", sourceSegment);
}

void GuiViewComponentBossHpBarBackground::CustomInit() {
    // The source image doubles as the first segment, so it must be in the list exactly once;
    // further segments are cloned from it.
    if (std::ranges::find(_images, sourceSegment) == _images.end()) {
        _images.insert(_images.begin(), sourceSegment);
    }
    const NotifierList<int>& types = Model().SegmentType;
    // A changed element leaves the count alone, so colours are enough here. The events below can
    // change the count and need the layout first, because it resets the colours.
    Subscriptions().ListenEvent(types.OnElementChange, [this] { UpdateSegments(); });
    for (auto* relayout : {&types.OnAddItem, &types.OnRemoveItem}) {
        Subscriptions().ListenEvent(*relayout, [this] {
            PrepareSegments();
            UpdateSegments();
        });
    }
    for (auto* relayout : {&types.OnClear, &types.OnAddRange}) {
        Subscriptions().ListenEvent(*relayout, [this] {
            PrepareSegments();
            UpdateSegments();
        });
    }
    PrepareSegments();
    UpdateSegments();
    // The bar is sized only once it is first shown.
    EveryFrame([this] {
        // Catches later changes of width as well. While the width is still 0 it equals the initial
        // _laidOutWidth, and nothing is done.
        if (hpBar->BarsRect().Size().x != _laidOutWidth) {
            PrepareSegments();
            UpdateSegments();
        }
    });
}

void GuiViewComponentBossHpBarBackground::PrepareSegments() {
    const float width = hpBar->BarsRect().Size().x;
    // Leaves _laidOutWidth untouched, so the frame check tries again once there is a width.
    if (width <= 0) {
        return;
    }
    _laidOutWidth = width;
    const float height = sourceSegment->Element().Size().y;
    const int count = SegmentsCount();
    const float gap = hpBar->SeparatorLength();
    SceneObject& source = sourceSegment->Object();
    // Images are added but not destroyed: when the count falls the surplus is disabled below, and
    // is used again when it rises.
    while (std::ssize(_images) < count) {
        _images.emplace_back(World().Instantiate(source, source.Parent()).Get<Image>());
    }
    // The count is at least 1, so this does not divide by zero. With width 310, 4 segments and a
    // gap of 10, each segment is (310 - 30) / 4 = 70 wide; the positions are -155, -75, 5 and 85,
    // and 85 + 70 gives 155, half the width.
    const float segment = (width - static_cast<float>(count - 1) * gap) / static_cast<float>(count);
    for (int index = 0; const Ref<Image>& image : _images) {
        if (index < count) {
            image->Element().SetAnchoredPosition({static_cast<float>(index) * (segment + gap) - width / 2, 0});
            image->Element().SetSize({segment, height});
        }
        image->SetEnabled(index < count);
        // The colour map must have an entry for -1, as at() throws without it. This colour is
        // provisional: callers run UpdateSegments next.
        image->SetColor(colorMap.at(-1));
        ++index;
    }
}

Color GuiViewComponentBossHpBarBackground::ColorOf(int type) const {
    // A type missing from the map is drawn fully transparent.
    const auto found = colorMap.find(type);
    return found != colorMap.end() ? found->second : Color{0, 0, 0, 0};
}

void GuiViewComponentBossHpBarBackground::UpdateSegments() {
    const NotifierList<int>& types = Model().SegmentType;
    for (int index = 0; const Ref<Image>& image : _images) {
        // Images past the end of the list count as type -1. With an empty list that is the single
        // segment that is still laid out.
        image->SetColor(ColorOf(index < types.Count() ? types[index] : -1));
        ++index;
    }
}

// Looks up the model parts once and keeps pointers to them, so it has to run before either
// UpdateModel. The keys are the names under which the view model holds the parts.
void GuiControllerBossHealthHud::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    _visible = &model.Bool("visible");
    _hpBar = &model.Registry<ModelComponentSegmentedHpBar>("hpBar");
    _background = &model.Registry<ModelComponentBossHpBarBackground>("hpBarBackground");
    _bossName = &model.Text("bossName");
}

void GuiControllerBossHealthHud::UpdateModel(Team playerTeam, bool isVisible, const HpBarUiData& data,
                                             const std::vector<int>& segments, const std::string& bossName) {
    _visible->Value.Set(isVisible);
    _hpBar->HealthProgress.Set(data.HealthProgress);
    _hpBar->DeferredDamageProgress.Set(data.DeferredDamageProgress);
    _hpBar->Segments.Set(data.TotalSegments);
    // With no segments the bar is undivided, and 1 is passed in place of the data's own count.
    _hpBar->AvailableSegments.Set(data.TotalSegments != 0 ? data.AvailableSegments : 1);
    _bossName->Text.Set(bossName);
    SetSegments(playerTeam, segments);
}

void GuiControllerBossHealthHud::UpdateModel(bool isVisible) {
    // The other values stay as last set while the bar is hidden.
    _visible->Value.Set(isVisible);
}

int GuiControllerBossHealthHud::GetSegmentType(Team playerTeam, int segmentTeamIndex) {
    if (playerTeam == Team::A) {
        return segmentTeamIndex;
    }
    // For a player who is not on team A the two ids are swapped: A's becomes B's and B's becomes
    // A's, while -1 stays -1.
    return segmentTeamIndex == Team::A.Id()   ? Team::B.Id()
           : segmentTeamIndex == Team::B.Id() ? Team::A.Id()
                                              : segmentTeamIndex;
}

void GuiControllerBossHealthHud::SetSegments(Team playerTeam, const std::vector<int>& segments) {
    NotifierList<int>& types = _background->SegmentType;
    // A new length, say from 3 to 4, replaces the whole list and so makes the view lay out again.
    // With an equal length the elements are set in place, which spares the layout on ordinary
    // updates.
    if (std::ssize(segments) != types.Count()) {
        std::vector<int> mapped;
        for (const int segment : segments) {
            mapped.push_back(GetSegmentType(playerTeam, segment));
        }
        types.Clear();
        types.AddRange(mapped);
        return;
    }
    for (int index = 0; index < types.Count(); ++index) {
        types.Set(index, GetSegmentType(playerTeam, segments[static_cast<std::size_t>(index)]));
    }
}

BossHealthHudSystem::BossHealthHudSystem(Contexts& contexts, IGuiManager& guiManager, RukActorId playerActorId)
    : _contexts(contexts), _guiManager(guiManager), _playerActorId(playerActorId),
      _bosses(
          contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::BigTurretBoss, ServerMatcher::BossActive))) {}

void BossHealthHudSystem::Update() {
    const Maybe<Team> team = HudQueries::FindLocalTeam(_contexts);
    if (!_contexts.client().isBossHudVisible() || _bosses.IsEmpty() || !team) {
        // An existing panel is hidden rather than closed, so it can return without being created
        // again.
        if (_panel) {
            _panel->UpdateModel(false);
        }
        return;
    }
    if (!_panel) {
        _panel = GuiManagerCompanion::CreateScreen<GuiControllerBossHealthHud>(_guiManager, GuiMap::BossHealthHudPanel);
    }
    // Only the first boss of the group is shown; the check above ensures that there is one.
    const ServerEntity& boss = *_bosses.begin();
    const ClientEntity* robot = HudQueries::FindRobotOf(_contexts, HudQueries::FindLocalActor(_contexts));
    // Without a robot, or with one that has no identity yet, the data is built with no observer.
    const Maybe<RukEntityId> observer =
        robot != nullptr && robot->hasEntityIdentity() ? Some(robot->entityIdentity().value) : std::nullopt;
    const HpBarUiData data = HpBarUiData::BuildFromEntity(_contexts, boss, observer);
    // A boss without reward state gives an empty list, which the view draws as one segment that
    // belongs to nobody.
    const std::vector<int> segments =
        boss.hasBossDamageRewardState() ? boss.bossDamageRewardState().teamSegmentOwnership : std::vector<int>{};
    _panel->UpdateModel(*team, true, data, segments,
                        boss.hasPlayerName() ? boss.playerName().name : boss.bigTurretBoss().name);
}

void BossHealthHudSystem::Close() {
    GuiHelper::CloseDialog(_panel);
}

} // namespace Qel::Lumo::Client
