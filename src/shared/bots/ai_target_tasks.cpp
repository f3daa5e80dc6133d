/*
 * Finds, narrows down and picks the targets of a bot. One way is AiResolveTargetAction, which
 * chooses by a resolver and holds on to its choice for a time. The other is a chain over lists in
 * tree variables: AiResolveTargets fills a list with a snapshot of each member, the filter, order,
 * join and take tasks rewrite it, and a last task names one entry. Health is read from the
 * server's entities, positions and visibility from the client's. Entries are not refreshed later,
 * so a chain has to start from a new list to see changes.
 */
#include "meta_model/config/lumo_game_config.h"
#include "platform/physics/colliders.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_list_tasks.h"
#include "shared/bots/target_resolvers.h"
#include "shared/damage/health_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/aim_utils.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {
namespace {

using ConditionsUtils::IsMatch;
using Targets = std::vector<AiTarget>;

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Ai.Targeting.AiFilterTargetsByArea");

// Both values are zero when the health is not known, which looks the same as a target with no
// health left.
struct HealthState {
    float hp = 0;
    float percent = 0;
};

HealthState GetHpPercent(const ServerContext& server, RukEntityId targetId) {
    const ServerEntity* target = server.FindEntity(targetId);
    if (!target || !target->hasHealth()) {
        return {};
    }
    const auto hp = static_cast<float>(target->health().value);
    // Without a known maximum the present health counts as full: 150 of 200 gives 75 percent, 150
    // alone gives 100. The test below keeps a zero maximum from being divided by.
    const float full = target->hasMaxHealth() ? static_cast<float>(target->maxHealth().value) : hp;
    return full > 0 ? HealthState{hp, hp * 100 / full} : HealthState{};
}

/// Part of a bot's view: the region is the union of its colliders' bounds.
class AreaCheckerDescriptor final : public SceneComponent, public IViewControllerPart, public IInsideAreaChecker {
    void Describe(Fields& fields) override { fields("colliders", _colliders); }
    // The entity gets this component itself as its checker, so detaching has to take it away
    // again.
    void EmbedToEntity(Contexts&, ClientEntity& entity) override { entity.AddAreaChecker({*this}); }
    void DetachFromEntity(ClientEntity& entity) override { entity.RemoveAreaChecker(); }

    // Bounds are wider than the shapes in them, so a point just outside a round collider can still
    // count as inside. Without colliders nothing is inside.
    bool IsInside(Vector3 position) const override {
        return std::ranges::any_of(
            _colliders, [&](const Ref<Collider>& collider) { return collider->WorldBounds().Contains(position); });
    }

    std::vector<Ref<Collider>> _colliders;
};

/// Chooses a target by a resolver and keeps it while it lives and its time lasts.
class AiResolveTargetAction final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields("targetId", _targetId);
        fields("targetAsEntityId", _targetAsEntityId);
        fields("seekRadius", _seekRadius);
        fields("keepTargetTimeout", _keepTargetTimeout);
        fields("targetResolver", _targetResolver);
        fields("multipleTargetResolver", _multipleTargetResolver);
        fields("includePlayers", _includePlayers);
        fields("includeBots", _includeBots);
    }

    // While the kept target is alive on the server and its time lasts, nothing is resolved, not
    // even the multiple targets. Otherwise both resolvers run, and one of them finding something
    // is enough for success.
    TaskStatus OnEcsActionUpdate() override {
        _targetTimeout -= Tree().Time().delta;
        if (const ServerEntity* kept = server().FindEntity(RukEntityId(_targetId.Value()));
            _targetTimeout > 0 && kept && !kept->hasDead()) {
            return TaskStatus::Success;
        }
        const auto single = Candidates(_targetResolver);
        // The first candidate wins, and its id is written in both forms, typed and plain. If there
        // is none, the variables keep the old target, but the next update resolves again because
        // the timeout is not renewed.
        if (!single.empty()) {
            _targetAsEntityId.SetValue(single.front()->entityIdentity().value);
            _targetId.SetValue(_targetAsEntityId.Value().Value());
            _targetTimeout = _keepTargetTimeout;
        }
        const auto multiple = Candidates(_multipleTargetResolver);
        // When nothing is found the component keeps its earlier entries. Multiple targets do not
        // set the timeout, so without a single target they are resolved on each update.
        if (!multiple.empty()) {
            auto& entries = EntityUtils::GetOrAdd<AimMultipleTargetsComponent>(Bot()).entries;
            entries.clear();
            for (const ClientEntity* target : multiple) {
                entries.push_back({target->entityIdentity().value, AimZoneKind::Predictive, 0});
            }
        }
        return SuccessIf(!single.empty() || !multiple.empty());
    }

    std::vector<ClientEntity*> Candidates(AiTargetResolver resolver) const {
        auto targets = ResolveTargets(resolver, contexts(), Bot(), _seekRadius.Value());
        std::erase_if(targets, [&](const ClientEntity* target) {
            // With bots included nothing is removed, whatever includePlayers says. Without them
            // only characters that have no AI remain, and those only if players are included; with
            // both off the list is empty.
            return !_includeBots && !(_includePlayers && target->hasCharacter() && !target->hasAiBehaviour());
        });
        return targets;
    }

    TreeVariable<std::uint32_t> _targetId;
    SharedTarget _targetAsEntityId;
    TreeVariable<float> _seekRadius;
    float _keepTargetTimeout = 10;
    AiTargetResolver _targetResolver{};
    AiTargetResolver _multipleTargetResolver{};
    bool _includePlayers = true;
    bool _includeBots = true;
    // Negative at first, so that the first update resolves a target whatever the variable holds.
    float _targetTimeout = -1;
};

