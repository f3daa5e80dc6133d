#include "platform/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAlignedAllocator.h>
#ifdef __SSE2__
#include <xmmintrin.h>
#endif

#include "base/exceptions.h"
#include "base/workers.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

/// What stands in for a cast of unlimited length, in metres.
constexpr float LongestCast = 1e5F;

/// A collider can move this far before its place in the tree has to change.
constexpr float MovementMargin = 0.25F;

/// After this many arrivals at once that make up half of the tree or more (a map), the tree is rebuilt from the top,
/// which makes it much better.
constexpr int RebuildThreshold = 64;
constexpr int MostlyNew = 2; ///< The leaves of the tree, at most, for each of those arrivals.

btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}

btDbvtVolume ToVolume(const Bounds& bounds) {
    return btDbvtVolume::FromCE(ToBullet(bounds.center), ToBullet(bounds.extents));
}

/// The trees' nodes, which a zone's tiles take and give back by the thousand in a frame (two in each of two trees a
/// tile), are kept on the thread that gave them back for the next ones, rather than going to the heap and back: a
/// zone's end spent a quarter of its trees' removals freeing them. Every block of the trees carries, before it, the
/// heap's block that holds it and whether it is a node's size; only those are kept, and at most `MostSpareNodes`.
class SpareNodes {
public:
    static constexpr std::size_t NodeSize = 64; ///< At least a node's, as a multiple of `Header`.
    static constexpr std::size_t MostSpareNodes = 4096;

    static void* Allocate(std::size_t size, int alignment) {
        const std::size_t align = std::max(static_cast<std::size_t>(alignment), alignof(Header));
        const bool node = size <= NodeSize && align <= alignof(Header);
        if (node) {
            if (SpareNodes* spare = Mine(); spare != nullptr && spare->_top != nullptr) {
                Free* taken = std::exchange(spare->_top, spare->_top->next);
                --spare->_count;
                return taken;
            }
            size = NodeSize;
        }
        // The heap's blocks are aligned as the header is.
        const std::size_t slack = align > alignof(std::max_align_t) ? align : 0;
        auto* heap = static_cast<std::byte*>(std::malloc(size + slack + sizeof(Header)));
        if (heap == nullptr) {
            return nullptr;
        }
        const auto after = reinterpret_cast<std::uintptr_t>(heap + sizeof(Header));
        auto* block = reinterpret_cast<std::byte*>((after + align - 1) & ~(align - 1));
        new (block - sizeof(Header)) Header{heap, node};
        return block;
    }

    static void Release(void* block) {
        if (block == nullptr) {
            return;
        }
        const Header& header = *(static_cast<Header*>(block) - 1);
        if (header.node) {
            if (SpareNodes* spare = Mine(); spare != nullptr && spare->_count < MostSpareNodes) {
                spare->_top = new (block) Free{spare->_top};
                ++spare->_count;
                return;
            }
        }
        std::free(header.heap);
    }

    ~SpareNodes() {
        t_gone = true;
        while (_top != nullptr) {
            Free* next = _top->next;
            std::free((reinterpret_cast<Header*>(_top) - 1)->heap);
            _top = next;
        }
    }

private:
    struct alignas(16) Header {
        std::byte* heap;
        bool node;
    };
    struct Free {
        Free* next;
    };

    /// This thread's, or none once it is gone at the thread's end: blocks given back after that go to the heap.
    static SpareNodes* Mine() {
        if (t_gone) {
            return nullptr;
        }
        thread_local SpareNodes spare;
        return &spare;
    }

    static thread_local bool t_gone;

    Free* _top = nullptr;
    std::size_t _count = 0;
};

thread_local bool SpareNodes::t_gone = false;

// Before any tree takes a block.
[[maybe_unused]] const bool TreesUseSpareNodes =
    (btAlignedAllocSetCustomAligned(&SpareNodes::Allocate, &SpareNodes::Release), true);

/// Tests the path of a cast against the volumes of the tree.
class PathTest {
public:
    PathTest(const Ray& ray, float radius)
        : _lowOrigin(ToArray(ray.origin + Vector3::One * radius)),
          _highOrigin(ToArray(ray.origin - Vector3::One * radius)),
          _inverse{Reciprocal(ray.direction.x), Reciprocal(ray.direction.y), Reciprocal(ray.direction.z), 0} {}

    /// Whether the path meets `volume` within `length`. `entry` tells where, which orders the walk.
    bool Reaches(const btDbvtVolume& volume, float length, float& entry) const {
        return Reaches(volume.Mins(), volume.Maxs(), length, entry);
    }

    /// The same for the box between two corners of three numbers each. Each is followed by a fourth number, which is
    /// read but plays no part.
    bool Reaches(const float* mins, const float* maxs, float length, float& entry) const {
#ifdef __SSE2__
        // The three axes at once, each to the same bits as one at a time: a walk asks this of every volume it passes.
        // The minimum and maximum instructions keep their second number where the first does not win, as the
        // standard ones keep their first, so each is given its numbers the other way round.
        const __m128 low = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(mins), Load(_lowOrigin)), Load(_inverse));
        const __m128 high = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(maxs), Load(_highOrigin)), Load(_inverse));
        const __m128 nearer = _mm_min_ps(high, low);
        const __m128 further = _mm_max_ps(high, low);
        __m128 in = _mm_max_ss(nearer, _mm_setzero_ps());
        __m128 out = _mm_min_ss(further, _mm_set_ss(length));
        in = _mm_max_ss(_mm_shuffle_ps(nearer, nearer, _MM_SHUFFLE(1, 1, 1, 1)), in);
        out = _mm_min_ss(_mm_shuffle_ps(further, further, _MM_SHUFFLE(1, 1, 1, 1)), out);
        in = _mm_max_ss(_mm_shuffle_ps(nearer, nearer, _MM_SHUFFLE(2, 2, 2, 2)), in);
        out = _mm_min_ss(_mm_shuffle_ps(further, further, _MM_SHUFFLE(2, 2, 2, 2)), out);
        entry = _mm_cvtss_f32(in);
        return entry <= _mm_cvtss_f32(out);
#else
        entry = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float low = (mins[axis] - _lowOrigin[axis]) * _inverse[axis];
            const float high = (maxs[axis] - _highOrigin[axis]) * _inverse[axis];
            entry = std::max(entry, std::min(low, high));
            length = std::min(length, std::max(low, high));
        }
        return entry <= length;
#endif
    }

    /// Whether the path meets each of two volumes within `length`, as `Reaches` tells for each: the two children of a
    /// branch, which a walk always tests together.
    std::pair<bool, bool> ReachesEach(const btDbvtVolume& first, const btDbvtVolume& second, float length,
                                      float& firstEntry, float& secondEntry) const {
#ifdef __SSE2__
        // As `Reaches`, with the first volume's numbers in the even lanes and the second's in the odd ones.
        const auto ends = [&](const btDbvtVolume& volume) {
            const __m128 low = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(volume.Mins()), Load(_lowOrigin)), Load(_inverse));
            const __m128 high = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(volume.Maxs()), Load(_highOrigin)), Load(_inverse));
            return std::pair(_mm_min_ps(high, low), _mm_max_ps(high, low));
        };
        const auto [nearerFirst, furtherFirst] = ends(first);
        const auto [nearerSecond, furtherSecond] = ends(second);
        const __m128 nearerXY = _mm_unpacklo_ps(nearerFirst, nearerSecond);
        const __m128 furtherXY = _mm_unpacklo_ps(furtherFirst, furtherSecond);
        __m128 in = _mm_max_ps(nearerXY, _mm_setzero_ps());
        __m128 out = _mm_min_ps(furtherXY, _mm_set1_ps(length));
        in = _mm_max_ps(_mm_movehl_ps(nearerXY, nearerXY), in);
        out = _mm_min_ps(_mm_movehl_ps(furtherXY, furtherXY), out);
        in = _mm_max_ps(_mm_unpackhi_ps(nearerFirst, nearerSecond), in);
        out = _mm_min_ps(_mm_unpackhi_ps(furtherFirst, furtherSecond), out);
        firstEntry = _mm_cvtss_f32(in);
        secondEntry = _mm_cvtss_f32(_mm_shuffle_ps(in, in, _MM_SHUFFLE(1, 1, 1, 1)));
        const int reaches = _mm_movemask_ps(_mm_cmple_ps(in, out));
        return {(reaches & 1) != 0, (reaches & 2) != 0};
