#pragma once

#include "platform/assets/content_types.h"
#include "platform/math/vector.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// In every battle scene: two points that the map's picture has too, and where the teams' bases are drawn.
struct MinimapMarkerConfig final : SceneComponent {
    Ref<SceneObject> markerA;
    Ref<SceneObject> markerB;
    Ref<SceneObject> teamADefaultSpawnPoint;
    Ref<SceneObject> teamBDefaultSpawnPoint;

    void Describe(Fields& fields) override;
};

/// Maps places of the battlefield onto its picture. All minimaps of a battle share one.
class MinimapManager {
public:
    /// Under which a minimap finds the manager among its initial parameters.
    static constexpr const char* ParamsKey = "Qel.Lumo.Client.UI.Minimap.IMinimapManager";

    /// The battle's scene must be loaded.
    explicit MinimapManager(const SceneWorld& world);

    /// Takes the places of the two markers on the picture. Until then everything maps to (0, 0).
    void SetMinimapUIMarkerPosition(Vector2 positionA, Vector2 positionB);
    /// From the world's x and z.
    Vector2 ConvertPosition(Vector2 mapPosition) const { return Scale(mapPosition, _multiplier) + _addend; }
    Vector2 ConvertPosition(Vector3 mapPosition) const { return ConvertPosition(OnGround(mapPosition)); }

    SceneObject& TeamADefaultSpawnPoint() const { return *_config->teamADefaultSpawnPoint; }
    SceneObject& TeamBDefaultSpawnPoint() const { return *_config->teamBDefaultSpawnPoint; }

    static Vector2 OnGround(Vector3 position) { return {position.x, position.z}; }

private:
    Ref<MinimapMarkerConfig> _config;
    Vector2 _multiplier;
    Vector2 _addend;
    bool _errorShown = false;
};

void AddMinimapContent(ContentTypes& types);

} // namespace Qel::Lumo::Client
