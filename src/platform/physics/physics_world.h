#pragma once

#include <array>
#include <bit>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/hash.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_object.h"

struct btDbvt;

namespace Qel::Platform {

/// Whether a query sees trigger volumes.
enum class Triggers { Hit, Ignore };

/// A sphere that moves along a line; with no radius, a ray. A zero direction hits nothing.
struct CastQuery {
    Vector3 origin;
    Vector3 direction;
    float distance = Infinity;
    float radius = 0;
    LayerMask layers = LayerMask::All;
    Triggers triggers = Triggers::Hit;
};

/// What a cast touched. Without a collider, it touched nothing.
struct CastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<SceneObject> body; ///< See `Collider::Body`.
};

/// A hit as the world finds it, without the handles of `CastHit`, for a caller that keeps none of them.
struct CastContact {
    Collider* collider = nullptr;
    Shapes::Contact contact;

    CastHit Hit() const;
};

/// Hears of the solid colliders inside the trigger volumes on its object and below it, once a frame.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;

    virtual void OnTriggerEnter(Collider& /*other*/) {}

    /// Also in the frame of entering.
    virtual void OnTriggerStay(Collider& /*other*/) {}

    /// Not for a collider that was destroyed inside.
    virtual void OnTriggerExit(Collider& /*other*/) {}

    /// Whether a touch of `other` can matter to this listener now. A collider that every listener of a trigger refuses
    /// is not tested against the trigger: it counts as outside. Asked once a frame for each collider near the trigger
    /// but those that every listener refuses for good (below), before the frame's callbacks, so the answer must not
    /// depend on what they change.
    virtual bool Hears(const Collider& /*other*/) const { return true; }

    /// Whether `Hears` refuses `other` for as long as its object and each object above it keep their revisions (see
    /// `SceneObject::Revision`), whatever else changes, as a zone that hears only robots refuses the map's ground.
    /// Asked of static colliders (`SceneObject::IsStatic`) as they come near the trigger. One that every listener of
    /// the trigger refuses so is neither tested nor asked of again until one of those revisions or the trigger's
    /// listeners change.
    virtual bool RefusesWhileUnchanged(const Collider& /*other*/) const { return false; }

protected:
    /// For a listener that only `OnTriggerStay` serves, and whose later stays of a collider in a frame do nothing that
    /// the first did not, as a zone at its tiles: at the triggers of which it is the one listener, the world tells it
    /// of a collider at the first of them (in the order that touches are told) that touches it in the frame, and
    /// leaves the others' touches of that collider out, untested. Its enter and exit follow the touches it is told of.
    void TakeFirstStaysOnly() { _firstStaysOnly = true; }

private:
    friend class PhysicsWorld;

    bool _firstStaysOnly = false;
    /// Of such a listener, the colliders that its triggers met in a walk of the world, with what it answered of each
    /// and what the walk found of their touches. Its tiles meet its few colliders one after another, in the same
    /// order, so each is looked for after the one found last.
    struct Met {
        /// Of `touch`: no trigger of the listener touches the collider as far as the walk has come, or one does.
        static constexpr std::int32_t Untouched = -2;
        static constexpr std::int32_t Touching = -1;

        const Collider* other = nullptr;
        bool heard = false;
        std::int32_t touch = Untouched; ///< Or the number of the frame's test that tells whether a trigger touches it.
    };
    mutable std::vector<Met> _met;
    mutable std::uint64_t _metWalk = 0;
    mutable std::size_t _metNext = 0; ///< After the one found last.

    /// The last answer of a walk of the world, which the next tile of the same zone asks for again where the tiles of
    /// other zones lie between them.
    struct LastHeard {
        std::uint64_t walk = 0;
        const Collider* other = nullptr;
        bool answer = false;
    };
    mutable LastHeard _lastHeard;
};

/// The running colliders of a world, and the queries over them. Moves are seen by the very next query.
class PhysicsWorld final : public WorldService {
public:
    explicit PhysicsWorld(SceneWorld& world);
    ~PhysicsWorld() override;

    /// The nearest hit. Colliders that the cast starts in are missed.
    std::optional<CastHit> Cast(const CastQuery& query);

    /// Fills `hits` nearest first, one for each collider, and returns their number. A sphere also reports the colliders
    /// that it starts in, at distance 0 and with the point (0, 0, 0).
    int CastAll(const CastQuery& query, std::span<CastHit> hits);

    /// The same hits, with no handle made for any of them.
    int CastAll(const CastQuery& query, std::span<CastContact> hits);

    /// The nearest hit of each query, or an empty one. A large batch is shared with the world's `Workers`.
    void CastBatch(std::span<const CastQuery> queries, std::span<CastHit> hits);

