/*
 * Conditions and actions for behaviour trees that run inside a view, and the function that
 * registers them. EnemySeek writes the target variable, the checks read it, and Fire aims at it
 * and changes the trigger in the entity's input. The acting entity is found by searching upwards
 * from the task's own scene object for a view controller. A missing target or view is an ordinary
 * case, mostly answered with a failed status.
 */
#include "client/battle/game/view_tasks.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/assets/content_types.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/target_resolvers.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/input/input_components.h"
#include "shared/targeting/aim_utils.h"
#include "shared/teams/ai_companion.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.BehaviourTreeUtils.ToDoAction");

using SharedTransform = TreeVariable<Ref<SceneObject>>;

/// A task about the view of one enemy.
template <class Base>
class TargetTask : public Base {
public:
    void Describe(Fields& fields) override { fields.Required("target", _target); }

protected:
    // Null while no target is set, so callers test it before use.
    SceneObject* Target() const { return _target.Value().Get(); }
    // The search goes upwards because the target may be an object below the enemy's view. The
    // result can be null even when Target() is not.
    ClientEntity* TargetEntity() const {
        return Target() ? ClientEntityUtil::FindViewEntityInParent(*Target()) : nullptr;
    }
    IViewController* OwnView() const { return this->Object().template FindInParents<IViewController>(); }

    SharedTransform _target;
};

class CheckAlive final : public TargetTask<TreeCondition> {
    TaskStatus OnUpdate() override { return SuccessIf(Target() && AiCompanion::IsAlive(*Target())); }
};

class CheckLineOfSight final : public TargetTask<TreeCondition> {
    TaskStatus OnUpdate() override {
        const ClientEntity* target = TargetEntity();
        return SuccessIf(target && OwnView() && Sees(OwnView()->Entity(), target->entityIdentity().value));
    }
};

/// Runs until the tower has turned to the target.
class CheckTowerRotation final : public TargetTask<TreeCondition> {
    void Describe(Fields& fields) override {
        // The override replaces the base version, so the base must be called here or the target
        // field would not be described.
        TargetTask::Describe(fields);
        fields.Required("tower", _tower);
        fields("maxAngle", _maxAngle);
    }

    TaskStatus OnUpdate() override {
        // Losing the target ends the wait; otherwise the task would keep running with nothing to
        // turn to.
        if (!Target()) {
            return TaskStatus::Failure;
        }
        // Both directions are flattened, so height plays no part. With the tower facing (0, 0, 1)
        // and the target offset by (3, 5, 3), the second vector becomes (3, 0, 3) and the angle is
        // an eighth of a turn. The offset starts at the task's object, not at the tower.
        const float angle = Angle(Normalized((Target()->Position() - Object().Position()).WithY(0)),
                                  Normalized(_tower.Value()->Forward().WithY(0)));
        return angle <= _maxAngle.Value() ? TaskStatus::Success : TaskStatus::Running;
    }

    SharedTransform _tower;
    TreeVariable<float> _maxAngle;
};

class WithinRange final : public TargetTask<TreeCondition> {
    void Describe(Fields& fields) override {
        TargetTask::Describe(fields);
        fields("seekRadius", _seekRadius);
    }

    TaskStatus OnUpdate() override {
        // The distance includes height, unlike the tower check, and a target exactly on the radius
        // counts as within it.
        return SuccessIf(Target() && Distance(Target()->Position(), Object().Position()) <= _seekRadius.Value());
    }

    TreeVariable<float> _seekRadius;
};

/// Sets the target to a visible enemy, or clears it.
class EnemySeek final : public TargetTask<TreeTask> {
    void Describe(Fields& fields) override {
        TargetTask::Describe(fields);
        fields("seekRadius", _seekRadius);
    }

    TaskStatus OnUpdate() override {
        const IViewController* view = OwnView();
        const ClientEntity* enemy =
            view ? FindVisibleEnemy(view->EcsContexts(), view->Entity(), _seekRadius.Value()) : nullptr;
        // Null is written too, so an enemy that is no longer found does not linger as the target.
        _target.SetValue(enemy ? &enemy->view().Controller->Transform() : nullptr);
        // An enemy is found only through a view, so view is not null inside this branch.
        if (enemy) {
            AimUtils::SetAimPoint(view->Entity(), view->EcsContexts().client(), MainAimPoint(*enemy));
        }
        return SuccessIf(enemy != nullptr);
    }

    TreeVariable<float> _seekRadius;
};

/// Aims and pulls the trigger, or lets it go. Without a target it does neither.
class Fire final : public TargetTask<TreeTask> {
    void Describe(Fields& fields) override {
        TargetTask::Describe(fields);
        fields("fireState", _fireState);
    }

    TaskStatus OnUpdate() override {
        if (const IViewController* view = OwnView(); view && Target()) {
            // Aiming comes before the trigger, so a shot starts with the fresh aim point. A
            // release leaves the aim alone.
            if (const ClientEntity* target = TargetEntity(); target && _fireState) {
                AimAtVisiblePoint(view->Entity(), view->EcsContexts().client(), *target);
            }
            Shoot(*view);
        }
        // Pulling the trigger needs a target to succeed, while a release reports success even
        // without one.
        return SuccessIf(Target() || !_fireState);
    }

    void Shoot(const IViewController& view) const {
        ClientEntity& entity = view.Entity();
        // Input is replaced only when the trigger has to change. An entity that has no input yet
        // gets one, even for a release.
        if (!view.IsActive() || (entity.hasInput() && entity.input().TriggerPressed == _fireState)) {
            return;
        }
        // Starting from a copy keeps the rest of the current input, since ReplaceInput takes the
        // whole component.
        InputComponent input = entity.hasInput() ? entity.input() : InputComponent::None;
        input.TriggerPressed = _fireState;
        input.ai = false;
        entity.ReplaceInput(input);
    }

    bool _fireState = false;
};

/// Stands in for a branch that a tree's author has yet to write.
class ToDoAction final : public TreeTask {
    void Describe(Fields& fields) override {
        fields("logError", _logError);
        fields("message", _message);
        fields("returnStatus", _returnStatus);
    }

    TaskStatus OnUpdate() override {
        if (_logError.Value()) {
            // The message is passed as an argument rather than as the format. It is logged on each
            // update while logError holds.
            Log.Error("{0}", _message.Value().empty() ? "To do" : _message.Value());
        }
        return _returnStatus;
    }

    TreeVariable<bool> _logError;
    TreeVariable<std::string> _message;
    TaskStatus _returnStatus = TaskStatus::Success;
};

} // namespace

// The task classes are local to this source, so registration here is what makes them reachable
// from outside. A new task needs its own entry.
void AddViewTasks(ContentTypes& types) {
    types.Add<CheckAlive>("CheckAlive");
    types.Add<CheckLineOfSight>("CheckLineOfSight");
    types.Add<CheckTowerRotation>("CheckTowerRotation");
    types.Add<WithinRange>("WithinRange");
    types.Add<EnemySeek>("EnemySeek");
    types.Add<Fire>("Fire");
    types.Add<ToDoAction>("ToDoAction");
}

} // namespace Qel::Lumo::Client