#else
        return {Reaches(first, length, firstEntry), Reaches(second, length, secondEntry)};
#endif
    }

private:
    static std::array<float, 4> ToArray(Vector3 v) { return {v.x, v.y, v.z, 0}; }
    static float Reciprocal(float value) { return value == 0 ? BT_LARGE_FLOAT : 1 / value; }
#ifdef __SSE2__
    static __m128 Load(const std::array<float, 4>& values) { return _mm_loadu_ps(values.data()); }
#endif

    std::array<float, 4> _lowOrigin;
    std::array<float, 4> _highOrigin;
    std::array<float, 4> _inverse;
};

std::optional<Shapes::Contact> CastAgainst(const Shapes::Shape& shape, const Ray& ray, float radius, float length,
                                           bool reportOverlap) {
    if (radius == 0) {
        return Shapes::Raycast(shape, ray, length);
    }
    Shapes::SweptFromOutside swept =
        Shapes::SweepFromOutside(shape, {ray.origin, ray.origin, radius}, ray.direction, length);
    if (swept.startsInside) {
        return reportOverlap ? std::optional(Shapes::Contact{Vector3::Zero, -ray.direction, 0}) : std::nullopt;
    }
    return swept.contact;
}

/// The casts of a batch that one thread takes at a time: a few microseconds' work, more than waking a thread costs.
constexpr std::size_t CastsARange = 8;

/// Answers of box tests that a trigger keeps, at most.
constexpr std::size_t MostKeptTests = 32;

/// The shape tests of a frame that the world's workers share, at least, and those that one thread takes at a time.
/// A test of two boxes takes some 500 instructions, and a batch must be well over 30 µs to pay for waking the threads:
/// the busiest frames of the boss map test 500 to 700 pairs, most frames fewer than 100.
constexpr std::size_t SharedTests = 192;
constexpr std::size_t TestsARange = 48;

/// Colliders whose bounds lie this far apart do not touch.
bool FarApart(const Bounds& a, const Bounds& b) {
    const Vector3 gap = Abs(a.center - b.center) - a.extents - b.extents;
    return gap.x > Shapes::SureGap || gap.y > Shapes::SureGap || gap.z > Shapes::SureGap;
}

/// Sorts `items` by `key` as the standard sort does a few of them, in place: most queries find a few colliders, and
/// the standard sort's calls cost more than the sorting.
template <class T, class Key>
void SortFew(std::vector<T>& items, const Key& key) {
    constexpr std::size_t Few = 16;
    if (items.size() > Few) {
        std::ranges::sort(items, {}, key);
        return;
    }
    for (std::size_t i = 1; i < items.size(); ++i) {
        const T item = items[i];
        const auto itemKey = key(item);
        std::size_t place = i;
        if (itemKey < key(items.front())) {
            for (; place > 0; --place) {
                items[place] = items[place - 1];
            }
        } else {
            for (; itemKey < key(items[place - 1]); --place) {
                items[place] = items[place - 1];
            }
        }
        items[place] = item;
    }
}

CastHit ToHit(Collider& collider, const Shapes::Contact& contact) {
    return {contact.point, contact.normal, contact.distance, &collider, &collider.Body()};
}

/// Whether the object and those above it are those of `lineage`, with the same revisions.
bool IsLineageOf(const PhysicsWorld::Lineage& lineage, const SceneObject& object) {
    std::size_t depth = 0;
    for (const SceneObject* above = &object; above != nullptr; above = above->Parent(), ++depth) {
        if (depth == lineage.size() || lineage[depth] != std::pair(above, above->Revision())) {
            return false;
        }
    }
    return depth == lineage.size();
}

void TakeLineage(PhysicsWorld::Lineage& lineage, const SceneObject& object) {
    lineage.clear();
    // A new tile's trigger takes its first lineage as it is laid, fifty in a frame: made to its depth at once.
    std::size_t depth = 0;
    for (const SceneObject* above = &object; above != nullptr; above = above->Parent()) {
        ++depth;
    }
    lineage.reserve(depth);
    for (const SceneObject* above = &object; above != nullptr; above = above->Parent()) {
        lineage.emplace_back(above, above->Revision());
    }
}

/// Where `listener` lies among the answers of walk `walk` in an open table, or the slot where it would go.
template <class Answers>
std::size_t AnswerSlot(const Answers& answers, const void* listener, std::uint64_t walk) {
    // Addresses end in zeros, which the product moves into the top bits that are kept.
    const int bits = std::countr_zero(answers.size());
    std::size_t slot =
        static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(listener) * 0x9E3779B97F4A7C15U) >> (64 - bits));
    while (answers[slot].walk == walk && answers[slot].listener != listener) {
        slot = (slot + 1) & (answers.size() - 1);
    }
    return slot;
}

/// From this many triggers on, a solid keeps where each lies among its pairs.
constexpr std::size_t PlacedPairs = 64;

/// Where `trigger` would lie in a solid's table of places, if nothing lay there before it.
template <class Places>
std::size_t HomeSlot(const Places& places, const void* trigger) {
    // Addresses end in zeros, which the product moves into the top bits that are kept.
    const int bits = std::countr_zero(places.size());
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(trigger) * 0x9E3779B97F4A7C15U) >> (64 - bits));
}

/// Where `trigger` lies in a solid's table of places, or the empty slot where it would go.
template <class Places>
std::size_t PlaceSlot(const Places& places, const void* trigger) {
    std::size_t slot = HomeSlot(places, trigger);
    while (places[slot].trigger != nullptr && places[slot].trigger != trigger) {
        slot = (slot + 1) & (places.size() - 1);
    }
    return slot;
}

/// Files every one of `triggers` in a table of four times as many slots.
template <class Places>
void PlacePairs(Places& places, const std::vector<Collider*>& triggers) {
    places.assign(std::bit_ceil(4 * triggers.size()), {});
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        auto& slot = places[PlaceSlot(places, triggers[i])];
        slot.trigger = triggers[i];
        slot.place = static_cast<std::uint32_t>(i);
    }
}

/// Empties `slot`, moving into the gap each one behind it that would no longer be found past the gap.
template <class Places>
void Unplace(Places& places, std::size_t slot) {
    const std::size_t mask = places.size() - 1;
    for (std::size_t next = (slot + 1) & mask; places[next].trigger != nullptr; next = (next + 1) & mask) {
        // It moves if the gap lies between the slot it wants and the one it has.
        if (((next - HomeSlot(places, places[next].trigger)) & mask) >= ((next - slot) & mask)) {
            places[slot] = places[next];
            slot = next;
        }
    }
    places[slot] = {};
}

} // namespace

CastHit CastContact::Hit() const {
    return ToHit(*collider, contact);
}

/// Columns along x and rows along z over the volumes of a crowded layer, each listing the colliders that reach into
/// it. A short cast or a small region looks in a few cells rather than going down the whole tree.
struct PhysicsWorld::Grid {
    /// A collider as a cell lists it: with a copy of its volume in the tree and the cells it is filed in, so that a
    /// walk rejects it without going to the collider.
    struct Filed {
        Collider* collider;
        std::array<float, 3> mins;
        std::array<float, 3> maxs;
        std::array<std::int16_t, 4> cells;

        /// Along the axes, as the tree's own test does.
        bool Intersects(const btDbvtVolume& volume) const {
            for (int axis = 0; axis < 3; ++axis) {
                if (maxs[axis] < volume.Mins()[axis] || volume.Maxs()[axis] < mins[axis]) {
                    return false;
                }
            }
            return true;
        }
    };

    /// From here on a layer gets a grid.
    static constexpr int LeastLeaves = 48;

    /// A query that would look in more cells than this walks the tree.
    static constexpr int MostCells = 16;

    /// A cell's side at least. A layer wider than `MostColumns` cells of it gets wider cells, so that all of it lies
    /// in the grid: past an edge everything would pile up in the cells on that edge.
    static constexpr float CellSize = 8;
    static constexpr int MostColumns = 64;

