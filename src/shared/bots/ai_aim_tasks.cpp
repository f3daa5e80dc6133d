/*
 * Behaviour tree tasks with which a bot aims, checks its line of sight and works the trigger. They
 * take their input from tree variables and leave their results as components on client entities:
 * aiming tasks write to the bot or directly to its weapons, and fire tasks set the bot's input.
 * The helpers at the top pick the pivot to aim at, find weapons by slot and test the field of
 * view. AddAimTasks registers each task under its name.
 */
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_task.h"
#include "shared/bots/target_resolvers.h"
#include "shared/entities/entity_utils.h"
#include "shared/input/input_utils.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/targeting/aim_utils.h"
#include "shared/targeting/visibility.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

/// The target as this client shows it, unless it is dead or gone.
const ClientEntity* FindLivingTarget(const Contexts& contexts, RukEntityId targetId) {
    // Death is read from the server entity, but the client entity is returned, so the target has
    // to exist in both worlds.
    const ServerEntity* twin = contexts.server().FindEntity(targetId);
    return twin && !twin->hasDead() ? contexts.client().FindEntity(targetId) : nullptr;
}

struct AimSpot {
    std::uint8_t index;
    Vector3 position;
};

/// The target's most preferred pivot: among those that the bot sees, or among all when it sees none.
Maybe<AimSpot> GetVisibilityPivot(const Contexts& contexts, const ClientEntity& bot, RukEntityId targetId) {
    const ClientEntity* target = FindLivingTarget(contexts, targetId);
    if (!target || !target->hasVisibilityMember()) {
        return {};
    }
    // Null here means that the bot doesn't see the target, and the loop below then admits every
    // pivot. Otherwise it holds the indices of the pivots in sight.
    const auto* seen = Sees(bot, targetId) ? bot.visibilityTracker().visibleEntities.Find(targetId) : nullptr;
    const auto& pivots = target->visibilityMember().view->Pivots();
    Maybe<std::size_t> best;
    for (std::size_t i = 0; i < pivots.size(); ++i) {
        // The strict comparison keeps the first of equal priorities. With priorities 1, 3, 3 and
        // pivots 0 and 2 in sight, index 2 wins; with no sight of the target, index 1 does.
        if ((!seen || seen->contains(static_cast<int>(i))) && (!best || pivots[i].priority > pivots[*best].priority)) {
            best = i;
        }
    }
    // Stays empty when no pivot qualified. The index must fit in eight bits, the width in which an
    // aim target carries it.
    return best.Map([&](std::size_t i) { return AimSpot{static_cast<std::uint8_t>(i), pivots[i].pivot->Position()}; });
}

/// The weapon in each of the slots; an empty slot is left out.
std::vector<ClientEntity*> FindWeapons(EntityView<ClientEntity> parts, const std::vector<std::uint32_t>& slots) {
    std::vector<ClientEntity*> weapons;
    // The result follows the order of the slots, not of the parts, and a slot listed twice yields
    // its weapon twice. Missing weapons shorten the list, so an index into it need not match the
    // index of the slot.
    for (const std::uint32_t slot : slots) {
        const auto found = std::ranges::find_if(parts, [&](const ClientEntity& part) {
            return part.hasWeapon() && part.hasCharacterSlotNumber() && part.characterSlotNumber().value == slot;
        });
        if (found != parts.end()) {
            weapons.push_back(&*found);
        }
    }
    return weapons;
}

/// How far and how wide a bot looks.
struct FieldOfView {
    Fov fov{.vertical = 50, .horizontal = 79.32F};
    TreeVariable<float> viewDistance;

    void Describe(Fields& fields) {
        fields("fov", fov);
        fields("viewDistance", viewDistance);
    }

    // A null target is simply not visible, so callers can pass the result of a lookup straight in.
    bool CheckVisibility(const ClientEntity& bot, const SceneObject& eye, const ClientEntity* target) const {
        return target &&
               AiCheckLineOfSightUtils::CheckVisibility(bot, eye, *target, viewDistance.Value(), fov).HasValue();
    }
};

// Aims the bot at the target's best pivot. When there is none, because the target is dead, gone or
// without pivots, the task fails and sets no new aim.
class AiAimToTarget final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("inTarget", _inTarget); }

    TaskStatus OnEcsActionUpdate() override {
        const auto spot = GetVisibilityPivot(contexts(), Bot(), _inTarget.Value());
        if (spot) {
            AimUtils::SetAimTargetAndPoint(Bot(), client(), _inTarget.Value(), spot->index, spot->position,
                                           AimZoneKind::Predictive);
        }
        return SuccessIf(spot.HasValue());
    }

    SharedTarget _inTarget;
};

