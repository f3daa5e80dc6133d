#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/assets/asset_fields.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/ribbons.h"
#include "platform/physics/physics_world.h"
#include "shared/loadout/ability_description.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {
class IViewController;
struct BallisticTrajectorySettings;
struct LeaperAbilityComponent;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

// The pieces with which the guides of thrown things draw: an arc that stops at the first obstacle, and a ring on the
// ground that stays readable from near and far.

/// A stepped arc. `Points` belong to the builder and change with its next run.
struct ParabolicTrajectoryBuildData {
    std::span<const Vector3> Points;
    Vector3 EndPoint;
    float Distance = 0; ///< metres along the arc
};

/// Steps a throw under gravity and cuts it where it first meets the map.
class ParabolicTrajectoryGuideline {
public:
    static constexpr int MaxIteration = 200; ///< points of the longest arc

    explicit ParabolicTrajectoryGuideline(PhysicsWorld& physics) : _physics(physics) {}

    /// `gravity` in metres per second squared, pulling down; `deltaTime` is the step in seconds.
    ParabolicTrajectoryBuildData Calc(Vector3 fromPosition, Vector3 velocity, float gravity, float deltaTime);

private:
    PhysicsWorld& _physics;
    std::vector<Vector3> _pointsList;
    std::array<CastHit, 10> _raycastHits;
};

/// Draws an arc as a line that widens with its length, leaving out its first metres.
class ViewParabolicTrajectoryGuideline final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    void Draw(const ParabolicTrajectoryBuildData& data);
    void SetVisible(bool isVisible);

private:
    Ref<Line> _lineRenderer;
    float _clampStartDistance = 0; ///< metres
    float _startWidth = 0.1F;
    float _endWidth = 0.3F;
    float _minDistance = 10;  ///< not read
    float _maxDistance = 120; ///< the arc's length at which it is `endWidth` wide at its end
};

/// A ring on the ground whose lines thicken with the distance from the eye.
class ViewRadiusGuideline final : public SceneComponent {
public:
    /// The look at one distance from the eye; the look between two of them is blended.
    struct Config {
        float distance = 0; ///< metres
        float thickness = 0.115F;
        float insideFill = 0.15F;
        float outlineWidth = 0.002F;
        float centralCircleSize = 0.0125F;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    /// Gives the projector a material of its own.
    void Init();
    /// `fromPosition` is the eye's; `radius` in metres.
    void Draw(Vector3 fromPosition, Vector3 endPosition, float radius);
    void Uninit();

private:
    Ref<Decal> _projector;
    Config _minConfig;
    Config _maxConfig;
    std::shared_ptr<Material> _sharedMaterial; ///< the template's, given back by `Uninit`
};

/// Shows where a leap would land: its arc from the robot to the point under the crosshair, a mark there and the ring of
/// its blast. On release the leap takes that point.
class LeaperAbilityGuideline final : public SceneComponent, public IAbilityGuideline {
public:
    void Describe(Fields& fields) override;

    bool IsActive() const override { return _isActive; }
    void Show(const GuidelineEnvironment& environment) override;
    void Execute(float deltaTime) override;
    bool Hide() override;

    /// Within the leap's reach of `character`, at most its greatest height above or below, and at least its shortest
    /// leap away over the ground.
    static Vector3 ClampEndPoint(const LeaperAbilityComponent& ability, Vector3 character, Vector3 endPoint);

private:
    /// A copy of the template at the origin of `parent`, unturned.
    SceneObject& CreateSceneObject(const AssetPath& path, SceneObject& parent);
    /// The component `T` of such a copy.
    template <class T>
    T& CreateView(const AssetPath& path, SceneObject& parent) {
        return CreateSceneObject(path, parent).Get<T>();
    }
    void PrepareAbility();
    void Terminate();

    AssetPath _trajectoryViewTemplate;
    AssetPath _radiusViewTemplate;
    AssetPath _endPointViewTemplate;

    std::array<CastHit, 30> _hits;
    std::optional<ParabolicTrajectoryGuideline> _parabolicTrajectoryGuideline;
    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _abilityClientEntity;
    Ref<ClientEntity> _character;
    Ref<ViewParabolicTrajectoryGuideline> _trajectoryView;
    Ref<ViewRadiusGuideline> _radiusView;
    Ref<SceneObject> _endPointView;
    bool _hasValidEndPoint = false;
    bool _isActive = false;
};

class HexagonDamageZoneDescription;
class WeaponViewController;

/// Shows where a weapon's lobbed shell will come down, and the whole field of hexagons that it leaves there.
class SpitfireAbilityGuideline final : public SceneComponent, public IAbilityGuideline {
public:
    /// The points of an arc and its length in metres.
    struct Trajectory {
        std::vector<Vector3> Points;
        Vector3 LastPoint;
        float Distance = 0;

        void Clear();
        void AddPoint(Vector3 point);
        ParabolicTrajectoryBuildData ToTrajectoryData() const { return {Points, LastPoint, Distance}; }
    };

    /// Steps of a shell's arc: enough for `maxLength` at the least sensible speed, and a bound for any other.
    static constexpr int MaxShellSteps = 5000;

    void Describe(Fields& fields) override;

    bool IsActive() const override { return _isActive; }
    void Show(const GuidelineEnvironment& environment) override;
    void Execute(float deltaTime) override;
    bool Hide() override;

    /// Throws when the weapon's template lacks what the guide needs, and leaves the guide to try again.
    void CheckAndInitView(const Model::LumoGameConfig& gameConfig);
    /// Steps a throw from `origin` until it meets the map, has flown `maxLength` metres, or has taken
    /// `MaxShellSteps` steps, as a shell with no speed and no gravity never does either.
    static void BuildArc(PhysicsWorld& physics, Vector3 origin, Vector3 velocity, float gravitation, float step,
                         float maxLength, Trajectory& trajectory);

private:
    void OnCreated() override;
    void OnDestroyed() override;
    /// The arc and the ring stay hidden until the guide shows.
    void InitTrajectoryDrawer();
    void InitMarker();
    void BuildTrajectory();
    /// The reach of the whole field of hexagons about its centre; throws for a zone that no hexagon field draws.
    float GetFullRadius(const HexagonDamageZoneDescription& zone, float zoneRadius) const;

    Ref<ViewParabolicTrajectoryGuideline> _trajectoryViewTemplate;
    Ref<WeaponViewController> _weaponViewController;
    Ref<ViewRadiusGuideline> _radiusGuideline;
    float _maxLength = 1000; ///< metres of flight

    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _character;
    const Shared::BallisticTrajectorySettings* _ballisticTrajectorySettings = nullptr;
    float _speed = 0;
    Trajectory _trajectory;
    float _radius = 0;
    bool _isInitialized = false;
    bool _isActive = false;
};

/// Shows the way a transport run would go: a mark under the robot that turns round when it would back up.
class TransportModeAbilityGuideline final : public SceneComponent, public IAbilityGuideline {
public:
    void Describe(Fields& fields) override;

    bool IsActive() const override { return _isActive; }
    void Show(const GuidelineEnvironment& environment) override;
    void Execute(float deltaTime) override;
    bool Hide() override;

private:
    void OnCreated() override;

    Ref<Decal> _projector;
    Shared::IViewController* _viewController = nullptr;
    bool _isActive = false;
};

} // namespace Qel::Lumo::Client