    float left = 0;
    float back = 0;
    float width = CellSize; ///< of a cell, along x
    float depth = CellSize; ///< along z
    int columns = 0;
    int rows = 0;
    std::vector<std::vector<Filed>> cells;

    bool IsBuilt() const { return columns > 0; }

    /// The first and last column and row that a box reaches, clamped to the grid: a box past an edge lands in the
    /// cells on that edge, with everything else past it.
    std::array<int, 4> CellsOf(float lowX, float lowZ, float highX, float highZ) const {
        return {Column(lowX), Row(lowZ), Column(highX), Row(highZ)};
    }

    std::array<int, 4> CellsOf(const btDbvtVolume& volume) const {
        return CellsOf(volume.Mins().x(), volume.Mins().z(), volume.Maxs().x(), volume.Maxs().z());
    }

    static int Count(const std::array<int, 4>& range) { return (range[2] - range[0] + 1) * (range[3] - range[1] + 1); }

    void File(Collider& collider, const std::array<int, 4>& range) {
        collider._cells = range;
        collider._cellPlaces.clear();
        Filed filed{&collider, {}, {}, {}};
        Copy(collider, filed);
        ForEachCell(range, [&](int, int, std::vector<Filed>& cell) {
            collider._cellPlaces.push_back(static_cast<std::uint32_t>(cell.size()));
            cell.push_back(filed);
        });
    }

    /// A cell's last entry takes the place of the one that leaves: the zones' tiles pile up in hundreds over a few
    /// cells, where a search of each cell for the tiles of a zone that ends took most of the zone's end.
    void Unfile(Collider& collider) {
        if (collider._cells[0] < 0) {
            return;
        }
        std::size_t place = 0;
        ForEachCell(collider._cells, [&](int column, int row, std::vector<Filed>& cell) {
            const std::uint32_t index = collider._cellPlaces[place++];
            if (index + 1 != cell.size()) {
                Filed& moved = cell[index];
                moved = cell.back();
                Collider& other = *moved.collider;
                other._cellPlaces[PlaceOf(other._cells, column, row)] = index;
            }
            cell.pop_back();
        });
        collider._cells = {-1, -1, -1, -1};
        collider._cellPlaces.clear();
    }

    /// After the collider's volume in the tree changed within the same cells.
    void Refresh(Collider& collider) {
        std::size_t place = 0;
        ForEachCell(collider._cells,
                    [&](int, int, std::vector<Filed>& cell) { Copy(collider, cell[collider._cellPlaces[place++]]); });
    }

    /// `visit` gets the column, the row and the cell.
    void ForEachCell(const std::array<int, 4>& range, const auto& visit) {
        for (int row = range[1]; row <= range[3]; ++row) {
            for (int column = range[0]; column <= range[2]; ++column) {
                visit(column, row, cells[static_cast<std::size_t>(row * columns + column)]);
            }
        }
    }

private:
    /// Where a cell comes among those of `range`, in the order of `ForEachCell`.
    static std::size_t PlaceOf(const std::array<int, 4>& range, int column, int row) {
        return static_cast<std::size_t>((row - range[1]) * (range[2] - range[0] + 1) + column - range[0]);
    }

    static void Copy(const Collider& collider, Filed& filed) {
        const btDbvtVolume& volume = collider._leaf->volume;
        for (int axis = 0; axis < 3; ++axis) {
            filed.mins[axis] = volume.Mins()[axis];
            filed.maxs[axis] = volume.Maxs()[axis];
        }
        for (std::size_t i = 0; i < filed.cells.size(); ++i) {
            filed.cells[i] = static_cast<std::int16_t>(collider._cells[i]);
        }
    }

    static int Clamp(float cell, int count) {
        return cell >= 0 ? static_cast<int>(std::min(cell, static_cast<float>(count - 1))) : 0;
    }
    int Column(float x) const { return Clamp((x - left) / width, columns); }
    int Row(float z) const { return Clamp((z - back) / depth, rows); }
};

/// Each layer has a tree of its own, brought up to date only when it is asked. So a probe for the ground neither wades
/// through the hit boxes around it nor has to place them first.
struct PhysicsWorld::Layer {
    btDbvt tree;
    std::vector<Collider*> queued;
    Grid grid;
    int solids =
        0; ///< Colliders in the tree that are not triggers. Without any, a query that ignores triggers skips it.
    bool builtWhole = false; ///< Whether the tree was once built up from its leaves as it arrived whole.
};

PhysicsWorld::PhysicsWorld(SceneWorld& world)
    : _layers(LayerCount), _triggerTree(std::make_unique<btDbvt>()), _world(world),
      _above(std::size_t{1} << AboveBits) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::ForEachTree(LayerMask layers, const auto& walk) {
    for (auto left = static_cast<std::uint32_t>(layers & _usedLayers); left != 0; left &= left - 1) {
        Layer& layer = _layers[std::countr_zero(left)];
        if (!layer.queued.empty()) {
            UpdateTree(layer);
        }
        if (layer.tree.m_root != nullptr) {
            walk(layer);
        }
    }
}

bool PhysicsWorld::WalkGrid(Layer& layer, const std::array<float, 4>& area, const auto& visit) {
    Grid& grid = layer.grid;
    if (!grid.IsBuilt() || !std::ranges::all_of(area, [](float value) { return std::isfinite(value); })) {
        return false;
    }
    const std::array<int, 4> range = grid.CellsOf(area[0], area[1], area[2], area[3]);
    if (Grid::Count(range) > Grid::MostCells) {
        return false;
    }
    // A collider in several of these cells is met in the first of them, which is where its cells and the area's
    // begin to overlap.
    grid.ForEachCell(range, [&](int column, int row, const std::vector<Grid::Filed>& cell) {
        for (const Grid::Filed& filed : cell) {
            if (std::max<int>(filed.cells[0], range[0]) == column && std::max<int>(filed.cells[1], range[1]) == row) {
                visit(filed);
            }
        }
    });
    return true;
}

std::optional<CastHit> PhysicsWorld::Cast(const CastQuery& query) {
    FindHits(query, Wanted::Nearest, _cast);
    if (_cast.candidates.empty()) {
        return std::nullopt;
    }
    return ToHit(*_cast.candidates.front().collider, _cast.candidates.front().contact);
}

int PhysicsWorld::CastAll(const CastQuery& query, std::span<CastHit> hits) {
    FindHits(query, Wanted::All, _cast);
    const std::size_t count = std::min(hits.size(), _cast.candidates.size());
    for (std::size_t i = 0; i < count; ++i) {
        hits[i] = ToHit(*_cast.candidates[i].collider, _cast.candidates[i].contact);
    }
    return static_cast<int>(count);
}

int PhysicsWorld::CastAll(const CastQuery& query, std::span<CastContact> hits) {
    FindHits(query, Wanted::All, _cast);
    const std::size_t count = std::min(hits.size(), _cast.candidates.size());
    for (std::size_t i = 0; i < count; ++i) {
        hits[i] = {_cast.candidates[i].collider, _cast.candidates[i].contact};
    }
    return static_cast<int>(count);
}