// Replaces an entity target with a command to aim at a scene node. The node isn't looked up here,
// so the task succeeds even if no node has that id.
class AiAimToPoint final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("pointId", _command.id);
        fields("tag", _command.tag);
    }

    TaskStatus OnEcsActionUpdate() override {
        AimUtils::ClearAimTarget(Bot(), client());
        Bot().ReplaceAimToSceneNodeCommand(_command);
        return TaskStatus::Success;
    }

    AimToSceneNodeCommandComponent _command;
};

// Turns both the bot's look and its aim to the target's main aim point, without choosing a pivot
// or asking whether the target lives. A target unknown to this client changes nothing, and the
// task still succeeds.
class AiUpdateViewDirection final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("targetId", _targetId); }

    TaskStatus OnEcsActionUpdate() override {
        const RukEntityId id(_targetId.Value());
        if (const ClientEntity* target = client().FindEntity(id)) {
            const Vector3 point = MainAimPoint(*target);
            Bot().ReplaceAiLookTarget({point});
            AimUtils::SetAimTargetAndPoint(Bot(), client(), id, 0, point, AimZoneKind::Predictive);
        }
        return TaskStatus::Success;
    }

    TreeVariable<std::uint32_t> _targetId;
};

class AiRemoveAim final : public AiEcsActionBase {
    TaskStatus OnEcsActionUpdate() override {
        AimUtils::ClearAimTarget(Bot(), client());
        return TaskStatus::Success;
    }
};

/// Shares scene nodes out among the weapons in turn.
class AiBossRocketMultiPointAim final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields("weaponSlots", _weaponSlots);
        fields("pointIds", _pointIds);
        fields("tag", _tag);
    }

    TaskStatus OnEcsActionUpdate() override {
        const auto weapons = FindWeapons(BotParts(), _weaponSlots);
        if (weapons.empty() || _pointIds.empty()) {
            return TaskStatus::Failure;
        }
        // Done only after both lists proved non-empty, so a failed run leaves the bot's aim as it
        // was.
        AimUtils::ClearAimTarget(Bot(), client());
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            // The remainder wraps around when there are more weapons than points: four weapons and
            // three points get points 0, 1, 2, 0. Surplus points go unused.
            weapons[i]->ReplaceAimToSceneNodeCommand({_pointIds[i % _pointIds.size()], _tag});
        }
        return TaskStatus::Success;
    }

    std::vector<std::uint32_t> _weaponSlots;
    std::vector<HierarchyId> _pointIds;
    HierarchyNodeTag _tag{};
};

/// Shares targets out among the weapons in turn.
class AiBossTurretMultiTargetAim final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields("weaponSlots", _weaponSlots);
        fields.Required("targets", _targets);
    }

    TaskStatus OnEcsActionUpdate() override {
        const auto weapons = FindWeapons(BotParts(), _weaponSlots);
        const auto& targets = _targets.Value();
        if (weapons.empty() || targets.empty()) {
            return TaskStatus::Failure;
        }
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            const RukEntityId id = targets[i % targets.size()].targetId;
            // The aim goes to the weapon itself, not to the bot. A weapon whose target yields no
            // pivot isn't given the next target; it keeps its earlier aim, and the task still
            // succeeds.
            if (const auto spot = GetVisibilityPivot(contexts(), Bot(), id)) {
                weapons[i]->ReplaceAimTarget({id, AimZoneKind::Predictive, spot->index});
                weapons[i]->ReplaceAimPoint({spot->position});
            }
        }
        return TaskStatus::Success;
    }

    std::vector<std::uint32_t> _weaponSlots;
    SharedListOfTargets _targets;
};

/// From the bot's sight.
class AiCheckTargetLineOfSight final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("inTarget", _inTarget);
        _view.Describe(fields);
    }

    TaskStatus OnEcsActionUpdate() override {
        const ClientEntity* target = FindLivingTarget(contexts(), _inTarget.Value());
        // The sight has to be tested before its transform is dereferenced in the visibility check.
        return SuccessIf(target && target->hasView() && Bot().hasSight() &&
                         _view.CheckVisibility(Bot(), *Bot().sight().transform, target));
    }

    SharedTarget _inTarget;
    FieldOfView _view{.viewDistance = 10000};
};

/// From the bot's tower. A living target counts as seen for a while after it was lost.
class AiCheckLineOfSight final : public AiConditionBase {
    void Describe(Fields& fields) override {
        fields.Required("targetId", _targetId);
        _view.Describe(fields);
        fields("keepVisibilityTime", _keepVisibilityTime);
    }

    TaskStatus OnUpdate() override {
        const RukEntityId id(_targetId.Value());
        if (!client().hasLocalPlayer()) {
            return TaskStatus::Failure;
        }
        // This lookup doesn't ask whether the target lives; only the time of grace below depends
        // on that.
        if (Bot().hasTower() && _view.CheckVisibility(Bot(), *Bot().tower().transform, client().FindEntity(id))) {
            _lastTrueVisibilityTimeout = _keepVisibilityTime;
            return TaskStatus::Success;
        }
        // Runs down by the tree's delta on each update without sight. With a keep time of 0.5 and
        // a delta of 0.2, the values after the loss are 0.3, 0.1 and -0.1: two more successes,
        // then failure. A dead or missing target ends the grace at once, and a keep time of 0
        // gives none.
        _lastTrueVisibilityTimeout =
            FindLivingTarget(contexts(), id) ? _lastTrueVisibilityTimeout - Tree().Time().delta : 0;
        return SuccessIf(_lastTrueVisibilityTimeout > 0);
    }

