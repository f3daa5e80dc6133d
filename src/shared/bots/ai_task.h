#pragma once

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/assets/content_types.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/ai_controller.h"
#include "shared/entities/core_components.h"

namespace Qel::Lumo::Shared {

/// One entity that a bot might aim at or walk to.
struct AiTarget {
    RukEntityId targetId;
    bool isAlly = false;
    bool isEnemy = false;
    bool isBot = false;
    bool isVisible = false; ///< to the local player's team
    bool isInSight = false; ///< of the bot itself
    Vector3 position;
    float distance = 0;
    float hp = 0;
    float hpPercent = 0;
};

/// One beacon as a bot sees it. A neutral one is neither an ally nor an enemy.
struct AiBeacon {
    RukEntityId beaconId;
    bool isAlly = false;
    bool isEnemy = false;
    Vector3 position;
    float distance = 0;
    bool isUnderContest = false;
};

template <class T>
using SharedList = TreeVariable<std::vector<T>>;
using SharedListOfTargets = SharedList<AiTarget>;
using SharedListBeacons = SharedList<AiBeacon>;
using SharedTarget = TreeVariable<RukEntityId>;
using SharedBeacon = TreeVariable<RukEntityId>;

/// A demand on a flag. Content writes `true` or `false`, or leaves it out.
enum class BoolCase : std::uint8_t { Any, True, False };
void DescribeValue(Fields& fields, BoolCase& predicate);

enum class FloatCondition : std::uint8_t { Any, Less, Greater, Eq };
QEL_ENUM_NAMES(FloatCondition, Any, Less, Greater, Eq);

/// A demand on a number.
struct FloatCase {
    FloatCondition condition = FloatCondition::Any;
    float value = 0;
    /// Under this key, a bot's drop team may give another value.
    TreeVariable<std::string> customKey;

    void Describe(Fields& fields);
    void SetCustomData(const Engine::BundleSnapshot& customData);
};

namespace ConditionsUtils {

bool IsMatch(bool value, BoolCase predicate);
bool IsMatch(float value, const FloatCase& predicate);

} // namespace ConditionsUtils

/// Lets a task reach the bot that the controller on its object drives.
template <class Task>
class AiTask : public Task {
protected:
    /// Once, at the task's first start.
    virtual void OnInit() {}

    void OnStart() override {
        if (!_setup) {
            _setup = &this->Object().template Get<IAiController>().Setup();
            OnInit();
        }
    }

    const AiSetup& Setup() const { return *_setup; }
    Contexts& contexts() const { return *_setup->Contexts; }
    ClientContext& client() const { return contexts().client(); }
    ServerContext& server() const { return contexts().server(); }
    ClientEntity& Bot() const { return *_setup->Entity; }
    RukEntityId BotId() const { return Bot().entityIdentity().value; }
    /// Its weapons and abilities.
    EntityView<ClientEntity> BotParts() const { return client().GetEntitiesWithParent(BotId()); }

private:
    const AiSetup* _setup = nullptr;
};

using AiConditionBase = AiTask<TreeCondition>;

/// An action of a bot. It fails for as long as the client has no local player.
class AiEcsActionBase : public AiTask<TreeTask> {
protected:
    virtual TaskStatus OnEcsActionUpdate() = 0;
    /// The length of this frame, which is about a sixth of the time since the tree's last tick.
    float FrameSeconds() const;

private:
    TaskStatus OnUpdate() final { return client().hasLocalPlayer() ? OnEcsActionUpdate() : TaskStatus::Failure; }
};

// The vocabulary of the bots' trees; docs/bots.md says what each task does.
void AddValueTasks(ContentTypes& types);
void AddTargetTasks(ContentTypes& types);
void AddAimTasks(ContentTypes& types);
void AddBeaconTasks(ContentTypes& types);
void AddMovementTasks(ContentTypes& types);
void AddEquipmentTasks(ContentTypes& types);
void AddScriptTasks(ContentTypes& types);

} // namespace Qel::Lumo::Shared