class AiRemoveTargetAction final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields("targetId", _targetId); }

    // Clears the tree's variable as well as the look target and the aim on the bot, so that
    // neither goes on following the old target.
    TaskStatus OnEcsActionUpdate() override {
        _targetId.SetValue(0);
        EntityUtils::SafeRemoveComponent<AiLookTargetComponent>(Bot());
        AimUtils::ClearAimTargetAndPoint(Bot(), client());
        return TaskStatus::Success;
    }

    TreeVariable<std::uint32_t> _targetId;
};

/// Lists everything that could be seen, hidden or not, the bot itself included.
class AiResolveTargets final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("outTargets", _outTargets); }

    void OnInit() override {
        _members = &client().GetGroup(ClientMatcher::AllOf(ClientMatcher::VisibilityMember,
                                                           ClientMatcher::EntityIdentity, ClientMatcher::Position));
    }

    TaskStatus OnEcsActionUpdate() override {
        // Cleared before the tracker is tested, so that a failure leaves an empty list rather than
        // the targets of an earlier run.
        _outTargets.Value().clear();
        if (!Bot().hasVisibilityTracker()) {
            return TaskStatus::Failure;
        }
        // The fallbacks for a missing team differ on purpose: None here and Evil for members. If
        // neither side has a team they do not compare equal, and the member is listed as an enemy.
        const Team ownTeam = TeamUtils::GetTeam(Bot(), contexts()).GetOrElse(Team::None);
        for (const ClientEntity& member : *_members) {
            const RukEntityId id = member.entityIdentity().value;
            const bool isAlly = TeamUtils::GetTeam(member, contexts()).GetOrElse(Team::Evil) == ownTeam;
            const HealthState health = GetHpPercent(server(), id);
            _outTargets.Value().push_back({
                .targetId = id,
                .isAlly = isAlly,
                .isEnemy = !isAlly,
                .isBot = member.hasAiBehaviour(),
                .isVisible = member.isVisibleTeam(),
                .isInSight = Sees(Bot(), id),
                .position = member.position().value,
                .distance = Distance(member.position().value, Bot().position().value),
                .hp = health.hp,
                .hpPercent = health.percent,
            });
        }
        return TaskStatus::Success;
    }

    SharedListOfTargets _outTargets;
    Group<ClientEntity>* _members = nullptr;
};

class AiFilterTargets final : public AiListTask<AiTarget> {
    void Describe(Fields& fields) override {
        AiListTask::Describe(fields);
        fields("isAlly", _isAlly);
        fields("isEnemy", _isEnemy);
        fields("isBot", _isBot);
        fields("range", _range);
        fields("hp", _hp);
        fields("hpPercent", _hpPercent);
    }

    // Conditions on numbers may depend on the bot's custom data, so it is handed to them before
    // the first match.
    void OnInit() override {
        for (FloatCase* predicate : {&_range, &_hp, &_hpPercent}) {
            predicate->SetCustomData(Setup().CustomData);
        }
    }

    // An entry stays only if it meets all the conditions. Succeeds even if no entry is left;
    // NotEmptyTargetsCondition can tell.
    bool Change(Targets& targets) override {
        std::erase_if(targets, [&](const AiTarget& target) {
            return !(IsMatch(target.isAlly, _isAlly) && IsMatch(target.isEnemy, _isEnemy) &&
                     IsMatch(target.isBot, _isBot) && IsMatch(target.distance, _range) && IsMatch(target.hp, _hp) &&
                     IsMatch(target.hpPercent, _hpPercent));
        });
        return true;
    }