void PhysicsWorld::CastBatch(std::span<const CastQuery> queries, std::span<CastHit> hits) {
    if (hits.size() < queries.size()) {
        throw ArgumentException("A batch needs room for one hit a query");
    }
    Workers& workers = _world.Get<Workers>();
    if (queries.size() <= CastsARange || workers.ThreadCount() == 0) {
        for (std::size_t i = 0; i < queries.size(); ++i) {
            FindHits(queries[i], Wanted::Nearest, _cast);
            hits[i] = _cast.candidates.empty()
                          ? CastHit{}
                          : ToHit(*_cast.candidates.front().collider, _cast.candidates.front().contact);
        }
        return;
    }
    // The trees are brought up to date first, in the order in which the casts one at a time would ask for them: a
    // tree's shape depends on when its colliders' moves are filed. Then the casts only read the world, and each
    // finds what it would have found alone.
    for (const CastQuery& query : queries) {
        if (IsCastable({query.origin, query.direction}, query.distance)) {
            ForEachTree(query.layers, [](Layer&) {});
        }
    }
    _nearest.resize(queries.size());
    if (_rangeScratch.size() * CastsARange < queries.size()) {
        _rangeScratch.resize((queries.size() + CastsARange - 1) / CastsARange);
    }
    _castsShared = true;
    try {
        workers.Run(queries.size(), CastsARange, [&](std::size_t begin, std::size_t end) {
            CastScratch& scratch = _rangeScratch[begin / CastsARange];
            for (std::size_t i = begin; i < end; ++i) {
                FindHits(queries[i], Wanted::Nearest, scratch);
                _nearest[i] = scratch.candidates.empty() ? Candidate{nullptr, {}} : scratch.candidates.front();
            }
        });
    } catch (...) {
        _castsShared = false;
        throw;
    }
    _castsShared = false;
    // Finding a hit's body remembers it, so that is left to this thread.
    for (std::size_t i = 0; i < queries.size(); ++i) {
        hits[i] = _nearest[i].collider != nullptr ? ToHit(*_nearest[i].collider, _nearest[i].contact) : CastHit{};
    }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask layers, Triggers triggers) {
    const Shapes::Shape sphere = Shapes::Capsule{center, center, radius};
    std::vector<Collider*> found = CollidersNear(Shapes::BoundsOf(sphere), layers, triggers);
    std::erase_if(found, [&](const Collider* collider) { return !Shapes::Overlap(collider->WorldShape(), sphere); });
    return found;
}

std::vector<Collider*> PhysicsWorld::CollidersNear(const Bounds& region, LayerMask layers, Triggers triggers) {
    std::vector<Collider*> found;
    CollidersNear(region, layers, triggers, found);
    return found;
}

void PhysicsWorld::CollidersNear(const Bounds& region, LayerMask layers, Triggers triggers,
                                 std::vector<Collider*>& found) {
    found.clear();
    ForEachTree(layers, [&](Layer& layer) {
        if (triggers == Triggers::Ignore && layer.solids == 0) {
            return;
        }
        WalkNear(layer, region, [&](Collider& collider) {
            if (triggers == Triggers::Hit || !collider.IsTrigger()) {
                found.push_back(&collider);
            }
        });
    });
    SortFew(found, [](const Collider* collider) { return collider->_serial; });
}

void PhysicsWorld::WalkNear(Layer& layer, const Bounds& region, const auto& visit) {
    const btDbvtVolume wanted = ToVolume(region);
    const std::array area{region.center.x - region.extents.x, region.center.z - region.extents.z,
                          region.center.x + region.extents.x, region.center.z + region.extents.z};
    if (WalkGrid(layer, area, [&](const Grid::Filed& filed) {
            if (filed.Intersects(wanted)) {
                visit(*filed.collider);
            }
        })) {
        return;
    }
    const btDbvtNode* root = layer.tree.m_root;
    if (!Intersect(root->volume, wanted)) {
        return;
    }
    // Depth first, the first child before the second, so the leaves come in the order of the tree. A branch's children
    // are both tested before it goes on, and only one that reaches into the region is put aside.
    _branches.clear();
    const auto next = [&]() -> const btDbvtNode* {
        if (_branches.empty()) {
            return nullptr;
        }
        const btDbvtNode* node = _branches.back().node;
        _branches.pop_back();
        return node;
    };
    for (const btDbvtNode* node = root; node != nullptr;) {
        if (node->isleaf()) {
            visit(*static_cast<Collider*>(node->data));
            node = next();
            continue;
        }
        const btDbvtNode* first = node->childs[0];
        const btDbvtNode* second = node->childs[1];
        const bool reachesFirst = Intersect(first->volume, wanted);
        const bool reachesSecond = Intersect(second->volume, wanted);
        if (reachesFirst && reachesSecond) {
            _branches.push_back({second, 0});
            node = first;
        } else if (reachesFirst || reachesSecond) {
            node = reachesFirst ? first : second;
        } else {
            node = next();
        }
    }
}

template <void (ITriggerListener::*Callback)(Collider&)>
[[gnu::always_inline]] inline void PhysicsWorld::Deliver(const Touch& touch) {
    if (!touch.trigger) {
        return;
    }
    const auto& listeners = ListenersOf(*touch.trigger);
    if (listeners.size() != 1) {
        DeliverToAll(touch, Callback);
        return;
    }
    // As a zone's tile has, which hundreds of touches a frame are told of: in line, with no copy of the list, and
    // guarded as `RunGuarded` guards, which the compiler leaves out of line here.
    const auto [component, listener] = listeners.front();
    if (touch.other && component->IsRunning()) {
        try {
            (listener->*Callback)(*touch.other);
        } catch (const std::exception&) {
            LogSink::WriteException("A trigger listener failed");
        }
    }
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Update) {
        return;
    }
    // Hundreds of touches are common (each tile of a zone is a trigger). Both frames' lists are in the order of
    // their triggers' and colliders' ages, so one walk along both tells which touches began and which ended.
    // A touch that goes on takes its handles from the frame before, as long as they still hold its colliders: most
    // touches of a frame go on, and a handle's making is a call.
    std::swap(_before, _touches);
    FindTouches();
    _touches.clear();
    _ended.clear();
    std::size_t was = 0;
    for (std::size_t is = 0; is < _pending.size(); ++is) {
        Collider& trigger = *_pending[is].trigger;
        Collider& other = *_pending[is].other;
        const std::pair serials(trigger._serial, other._serial);
        while (was < _before.size() && _before[was].serials < serials) {
            _ended.push_back(was++);
        }
        if (was < _before.size() && _before[was].serials == serials) {
            Touch& before = _before[was++];
            if (before.trigger.Get() == &trigger && before.other.Get() == &other) {
                _touches.push_back(std::move(before));
                _touches.back().began = false;
            } else {
                _touches.push_back({&trigger, &other, serials, false});
            }
            continue;
        }
        _touches.push_back({&trigger, &other, serials, true});
    }
    while (was < _before.size()) {
        _ended.push_back(was++);
    }
    for (const std::size_t ended : _ended) {
        Deliver<&ITriggerListener::OnTriggerExit>(_before[ended]);
    }
    for (const Touch& touch : _touches) {
        if (touch.began) {
            Deliver<&ITriggerListener::OnTriggerEnter>(touch);
        }
        Deliver<&ITriggerListener::OnTriggerStay>(touch);
    }
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider._serial == 0) {
        collider._serial = ++_lastSerial;
    }
    collider._added = true;
    if (collider.IsTrigger()) {
        _triggers.insert(TriggerPlace(collider), &collider);
        collider._listedTrigger = true;
        collider._rest = Collider::Rest::Awake;
    }
    MarkStale(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    collider._added = false;
    Unfile(collider);
    Unpair(collider);
    if (std::exchange(collider._listedTrigger, false)) {
        Unlist(collider);
    }
    if (std::exchange(collider._pairsStale, false)) {
        std::erase(_stale, &collider);
    }
    if (std::exchange(collider._listedMuted, false)) {
        std::erase(_muted, &collider);
    }
}

void PhysicsWorld::QueueUpdate(Collider& collider) {
    const int layer = collider.Object().Layer();
    if (collider._filedLayer != layer) {
        Unfile(collider);
        collider._filedLayer = layer;
    }
    collider._queued = true;
    _layers[layer].queued.push_back(&collider);
    _usedLayers = _usedLayers | LayerMask::Of(layer);
    NoteChange(layer);
}

void PhysicsWorld::Unfile(Collider& collider) {
    Layer& layer = _layers[collider._filedLayer];
    NoteChange(collider._filedLayer);
    if (std::exchange(collider._queued, false)) {
        std::erase(layer.queued, &collider);
    }
    if (collider._leaf != nullptr) {
        layer.grid.Unfile(collider);
        layer.tree.remove(std::exchange(collider._leaf, nullptr));
        layer.solids -= static_cast<int>(std::exchange(collider._filedSolid, false));
        MarkStale(collider);
    }
}

