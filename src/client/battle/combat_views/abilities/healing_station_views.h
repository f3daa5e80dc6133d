#pragma once

#include <set>
#include <unordered_map>

#include "client/battle/combat_views/effects/bezier_line_renderer_effect.h"
#include "client/battle/combat_views/sounds/sound_tracker.h"
#include "client/scene/view_process.h"
#include "platform/assets/asset_fields.h"
#include "platform/graphics/mesh.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/pools.h"
#include "shared/foundation/team.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/views/physics_view.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

// A healing station's view. On the client that controls the station it lists, once a healing tick, the damaged allies
// in the zone, which the room then heals; on every client it shows a beam to each robot on the room's list, its zone
// on the ground, and plays sounds while the player's robot is in the zone and being healed.

class HealingStationViewController final : public ViewControllerBase,
                                           public IProcessHandler,
                                           public IPhysicsViewController {
public:
    static constexpr int MaxHitCount = 10;

    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
    void DestroyView() override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

    void UpdateEntityWithDataFromView() override;
    void UpdateViewWithDataFromEntity(bool extrapolation) override;
    /// It stays where it was put.
    Vector3 MoveTo(Vector3 newPosition) override;

    /// That the room's list holds the player's robot.
    bool IsLocalCharacterInsideZone() const { return _isLocalCharacterInsideZone; }

private:
    void FindTargets(Contexts& contexts);

    ViewProcess _process;
    float _zoneRadius = 0;
    float _zoneHeight = 0;
    float _maxDelay = 0;
    float _delay = 0;
    Team _ownerTeam = Team::None;
    std::array<CastHit, MaxHitCount> _hits;
    std::vector<std::uint32_t> _targetList;
    std::vector<std::uint32_t> _sendTargetList;
    RukEntityId _stationId;
    bool _isLocalCharacterInsideZone = false;
};

/// The beams of the stations of one battle, which they share.
class HealingStationVfxPool {
public:
    static constexpr int Capacity = 50;
    static constexpr std::string_view PoolName = "HealingStationVFXPool";

    explicit HealingStationVfxPool(SceneWorld& world) : _world(world) {}

    /// Made by the first station of a battle.
    void CreatePool();
    /// At the match's end: the beams go, and stations that still stand show none.
    void ClearPool();
    bool IsCleared() const { return !_pool; }

    BezierLineRendererEffect& GetFromPool(const AssetPath& vfxTemplate);
    void ReturnToPool(BezierLineRendererEffect& beam);

private:
    SceneWorld& _world;
    std::optional<ObjectsPool<Ref<BezierLineRendererEffect>>> _pool;
    Ref<SceneObject> _poolParent;
};

/// The beams, the ground ring and the sounds of a station.
class HealingStationAnimationControllerPart final : public SceneComponent,
                                                    public IViewControllerPart,
                                                    public IProcessHandler {
public:
    static constexpr std::string_view ProcessName = "HealingStationAnimationControllerPart";
    static constexpr float DecalSizeMod = 2;
    static constexpr float TangentLength = 6; ///< metres, straight up at both ends

    void Describe(Fields& fields) override;

    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    void FillNewTargets(Contexts& contexts);
    void ProcessTarget(Contexts& contexts, std::uint32_t targetId);
    void RemoveOldTargets();
    void ReturnFinishedBeams();
    void UpdateZoneSound();
    void ClearStation();
    Maybe<RukEntityId> LocalCharacterId(const Contexts& contexts) const;
    HealingStationVfxPool& Pool() const;

    AssetPath _vfxTemplate;
    Ref<SceneObject> _vfxPoint;
    Ref<Decal> _decalProjector;
    std::string _allyMaterial;
    std::string _enemyMaterial;
    Ref<SoundTrackerExternalControlSubViewController> _inRadiusSoundController;
    Ref<SoundTrackerExternalControlSubViewController> _healingSoundController;

    ViewProcess _process;
    Ref<ClientEntity> _clientEntity;
    RukEntityId _stationId;
    Ref<HealingStationViewController> _viewController;
    Maybe<RukEntityId> _localCharacterId;
    bool _lastStatePlayerInsideZone = false;
    std::unordered_map<std::uint32_t, Ref<BezierLineRendererEffect>> _assignedEffects;
    std::vector<std::uint32_t> _assignedOrder; ///< the ids of `_assignedEffects`, in the order they were assigned
    std::set<std::uint32_t> _actualTargets;
    std::vector<std::uint32_t> _deleteTargets;
    std::vector<Ref<BezierLineRendererEffect>> _waitingForReturn;
    std::vector<Ref<BezierLineRendererEffect>> _removeFromWaitingList;
};

/// Ends the shared beams with the match.
class ClientHealingStationClearVfxSystem final : public IMatchCompleteSystem {
public:
    explicit ClientHealingStationClearVfxSystem(SceneWorld& world) : _world(world) {}
    void MatchComplete(const EndGameResult& result) override;

private:
    SceneWorld& _world;
};

} // namespace Qel::Lumo::Client
