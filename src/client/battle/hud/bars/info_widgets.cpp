/*
 * Keeps the widgets that follow marked entities over the screen, and the fixed one for the
 * aimed-at robot, in step with the world. `UpdateEntities` finds or makes a widget for each marked
 * entity, syncs it, lays all of them out together and then drops those not met in this pass.
 * `Sync` only stores the projected point; `SpreadApart` does the moving, as it must know every
 * point first. `GuiTargetPlayerInfoWidget` stands apart: it holds one target and resets its bars
 * when that target changes.
 */
#include "client/battle/hud/bars/info_widgets.h"

#include "client/scene/hud_queries.h"
#include "client/screens/item_view_descriptions.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_world.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/resource_paths.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/visibility.h"
#include "shared/views/view_components.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Client {
namespace {

/// The canvas's height, in its own units, and what a marker takes of it: its bars and name over its sign.
constexpr float ReferenceHeight = 1080;
constexpr Vector2 MarkerFootprint{150, 62};
constexpr float MarkerBelow = 22; ///< The sign hangs under the marker's point.
constexpr float MarkerGap = 4;

/// An entity without an owner, or whose owner has no team, is an enemy.
Union UnionOf(const ServerEntity& entity, Maybe<Team> myTeam, const ServerContext& server) {
    // The owner may be missing even when there is an id, so both the owner and its team are
    // checked before the comparison.
    const ServerEntity* owner = entity.hasOwnerId() ? server.FindActor(entity.ownerId().Value) : nullptr;
    return owner && owner->hasTeam() && myTeam == owner->team().value ? Union::Union : Union::Enemy;
}

} // namespace

bool RobotIcons::Show(const ClientEntity& entity, IResourceContextManager& resources) {
    if (!entity.hasCharacter()) {
        // Clears both pictures, since the model may still hold those of the robot shown before.
        _character.Img.Set({});
        _ability.Img.Set({});
        return false;
    }
    const auto asset = resources.GetAsset<SceneObject>(ResourcesPathUtils::MakeCharacterViewDescriptionPath(entity),
                                                       ResourcesContextsMap::Battle);
    _character.Img.Set(asset.Value().Get<ViewCharacterDescription>().CharacterIcon);
    _ability.Img.Set(asset.Value().Get<ViewAbilityDescription>().Icon);
    // Released only after both descriptions have been read from this one asset.
    resources.ReleaseAssetHolder(asset);
    return true;
}

// The relation is settled here for the widget's whole life; `Sync` reads it but never changes it.
GuiInfoWidget::GuiInfoWidget(Union relation, IResourceContextManager& resources)
    : _union(relation), _bars(*_model, resources) {
    _model->Bool("unionState", relation == Union::Union);
    _model->Bool("enemyState", relation == Union::Enemy);
}

void GuiInfoWidget::Sync(const HpBarSubject& subject) {
    // Dereferenced unchecked: a subject without an observer must not be passed in, although the
    // bar processors accept one.
    const ClientEntity& observer = *subject.observer;
    const RukEntityId id = subject.server.entityIdentity().value;
    const Camera& camera = subject.contexts.client().camera().Camera->Camera();
    const Vector3 point = camera.WorldToScreen(subject.client.visibilityMarker().positionProvider->Pivot().Position());
    // A negative depth means the point lies behind the camera, where its projection says nothing
    // about a place on the screen.
    _screenPoint = point.z < 0 ? HidePosition : point;
    _bars.StatusEffect.Sync(subject.contexts, id);
    // Range and focus are worked out for enemies only; on a widget of the player's own side these
    // three values are left alone.
    if (_union != Union::Union) {
        const bool isFocused = observer.isAimPointFocused() && HudQueries::AimsAt(observer, id);
        _inRange.Show(HudQueries::IsInRange(subject.contexts, observer, subject.client));
        _focused.Show(isFocused);
        // The tracker is optional, so its presence is tested before it is read; without one the
        // target counts as focused but not visible.
        _focusedAndVisible.Show(isFocused && observer.hasVisibilityTracker() &&
                                VisibilityTrackerComponentExtensions::IsVisible(observer.visibilityTracker(), id));
    }
    // Runs last, because the derived widgets read `IsFocused()` and need the value of this pass.
    SyncDetails(subject);
}