    std::optional<CastHit> Raycast(Vector3 origin, Vector3 direction, float distance = Infinity,
                                   LayerMask layers = LayerMask::All, Triggers triggers = Triggers::Hit) {
        return Cast({origin, direction, distance, 0, layers, triggers});
    }

    std::optional<CastHit> Linecast(Vector3 from, Vector3 to, LayerMask layers = LayerMask::All,
                                    Triggers triggers = Triggers::Hit) {
        return Cast({from, to - from, Distance(from, to), 0, layers, triggers});
    }

    std::optional<CastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float distance = Infinity,
                                      LayerMask layers = LayerMask::All, Triggers triggers = Triggers::Hit) {
        return Cast({origin, direction, distance, radius, layers, triggers});
    }

    /// The colliders that reach into the sphere, oldest first.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask layers = LayerMask::All,
                                         Triggers triggers = Triggers::Hit);

    /// The colliders whose bounds reach into `region`, oldest first.
    std::vector<Collider*> CollidersNear(const Bounds& region, LayerMask layers, Triggers triggers);

    /// The same into `found`, which keeps its room from one call to the next.
    void CollidersNear(const Bounds& region, LayerMask layers, Triggers triggers, std::vector<Collider*>& found);

    /// Grows with each change to what the queries of a layer find: a collider that comes to it or leaves it, moves,
    /// changes its shape or turns trigger or solid.
    std::uint64_t Changes() const { return _changes; }

    /// Those of `layers` whose colliders changed since `Changes` gave `since`: a query of the others finds what it
    /// found then.
    LayerMask ChangedSince(LayerMask layers, std::uint64_t since) const {
        std::uint32_t changed = 0;
        for (auto left = static_cast<std::uint32_t>(layers & _usedLayers); left != 0; left &= left - 1) {
            const int layer = std::countr_zero(left);
            if (_layerChanged[layer] > since) {
                changed |= 1U << layer;
            }
        }
        return static_cast<std::int32_t>(changed);
    }

    /// The layer whose queries find `collider`.
    static int LayerOf(const Collider& collider) { return collider._filedLayer; }

    void OnPhase(FramePhase phase) override;

    /// An object and those above it, upwards, with their revisions (`SceneObject::Revision`).
    using Lineage = std::vector<std::pair<const SceneObject*, std::uint32_t>>;