    TreeVariable<std::uint32_t> _targetId;
    FieldOfView _view;
    float _keepVisibilityTime = 0;
    // What is left of the time of grace, refilled whenever the target is in view. It may fall
    // below zero, which counts the same as zero.
    float _lastTrueVisibilityTimeout = 0;
};

// Reads its flag through a tree variable on every update, and marks the input as the AI's before
// setting it. AiChangeFireState sets only the trigger, from a plain value.
class AiFire final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields("fire", _fire); }

    TaskStatus OnEcsActionUpdate() override {
        InputUtils::SetInputAi(Bot());
        InputUtils::SetInputFire(Bot(), _fire.Value());
        return TaskStatus::Success;
    }

    TreeVariable<bool> _fire;
};

class AiChangeFireState final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields("fireState", _fireState); }

    TaskStatus OnEcsActionUpdate() override {
        InputUtils::SetInputFire(Bot(), _fireState);
        return TaskStatus::Success;
    }

    bool _fireState = false;
};

/// Holds the trigger until each of the weapons has fired that often.
class AiWaitForNShoots final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields("nShotsToWait", _nShotsToWait);
        fields("weaponSlots", _weaponSlots);
    }

    // Makes the next run take a new baseline. With the old one kept, shots fired earlier would
    // count and the task could succeed at once.
    void OnEnd() override { _startingShotCounts.clear(); }

    TaskStatus OnEcsActionUpdate() override {
        std::vector<std::uint32_t> counts;
        for (const ClientEntity* weapon : FindWeapons(BotParts(), _weaponSlots)) {
            counts.push_back(weapon->hasShotsCount() ? weapon->shotsCount().value : 0);
        }
        // Every listed slot must hold a weapon, or the task fails. This also keeps the counts in
        // the same positions as the baseline.
        if (counts.empty() || counts.size() != _weaponSlots.size()) {
            return TaskStatus::Failure;
        }
        if (_startingShotCounts.empty()) {
            _startingShotCounts = counts;
        }
        InputUtils::SetInputFire(Bot(), true);
        // Each weapon is measured against its own start. From 4 and 10 with three shots to wait
        // for, 7 and 12 keeps running, while 7 and 13 succeeds. The trigger is still set on the
        // update that succeeds.
        const bool allFired = std::ranges::equal(counts, _startingShotCounts,
                                                 [&](auto now, auto start) { return now >= start + _nShotsToWait; });
        return allFired ? TaskStatus::Success : TaskStatus::Running;
    }

    std::uint32_t _nShotsToWait = 0;
    std::vector<std::uint32_t> _weaponSlots;
    // Counts at the first update of a run, in the order of the slots. Empty means that no baseline
    // has been taken yet.
    std::vector<std::uint32_t> _startingShotCounts;
};

class AiIsReloading final : public AiConditionBase {
    void Describe(Fields& fields) override { fields.Required("weaponId", _weaponId); }

    TaskStatus OnUpdate() override {
        for (const ClientEntity& part : BotParts()) {
            // The first part with this weapon id decides; further weapons of the same id aren't
            // looked at. Failure therefore means either not reloading or no such weapon.
            if (part.hasWeapon() && part.weapon().id == Engine::BlueprintId::ValueOf(_weaponId)) {
                return SuccessIf(part.isWeaponClipReloading());
            }
        }
        return TaskStatus::Failure;
    }

    std::string _weaponId;
};

} // namespace

void AddAimTasks(ContentTypes& types) {
    types.Add<AiAimToTarget>("AiAimToTarget");
    types.Add<AiAimToPoint>("AiAimToPoint");
    types.Add<AiUpdateViewDirection>("AiUpdateViewDirection");
    types.Add<AiRemoveAim>("AiRemoveAim");
    types.Add<AiBossRocketMultiPointAim>("AiBossRocketMultiPointAim");
    types.Add<AiBossTurretMultiTargetAim>("AiBossTurretMultiTargetAim");
    types.Add<AiCheckTargetLineOfSight>("AiCheckTargetLineOfSight");
    types.Add<AiCheckLineOfSight>("AiCheckLineOfSight");
    types.Add<AiFire>("AiFire");
    types.Add<AiChangeFireState>("AiChangeFireState");
    types.Add<AiWaitForNShoots>("AiWaitForNShoots");
    types.Add<AiIsReloading>("AiIsReloading");
}

} // namespace Qel::Lumo::Shared
