/*
 * Walks a bot to a point or scene node and tests whether it has reached a node. On each update
 * AiMove checks for being stuck, then either keeps its last direction or plans a new one with the
 * path agent on the bot's view, and turns the result into move input. The agent only plans; the
 * robot itself is moved by that input. Plans are spaced out by a period, and the time between them
 * is summed up so that the deviation timer does not lose any.
 */
#include "base/clock.h"
#include "base/random.h"
#include "ecs_world/service_locator_context.h"
#include "shared/bots/ai_steering.h"
#include "shared/bots/ai_task.h"
#include "shared/input/input_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/views/hierarchy.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

Vector3 NodePosition(const Contexts& contexts, HierarchyId id, HierarchyNodeTag tag) {
    return contexts.serviceLocator().hierarchyLocator().locator->GetNode(id, tag).Transform().Position();
}

/// One step towards a point or a scene node. It succeeds while the bot walks or has arrived, and fails, with the bot
/// standing, when there is no way, another robot is in it, or the bot is stuck and may not deviate.
class AiMove final : public AiEcsActionBase {
    // Multiplies the capsule's radius for planning, so that paths keep more room from walls than
    // the robot strictly needs.
    static constexpr float PathAgentRadiusMod = 1.5F;
    // Share of the waypoint distance at which the bot counts as arrived: 3 * 0.7 = 2.1 with the
    // default.
    static constexpr float StopDistanceMod = 0.7F;

    void Describe(Fields& fields) override {
        fields("usePointAsTarget", _usePointAsTarget);
        fields("targetPosition", _targetPosition);
        fields("targetPointHierarchId", _targetPointId);
        fields("targetPointHierarchyTag", _targetPointTag);
        fields("waypointDistance", _waypointDistance);
        fields("updateTargetPositionPeriod", _updateTargetPositionPeriod);
        fields("stuckCheckEnabled", _stuckCheckEnabled);
        fields("stuckDistance", _stuckDistance);
        fields("deviationDistanceMin", _deviationDistanceMin);
        fields("deviationDistanceMax", _deviationDistanceMax);
        fields("deviationForwardSegment", _deviationForwardSegment);
        fields("deviationRefreshTime", _deviationPeriod);
    }

    // Each bot has limits of its own, so that a group does not move as one.
    void OnInit() override {
        // IsRobotAhead reads the position of each member without a test, so the matcher has to ask
        // for Position.
        _characters = &client().GetGroup(
            ClientMatcher::AllOf(ClientMatcher::Character, ClientMatcher::Position, ClientMatcher::View));
        _neighbourDirectionLimit = Random::Shared().NextFloat(0, 0.2F);
        _avoidDistance = Random::Shared().NextFloat(4, 6);
        _startStuckTime = Random::Shared().NextFloat(1.5F, 2.5F);
    }

    TaskStatus OnEcsActionUpdate() override {
        // The path agent lives on the view's object, so without a view there is nothing to plan
        // with.
        if (!Bot().hasView()) {
            return TaskStatus::Failure;
        }
        if (!_pathAgent) {
            _pathAgent =
                AiSteering::SetUpAgent(Bot().view().Controller->Transform(), _waypointDistance, PathAgentRadiusMod);
        }
        // The order matters: a stuck bot first draws a new offset, the infinite time making the
        // old one expire at once, and only then steps. The offset is used by the next Plan, which
        // may come some updates later if the direction is still being kept. Without deviations
        // RenewDeviation is false, Step is skipped and the bot stops.
        const bool canGoOn = (!IsStuck() || RenewDeviation(Infinity)) && Step();
        if (!canGoOn) {
            InputUtils::SetInputMoveDirection(Bot(), Vector2::Zero);
        }
        return SuccessIf(canGoOn);
    }

    Vector3 Position() const { return Bot().position().value; }

    bool IsStuck() {
        // A kept direction of zero means that the bot has arrived and stands on purpose.
        if (!_stuckCheckEnabled || _keepDirection == Vector3::Zero) {
            return false;
        }
        // The timer runs only while there is a sample to compare with; the first call goes on to
        // take one.
        if (_lastPosition && (_stuckTime -= FrameSeconds()) > 0) {
            return false;
        }
        // With a start time of 2 s and the default distance, a bot that has moved 0.1 since the
        // sample is stuck, as 0.1 <= 0.2; one that has moved 0.5 gets a new sample. Dropping the
        // sample when stuck gives the bot a full new period before it can be found stuck again.
        if (_lastPosition && Distance(*_lastPosition, Position()) <= _stuckDistance) {
            _lastPosition = {};
            return true;
        }
        _lastPosition = Position();
        _stuckTime = _startStuckTime;
        return false;
    }

    /// Draws a new offset from the goal when the last one has had its time. False when there are no deviations.
    bool RenewDeviation(float elapsed) {
        // A period near zero turns deviations off. A negative one does not: it makes each call
        // draw anew.
        if (std::abs(_deviationPeriod.Value()) <= 0.01F) {
            return false;
        }
        if ((_deviationRefreshTime -= elapsed) <= 0) {
            _deviationAngle =
                Random::Shared().NextFloat(-_deviationForwardSegment.Value(), _deviationForwardSegment.Value());
            _deviationDistance =
                Random::Shared().NextFloat(_deviationDistanceMin.Value(), _deviationDistanceMax.Value());
            _deviationRefreshTime = _deviationPeriod.Value();
        }
        return true;
    }