// A temporary `RobotIcons` is enough, as the pictures live in the widget's model. Its result is
// kept: an entity without a character, such as a turret, has no icon, and `iconAndFocused` then
// stays false however it is aimed at.
GuiPlayerInfoWidget::GuiPlayerInfoWidget(const ClientEntity& entity, const std::string& name, Union relation,
                                         IResourceContextManager& resources)
    : GuiInfoWidget(relation, resources), _hasIcon(RobotIcons(*ComponentContainer()).Show(entity, resources)) {
    ComponentContainer()->Text("nickName", name);
}

void GuiPlayerInfoWidget::SyncDetails(const HpBarSubject& subject) {
    // Measured between the two entities, not from the camera, and rounded: 12.4 is shown as 12.
    _distance.Show(RoundToInt(Distance(subject.observer->position().value, subject.client.position().value)));
    _iconAndFocused.Show(_hasIcon && IsFocused());
    HpBarProcessors::ShowAll(Bars(), subject);
}

void GuiHealingStationInfoWidget::SyncDetails(const HpBarSubject& subject) {
    if (subject.server.hasHealthRegenerationPool()) {
        const HealthRegenerationPoolComponent& pool = subject.server.healthRegenerationPool();
        // The filled share of the pool: an amount of 100 in a size of 400 gives 0.25. Both values
        // get it whatever the relation, and without a pool component they keep what they had.
        const float share = InverseLerp(0, static_cast<float>(pool.size), static_cast<float>(pool.amount));
        _unionPoolAmount.Value.Set(share);
        _enemyPoolAmount.Value.Set(share);
    }
    // Only the common bar is fed here; the two shield bars are never given data for a station.
    HpBarProcessors::SegmentedHpBarProcessor(Bars(), subject);
}

// Works by marking and sweeping: each entity met sets `isSeen` on its entry, and the loop at the
// end removes the entries left unmarked. `_entries` and the dictionary model must hold the same
// ids, so both are changed together.
void GuiControllerComponentPlayersInfo::UpdateEntities(const Contexts& contexts, const ClientEntity& myCharacter,
                                                       const Group<ClientEntity>& marked, Maybe<Team> myTeam) {
    for (const ClientEntity& entity : marked) {
        // The other list's entities are passed over before their twins are looked up.
        if (&entity == &myCharacter || entity.visibilityMarker().visibilityMarkerType != _markerType) {
            continue;
        }
        const RukEntityId id = entity.entityIdentity().value;
        const ServerEntity* twin = contexts.server().FindEntity(id);
        // An entity without a server twin is not marked, so a widget it already has is removed
        // below.
        if (!twin) {
            continue;
        }
        const HpBarSubject subject{contexts, entity, *twin, &myCharacter};
        auto entry = _entries.find(id);
        if (entry == _entries.end()) {
            auto widget = CreateWidget(subject, myTeam);
            // The container is handed over before `widget` is moved from, as the pointer is empty
            // afterwards. The text form of the id is the key for the removal too.
            _model.Model.Add(id.ToString(), widget->ComponentContainer());
            entry = _entries.insert_or_assign(id, Entry{std::move(widget)}).first;
        }
        entry->second.isSeen = true;
        entry->second.widget->Sync(subject);
    }
    const Camera& camera = contexts.client().camera().Camera->Camera();
    MarkerShelters* shelters = camera.World().Find<MarkerShelters>();
    // Must come before the sweep, which clears the `isSeen` flags that the layout picks its
    // widgets by.
    SpreadApart(camera.PixelSize(), shelters);
    for (auto entry = _entries.begin(); entry != _entries.end();) {
        // Tests the mark and clears it in one go, ready for the next update.
        if (std::exchange(entry->second.isSeen, false)) {
            ++entry;
        } else {
            // Comes before the erasure, which destroys the key it reads.
            _model.Model.Remove(entry->first.ToString());
            entry = _entries.erase(entry);
        }
    }
}

