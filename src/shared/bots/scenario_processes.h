#pragma once

#include <string>

#include "shared/bots/scenario.h"
#include "shared/targeting/visibility.h"

namespace Qel::Platform {
class ContentTypes;
}

namespace Qel::Lumo::Shared {

/// Turns a scenario's own sight object towards a horizontal direction and aims along it.
namespace ScenarioSight {

/// The eye's height above a robot's position, when it has no camera to look from.
inline constexpr float GenericPivotHeight = 5.0F;

/// `deltaAngle` is the yaw still to turn, in degrees, before wrapping.
SceneObject& LookInDirection(Scenario& scenario, Contexts& contexts, ClientEntity& character,
                             const SceneObject& characterTransform, Vector3 lookDirection, float turnSpeed,
                             float deltaTime, float& deltaAngle);
SceneObject& LookInDirection(Scenario& scenario, Contexts& contexts, ClientEntity& character,
                             const SceneObject& characterTransform, Vector3 lookDirection, float turnSpeed,
                             float deltaTime);

} // namespace ScenarioSight

/// Turns the actor's sight towards a target and aims there; at an enemy robot that it sees, it takes it as its target.
class ScenarioLookAtProcess final : public ScenarioProcess, public ISightScenario {
public:
    enum class Kind : std::int32_t { Infinity, Stop };

    Handle<SceneObject> target;
    float turnSpeed = 180;
    Kind kind = Kind::Infinity;
    float stopKindTolerance = 0.1F;
    float viewDistance = 1000;
    Fov fov{.vertical = 50, .horizontal = 79.32F};

    void Describe(Fields& fields) override;
    void Init(Scenario&, Contexts&, const Model::LumoGameConfig&, RukActorId) override {}
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;
};
QEL_ENUM_NAMES(ScenarioLookAtProcess::Kind, Infinity, Stop);

/// Walks in the direction that the destination had at the start, until it is reached or passed.
class ScenarioMoveToPointProcess final : public ScenarioProcess, public IMoveScenario {
public:
    Handle<SceneObject> destination;
    float tolerance = 0.1F;
    float turnSpeed = 180;

    void Describe(Fields& fields) override;
    SceneObject& Destination() const override { return destination ? *destination : Object(); }
    void Init(Scenario& scenario, Contexts& contexts, const Model::LumoGameConfig& gameConfig,
              RukActorId actorId) override;
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;

private:
    Maybe<Vector3> _moveDirection;
    float _toleranceSqr = 0;
};

/// Drops the robot of a drop-team slot at the spawn point; a new robot of a bot gets a scenario controller.
class ScenarioSpawnCharacterProcess final : public ScenarioProcess, public IMoveScenario {
public:
    std::uint32_t dropTeamSlotNumber = 0;
    Handle<SceneObject> spawnPoint;

    void Describe(Fields& fields) override;
    SceneObject& Destination() const override { return spawnPoint ? *spawnPoint : Object(); }
    void Init(Scenario& scenario, Contexts& contexts, const Model::LumoGameConfig& gameConfig,
              RukActorId actorId) override;
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;

private:
    Maybe<RukEntityId> _characterBeforeSpawn;
    const Model::LumoGameConfig* _gameConfig = nullptr;
};

/// Holds the trigger for as long as its step runs; as a master it never ends.
class ScenarioFireProcess final : public ScenarioProcess {
public:
    void Init(Scenario&, Contexts&, const Model::LumoGameConfig&, RukActorId) override {}
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;
};

/// Presses the ability for one frame, at a target when one is given.
class ScenarioPressAbilityProcess final : public ScenarioProcess {
public:
    Handle<SceneObject> target;

    void Describe(Fields& fields) override;
    void Init(Scenario&, Contexts&, const Model::LumoGameConfig&, RukActorId) override { _pressed = false; }
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;

private:
    bool _pressed = false;
};

/// Finishes once the squared per-frame displacements add up to the square of `distance`.
class ScenarioWaitDistanceProcess final : public ScenarioProcess {
public:
    float distance = 10;

    void Describe(Fields& fields) override;
    void Init(Scenario& scenario, Contexts& contexts, const Model::LumoGameConfig& gameConfig,
              RukActorId actorId) override;
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;

private:
    Maybe<Vector3> _lastPosition;
    float _sqrDistance = 0;
    float _sqrTargetDistance = 0;
};

class ScenarioWaitTimeProcess final : public ScenarioProcess {
public:
    float waitSeconds = 1;

    void Describe(Fields& fields) override;
    void Init(Scenario&, Contexts&, const Model::LumoGameConfig&, RukActorId) override { _timeTillEnd = waitSeconds; }
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;

private:
    float _timeTillEnd = 0;
};

/// Waits until the warm-up is over.
class ScenarioWaitStartGame final : public ScenarioProcess {
public:
    void Init(Scenario&, Contexts&, const Model::LumoGameConfig&, RukActorId) override {}
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;
};

/// Asks the room to end the warm-up.
class ScenarioStartGame final : public ScenarioProcess {
public:
    void Init(Scenario&, Contexts&, const Model::LumoGameConfig&, RukActorId) override {}
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;
};

/// Lasts while the robot's aim target lives and is seen.
class ScenarioWhileHasAimTargetProcess final : public ScenarioProcess {
public:
    void Init(Scenario&, Contexts&, const Model::LumoGameConfig&, RukActorId) override {}
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;
};

class ScenarioWriteLogProcess final : public ScenarioProcess {
public:
    std::string message;

    void Describe(Fields& fields) override;
    void Init(Scenario& scenario, Contexts& contexts, const Model::LumoGameConfig& gameConfig,
              RukActorId actorId) override;
    ScenarioProcessResolution Execute(Scenario&, Contexts&, RukActorId, float) override {
        return ScenarioProcessResolution::Finished;
    }
};

/// The scene components of staged battles.
void AddScenarioContent(ContentTypes& types);

} // namespace Qel::Lumo::Shared
