#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "base/handle.h"
#include "base/hash.h"
#include "base/maybe.h"
#include "base/ordered_map.h"
#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

class IHitVisualizer;
class IProjectileHitAction;

/// The effect that a hit shows, and the object that it sticks to.
struct HitVisual {
    std::string HitVfx;
    Handle<SceneObject> HitObject;
};

/// Tells apart the entries of a hit report.
struct ClientHitKey {
    std::uint32_t ClientFrame = 0; ///< the reporter's beholder frame
    std::uint32_t ServerFrame = 0; ///< the shot frame
    RukEntityId SourceId;
    RukEntityId TargetId;

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    std::size_t GetHashCode() const { return HashOf(ClientFrame, ServerFrame, SourceId, TargetId); }
    bool operator==(const ClientHitKey&) const = default;
};

/// One hit, handled and destroyed within its frame. Without a target it only shows an effect.
struct HitComponent {
    std::uint32_t serverShootFrame = 0;
    RukEntityId sourceId;
    Handle<ClientEntity> trigger;
    Maybe<RukEntityId> targetId;
    std::uint32_t damage = 0;
    Vector3 position;
    Vector3 normal;
    Maybe<HitVisual> visual;
};

/// What the projectile does on a hit besides its damage.
struct HitActionComponent {
    AnyRef<IProjectileHitAction> hitAction;
};

/// The name of the projectile's hit effect.
struct HitVfxComponent {
    std::string name;
};

/// Has every client play an effect on this entity's parent.
struct HitVfxFromServerComponent {
    std::string name;

    void DescribeWire(WireLayout& wire);
};

/// The entity's view shows hits on itself.
struct HitVisualizerComponent {
    Handle<IHitVisualizer> visualizer;
};

/// The ellipse, with radii `X` and `Z`, on which explosions look for the entity at `Segments` points.
struct AoeHitBoundsComponent {
    Vector3 Offset;
    int Segments = 0;
    float X = 0;
    float Z = 0;
};

/// The hits that the local player reports until the server has seen them. Only ever uploaded.
struct HitsAccumulatorComponent {
    struct HitsHolder {
        int count = 0;
        int damage = 0;
        float time = 0; ///< seconds since the first hit; not sent

        void ReadFrom(IDataReader& reader);
        void WriteTo(IDataWriter& writer) const;
        bool operator==(const HitsHolder&) const = default;
    };

    OrderedMap<ClientHitKey, HitsHolder> hits;

    void DescribeWire(WireLayout& wire);
};

/// Numbers an actor's shots between uploads; a projectile keeps the number of its shot.
struct ShootFrameComponent {
    std::uint32_t value = 0;
};

/// The next shot advances the shot frame.
struct ShootResetComponent {};

/// The shot frames of a remote weapon's recent shots, oldest first.
struct ShootFrameHistoryComponent {
    struct FrameInfo {
        std::uint32_t Frame = 0;
        std::uint32_t ShotNumber = 0;
    };

    std::deque<FrameInfo> history;
};

/// Numbers the local player's hit reports between uploads.
struct ShootBeholderFrameComponent {
    std::uint32_t value = 0;
};

/// The next hit advances the beholder frame.
struct ShootBeholderFrameResetComponent {};

/// The highest beholder frame that the server has handled from this actor.
struct ShooterBeholderLastSeenFrame {
    std::uint32_t value = 0;

    void DescribeWire(WireLayout& wire);
};

} // namespace Qel::Lumo::Shared