void PhysicsWorld::Recount(Collider& collider) {
    NoteChange(collider._filedLayer);
    const bool solid = !collider.IsTrigger();
    if (collider._leaf != nullptr && collider._filedSolid != solid) {
        _layers[collider._filedLayer].solids += solid ? 1 : -1;
        collider._filedSolid = solid;
    }
    if (collider._added && collider._listedTrigger == solid) {
        // Its pairs were those of the other kind.
        Unpair(collider);
        if (solid) {
            Unlist(collider);
        } else {
            _triggers.insert(TriggerPlace(collider), &collider);
            collider._rest = Collider::Rest::Awake;
        }
        collider._listedTrigger = !solid;
        MarkStale(collider);
    }
}

void PhysicsWorld::MarkStale(Collider& collider) {
    if (collider._added && !std::exchange(collider._pairsStale, true)) {
        _stale.push_back(&collider);
    }
}

std::vector<Collider*>::iterator PhysicsWorld::TriggerPlace(const Collider& collider) {
    return std::ranges::lower_bound(_triggers, collider._serial, {}, &Collider::_serial);
}

void PhysicsWorld::Unlist(Collider& trigger) {
    switch (trigger._rest) {
    case Collider::Rest::Awake:
        _triggers.erase(TriggerPlace(trigger));
        break;
    case Collider::Rest::Asleep:
        if (trigger._restSlot != NoSleeper) {
            std::vector<Sleeper>& sleepers = _above[trigger._restSlot].sleepers;
            Sleeper& place = sleepers[trigger._restPlace];
            place = sleepers.back();
            place.trigger->_restPlace = trigger._restPlace;
            sleepers.pop_back();
        }
        break;
    case Collider::Rest::Woken:
        std::erase(_woken, &trigger);
        break;
    }
    trigger._rest = Collider::Rest::Awake;
}

void PhysicsWorld::LetRest(Collider& trigger) {
    trigger._rest = Collider::Rest::Asleep;
    if (trigger._muted.empty()) {
        // Nothing at all lies near it: only a solid that comes near can matter.
        trigger._restSlot = NoSleeper;
        return;
    }
    // Its muted pairs were decided with the listeners that `ListenersOf` found, and its lineage held then.
    const SceneObject& object = trigger.Object();
    const SceneObject& parent = *object.Parent();
    const std::uint32_t slot = AboveSlot(parent);
    Above& above = _above[slot];
    trigger._restSlot = slot;
    trigger._restPlace = static_cast<std::uint32_t>(above.sleepers.size());
    above.sleepers.push_back({&trigger, &object, &parent, trigger._aboveVersion, object.Revision()});
    if (!std::exchange(above.resting, true)) {
        _restingSlots.push_back(slot);
    }
}

void PhysicsWorld::Wake(Collider& trigger) {
    if (trigger._rest != Collider::Rest::Asleep) {
        return;
    }
    Unlist(trigger);
    trigger._rest = Collider::Rest::Woken;
    _woken.push_back(&trigger);
}

void PhysicsWorld::CheckSleepers() {
    const std::uint64_t revisions = _world.Revisions();
    if (std::exchange(_sleepersChecked, revisions) != revisions) {
        for (std::size_t slot = 0; slot < _restingSlots.size();) {
            Above& above = _above[_restingSlots[slot]];
            std::vector<Sleeper>& sleepers = above.sleepers;
            if (sleepers.empty()) {
                above.resting = false;
                _restingSlots[slot] = _restingSlots.back();
                _restingSlots.pop_back();
                continue;
            }
            ++slot;
            // The tiles of a zone share the check of its lineage; another object that took the slot over wakes them.
            const SceneObject* parent = nullptr;
            std::uint64_t version = 0;
            for (std::size_t i = 0, count = sleepers.size(); i < count;) {
                const Sleeper& sleeper = sleepers[i];
                if (sleeper.object->Revision() == sleeper.revision) {
                    if (sleeper.parent != parent) {
                        parent = sleeper.parent;
                        version = AboveVersion(*parent, revisions);
                    }
                    if (version == sleeper.aboveVersion) {
                        ++i;
                        continue;
                    }
                }
                // The last one takes its place.
                Wake(*sleeper.trigger);
                --count;
            }
        }
    }
    if (_woken.empty()) {
        return;
    }
    // Merged in from the back, oldest first as the walk goes.
    std::ranges::sort(_woken, {}, &Collider::_serial);
    std::size_t awake = _triggers.size();
    std::size_t woken = _woken.size();
    _triggers.resize(awake + woken);
    for (std::size_t place = _triggers.size(); woken > 0;) {
        Collider* next = _woken[woken - 1];
        if (awake > 0 && _triggers[awake - 1]->_serial > next->_serial) {
            _triggers[--place] = _triggers[--awake];
        } else {
            next->_rest = Collider::Rest::Awake;
            _triggers[--place] = next;
            --woken;
        }
    }
    _woken.clear();
}

void PhysicsWorld::UpdateTree(Layer& layer) {
    if (_castsShared) {
        throw InvalidOperationException("A tree was to change under casts that the workers share");
    }
    int arrivals = 0;
    Grid& grid = layer.grid;
    for (Collider* collider : layer.queued) {
        collider->_queued = false;
        Bounds bounds = collider->WorldBounds();
        // Asked of every move, so in line.
        const auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
        if (!finite(bounds.center) || !finite(bounds.extents)) {
            // It would poison the volumes of all its ancestors in the tree.
            bounds = {};
        }
        btDbvtVolume volume = ToVolume(bounds);
        bool changed = true;
        if (collider->_leaf != nullptr) {
            changed = layer.tree.update(collider->_leaf, volume, MovementMargin);
        } else {
            collider->_leaf = layer.tree.insert(volume, collider);
            collider->_filedSolid = !collider->IsTrigger();
            layer.solids += static_cast<int>(collider->_filedSolid);
            ++arrivals;
        }
        // A solid's pairs change with its volume in the tree; a trigger's are looked at as the touches are found.
        if (!collider->IsTrigger()) {
            if (changed) {
                MarkStale(*collider);
            }
        } else if (collider->_listedTrigger) {
            Wake(*collider);
        }
        if (grid.IsBuilt()) {
            if (const std::array<int, 4> cells = grid.CellsOf(collider->_leaf->volume); cells != collider->_cells) {
                grid.Unfile(*collider);
                grid.File(*collider, cells);
            } else if (changed) {
                grid.Refresh(*collider);
            }
        }
    }
    layer.queued.clear();
    if (arrivals >= RebuildThreshold) {
        if (arrivals * MostlyNew >= layer.tree.m_leaves) {
            // Below this many leaves, a tree is built up from its leaves, pairing the two whose box is smallest each
            // time, rather than split: casts then pass fewer branches. The search for that pair takes the cube of the
            // leaves, so a tree that arrives whole, as a map's layer does once as it loads, is built so from more.
            constexpr int BottomUpLeaves = 16;
            // Only once a layer: a layer of zones' tiles that empties and fills again in play would pay for it in a
            // frame of the fight.
            constexpr int WholeBottomUpLeaves = 128;
            const bool whole = arrivals == layer.tree.m_leaves && !std::exchange(layer.builtWhole, true);
            layer.tree.optimizeTopDown(whole ? WholeBottomUpLeaves : BottomUpLeaves);
        } else {
            // Tiles of zones that come in bursts among a thousand others: a rebuild of them all would cost a hundred
            // times their arrival, and a pass of reinsertion for each keeps the tree from wearing down.
            layer.tree.optimizeIncremental(arrivals);
        }
    }
    if (!grid.IsBuilt() && layer.tree.m_leaves >= Grid::LeastLeaves) {
        BuildGrid(layer);
    }
}

void PhysicsWorld::BuildGrid(Layer& layer) {
    Grid& grid = layer.grid;
    const btDbvtVolume& all = layer.tree.m_root->volume;
    grid.left = all.Mins().x();
    grid.back = all.Mins().z();
    // The map's far scenery can stretch a layer to many times its playing area.
    const auto side = [](float from, float to) {
        return std::max(Grid::CellSize, (to - from) / static_cast<float>(Grid::MostColumns));
    };
    const auto count = [](float from, float to, float size) {
        return std::clamp(static_cast<int>(std::ceil((to - from) / size)), 1, Grid::MostColumns);
    };
    grid.width = side(grid.left, all.Maxs().x());
    grid.depth = side(grid.back, all.Maxs().z());
    grid.columns = count(grid.left, all.Maxs().x(), grid.width);
    grid.rows = count(grid.back, all.Maxs().z(), grid.depth);
    grid.cells.assign(static_cast<std::size_t>(grid.columns * grid.rows), {});
    std::vector<const btDbvtNode*> nodes{layer.tree.m_root};
    while (!nodes.empty()) {
        const btDbvtNode* node = nodes.back();
        nodes.pop_back();
        if (node->isleaf()) {
            auto& collider = *static_cast<Collider*>(node->data);
            grid.File(collider, grid.CellsOf(node->volume));
        } else {
            nodes.push_back(node->childs[0]);
            nodes.push_back(node->childs[1]);
        }
    }
}

