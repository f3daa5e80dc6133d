#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/shapes.h"
#include "platform/scene/scene_component.h"

struct btDbvtNode;

namespace Qel::Platform {

class ITriggerListener;
class PhysicsWorld;

/// A solid, or a trigger volume, on its object's layer. It takes part in queries while it is running.
class Collider : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);

    /// In the object's space.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { Change(_center, center); }

    const Shapes::Shape& WorldShape() const {
        // Only a running collider hears of moves. Asked of a few thousand colliders a frame, so kept in line.
        if (_shapeStale || !IsRunning()) {
            RebuildShape();
        }
        return _shape;
    }

    const Bounds& WorldBounds() const {
        WorldShape();
        return _bounds;
    }

    /// Counts the changes of `WorldShape`: one built again to the same bits keeps it.
    std::uint32_t ShapeRevision() const {
        WorldShape();
        return _shapeRevision;
    }

    /// Tells the collider from every other that has run in its world, those gone included; 0 before it first runs.
    std::uint64_t Serial() const { return _serial; }

    /// `point` itself when it lies inside.
    Vector3 ClosestPoint(Vector3 point) const;

    /// The nearest object at or above this one that has a `PhysicsBody`, or else this one.
    SceneObject& Body() const;

protected:
    /// The world's physics, which the collider keeps from the time it starts running.
    PhysicsWorld& Physics() const;

    /// The shape about `pose`, which is the object's world pose moved to the centre.
    virtual Shapes::Shape BuildShape(const Pose& pose) const = 0;

    template <class T>
    void Change(T& setting, T value) {
        setting = std::move(value);
        OnPlacementChanged();
    }

    void OnLoaded() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnHierarchyChanged() override;
    void OnPlacementChanged() override;

private:
    friend class PhysicsWorld;

    void RebuildShape() const;

    Vector3 _center;
    bool _isTrigger = false;
    PhysicsWorld* _physics = nullptr; ///< Services outlive all objects, so this stays good.

    /// What `Body` found, until the collider is enabled, placed or moved under another parent again. A body is marked
    /// in the templates that objects are made from, so its mark comes and goes only with the colliders below it.
    mutable SceneObject* _body = nullptr;
    mutable Shapes::Shape _shape;
    mutable Bounds _bounds; ///< Around `_shape`.
    mutable bool _shapeStale = true;
    /// Counts the changes of `_shape`: one rebuilt to the same bits keeps it, as a collider set down where it was.
    mutable std::uint32_t _shapeRevision = 0;
    bool _queued = false;
    int _filedLayer = 0;       ///< The layer whose tree and queue it is in.
    bool _filedSolid = false;  ///< Whether its layer counts it among its solids.
    std::uint64_t _serial = 0; ///< Orders colliders where nothing else does, so that runs repeat exactly.
    btDbvtNode* _leaf = nullptr;
    bool _added = false;         ///< To the world's running colliders.
    bool _listedTrigger = false; ///< Among the world's running triggers.
    /// Where a running trigger is listed: among those that each walk of the touches goes through, among those that
    /// rest until something may have come near or changed above them, or among those woken for the next walk.
    enum class Rest : std::uint8_t { Awake, Asleep, Woken };
    Rest _rest = Rest::Awake;
    std::uint32_t _restSlot = 0;        ///< Of `PhysicsWorld::_above`, among whose sleepers it rests.
    std::uint32_t _restPlace = 0;       ///< Among them.
    bool _pairsStale = false;           ///< Its pairs are to be found again before the next touches are.
    btDbvtNode* _triggerLeaf = nullptr; ///< In the world's tree of triggers, while it is one with finite bounds.
    Bounds _pairedBounds;               ///< The bounds that its pairs were found for, while it has that leaf.
    std::uint32_t _pairedRevision = 0;  ///< The `_shapeRevision` that those bounds are of.
    /// For a trigger, the solids whose volumes in their layers' trees reach into its bounds, oldest first; for a solid,
    /// the triggers that list it here or among their muted pairs, oldest first as well.
    std::vector<Collider*> _paired;
    /// For a trigger, the static solids among those that each of its listeners refuses for good, oldest first: they are
    /// neither tested nor asked of. See `ITriggerListener::RefusesWhileUnchanged`.
    std::vector<Collider*> _muted;
    std::uint32_t _listenersFound = 0; ///< Counts the times that a trigger's `_listeners` were found.
    std::uint32_t _mutedWith = 0;      ///< The count of `_listeners` that `_muted` was decided with.
    /// For a solid that a trigger muted, its object and those above it with the revisions they had then, upwards.
    std::vector<std::pair<const SceneObject*, std::uint32_t>> _mutedPath;
    bool _listedMuted = false;  ///< Among the world's muted solids.
    std::uint32_t _mutedBy = 0; ///< For a solid, the triggers that list it among their muted pairs.
    std::uint64_t _pairing = 0; ///< For a trigger, what `PhysicsWorld::PairSolid` marked it with last.

    /// What a listener answered when asked whether it hears this collider, in a walk of `PhysicsWorld::FindTouches`.
    struct Heard {
        std::uint64_t walk = 0;
        const void* listener = nullptr;
        bool answer = false;
    };
    mutable Heard _heard;
    /// Every answer of that walk, for the listeners of the zones whose tiles take turns over this collider: an open
    /// table by listener, at most half full, as a robot in a busy fight stands by the tiles of some thirty zones. Kept
    /// from walk to walk, so that a walk allocates nothing for them.
    mutable std::vector<Heard> _answers;
    mutable std::uint32_t _answersHeld = 0; ///< Of that walk; those of walks before count as empty slots.
    mutable std::uint64_t _answersWalk = 0;
    /// Whether a trigger's box overlapped a solid's box when they were last tested, oldest solid first: the answer
    /// holds while the solid's shape keeps its revision, and all of them while the trigger's does.
    struct Tested {
        std::uint64_t serial = 0;   ///< The solid's.
        std::uint32_t revision = 0; ///< Of the solid's shape.
        bool overlaps = false;
    };
    std::vector<Tested> _tested;
    std::uint32_t _testedRevision = 0; ///< Of this trigger's shape, which `_tested` holds for.
    /// The listeners at and above the object, with their components, as found when the object and its parents had
    /// the revisions of `_listenedPath`, which lists them upwards.
    std::vector<std::pair<SceneComponent*, ITriggerListener*>> _listeners;
    std::vector<std::pair<const SceneObject*, std::uint32_t>> _listenedPath;
    /// The world's `SceneWorld::Revisions` when `_listenedPath` was last found to hold.
    std::uint64_t _listenedRevisions = ~std::uint64_t{0};
    /// The `PhysicsWorld::Above::version` of the parent's lineage that the rest of `_listenedPath` is; 0 for none.
    std::uint64_t _aboveVersion = 0;
    std::array<int, 4> _cells{-1, -1, -1, -1}; ///< The columns and rows of the layer's grid that it is filed in.
    std::vector<std::uint32_t> _cellPlaces;    ///< Where it lies in each of those cells, rows first.
};