    Vector3 Destination(float elapsed) {
        const Vector3 goal =
            _usePointAsTarget ? NodePosition(contexts(), _targetPointId, _targetPointTag) : _targetPosition.Value();
        // Far from the goal the bot heads straight for it, and the deviation timer does not run,
        // since RenewDeviation is then not called.
        if (Distance(goal, Position()) >= _deviationDistanceMax.Value() || !RenewDeviation(elapsed)) {
            return goal;
        }
        // The level direction to the goal is turned about the vertical axis and added to the goal.
        // With a distance of 2, an angle of 0 gives a point 2 beyond the goal and 180 one 2 short
        // of it.
        return goal +
               Quaternion::Euler(0, _deviationAngle, 0) * Normalized((goal - Position()).WithY(0)) * _deviationDistance;
    }

    bool Step() {
        _accumulatedTime += FrameSeconds();
        // Off the mesh the direction is not kept, so the bot plans on every update until it is
        // back.
        if (_keepDirection && _keepDirectionTime.Elapsed().TotalSeconds() <= _updateTargetPositionPeriod &&
            _pathAgent->IsOnMesh()) {
            Walk();
            return true;
        }
        // Plan gets all the time since the last plan, not just this frame's. If it finds no way,
        // the old direction and its stopwatch stay untouched, so the period remains expired and
        // the next update plans again.
        const Maybe<Vector3> direction = Plan(std::exchange(_accumulatedTime, 0.0F));
        if (direction) {
            _keepDirection = direction;
            _keepDirectionTime.Restart();
            Walk();
        }
        return direction.HasValue();
    }

    /// The way to go; zero on arrival.
    Maybe<Vector3> Plan(float elapsed) {
        if (!AiSteering::IsReady(*_pathAgent, Bot())) {
            return {};
        }
        // The robot moves by its input, so the agent has to be put where the robot stands before
        // it plans.
        _pathAgent->SetPosition(Position());
        const Vector3 destination = Destination(elapsed);
        if (Distance(destination, Position()) <= _waypointDistance * StopDistanceMod) {
            return Vector3::Zero;
        }
        if (_pathAgent->IsOnMesh()) {
            _pathAgent->SetDestination(destination, AiSteering::CornersRead);
        }
        _pathAgent->walker.velocity = Bot().hasVelocity() ? Bot().velocity().value : Vector3::Zero;
        const Maybe<Vector3> corner = AiSteering::NextCorner(*_pathAgent);
        if (!corner || IsRobotAhead(*corner - Position())) {
            return {};
        }
        // Not normalised: the length is the distance to the corner, and it weighs in the test of
        // IsRobotAhead as well.
        return *corner - Position();
    }

    // The dot product grows with the length of the direction. With a corner 5 away and a limit of
    // 0.2, a robot counts as ahead once it is more than 0.04 further along the way, if it is also
    // within the avoid distance. Robots to the side or behind are ignored.
    bool IsRobotAhead(Vector3 direction) const {
        return std::ranges::any_of(*_characters, [&](const ClientEntity& other) {
            const Vector3 offset = other.position().value - Position();
            return &other != &Bot() && Dot(direction, offset) > _neighbourDirectionLimit &&
                   Length(offset) <= _avoidDistance;
        });
    }

    // Needs a kept direction. The input is worked out anew on each update because the direction is
    // fixed in the world while the sight may turn. Zero is handled here, since GetInputDirection
    // would answer it with forward.
    void Walk() const {
        InputUtils::SetInputAi(Bot());
        InputUtils::SetInputMoveDirection(Bot(), *_keepDirection == Vector3::Zero
                                                     ? Vector2::Zero
                                                     : AiSteering::GetInputDirection(Bot(), *_keepDirection));
    }

    bool _usePointAsTarget = false;
    TreeVariable<Vector3> _targetPosition;
    HierarchyId _targetPointId;
    HierarchyNodeTag _targetPointTag = HierarchyNodeTag::Waypoint;
    float _waypointDistance = 3;
    float _updateTargetPositionPeriod = 1; // seconds for which a direction is kept
    bool _stuckCheckEnabled = true;
    float _stuckDistance = 0.2F;
    TreeVariable<float> _deviationDistanceMin;
    TreeVariable<float> _deviationDistanceMax;
    // Anything from 180 up covers the full circle.
    TreeVariable<float> _deviationForwardSegment = 200; // degrees to either side
    TreeVariable<float> _deviationPeriod;

    Group<ClientEntity>* _characters = nullptr;
    Ref<PathAgent> _pathAgent;
    float _neighbourDirectionLimit = 0;
    float _avoidDistance = 0;
    float _startStuckTime = 0;
    Maybe<Vector3> _lastPosition;
    float _stuckTime = 0;
    Maybe<Vector3> _keepDirection;
    Stopwatch _keepDirectionTime;
    float _accumulatedTime = 0;
    float _deviationAngle = 0;
    float _deviationDistance = 0;
    // Starts at zero so that the first call of RenewDeviation draws an offset.
    float _deviationRefreshTime = 0;
};

/// The node is looked up once; if it moves, it is not followed.
class AiReachedPoint final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("hierarchyPointId", _pointId);
        fields("hierarchyPointTag", _pointTag);
        fields("reachedDistance", _reachedDistance);
    }

    void OnInit() override { _target = NodePosition(contexts(), _pointId, _pointTag); }
    TaskStatus OnEcsActionUpdate() override {
        // The comparison is strict, so a reached distance of 0 is not met even on the very spot.
        return SuccessIf(Distance(Bot().position().value, _target) < _reachedDistance);
    }

    HierarchyId _pointId;
    HierarchyNodeTag _pointTag = HierarchyNodeTag::Waypoint;
    float _reachedDistance = 0;
    Vector3 _target;
};

} // namespace

void AddMovementTasks(ContentTypes& types) {
    types.Add<AiMove>("AiMove");
    types.Add<AiReachedPoint>("AiReachedPoint");
}

} // namespace Qel::Lumo::Shared