void GuiControllerComponentPlayersInfo::SpreadApart(Vector2 screen, MarkerShelters* shelters) {
    // Scales canvas units to pixels by height: on a screen 2160 pixels high the factor is 2, and
    // the footprint of 150 by 62 becomes 300 by 124.
    const float pixelsPerUnit = screen.y / ReferenceHeight;
    // The three working lists are members so that their storage is reused; they are cleared, not
    // made anew.
    std::vector<GuiInfoWidget*>& shown = _shown;
    shown.clear();
    for (auto& [id, entry] : _entries) {
        if (entry.isSeen && entry.widget->ScreenPoint().z >= 0) {
            shown.push_back(entry.widget.get());
        }
    }
    if (shown.empty()) {
        return;
    }
    // Nearest first. Being stable, the sort keeps equal depths in the order of their ids, so such
    // markers do not trade places from frame to frame.
    std::ranges::stable_sort(shown, {}, [](const GuiInfoWidget* widget) { return widget->ScreenPoint().z; });
    std::vector<Vector3>& points = _points;
    points.clear();
    for (const GuiInfoWidget* widget : shown) {
        points.push_back(widget->ScreenPoint());
    }
    const MarkerLayout layout{.footprint = MarkerFootprint * pixelsPerUnit,
                              .below = MarkerBelow * pixelsPerUnit,
                              .gap = MarkerGap * pixelsPerUnit,
                              .width = screen.x};
    std::vector<Vector3>& placed = _placed;
    // `placed` must come back with one position for each point, in the same order, since the loop
    // below pairs it with `shown` by index. A world without shelters passes an empty span.
    SpreadMarkers(points, layout, shelters ? std::span<const Rect>(shelters->Areas()) : std::span<const Rect>(),
                  placed);
    for (std::size_t index = 0; index < shown.size(); ++index) {
        shown[index]->MoveOnScreen(placed[index]);
    }
}

void GuiControllerComponentPlayersInfo::ParkAllEntities() {
    // Only positions change; the entries and their models stay, so the next update can use the
    // widgets again.
    for (auto& [id, entry] : _entries) {
        entry.widget->MoveOnScreen(GuiInfoWidget::HidePosition);
    }
}

void GuiControllerComponentPlayersInfo::RenewAllBars() {
    for (auto& [id, entry] : _entries) {
        entry.widget->RenewBars();
    }
}

std::unique_ptr<GuiInfoWidget> GuiControllerComponentPlayersInfo::CreateWidget(const HpBarSubject& subject,
                                                                               Maybe<Team> myTeam) const {
    const Union relation = UnionOf(subject.server, myTeam, subject.contexts.server());
    // A station's widget needs only the relation; for other marker types the localized name is
    // looked up once, at creation.
    if (_markerType == VisibilityMarkerTypes::HealingStation) {
        return std::make_unique<GuiHealingStationInfoWidget>(relation, _resources);
    }
    return std::make_unique<GuiPlayerInfoWidget>(
        subject.client, GuiNameUtils::GetLocalizedName(subject.contexts, subject.server, _localization), relation,
        _resources);
}

GuiTargetPlayerInfoWidget::GuiTargetPlayerInfoWidget(ModelsComponentContainer& model,
                                                     IResourceContextManager& resources,
                                                     const ILocalizationManager& localization)
    : _resources(resources), _localization(localization), _nickName(model.Text("nickName")),
      _inRange(model.Bool("inRange")), _active(model.Bool("active")), _icons(model), _bars(model, resources) {}

void GuiTargetPlayerInfoWidget::Sync(const Contexts& contexts, const ClientEntity& character) {
    // A missing aim target becomes a default id, so that the lookups and the test below handle it
    // together with a target that is gone.
    const RukEntityId id = character.hasAimTarget() ? character.aimTarget().id : RukEntityId();
    const ClientEntity* target = contexts.client().FindEntity(id);
    const ServerEntity* twin = contexts.server().FindEntity(id);
    // A watched bot keeps a dead target until it next thinks.
    if (!target || !twin || twin->hasDead()) {
        Hide();
        return;
    }
    // The pictures and the name are set only when the target changes. The old target is hidden
    // first, which resets its bars. If the new one is no robot, `_lastTargetId` stays empty,
    // nothing is shown, and the next call tries again.
    if (_lastTargetId != id) {
        Hide();
        if (!_icons.Show(*target, _resources)) {
            return;
        }
        _nickName.Text.Set(GuiNameUtils::GetLocalizedName(contexts, *twin, _localization));
        _active.Value.Set(true);
        _lastTargetId = id;
    }
    // From here on everything is refreshed on each call, for a new target and a kept one alike.
    HpBarProcessors::ShowAll(_bars, {contexts, *target, *twin, &character});
    _bars.StatusEffect.Sync(contexts, id);
    _inRange.Value.Set(HudQueries::IsInRange(contexts, character, *target));
}

void GuiTargetPlayerInfoWidget::Hide() {
    // An empty `_lastTargetId` means nothing is shown, so repeated calls skip the reset.
    if (std::exchange(_lastTargetId, {})) {
        _bars.Reset();
        _active.Value.Set(false);
    }
}

void GuiTargetPlayerInfoWidget::Renew() {
    // Hiding resets the bars only if there was a target; the renewal below happens in either case.
    Hide();
    _bars.Renew();
}

} // namespace Qel::Lumo::Client