/// Marks the object that the colliders at and below it belong to. They move, so navigation is not baked from them.
class PhysicsBody final : public SceneComponent {};

/// A box that turns and scales with its object.
class BoxCollider final : public Collider {
public:
    void Describe(Fields& fields) override;

    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { Change(_size, size); }

private:
    Shapes::Shape BuildShape(const Pose& pose) const override;

    Vector3 _size = Vector3::One;
};

/// A sphere, scaled by its object's largest scale.
class SphereCollider final : public Collider {
public:
    void Describe(Fields& fields) override;

    float Radius() const { return _radius; }
    void SetRadius(float radius) { Change(_radius, radius); }

private:
    Shapes::Shape BuildShape(const Pose& pose) const override;

    float _radius = 0.5F;
};

/// A capsule along its object's y axis. The height includes both caps.
class CapsuleCollider : public Collider {
public:
    void Describe(Fields& fields) override;

    float Radius() const { return _radius; }
    void SetRadius(float radius) { Change(_radius, radius); }
    float Height() const { return _height; }
    void SetHeight(float height) { Change(_height, height); }

protected:
    Shapes::Shape BuildShape(const Pose& pose) const override;

private:
    float _radius = 0.5F;
    float _height = 2;
};

/// A few dozen triangles: a wedge that rises towards +z, an upright cylinder, or the listed ones. Scaled by `size`.
class MeshCollider final : public Collider {
public:
    enum class Form { Listed, Wedge, Cylinder };

    void Describe(Fields& fields) override;
    void OnLoaded() override;

    void SetForm(Form form, Vector3 size);

private:
    Shapes::Shape BuildShape(const Pose& pose) const override;

    Form _form = Form::Listed;
    Vector3 _size = Vector3::One;
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles; ///< Three vertex numbers each, clockwise from the front.
    bool _convex = false;
};

QEL_ENUM_NAMES(MeshCollider::Form, Listed, Wedge, Cylinder);

} // namespace Qel::Platform
