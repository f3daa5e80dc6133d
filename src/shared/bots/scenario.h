#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/enum_names.h"
#include "base/handle.h"
#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "platform/math/color.h"
#include "platform/scene/scene_component.h"
#include "shared/bots/ai_controller.h"
#include "shared/foundation/faction_type.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

class Scenario;

enum class ScenarioProcessResolution : std::int32_t { Continue, Finished };
QEL_ENUM_NAMES(ScenarioProcessResolution, Continue, Finished);

/// One verb of a scenario. `Init` prepares it when its step starts; `Execute` runs once a frame while the step lasts.
class ScenarioProcess : public SceneComponent {
public:
    virtual void Init(Scenario& scenario, Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                      RukActorId actorId) = 0;
    /// `deltaTime` is the frame's length in seconds.
    virtual ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                              float deltaTime) = 0;
};

/// A process that moves the actor towards a place.
class IMoveScenario {
public:
    virtual ~IMoveScenario() = default;
    virtual SceneObject& Destination() const = 0;
};

/// A process that turns the actor's sight.
class ISightScenario {
public:
    virtual ~ISightScenario() = default;
};

/// A step lasts until its master finishes; its slaves run beside the master.
struct ScenarioStepBehaviour {
    Handle<ScenarioProcess> master;
    std::vector<Handle<ScenarioProcess>> slaves;
};

/// Put beside a process, it overrides that process's place in its step: lower runs first.
class ScenarioExecutionOrder final : public SceneComponent {
public:
    std::int32_t priority = 0;

    void Describe(Fields& fields) override;
};

/// The script of one actor of a staged battle: the processes below this object, step by step. The main player's drives
/// the local robot; every other one joins as a bot of its own, named `playerName`.
class Scenario final : public SceneComponent {
public:
    enum class Team : std::int32_t { None, A, B };

    std::string playerName;
    bool mainPlayer = false;
    Team team = Team::None;
    FactionType faction = FactionType::Vezavid;
    /// Shows the way while the scenario is authored; the game does not read it.
    Color wayColor{0, 1, 1, 1};
    std::vector<ScenarioStepBehaviour> steps;

    // Set while it plays.
    Handle<SceneObject> sight;
    Maybe<RukEntityId> spawnedCharacterId;
    Maybe<int> currentStepIndex;
    Handle<ClientEntity> entity;

    void Describe(Fields& fields) override;
};
QEL_ENUM_NAMES(Scenario::Team, None, A, B);

/// Derives the steps of a scenario from the hierarchy below it: each top process object is a step, the processes below
/// it are its slaves, and a sub-process takes those below it as steps of its own.
class ScenarioGenerator {
public:
    static std::vector<ScenarioStepBehaviour> GetStepsFrom(SceneObject& root);

private:
    std::vector<ScenarioStepBehaviour> GetSteps(SceneObject& source);
    std::vector<Handle<ScenarioProcess>> GetSlaves(SceneObject& source);

    std::vector<const SceneObject*> _processed;
};

/// Plays a scenario, a frame at a time.
class IScenarioExecutor {
public:
    virtual ~IScenarioExecutor() = default;
    /// True while the scenario still runs. `time` is the frame's length in seconds.
    virtual bool Execute(Contexts& contexts, float time) = 0;
};

class ScenarioExecutor final : public IScenarioExecutor {
public:
    /// The master's name carries this while its step runs.
    static constexpr std::string_view RunningPrefix = "[A] ";

    ScenarioExecutor(Scenario& scenario, const Model::LumoGameConfig& gameConfig, RukActorId actorId);
    bool Execute(Contexts& contexts, float time) override;

private:
    /// Look-at processes run first, then the master, then the slaves, unless an execution order says otherwise.
    static std::vector<Handle<ScenarioProcess>> Order(const ScenarioStepBehaviour& step);
    void CompleteStep(ScenarioProcess& master);

    Handle<Scenario> _scenario;
    const Model::LumoGameConfig& _gameConfig;
    RukActorId _actorId;
    std::vector<std::pair<ScenarioStepBehaviour, std::vector<Handle<ScenarioProcess>>>> _steps;
    int _currentStepIndex = 0;
    bool _initRequired = true;
};

/// Plays a nested script as one process of an outer step, each nested step master first, then its slaves.
class ScenarioSubProcess final : public ScenarioProcess {
public:
    std::vector<ScenarioStepBehaviour> steps;

    void Init(Scenario& scenario, Contexts& contexts, const Model::LumoGameConfig& gameConfig,
              RukActorId actorId) override;
    ScenarioProcessResolution Execute(Scenario& scenario, Contexts& contexts, RukActorId actorId,
                                      float deltaTime) override;
    /// Back to the first nested step.
    void Restart();

private:
    const Model::LumoGameConfig* _gameConfig = nullptr;
    int _currentStepIndex = 0;
    bool _initRequired = true;
};

/// As the master of a nested step, makes its sub-process start over.
class ScenarioRestartSubProcess final : public ScenarioProcess {
public:
    void Init(Scenario&, Contexts&, const Model::LumoGameConfig&, RukActorId) override {}
    ScenarioProcessResolution Execute(Scenario&, Contexts&, RukActorId, float) override {
        return ScenarioProcessResolution::Finished;
    }
};

/// Marks a robot whose input comes from a scenario; it has no behaviour of its own.
class ScenarioAiController final : public IAiController {
public:
    explicit ScenarioAiController(Scenario& scenario) : _scenario(scenario) {}

    const Handle<Scenario>& GetScenario() const { return _scenario; }
    /// False while no entity is bound.
    bool IsScenarioFinished() const;

    /// Keeps no resource holder: the scenario holds nothing loaded.
    void InitializeAi(AiSetup setup) override;
    const AiSetup& Setup() const override { return _setup; }
    bool IsAiEnabled() const override { return _isEnabled; }
    void EnableAi() override { _isEnabled = true; }
    void DisableAi() override { _isEnabled = false; }
    void UpdateAi(float /*time*/) override {}

private:
    Handle<Scenario> _scenario;
    AiSetup _setup;
    bool _isEnabled = false;
};

namespace ScenarioUtils {

/// The name of the root under which a battle's placed scenarios go.
inline constexpr std::string_view ScenariosRootName = "====== SCENARIOS ======";

/// The scenarios that the application places into a battle scene, as a template path; none for every scene so far,
/// so a battle has only the scenarios authored into it.
Maybe<std::string> GetSceneScenarios(const std::string& sceneName, const std::string& environment);

/// Places the template under a new root of the active scene.
void PlaceScenarios(SceneWorld& world, const SceneObject& scenarios);

} // namespace ScenarioUtils

} // namespace Qel::Lumo::Shared