private:
    friend class Collider;

    struct Candidate {
        Collider* collider;
        Shapes::Contact contact;
    };

    /// A test of the shapes of a trigger and a solid, which the touches of a frame wait for.
    struct ShapeTest {
        Collider* trigger;
        const Collider* other;
        bool kept;             ///< Whether the trigger keeps the answer.
        bool overlaps = false; ///< The answer.
        bool done = false;     ///< In the walk, ahead of the others.
    };

    /// A pair that touches, unless the test of its number says otherwise.
    struct Pending {
        Collider* trigger;
        Collider* other;
        std::ptrdiff_t test; ///< Of `_tests`; negative for none.
    };

    /// A frame's touches are ordered by the ages of their triggers, then of the colliders; the ages outlive both.
    struct Touch {
        Ref<Collider> trigger;
        Ref<Collider> other;
        std::pair<std::uint64_t, std::uint64_t> serials;
        bool began = true; ///< In this frame.
    };

    /// A trigger with no solid near it but those that each of its listeners refuses for good, as most tiles of the
    /// zones on a map's ground are: it is not walked until a solid comes near it, it is placed again, or (where it
    /// has muted pairs) its object or the lineage of its parent changes, which this notes as `ListenersOf` found them.
    struct Sleeper {
        Collider* trigger;
        const SceneObject* object;
        const SceneObject* parent;
        std::uint64_t aboveVersion; ///< Of the parent's lineage.
        std::uint32_t revision;     ///< Of the object.
    };
    /// The `Collider::_restSlot` of one that rests with nothing near it, and is in no slot's `Above::sleepers`.
    static constexpr std::uint32_t NoSleeper = ~std::uint32_t{0};

    /// The slots of `_above`, as a power of two.
    static constexpr int AboveBits = 9;

    /// An object with a trigger's object right below it, and the objects above it, upwards, with the revisions they
    /// had when they were found. The tiles of a zone lie under one object, whose lineage a walk checks once for all of
    /// them, rather than once a tile: they come among the tiles of other zones. A slot of a table by the object's
    /// address, which another object may take over; the triggers then check their own lineages.
    struct Above {
        const SceneObject* object = nullptr;
        Lineage lineage;
        std::uint64_t checked = 0; ///< The world's `SceneWorld::Revisions` when `lineage` last held.
        std::uint64_t version = 0; ///< New whenever `lineage` is found again; a trigger notes the one it found.
        /// The triggers that rest with muted pairs under the objects of this slot, in no order: they are checked
        /// together, mostly with one look at the slot.
        std::vector<Sleeper> sleepers;
        bool resting = false; ///< Whether the slot is among `_restingSlots`.
    };

    struct Layer;
    struct Grid;

    /// A subtree that a walk has still to go down, and the length of the cast when it was found on the way.
    struct Branch {
        const btDbvtNode* node;
        float length;
    };

    enum class Wanted { Nearest, All };

    /// What a cast works in: its hits, nearest first, and the branches of a tree that its walk has still to see. Casts
    /// that run at once each have their own, on a cache line of its own.
    struct alignas(64) CastScratch {
        std::vector<Candidate> candidates;
        std::vector<Branch> branches;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void QueueUpdate(Collider& collider);
    void NoteChange(int layer) { _layerChanged[layer] = ++_changes; }
    void Unfile(Collider& collider);

    /// After the collider became a trigger or stopped being one.
    void Recount(Collider& collider);
    void UpdateTree(Layer& layer);

    /// Calls `walk` with the root of each tree of these layers that has one, brought up to date.
    void ForEachTree(LayerMask layers, const auto& walk);

    /// Calls `visit` once for each collider filed in the cells under `area` (x and z, lowest first), unless the layer
    /// has no grid or the area covers too many cells; then it returns false.
    bool WalkGrid(Layer& layer, const std::array<float, 4>& area, const auto& visit);

    /// Calls `visit` with each collider of the layer whose volume in its tree reaches into `region`, through its grid
    /// where that serves.
    void WalkNear(Layer& layer, const Bounds& region, const auto& visit);
    void BuildGrid(Layer& layer);

    /// Whether the cast can hit anything at all. One that cannot asks nothing of the trees.
    static bool IsCastable(const Ray& ray, float distance);
    /// Leaves the hits in `scratch.candidates`, nearest first. Only reads the world once the trees of the query's
    /// layers are up to date.
    void FindHits(const CastQuery& query, Wanted wanted, CastScratch& scratch);
    /// Leaves the frame's touches in `_pending`, in the order of `Touch`.
    void FindTouches();
    /// Adds the trigger's touches to `_pending`, and tells whether it may rest (see `Sleeper`).
    inline bool FindTouchesOf(Collider& trigger);
    /// Lets the trigger rest after a walk found nothing near it but what it mutes.
    void LetRest(Collider& trigger);
    /// Has a resting trigger walked again from the next walk on, or from this one's if it has not begun.
    void Wake(Collider& trigger);
    /// Wakes the resting triggers whose objects or parents' lineages changed.
    void CheckSleepers();
    /// Takes a running trigger out of whichever list it is in.
    void Unlist(Collider& trigger);
    /// Brings each running trigger's pairs up to date: the solids whose volumes in their trees reach into its bounds,
    /// as `CollidersNear` finds them. Only the triggers that moved and the solids whose volumes changed are looked at.
    void UpdatePairs();
    void PairTrigger(Collider& trigger);
    void PairSolid(Collider& solid);
    /// Forgets the collider's pairs, and a trigger's place in the trigger tree.
    /// Takes the trigger at `place` out of a solid's pairs.
    static void DropPair(Collider& solid, std::size_t place);
    void Unpair(Collider& collider);
    /// Its pairs are found again before the next touches are.
    void MarkStale(Collider& collider);
    /// Where the collider is among the running triggers, or would be.
    std::vector<Collider*>::iterator TriggerPlace(const Collider& collider);
    /// The listeners at and above the trigger's object, as `FindAllInParents` orders them, with their components. Found
    /// again only after the object or one of its parents changed.
    inline const std::vector<std::pair<SceneComponent*, ITriggerListener*>>& ListenersOf(Collider& trigger);
    /// Finds the trigger's listeners again where its object or one above it changed.
    void CheckListeners(Collider& trigger);
    /// The `Above::version` of the parent's lineage, which holds for the world's `revisions` now.
    inline std::uint64_t AboveVersion(const SceneObject& parent, std::uint64_t revisions);
    /// Of `_above`, where the parent's lineage is kept, or is to be.
    std::uint32_t AboveSlot(const SceneObject& parent) const;
    /// The first of the two slots where it may be.
    static inline std::uint32_t FirstAboveSlot(const SceneObject& parent);
    std::uint64_t CheckAbove(const SceneObject& parent);
    /// Whether the solid is to be one of the trigger's muted pairs: static, and refused for good by each of the
    /// trigger's listeners, which are those that its muted pairs were decided with.
    bool Refused(Collider& trigger, const Collider& solid);
    /// Pairs the two, muted or not.
    void AddPair(Collider& trigger, Collider& solid, bool muted);
    /// Has the solids whose objects or parents changed since a trigger muted them paired again.
    void CheckMuted();
    /// Whether the boxes of a trigger and a solid overlap as the trigger's kept answer says, or are to be tested: then
    /// the answer is kept once the test is done. `kept` is where the trigger's kept answers were left for the solid
    /// before.
    enum class Kept { Apart, Overlapping, ToTest };
    inline Kept KeptOverlap(Collider& trigger, const Collider& other, std::size_t& kept);
    /// Makes room, in order, for the answer of the test that `KeptOverlap` asks for; a trigger that keeps all it may
    /// forgets them first.
    void KeepRoom(Collider& trigger, const Collider& other, std::size_t& kept);
    /// Runs the frame's `_tests`, with the world's workers where they are many, and keeps the answers of boxes.
    void RunTests();
    bool Hears(const ITriggerListener& listener, const Collider& other) {
        // The collider keeps the last answer, which the next tile of the same zone asks for again. Asked of most
        // pairs, so kept in line.
        const Collider::Heard& last = other._heard;
        if (last.walk == _walks && last.listener == &listener) {
            return last.answer;
        }
        const ITriggerListener::LastHeard& heard = listener._lastHeard;
        return heard.walk == _walks && heard.other == &other ? heard.answer : Ask(listener, other);
    }
    /// The same, from the answers that the collider keeps of this walk or from the listener.
    bool Ask(const ITriggerListener& listener, const Collider& other);
    /// What a listener that takes only first stays met of `other` in this walk, asked of it where it met none.
    inline ITriggerListener::Met& Meet(const ITriggerListener& listener, const Collider& other);
    /// Whether the pair of the test touches, testing it now if it was not.
    bool Settle(std::int32_t test);
    template <void (ITriggerListener::*Callback)(Collider&)>
    void Deliver(const Touch& touch);
    /// The same for a trigger with other than one listener.
    void DeliverToAll(const Touch& touch, void (ITriggerListener::*callback)(Collider&));

    std::vector<Layer> _layers;
    /// The running triggers with finite bounds, each in the volume of the bounds that its pairs were found for, so
    /// that a solid whose volume changed finds the triggers near it without going through all of them.
    std::unique_ptr<btDbvt> _triggerTree;
    LayerMask _usedLayers;
    std::uint64_t _changes = 0;
    std::array<std::uint64_t, LayerCount> _layerChanged{}; ///< The count of `_changes` at each layer's latest.
    std::vector<Collider*> _triggers;                      ///< The running ones that the touches walk, oldest first.
    std::vector<std::uint32_t> _restingSlots;              ///< Of `_above`, those that may have `Above::sleepers`.
    std::vector<Collider*> _woken;                         ///< The running ones that rested, to be walked again.
    std::uint64_t _sleepersChecked = ~std::uint64_t{0};    ///< The world's `SceneWorld::Revisions` they held for.
    std::vector<Collider*> _stale;                         ///< Whose pairs are to be found again.
    std::vector<Collider*> _muted;                         ///< The solids that triggers muted, in no order.
    SceneWorld& _world;
    CastScratch _cast;                      ///< Of the casts asked one at a time.
    std::vector<CastScratch> _rangeScratch; ///< Of each range of a batch shared with the workers.
    bool _castsShared = false;              ///< While the workers cast, which only read the world.
    std::vector<Branch> _branches;          ///< What a walk of a tree has still to see.
    /// The nearest hit of each cast of a batch; without a collider, it hit nothing.
    std::vector<Candidate> _nearest;
    std::vector<Collider*> _near;
    std::vector<std::pair<SceneComponent*, ITriggerListener*>> _told; ///< Those of the touch being told of.
    std::vector<ShapeTest> _tests;  ///< Of this frame's pairs, in the order of `_pending`.
    std::size_t _lastTestCount = 0; ///< Of the frame before, but those settled in its walk.
    std::size_t _settled = 0;       ///< Of this frame's tests, in the walk.
    std::vector<Pending> _pending;  ///< This frame's touches but for their tests, and then the touches.
    std::vector<Touch> _touches;
    std::vector<Touch> _before;      ///< Last frame's touches, to tell which are new and which are over.
    std::vector<std::size_t> _ended; ///< Of `_before`.
    std::uint64_t _lastSerial = 0;
    std::uint64_t _walks = 0;    ///< Of `FindTouches`, which number what colliders remember of them.
    std::uint64_t _pairings = 0; ///< Of `PairSolid`, two numbers each, which mark the triggers that it went through.
    std::vector<Above> _above;
    std::uint64_t _aboveVersions = 0; ///< Of `Above::version`; 0 is none.
};

} // namespace Qel::Platform
