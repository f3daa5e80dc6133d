#pragma once

#include <cstdint>
#include <vector>

#include "base/random.h"
#include "platform/assets/asset_fields.h"
#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/scene/ref.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

class DamageZoneElement;
class DamageZoneElementPool;

/// The view of a hexagonal damage zone: it covers the ground around the zone's centre with pooled tiles, a few a
/// frame from the centre out. It follows the ground, leaves out steep spots, dims the rim, and hides the tiles that
/// lie over a zone of the same tiles. The tiles' triggers are also where the zone reaches.
class HexDamageZoneGenerator final : public ViewControllerBase, public IViewControllerPart {
public:
    static constexpr float FindMul = 1.5F;
    static constexpr float TopStartOffset = 4.0F;
    static constexpr float MinScaleDist = 0.25F;
    static constexpr float GroundFindMul = 5.0F;

    void Describe(Fields& fields) override;
    void OnUpdate() override;
    void OnDestroyed() override;

    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
    void DestroyView() override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

    const std::vector<Ref<DamageZoneElement>>& Elements() const { return _elements; }
    /// Tiles apart, from the centre of one to the next.
    float NeighborRadius() const { return neighborRadius; }

private:
    enum class Placing { Idle, Waiting, Running };

    void CreatePoints();
    void PlacePoint(Vector3 point, Vector3 center);
    void FindCrossZones();
    void FindCrossElements(DamageZoneElement& element, float sqrDist);
    void ReadCrossPositions();
    void ClearChildren();
    DamageZoneElementPool& Pool();
    void Unregister();

    AssetPath elementTemplate;
    int spawnCountPerFrame = 10;
    bool useNormals = false;
    float returnDelay = 5; ///< seconds
    float slopeLimit = 45; ///< degrees
    Curve intensity = Curve::EaseInOut(0, 1, 1, 0.25F);
    int maxNeighborCount = 6;
    float neighborRadius = 1;

    std::vector<Ref<DamageZoneElement>> _elements;
    /// The tiles of other zones that a new tile of this one may lie over.
    std::vector<Ref<DamageZoneElement>> _crossElements;
    /// Where those tiles were at the frame's start: tiles lie still but when handed out again, which a frame's placing
    /// sees to. Read once a frame, not for each tile, and kept by axis, so that a new tile's distances to the some 200
    /// of them are worked out side by side.
    struct CrossPlaces {
        std::vector<const DamageZoneElement*> tiles;
        std::vector<float> x, y, z;
        std::vector<std::uint8_t> near; ///< Whether each lies within reach of the tile being laid.
    };
    CrossPlaces _cross;
    std::vector<DamageZoneElement*> _below; ///< Of `_crossElements`, those under the tile being laid.
    Ref<DamageZoneElementPool> _pool;       ///< The world's, found once: finding it looks through every component.
    std::vector<Vector3> _points;
    float _radius = 0;
    float _scale = 0;
    float _maxHeight = 10;
    bool _snapToGroundCenterPoint = false;
    int _spawnCount = 0;
    Vector3 _startPosition;
    Vector3 _center;
    std::size_t _nextPoint = 0;
    Placing _placing = Placing::Idle;
    std::int64_t _waitUntilFrame = 0;
    bool _isRegistered = false;
    Random _random;
};

} // namespace Qel::Lumo::Client