bool PhysicsWorld::IsCastable(const Ray& ray, float distance) {
    // Asked of every cast, so in line.
    const Vector3 end = ray.origin + ray.direction;
    return !(ray.direction == Vector3::Zero) && std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.z) &&
           distance >= 0;
}

void PhysicsWorld::FindHits(const CastQuery& query, Wanted wanted, CastScratch& scratch) {
    std::vector<Candidate>& candidates = scratch.candidates;
    std::vector<Branch>& branches = scratch.branches;
    candidates.clear();
    const Ray ray(query.origin, query.direction);
    if (!IsCastable(ray, query.distance)) {
        return;
    }
    const float radius = std::max(0.0F, query.radius);
    const PathTest path(ray, radius);
    const bool nearest = wanted == Wanted::Nearest;
    float length = std::min(query.distance, LongestCast);
    const auto test = [&](Collider& collider) {
        if (query.triggers == Triggers::Ignore && collider.IsTrigger()) {
            return;
        }
        if (const auto contact = CastAgainst(collider.WorldShape(), ray, radius, length, !nearest)) {
            candidates.push_back({&collider, *contact});
            length = nearest ? contact->distance : length;
        }
    };
    // A branch that waited while the cast grew shorter is tested again. Nearest first, the first hits cut the rest.
    const auto nextBranch = [&]() -> const btDbvtNode* {
        while (!branches.empty()) {
            const Branch branch = branches.back();
            branches.pop_back();
            float entry = 0;
            if (branch.length == length || path.Reaches(branch.node->volume, length, entry)) {
                return branch.node;
            }
        }
        return nullptr;
    };
    const Vector3 end = ray.PointAt(length);
    const std::array area{std::min(ray.origin.x, end.x) - radius, std::min(ray.origin.z, end.z) - radius,
                          std::max(ray.origin.x, end.x) + radius, std::max(ray.origin.z, end.z) + radius};
    ForEachTree(query.layers, [&](Layer& layer) {
        if (query.triggers == Triggers::Ignore && layer.solids == 0) {
            return;
        }
        float entry = 0;
        if (WalkGrid(layer, area, [&](const Grid::Filed& filed) {
                if (path.Reaches(filed.mins.data(), filed.maxs.data(), length, entry)) {
                    test(*filed.collider);
                }
            })) {
            return;
        }
        const btDbvtNode& root = *layer.tree.m_root;
        if (!path.Reaches(root.volume, length, entry)) {
            return;
        }
        branches.clear();
        for (const btDbvtNode* node = &root; node != nullptr;) {
            if (node->isleaf()) {
                test(*static_cast<Collider*>(node->data));
                node = nextBranch();
                continue;
            }
            const btDbvtNode* first = node->childs[0];
            const btDbvtNode* second = node->childs[1];
            float firstEntry = 0;
            float secondEntry = 0;
            const auto [reachesFirst, reachesSecond] =
                path.ReachesEach(first->volume, second->volume, length, firstEntry, secondEntry);
            if (reachesFirst && reachesSecond) {
                if (nearest && secondEntry < firstEntry) {
                    std::swap(first, second);
                }
                branches.push_back({second, length});
                node = first;
            } else if (reachesFirst || reachesSecond) {
                node = reachesFirst ? first : second;
            } else {
                node = nextBranch();
            }
        }
    });
    SortFew(candidates, [](const Candidate& hit) { return std::pair(hit.contact.distance, hit.collider->_serial); });
}

void PhysicsWorld::UpdatePairs() {
    ForEachTree(LayerMask::All, [](Layer&) {});
    CheckMuted();
    for (Collider* collider : _stale) {
        collider->_pairsStale = false;
        if (!collider->_listedTrigger) {
            PairSolid(*collider);
        }
    }
    _stale.clear();
}

void PhysicsWorld::CheckMuted() {
    // A few pieces of the map's ground, under hundreds of tiles.
    for (std::size_t i = 0; i < _muted.size();) {
        Collider& solid = *_muted[i];
        if (IsLineageOf(solid._mutedPath, solid.Object())) {
            ++i;
            continue;
        }
        solid._listedMuted = false;
        _muted[i] = _muted.back();
        _muted.pop_back();
        MarkStale(solid);
    }
}

bool PhysicsWorld::Refused(Collider& trigger, const Collider& solid) {
    if (!solid.Object().IsStatic()) {
        return false;
    }
    const auto& listeners = ListenersOf(trigger);
    if (trigger._listenersFound != trigger._mutedWith) {
        if (!trigger._muted.empty()) {
            // Its pairs are decided again before its touches are.
            return false;
        }
        trigger._mutedWith = trigger._listenersFound;
    }
    return !listeners.empty() && std::ranges::all_of(listeners, [&](const auto& listener) {
        return listener.second->RefusesWhileUnchanged(solid);
    });
}

void PhysicsWorld::AddPair(Collider& trigger, Collider& solid, bool muted) {
    std::vector<Collider*>& pairs = muted ? trigger._muted : trigger._paired;
    pairs.insert(std::ranges::upper_bound(pairs, solid._serial, {}, &Collider::_serial), &solid);
    solid._paired.push_back(&trigger);
    if (!solid._pairPlaces.empty()) {
        if (2 * solid._paired.size() > solid._pairPlaces.size()) {
            PlacePairs(solid._pairPlaces, solid._paired);
        } else {
            auto& slot = solid._pairPlaces[PlaceSlot(solid._pairPlaces, &trigger)];
            slot.trigger = &trigger;
            slot.place = static_cast<std::uint32_t>(solid._paired.size() - 1);
        }
    } else if (solid._paired.size() >= PlacedPairs) {
        PlacePairs(solid._pairPlaces, solid._paired);
    }
    solid._mutedBy += muted ? 1 : 0;
    Wake(trigger);
    if (muted && !solid._listedMuted) {
        solid._listedMuted = true;
        TakeLineage(solid._mutedPath, solid.Object());
        _muted.push_back(&solid);
    }
}

void PhysicsWorld::PairTrigger(Collider& trigger) {
    Unpair(trigger);
    const Bounds& bounds = trigger.WorldBounds();
    trigger._pairedBounds = bounds;
    trigger._pairedRevision = trigger._shapeRevision;
    trigger._triggerLeaf = _triggerTree->insert(ToVolume(bounds), &trigger);
    trigger._mutedWith = trigger._listenersFound;
    ForEachTree(LayerMask::All, [&](Layer& layer) {
        if (layer.solids == 0) {
            return;
        }
        WalkNear(layer, bounds, [&](Collider& other) {
            if (!other.IsTrigger()) {
                AddPair(trigger, other, Refused(trigger, other));
            }
        });
    });
}