    BoolCase _isAlly{};
    BoolCase _isEnemy{};
    BoolCase _isBot{};
    FloatCase _range;
    FloatCase _hp;
    FloatCase _hpPercent;
};

/// A bot without an area has no target inside it.
class AiFilterTargetsByArea final : public AiListTask<AiTarget> {
    // The lack is logged once at the start, not on each update.
    void OnInit() override {
        if (!Bot().hasAreaChecker()) {
            Log.Error("ai entity should {0} component", "AreaCheckerComponent");
        }
    }

    // Tests the position stored in the entry, not where the target is now. Succeeds even when it
    // has removed everything.
    bool Change(Targets& targets) override {
        std::erase_if(targets, [&](const AiTarget& target) {
            return !Bot().hasAreaChecker() || !Bot().areaChecker().checker->IsInside(target.position);
        });
        return true;
    }
};

enum class Objective { Distance, HpPercent };
QEL_ENUM_NAMES(Objective, Distance, HpPercent);
enum class SortDirection { Asc, Desc };
QEL_ENUM_NAMES(SortDirection, Asc, Desc);

class AiOrderTargets final : public AiListTask<AiTarget> {
    struct Order {
        Objective objective{};
        SortDirection direction{};

        void Describe(Fields& fields) {
            fields("objective", objective);
            fields("direction", direction);
        }

        // Descending order is had by negating the key, so that one ascending sort serves both:
        // distances 3 and 8 become -3 and -8, which puts 8 first.
        float KeyOf(const AiTarget& target) const {
            return (direction == SortDirection::Desc ? -1.0F : 1.0F) *
                   (objective == Objective::Distance ? target.distance : target.hpPercent);
        }
    };

    void Describe(Fields& fields) override {
        AiListTask::Describe(fields);
        fields("order", _order);
    }

    bool Change(Targets& targets) override {
        // Sorting by the last order first makes the first one the most important, since a stable
        // sort keeps earlier results among equals. With HpPercent and then Distance, the list is
        // sorted by distance, then by percent, and targets of equal percent remain nearest first.
        for (const Order& order : _order | std::views::reverse) {
            std::ranges::stable_sort(targets, {}, [&](const AiTarget& target) { return order.KeyOf(target); });
        }
        return true;
    }

    std::vector<Order> _order;
};

class AiJoinTargets final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("first", _first);
        fields.Required("second", _second);
        fields.Required("outTargets", _outTargets);
    }

    TaskStatus OnEcsActionUpdate() override {
        // Built in a copy, so the output may be the same variable as either input. A target that
        // is in both lists appears twice.
        Targets joined = _first.Value();
        std::ranges::copy(_second.Value(), std::back_inserter(joined));
        _outTargets.SetValue(std::move(joined));
        return TaskStatus::Success;
    }

    SharedListOfTargets _first;
    SharedListOfTargets _second;
    SharedListOfTargets _outTargets;
};

/// No entry is drawn again before all have been.
class AiTakeNRandomTargets final : public AiListTask<AiTarget> {
    void Describe(Fields& fields) override {
        AiListTask::Describe(fields);
        fields("count", _count);
    }

    // Asked for 5 out of 3, the first round shuffles and takes all 3 and the second shuffles again
    // and takes 2, so some targets appear twice. An empty pool ends the loop at once and fails. A
    // count of 0 gives an empty list but succeeds if there was anything to draw from.
    bool Change(Targets& targets) override {
        // Moves the entries out, so that the list starts empty and its size tells how many have
        // been drawn.
        Targets pool = std::exchange(targets, {});
        while (!pool.empty() && targets.size() < _count) {
            Random::Shared().Shuffle(pool);
            std::ranges::copy(pool | std::views::take(_count - targets.size()), std::back_inserter(targets));
        }
        return !pool.empty();
    }

    std::uint32_t _count = 0;
};

class NotEmptyTargetsCondition final : public TreeCondition {
    void Describe(Fields& fields) override { fields.Required("targets", _targets); }
    TaskStatus OnUpdate() override { return SuccessIf(!_targets.Value().empty()); }

    SharedListOfTargets _targets;
};