void PhysicsWorld::PairSolid(Collider& solid) {
    if (solid._leaf == nullptr || solid.IsTrigger() || _triggerTree->m_root == nullptr) {
        Unpair(solid);
        return;
    }
    // A solid that moves, as a robot's boxes do, finds much the same triggers as before, none of which mutes it (no
    // trigger refuses a collider that moves for good): only the pairs that it gained or lost change. Those of a
    // static solid are decided again.
    const bool moving = !solid.Object().IsStatic() && solid._mutedBy == 0;
    const std::uint64_t before = _pairings += 2;
    const std::uint64_t found = before + 1;
    if (moving) {
        for (Collider* trigger : solid._paired) {
            trigger->_pairing = before;
        }
    } else {
        Unpair(solid);
    }
    // Triggers are found by their volumes, which have a margin, and kept by their bounds, as the layers' walks do.
    const btDbvtVolume& volume = solid._leaf->volume;
    _branches.clear();
    _branches.push_back({_triggerTree->m_root, 0});
    while (!_branches.empty()) {
        const btDbvtNode* node = _branches.back().node;
        _branches.pop_back();
        if (!Intersect(node->volume, volume)) {
            continue;
        }
        if (!node->isleaf()) {
            _branches.push_back({node->childs[1], 0});
            _branches.push_back({node->childs[0], 0});
            continue;
        }
        auto& trigger = *static_cast<Collider*>(node->data);
        if (!Intersect(ToVolume(trigger._pairedBounds), volume)) {
            continue;
        }
        if (!moving) {
            AddPair(trigger, solid, Refused(trigger, solid));
        } else if (std::exchange(trigger._pairing, found) != before) {
            AddPair(trigger, solid, false);
        }
    }
    if (moving) {
        // The pairs that it lost go, the last taking the place of each, as a trigger that leaves does.
        for (std::size_t i = 0; i < solid._paired.size();) {
            Collider* trigger = solid._paired[i];
            if (trigger->_pairing != before) {
                ++i;
                continue;
            }
            auto& solids = trigger->_paired;
            solids.erase(std::ranges::lower_bound(solids, solid._serial, {}, &Collider::_serial));
            DropPair(solid, i);
        }
    }
}

void PhysicsWorld::DropPair(Collider& solid, std::size_t place) {
    // The last one takes its place.
    std::vector<Collider*>& triggers = solid._paired;
    Collider* gone = triggers[place];
    Collider* last = triggers.back();
    triggers[place] = last;
    triggers.pop_back();
    if (auto& places = solid._pairPlaces; !places.empty()) {
        Unplace(places, PlaceSlot(places, gone));
        if (last != gone) {
            places[PlaceSlot(places, last)].place = static_cast<std::uint32_t>(place);
        }
    }
}

void PhysicsWorld::Unpair(Collider& collider) {
    if (collider._listedTrigger) {
        for (const std::vector<Collider*>* pairs : {&collider._paired, &collider._muted}) {
            for (Collider* solid : *pairs) {
                const auto& places = solid->_pairPlaces;
                const auto& triggers = solid->_paired;
                DropPair(*solid, places.empty() ? static_cast<std::size_t>(std::ranges::find(triggers, &collider) -
                                                                           triggers.begin())
                                                : places[PlaceSlot(places, &collider)].place);
            }
        }
        for (Collider* solid : collider._muted) {
            --solid->_mutedBy;
        }
        collider._muted.clear();
        if (collider._triggerLeaf != nullptr) {
            _triggerTree->remove(std::exchange(collider._triggerLeaf, nullptr));
        }
    } else {
        for (Collider* trigger : collider._paired) {
            auto* solids = &trigger->_paired;
            auto place = std::ranges::lower_bound(*solids, collider._serial, {}, &Collider::_serial);
            if (place == solids->end() || *place != &collider) {
                solids = &trigger->_muted;
                place = std::ranges::lower_bound(*solids, collider._serial, {}, &Collider::_serial);
            }
            solids->erase(place);
        }
        collider._mutedBy = 0;
        collider._pairPlaces.clear();
    }
    collider._paired.clear();
}

inline const std::vector<std::pair<SceneComponent*, ITriggerListener*>>& PhysicsWorld::ListenersOf(Collider& trigger) {
    // While no object of the world changed, neither did the trigger's object nor any above it: a touch is told of
    // with no walk up, unless a listener before it changed something. Otherwise its own revision keeps its parent,
    // and the rest of its lineage holds while the parent's, which the triggers beside it share, is the one that it
    // was found as. Asked for each trigger and touch, so in line.
    const std::uint64_t revisions = _world.Revisions();
    if (trigger._listenedRevisions != revisions) {
        const SceneObject& object = trigger.Object();
        const SceneObject* parent = object.Parent();
        const Lineage& path = trigger._listenedPath;
        if (parent != nullptr && !path.empty() && path.front() == std::pair(&object, object.Revision()) &&
            AboveVersion(*parent, revisions) == trigger._aboveVersion) {
            trigger._listenedRevisions = revisions;
        } else {
            CheckListeners(trigger);
        }
    }
    return trigger._listeners;
}

inline std::uint32_t PhysicsWorld::FirstAboveSlot(const SceneObject& parent) {
    // Addresses end in zeros, which the product moves into the top bits that are kept.
    return static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(&parent) * 0x9E3779B97F4A7C15U) >>
                                      (64 - AboveBits));
}

std::uint32_t PhysicsWorld::AboveSlot(const SceneObject& parent) const {
    // Each object has two slots, so that two that share one do not take it from each other in every frame, each
    // finding its lineage anew and waking the triggers below it.
    const std::uint32_t first = FirstAboveSlot(parent);
    if (_above[first].object == &parent) {
        return first;
    }
    const std::uint32_t second = (first + 1) & ((1U << AboveBits) - 1);
    if (_above[second].object == &parent) {
        return second;
    }
    // The one checked least lately is taken over, an empty one first.
    return _above[first].checked <= _above[second].checked ? first : second;
}

inline std::uint64_t PhysicsWorld::AboveVersion(const SceneObject& parent, std::uint64_t revisions) {
    const Above& above = _above[FirstAboveSlot(parent)];
    return above.object == &parent && above.checked == revisions ? above.version : CheckAbove(parent);
}

std::uint64_t PhysicsWorld::CheckAbove(const SceneObject& parent) {
    Above& above = _above[AboveSlot(parent)];
    if (above.object == &parent && above.checked == _world.Revisions()) {
        return above.version;
    }
    if (above.object != &parent || !IsLineageOf(above.lineage, parent)) {
        above.object = &parent;
        TakeLineage(above.lineage, parent);
        above.version = ++_aboveVersions;
    }
    above.checked = _world.Revisions();
    return above.version;
}

void PhysicsWorld::CheckListeners(Collider& trigger) {
    const std::uint64_t revisions = _world.Revisions();
    trigger._listenedRevisions = revisions;
    const SceneObject& object = trigger.Object();
    const SceneObject* parent = object.Parent();
    if (IsLineageOf(trigger._listenedPath, object)) {
        // The parent's shared lineage was found again, or was taken over by another object for a while.
        trigger._aboveVersion = parent != nullptr ? AboveVersion(*parent, revisions) : 0;
        return;
    }
    TakeLineage(trigger._listenedPath, object);
    trigger._aboveVersion = parent != nullptr ? AboveVersion(*parent, revisions) : 0;
    ++trigger._listenersFound;
    trigger._listeners.clear();
    object.ForEachInParents<ITriggerListener>([&](SceneComponent& component, ITriggerListener& listener) {
        trigger._listeners.emplace_back(&component, &listener);
    });
}

inline PhysicsWorld::Kept PhysicsWorld::KeptOverlap(Collider& trigger, const Collider& other, std::size_t& kept) {
    // Two boxes whose shapes kept their revisions since they were last tested, as tiles and robots that stand still
    // do, overlap as they did. The answers go oldest solid first, as the pairs do.
    std::vector<Collider::Tested>& tested = trigger._tested;
    if (kept == 0 && trigger._testedRevision != trigger._shapeRevision) {
        tested.clear();
        trigger._testedRevision = trigger._shapeRevision;
    }
    while (kept < tested.size() && tested[kept].serial < other._serial) {
        ++kept;
    }
    if (kept < tested.size() && tested[kept].serial == other._serial) {
        Collider::Tested& known = tested[kept];
        if (known.revision == other._shapeRevision) {
            return known.overlaps ? Kept::Overlapping : Kept::Apart;
        }
        known.revision = other._shapeRevision;
        return Kept::ToTest;
    }
    KeepRoom(trigger, other, kept);
    return Kept::ToTest;
}

inline ITriggerListener::Met& PhysicsWorld::Meet(const ITriggerListener& listener, const Collider& other) {
    std::vector<ITriggerListener::Met>& met = listener._met;
    if (listener._metWalk != _walks) {
        listener._metWalk = _walks;
        met.clear();
    }
    const std::size_t count = met.size();
    const std::size_t start = listener._metNext < count ? listener._metNext : 0;
    for (std::size_t i = start; i < count; ++i) {
        if (met[i].other == &other) {
            listener._metNext = i + 1;
            return met[i];
        }
    }
    for (std::size_t i = 0; i < start; ++i) {
        if (met[i].other == &other) {
            listener._metNext = i + 1;
            return met[i];
        }
    }
    listener._metNext = count + 1;
    return met.emplace_back(ITriggerListener::Met{&other, Hears(listener, other)});
}

inline bool PhysicsWorld::FindTouchesOf(Collider& trigger) {
    const Bounds& bounds = trigger.WorldBounds();
    const std::vector<Collider*>* others = &trigger._paired;
    if (trigger._triggerLeaf == nullptr || trigger._shapeRevision != trigger._pairedRevision) {
        if (!IsFinite(bounds.center) || !IsFinite(bounds.extents)) {
            // Searched for alone, as a query would.
            Unpair(trigger);
            CollidersNear(bounds, LayerMask::All, Triggers::Ignore, _near);
            others = &_near;
        } else {
            // It moved, or is new: the solids that moved found it where it was.
            PairTrigger(trigger);
        }
    }
    if (others->empty() && trigger._muted.empty()) {
        return others == &trigger._paired;
    }
    const auto& listeners = ListenersOf(trigger);
    if (trigger._listenersFound != trigger._mutedWith && !trigger._muted.empty()) {
        // Its listeners changed since they refused its muted pairs for good.
        PairTrigger(trigger);
    }
    if (others->empty()) {
        // Its lineage is checked from its parent's while it rests.
        return others == &trigger._paired && (trigger._muted.empty() || trigger.Object().Parent() != nullptr);
    }
    if (listeners.empty()) {
        return false;
    }
    // A robot in a zone stands on several of its tiles, and of each collider the zone needs one touch a frame: once
    // one of its tiles is known to touch the collider, the tiles after it leave the collider out.
    const ITriggerListener* firstStays =
        listeners.size() == 1 && listeners.front().second->_firstStaysOnly ? listeners.front().second : nullptr;
    std::size_t kept = 0;
    for (Collider* other : *others) {
        if (FarApart(bounds, other->WorldBounds())) {
            continue;
        }
        std::int32_t* touch = nullptr;
        if (firstStays != nullptr) {
            ITriggerListener::Met& met = Meet(*firstStays, *other);
            if (!met.heard) {
                continue;
            }
            touch = &met.touch;
            if (*touch >= 0) {
                *touch = Settle(*touch) ? ITriggerListener::Met::Touching : ITriggerListener::Met::Untouched;
            }
            if (*touch == ITriggerListener::Met::Touching) {
                continue;
            }
        } else if (!std::ranges::any_of(listeners,
                                        [&](const auto& listener) { return Hears(*listener.second, *other); })) {
            continue;
        }
        // Both shapes are current: their bounds were asked for.
        const bool boxes =
            std::holds_alternative<Shapes::Box>(trigger._shape) && std::holds_alternative<Shapes::Box>(other->_shape);
        const Kept known = boxes ? KeptOverlap(trigger, *other, kept) : Kept::ToTest;
        if (known == Kept::ToTest) {
            if (touch != nullptr) {
                *touch = static_cast<std::int32_t>(_tests.size());
            }
            _pending.push_back({&trigger, other, std::ssize(_tests)});
            _tests.push_back({&trigger, other, boxes});
        } else if (known == Kept::Overlapping) {
            if (touch != nullptr) {
                *touch = ITriggerListener::Met::Touching;
            }
            _pending.push_back({&trigger, other, -1});
        }
    }
    return false;
}

bool PhysicsWorld::Settle(std::int32_t test) {
    // Nothing moves during the walk, and the shapes are current: their bounds were asked for.
    ShapeTest& shapes = _tests[static_cast<std::size_t>(test)];
    if (!shapes.done) {
        shapes.overlaps = Shapes::Overlap(shapes.trigger->_shape, shapes.other->_shape);
        shapes.done = true;
        ++_settled;
    }
    return shapes.overlaps;
}

void PhysicsWorld::FindTouches() {
    _tests.clear();
    _settled = 0;
    _pending.clear();
    ++_walks;
    // Busy frames come in stretches: the workers' threads wake while the pairs are walked, and are up for the tests.
    if (_lastTestCount >= SharedTests) {
        _world.Get<Workers>().WakeAhead();
    }
    UpdatePairs();
    CheckSleepers();
    // Those that rest from now on leave the list in place; nothing that the walk does wakes another.
    std::size_t awake = 0;
    for (std::size_t i = 0; i < _triggers.size(); ++i) {
        Collider& trigger = *_triggers[i];
        if (FindTouchesOf(trigger)) {
            LetRest(trigger);
        } else {
            _triggers[awake++] = &trigger;
        }
    }
    _triggers.resize(awake);
    RunTests();
    std::erase_if(_pending, [&](const Pending& pending) {
        return pending.test >= 0 && !_tests[static_cast<std::size_t>(pending.test)].overlaps;
    });
}

void PhysicsWorld::RunTests() {
    // Nothing moves meanwhile, and the shapes are current: their bounds were asked for.
    auto test = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            ShapeTest& shapes = _tests[i];
            if (!shapes.done) {
                shapes.overlaps = Shapes::Overlap(shapes.trigger->_shape, shapes.other->_shape);
            }
        }
    };
    _lastTestCount = _tests.size() - _settled;
    if (_lastTestCount < SharedTests) {
        test(0, _tests.size());
    } else {
        _world.Get<Workers>().Run(_tests.size(), TestsARange, test);
    }
    for (const ShapeTest& shapes : _tests) {
        if (!shapes.kept) {
            continue;
        }
        // It is where the test left room for it, unless more answers came than a trigger keeps.
        std::vector<Collider::Tested>& tested = shapes.trigger->_tested;
        const auto known = std::ranges::lower_bound(tested, shapes.other->_serial, {}, &Collider::Tested::serial);
        if (known != tested.end() && known->serial == shapes.other->_serial) {
            known->overlaps = shapes.overlaps;
        }
    }
}

void PhysicsWorld::KeepRoom(Collider& trigger, const Collider& other, std::size_t& kept) {
    std::vector<Collider::Tested>& tested = trigger._tested;
    if (tested.size() == MostKeptTests) {
        // Most of them are of solids that went away or out of reach.
        tested.clear();
        kept = 0;
    }
    tested.insert(tested.begin() + static_cast<std::ptrdiff_t>(kept), {other._serial, other._shapeRevision, false});
}

bool PhysicsWorld::Ask(const ITriggerListener& listener, const Collider& other) {
    constexpr std::size_t FirstAnswers = 8;
    auto& answers = other._answers;
    if (std::exchange(other._answersWalk, _walks) != _walks) {
        other._answersHeld = 0;
    }
    if (answers.empty()) {
        answers.resize(FirstAnswers);
    }
    std::size_t slot = AnswerSlot(answers, &listener, _walks);
    bool answer = answers[slot].answer;
    if (answers[slot].walk != _walks) {
        answer = listener.Hears(other);
        if (2 * (other._answersHeld + 1) > answers.size()) {
            std::vector<Collider::Heard> held(answers.size() * 2);
            for (const Collider::Heard& known : answers) {
                if (known.walk == _walks) {
                    held[AnswerSlot(held, known.listener, _walks)] = known;
                }
            }
            answers.swap(held);
            slot = AnswerSlot(answers, &listener, _walks);
        }
        answers[slot] = {_walks, &listener, answer};
        ++other._answersHeld;
    }
    other._heard = {_walks, &listener, answer};
    listener._lastHeard = {_walks, &other, answer};
    return answer;
}

void PhysicsWorld::DeliverToAll(const Touch& touch, void (ITriggerListener::*callback)(Collider&)) {
    // A listener may change what lies above the trigger, or destroy it. Listeners cannot deliver, so one copy serves
    // every call.
    const auto& listeners = ListenersOf(*touch.trigger);
    _told.assign(listeners.begin(), listeners.end());
    for (const auto& [component, listener] : _told) {
        if (touch.other && component->IsRunning()) {
            RunGuarded("A trigger listener failed", [&] { (listener->*callback)(*touch.other); });
        }
    }
}

} // namespace Qel::Platform