// Copies the id alone; whether the target still exists is not checked.
class AiCopyTarget final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("fromTarget", _fromTarget);
        fields.Required("toTarget", _toTarget);
    }

    TaskStatus OnEcsActionUpdate() override {
        _toTarget.SetValue(_fromTarget.Value());
        return TaskStatus::Success;
    }

    SharedTarget _fromTarget;
    SharedTarget _toTarget;
};

struct AiGetTargetPosition final : AiPositionTask {
    // The base keeps a view of this name, not a copy. A literal lives as long as the program, so
    // the view stays valid.
    AiGetTargetPosition() : AiPositionTask("inTarget") {}
};

class AiCheckTargetHp final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("target", _target);
        fields("isBot", _isBot);
        fields("hpPercent", _hpPercent);
    }

    void OnInit() override { _hpPercent.SetCustomData(Setup().CustomData); }

    // The target must be known to this client, but its health comes from the server. If the server
    // has none for it, 0 percent is what the condition is matched against.
    TaskStatus OnEcsActionUpdate() override {
        const ClientEntity* target = client().FindEntity(_target.Value());
        return SuccessIf(target && IsMatch(target->hasAiBehaviour(), _isBot) &&
                         IsMatch(GetHpPercent(server(), _target.Value()).percent, _hpPercent));
    }

    SharedTarget _target;
    BoolCase _isBot{};
    FloatCase _hpPercent;
};

/// Of a team's bots that aim at one target, only the few with the lowest ids may attack it.
class AiCheckPlayerAttackersRestriction final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("targetId", _targetId); }

    // The group holds those bots alone that have an aim target, so the counting below can read it
    // without a test.
    void OnInit() override {
        _aimingBots = &client().GetGroup(ClientMatcher::AllOf(ClientMatcher::EntityIdentity, ClientMatcher::AimTarget,
                                                              ClientMatcher::Character, ClientMatcher::AiBehaviour));
    }

    TaskStatus OnEcsActionUpdate() override {
        // A bot outside the group, or aiming at something else, has no place in the ranking and
        // fails.
        if (!_aimingBots->Contains(Bot()) || Bot().aimTarget().id != _targetId.Value()) {
            return TaskStatus::Failure;
        }
        const Maybe<Team> team = TeamUtils::GetTeam(Bot(), contexts());
        // Counts the bots that go before this one. With a maximum of 2 and bots 4, 7 and 9 of one
        // team on the same target, they find 0, 1 and 2 ahead: 4 and 7 may attack, 9 may not.
        // Ranking by id gives each bot its answer without shared state; when 4 aims elsewhere, 9
        // moves up by itself.
        const auto ahead = std::ranges::count_if(*_aimingBots, [&](const ClientEntity& other) {
            return other.entityIdentity().value < BotId() && other.aimTarget().id == _targetId.Value() &&
                   TeamUtils::GetTeam(other, contexts()) == team;
        });
        return SuccessIf(ahead < Setup().GameConfig->BotsGameSettings.MaxPlayerAttackersCount);
    }

    SharedTarget _targetId;
    Group<ClientEntity>* _aimingBots = nullptr;
};

} // namespace

// The list templates are registered here for targets, each under a name of its own; First and
// Random are two forms of the same task.
void AddTargetTasks(ContentTypes& types) {
    types.Add<AreaCheckerDescriptor>("AreaCheckerDescriptor");
    types.Add<AiResolveTargetAction>("AiResolveTargetAction");
    types.Add<AiRemoveTargetAction>("AiRemoveTargetAction");
    types.Add<AiResolveTargets>("AiResolveTargets");
    types.Add<AiFilterTargets>("AiFilterTargets");
    types.Add<AiFilterTargetsByArea>("AiFilterTargetsByArea");
    types.Add<AiOrderTargets>("AiOrderTargets");
    types.Add<AiJoinTargets>("AiJoinTargets");
    types.Add<AiTake<AiTarget>>("AiTakeTargets");
    types.Add<AiTakeNRandomTargets>("AiTakeNRandomTargets");
    types.Add<AiTakeOne<AiTarget, AiPick::First>>("AiTakeFirstTarget");
    types.Add<AiTakeOne<AiTarget, AiPick::Random>>("AiTakeRandomTarget");
    types.Add<NotEmptyTargetsCondition>("NotEmptyTargetsCondition");
    types.Add<AiCopyTarget>("AiCopyTarget");
    types.Add<AiGetTargetPosition>("AiGetTargetPosition");
    types.Add<AiCheckTargetHp>("AiCheckTargetHp");
    types.Add<AiCheckPlayerAttackersRestriction>("AiCheckPlayerAttackersRestriction");
}

} // namespace Qel::Lumo::Shared
