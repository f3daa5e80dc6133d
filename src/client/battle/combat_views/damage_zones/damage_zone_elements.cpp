/*
 * Runs the tiles that damage zones are drawn with, from a shared pool to the look of each tile's
 * effects. The pool hands out copies of a template and takes them back, at once or after a delay,
 * and in quiet frames makes a few more in advance. A tile turns its intensity and neighbour count
 * into one strength, and its overlap with other tiles into a visibility of 0 or 1, and tells its
 * effects when either changes. The effects turn these into particle settings or a fading material
 * value. A tile taken from the pool needs `Init` before tracked tiles are added, because `Init`
 * empties that list.
 */
#include "client/battle/combat_views/damage_zones/damage_zone_elements.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/assets/assets.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/renderable.h"
#include "platform/math/scalar.h"
#include "platform/physics/colliders.h"
#include "platform/scene/component_casts.h"
#include "platform/scene/field_copier_originals.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {
namespace {

const Symbol EnableFloatMaterialProcess = Symbol::ValueOf("Process.DamageZoneElementFXEnableFloatMaterial");

// The entity may have gone by itself already; then only the reference is cleared.
void EndProcess(Ref<ClientEntity>& process) {
    if (ClientEntity* entity = process.Get()) {
        entity->Destroy();
    }
    process = nullptr;
}

/// The world's pool once found, so that each new zone does not look through every component for it.
struct KnownPool {
    Ref<DamageZoneElementPool> pool;
};

/// Whether a reference is one that its component found on its own object as it loaded.
struct FoundHere {
    bool value = false;
};

/// A reference that its component finds on its own object as it loads, where content gives none. A copy of one that
/// did so, and still holds what it found, finds its own the same way as it is copied: it is told so in place of
/// being given the reference, which costs a tile's copy several times as much.
template <class T>
void DescribeFoundHere(Fields& fields, std::string_view name, Ref<T>& reference, bool foundHere) {
    // Anything other than a copy, such as loading from content, treats the reference as an
    // ordinary field.
    if (FieldCopier::Of(fields) == nullptr) {
        fields(name, reference);
        return;
    }
    // Written from the original: true only if the reference was found rather than given and is not
    // empty. The copy's own reference then stays empty, which is what makes its `OnLoaded` look on
    // its own object.
    FoundHere found{fields.IsWriting() && foundHere && reference};
    FieldCopier::Plain(fields, found, [] {});
    if (!found.value) {
        fields(name, reference);
    }
}

/// A tile laid over another zone's tracks a few of its tiles, and they it, and it keeps its lists while it is pooled:
/// room for them at once, rather than growing them one by one for each new tile.
void ReserveFew(std::vector<Ref<DamageZoneElement>>& tiles) {
    constexpr std::size_t Few = 4;
    // Clearing a vector keeps its capacity, so a tile that has been out before allocates nothing
    // here.
    if (tiles.capacity() == 0) {
        tiles.reserve(Few);
    }
}

} // namespace

void DamageZoneElement::Describe(Fields& fields) {
    DescribeFoundHere(fields, "elementCollider", elementCollider, _colliderFoundHere);
}

void DamageZoneElement::OnLoaded() {
    // A collider given by content is kept. `OnCopied` comes through here as well, for a copy whose
    // reference was left out of the copying.
    if (!elementCollider) {
        elementCollider = Object().Find<Collider>();
        _colliderFoundHere = true;
    }
}

void DamageZoneElement::OnCopied(const SceneComponent& original) {
    OnLoaded();
    // A copy has the original's objects and components in the same places: its effects are found there, rather than
    // by a walk of every component of the tile, as each tile is laid for the first time.
    const auto& tile = static_cast<const DamageZoneElement&>(original);
    ComponentCasts& casts = ComponentCasts::OfThread();
    const ComponentKind kind = ComponentKind::Of<IDamageZoneElementFXProperty>();
    // Worked out once on the original and shared by all its copies.
    const std::vector<PropertyPlace>& places = tile.PropertyPlaces();
    _properties.clear();
    _properties.reserve(places.size());
    for (const PropertyPlace& place : places) {
        const SceneObject* object = &Object();
        // A path of {2, 0} leads to the third child of the tile's object and then to that child's
        // first child. An empty path stays on the tile's own object.
        for (const std::uint32_t child : place.path) {
            object = object->Children().at(child);
        }
        // The cast hands back an untyped pointer to the interface asked for by `kind`, so it may
        // be turned back into that interface only, not into the component's own class.
        void* property = casts.Cast(*object->Components().at(place.component), kind);
        if (property == nullptr) {
            // Not laid out as its original after all: its first `Init` looks for them.
            _properties.clear();
            return;
        }
        _properties.push_back(static_cast<IDamageZoneElementFXProperty*>(property));
    }
    // Spares `Init` the search. `_hasProperties` is left alone, so `Init` still calls `OnInit` on
    // the effects that were found here.
    _propertiesFound = true;
}

// Notes where each effect sits below this tile, as child indices and a component index. The result
// is kept from the first call on, so the tile's objects and components must keep their places once
// a copy has been made from it.
const std::vector<DamageZoneElement::PropertyPlace>& DamageZoneElement::PropertyPlaces() const {
    if (_propertyPlaces) {
        return *_propertyPlaces;
    }
    std::vector<PropertyPlace> places;
    for (IDamageZoneElementFXProperty* property : Object().FindAllInChildren<IDamageZoneElementFXProperty>()) {
        const SceneComponent& component = dynamic_cast<const SceneComponent&>(*property);
        PropertyPlace place;
        // Climbs from the effect to the tile, putting each index in front so that the path reads
        // downwards. For an effect on the first child of the tile's third child, it is {0} after
        // one step and {2, 0} after two.
        for (const SceneObject* object = &component.Object(); object != &Object(); object = object->Parent()) {
            const std::vector<SceneObject*>& siblings = object->Parent()->Children();
            place.path.insert(place.path.begin(),
                              static_cast<std::uint32_t>(std::ranges::find(siblings, object) - siblings.begin()));
        }
        const auto& components = component.Object().Components();
        // The component is found by its address, since one object may carry several effects of the
        // same type.
        place.component = static_cast<std::uint32_t>(
            std::ranges::find_if(components, [&](const auto& each) { return each.get() == &component; }) -
            components.begin());
        places.push_back(std::move(place));
    }
    _propertyPlaces = std::make_unique<const std::vector<PropertyPlace>>(std::move(places));
    return *_propertyPlaces;
}

// Tiles that defer to this one must be released here too: an entry left in their tracking lists
// would keep them hidden.
void DamageZoneElement::OnDestroyed() {
    OnReturnedToPool();
}

Vector3 DamageZoneElement::Position() const {
    return Object().Position();
}

void DamageZoneElement::SetParent(SceneObject* parentTransform) {
    Object().SetParent(parentTransform);
}

// Begins one outing of the tile and runs again each time it leaves the pool. What was last told is
// forgotten, so the effects receive their values even if these equal those of the previous outing.
void DamageZoneElement::Init(Contexts& contexts, float intensity, int neighborCount, int maxNeighborCount) {
    _contexts = &contexts;
    _intensity = intensity;
    _neighborCount = neighborCount;
    _maxNeighborCount = maxNeighborCount;
    _intensityTracking = 1;
    _trackingElements.clear();
    _told.reset();
    // Effects get `OnInit` once in the tile's life but `OnStart` on each outing. Both come before
    // `UpdateIntensity`, which tells them their first values.
    if (!std::exchange(_hasProperties, true)) {
        if (!std::exchange(_propertiesFound, true)) {
            _properties = Object().FindAllInChildren<IDamageZoneElementFXProperty>();
        }
        for (IDamageZoneElementFXProperty* property : _properties) {
            property->OnInit(contexts);
        }
    }
    for (IDamageZoneElementFXProperty* property : _properties) {
        property->OnStart();
    }
    UpdateIntensity();
}

void DamageZoneElement::IncNeighborCount() {
    // Capped, so that neighbours alone cannot raise the strength above the given intensity: with a
    // maximum of 6, a count of 5 becomes 6 and then stays there.
    _neighborCount = std::min(_neighborCount + 1, _maxNeighborCount);
    Recompute();
}

void DamageZoneElement::SetIntensity(float intensity) {
    _intensity = intensity;
    Recompute();
}

void DamageZoneElement::OnReturnedToPool() {
    // Walks a copy, so that a change to the list while the other tiles and their effects respond
    // cannot disturb the loop.
    for (const Ref<DamageZoneElement>& deferring : std::vector(_subscribeOnDisable)) {
        if (DamageZoneElement* element = deferring.Get()) {
            element->RemoveTrackerElement(*this, true);
        }
    }
    // Must come before the tracking list is cleared: a tile that is still covered by another ends
    // hidden instead of flashing up. It also comes before `OnEnd`, which stops whatever this last
    // change may have started.
    UpdateIntensity();
    for (IDamageZoneElementFXProperty* property : _properties) {
        property->OnEnd();
    }
    _trackingElements.clear();
    _subscribeOnDisable.clear();
    _told.reset();
}

// Links both sides as `AddTrackerElement` does, but leaves the visibility as it was. It takes
// effect with the next `UpdateIntensity`.
void DamageZoneElement::AddTrackerElements(std::span<DamageZoneElement* const> others) {
    _trackingElements.reserve(_trackingElements.size() + others.size());
    for (DamageZoneElement* other : others) {
        _trackingElements.emplace_back(*other);
        ReserveFew(other->_subscribeOnDisable);
        other->_subscribeOnDisable.emplace_back(*this);
    }
}

// The other tile must be a `DamageZoneElement`, or the cast throws. Each call adds one entry on
// either side, even for a tile that is tracked already.
void DamageZoneElement::AddTrackerElement(IDamageZoneElement& element, bool updateTrackingList) {
    auto& other = dynamic_cast<DamageZoneElement&>(element);
    ReserveFew(_trackingElements);
    _trackingElements.emplace_back(other);
    other.SubscribeOnDisable(*this);
    if (updateTrackingList) {
        UpdateIntensity();
    }
}

// The element may be missing from the list: a tile that went back to the pool has emptied its own
// list but is still among the other's subscribers. It is then only recomputed. One call takes out
// one entry, matching the one subscription made for it.
void DamageZoneElement::RemoveTrackerElement(IDamageZoneElement& element, bool updateTrackingList) {
    const Ref<DamageZoneElement> other(dynamic_cast<DamageZoneElement&>(element));
    // Only whether any is left counts, not their order: the last takes the place of the one that goes, which moves
    // none of the others' handles.
    if (const auto found = std::ranges::find(_trackingElements, other); found != _trackingElements.end()) {
        // Keeps the last entry from being moved onto itself.
        if (found != _trackingElements.end() - 1) {
            *found = std::move(_trackingElements.back());
        }
        _trackingElements.pop_back();
    }
    if (updateTrackingList) {
        UpdateIntensity();
    }
}

void DamageZoneElement::SubscribeOnDisable(IDamageZoneElement& element) {
    ReserveFew(_subscribeOnDisable);
    _subscribeOnDisable.emplace_back(dynamic_cast<DamageZoneElement&>(element));
}

void DamageZoneElement::UpdateIntensity() {
    // Visibility is all or nothing: a single tracked tile hides this one, and it shows again only
    // when the last of them has gone.
    _intensityTracking = _trackingElements.empty() ? 1.0F : 0.0F;
    Recompute();
}

void DamageZoneElement::SetColliderState(bool state) {
    if (Collider* collider = elementCollider.Get()) {
        collider->SetEnabled(state);
    }
}

void DamageZoneElement::Recompute() {
    // An intensity of 0.8 with 3 of 6 neighbours gives 0.4, and an intensity of 2 with all 6 is
    // cut to 1. A maximum of 0 gives 0 rather than a division by zero.
    _result = _maxNeighborCount > 0
                  ? Clamp01(_intensity * static_cast<float>(_neighborCount) / static_cast<float>(_maxNeighborCount))
                  : 0.0F;
    // The effects' setters depend on nothing else, and those of a tile that is out are told only through here.
    if (_told == std::pair(_result, _intensityTracking)) {
        return;
    }
    _told = std::pair(_result, _intensityTracking);
    for (IDamageZoneElementFXProperty* property : _properties) {
        property->SetIntensity(_result);
        property->SetVisibility(_intensityTracking);
    }
}

DamageZoneElementPool& DamageZoneElementPool::Instance(SceneWorld& world) {
    Ref<DamageZoneElementPool>& known = world.Get<KnownPool>().pool;
    if (DamageZoneElementPool* pool = known.Get()) {
        return *pool;
    }
    // A pool on an inactive object counts as well, so that no second one is made beside it.
    DamageZoneElementPool* pool = world.FindFirst<DamageZoneElementPool>(Inactive::Include);
    known = pool != nullptr ? *pool : world.Create("DamageZoneElementPool").Add<DamageZoneElementPool>();
    return *known;
}

// Prefers a tile that has been used before, then one made ahead, and copies the template only when
// both lists are empty. The tile comes back active but not yet initialised.
SceneObject& DamageZoneElementPool::GetFromPool(const std::string& elementTemplate) {
    // Creates the template's entry on first use. Without that entry, `ReturnToPool` ignores a tile
    // and the frame-by-frame `MakeAhead` passes the template over.
    Kind& kind = _pool[elementTemplate];
    // The last that is still there goes out: those gone before it are dropped, the rest wait where they are.
    for (Idle* tiles : {&kind.idle, &kind.ahead}) {
        while (!tiles->empty() && !tiles->back()) {
            tiles->pop_back();
        }
    }
    // Lets `OnUpdate` see that tiles are being laid, so that it holds back its own copying.
    _handedOutFrame = Time().frame;
    SceneObject* element = nullptr;
    if (!kind.idle.empty()) {
        element = kind.idle.back().Get();
        kind.idle.pop_back();
    } else if (!kind.ahead.empty()) {
        // It comes to life here, in the place where a tile made now would.
        element = kind.ahead.back().Get();
        kind.ahead.pop_back();
        element->SetParent(&Object(), Keep::LocalPose);
    } else {
        element = &World().Instantiate(World().Get<Assets>().Template(elementTemplate), &Object());
    }
    element->SetActive(true);
    return *element;
}

// Tops up the templates that have zones registered and have been asked for before. All of them
// share one allowance a frame, so those late in the order may wait for later frames.
void DamageZoneElementPool::MakeAhead() {
    int left = MadeAheadAFrame;
    for (const auto& [elementTemplate, zones] : _damageZoneViewControllers) {
        const auto kind = _pool.find(elementTemplate);
        if (zones.empty() || kind == _pool.end()) {
            continue;
        }
        Idle& ahead = kind->second.ahead;
        // Copies destroyed in the meantime must not count towards the reserve.
        std::erase_if(ahead, [](const Ref<SceneObject>& made) { return !made; });
        // Idle tiles count too: with two idle and one ahead, the kind already has three of its
        // reserve.
        while (left > 0 && ahead.size() + kind->second.idle.size() < static_cast<std::size_t>(ReserveCapacity)) {
            MakeAhead(elementTemplate, kind->second);
            --left;
        }
        if (left == 0) {
            return;
        }
    }
}

void DamageZoneElementPool::MakeAhead(const std::string& elementTemplate, Kind& kind) {
    // The holder is inactive before the first copy is put under it, so the copies stay dormant
    // until `GetFromPool` moves them out.
    if (!_aheadHolder) {
        SceneObject& holder = World().Create("MadeAhead");
        holder.SetParent(&Object(), Keep::LocalPose);
        holder.SetActive(false);
        _aheadHolder = holder;
    }
    kind.ahead.emplace_back(World().Instantiate(World().Get<Assets>().Template(elementTemplate), _aheadHolder.Get()));
}

// Makes `count` copies of each tile template at once, bound by neither the reserve nor the
// allowance of a frame. A template listed twice gets twice as many.
void DamageZoneElementPool::MakeAheadOf(SceneWorld& world, const std::vector<std::string>& templates, int count) {
    auto& assets = world.Get<Assets>();
    DamageZoneElementPool* pool = nullptr;
    for (const std::string& elementTemplate : templates) {
        // Other templates may be in the list; they are passed over.
        if (assets.Template(elementTemplate).Find<IDamageZoneElementIntensity>() == nullptr) {
            continue;
        }
        // Looked up only once a tile template turns up, so a list without one creates no pool.
        pool = pool != nullptr ? pool : &Instance(world);
        Kind& kind = pool->_pool[elementTemplate];
        for (int i = 0; i < count; ++i) {
            pool->MakeAhead(elementTemplate, kind);
        }
    }
}

void DamageZoneElementPool::ReturnToPool(const std::string& elementTemplate, SceneObject& element) {
    const auto kind = _pool.find(elementTemplate);
    if (kind == _pool.end()) {
        return;
    }
    if (auto* tile = element.Find<IDamageZoneElementIntensity>()) {
        tile->OnReturnedToPool();
    }
    Release(kind->second, element);
}

// Ends the tile's part in its zone now, freeing the tiles that defer to it, but leaves its object
// active where it is until the delay has run out in `OnUpdate`.
void DamageZoneElementPool::ReturnToPool(const std::string& elementTemplate, IDamageZoneElement& element, float delay) {
    const auto kind = _pool.find(elementTemplate);
    if (kind == _pool.end()) {
        return;
    }
    element.Intensity().OnReturnedToPool();
    // Points into `_pool`, so a kind must stay in place for as long as an entry waits for it.
    _delayed.push_back({&kind->second, element.Object(), delay});
}

void DamageZoneElementPool::Release(Kind& kind, SceneObject& element) {
    Idle& idle = kind.idle;
    // A tile listed twice would be handed to two zones at once. The check comes before anything is
    // changed.
    if (std::ranges::find(idle, Ref<SceneObject>(element)) != idle.end()) {
        throw InvalidOperationException("The tile is in its pool already.");
    }
    element.SetParent(&Object());
    element.SetActive(false);
    // A full pool destroys the surplus tile instead of growing.
    if (idle.size() >= static_cast<std::size_t>(MaxCapacity)) {
        element.Destroy();
        return;
    }
    if (idle.capacity() < static_cast<std::size_t>(DefaultCapacity)) {
        idle.reserve(DefaultCapacity);
    }
    idle.emplace_back(element);
}

void DamageZoneElementPool::OnUpdate() {
    const float delta = Time().delta;
    // The tiles that wait keep their order, closed up over those released, in their order, in one pass.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _delayed.size(); ++i) {
        Delayed& entry = _delayed[i];
        entry.left -= delta;
        // With a delta of 0.1, waits of 0.1, 0.5 and 0.05 release the first and third tiles, and
        // the second moves to the front with 0.4 left. An entry whose tile has been destroyed
        // drops out early, with nothing to release.
        if (entry.left > 0 && entry.element) {
            if (kept != i) {
                _delayed[kept] = std::move(entry);
            }
            ++kept;
            continue;
        }
        const Delayed due = std::move(entry);
        if (SceneObject* element = due.element.Get()) {
            Release(*due.kind, *element);
        }
    }
    if (kept < _delayed.size()) {
        _delayed.erase(_delayed.begin() + static_cast<std::ptrdiff_t>(kept), _delayed.end());
    }
    // Not while zones are being laid: the frame before or this one, whichever of the two the zones run in first.
    if (Time().frame > _handedOutFrame + 1) {
        MakeAhead();
    }
}

void DamageZoneElementPool::OnDestroyed() {
    for (auto& [elementTemplate, kind] : _pool) {
        for (const Idle* tiles : {&kind.idle, &kind.ahead}) {
            for (const Ref<SceneObject>& element : *tiles) {
                if (SceneObject* object = element.Get()) {
                    object->Destroy();
                }
            }
        }
    }
    if (SceneObject* holder = _aheadHolder.Get()) {
        holder->Destroy();
    }
    // The waiting entries point into `_pool`, so they are dropped along with it.
    _pool.clear();
    _delayed.clear();
    _damageZoneViewControllers.clear();
}

// Makes an empty set for a template not seen before. The set holds plain pointers, so a zone must
// be taken out with `Forget` before it is destroyed. The returned reference ends when `Forget`
// removes the template's last zone.
std::set<HexDamageZoneGenerator*>& DamageZoneElementPool::ZonesOf(const std::string& elementTemplate) {
    return _damageZoneViewControllers[elementTemplate];
}

void DamageZoneElementPool::Forget(const std::string& elementTemplate, HexDamageZoneGenerator& zone) {
    if (const auto found = _damageZoneViewControllers.find(elementTemplate);
        found != _damageZoneViewControllers.end()) {
        found->second.erase(&zone);
        if (found->second.empty()) {
            _damageZoneViewControllers.erase(found);
        }
    }
}

int DamageZoneElementFXIndex(std::size_t count, float strength) {
    // With no entries, `count - 1` would wrap round to a huge number.
    if (count == 0) {
        throw InvalidOperationException("A tile's effect has an empty list of settings.");
    }
    // Rounds to the nearest entry, and halves to the even one in the default rounding mode: of 4
    // entries, a strength of 0.5 gives 1.5 and so index 2, while of 2 entries it gives 0.5 and so
    // index 0. The clamp catches strengths outside 0 to 1.
    const auto index = static_cast<int>(std::nearbyint(static_cast<float>(count - 1) * strength));
    return std::clamp(index, 0, static_cast<int>(count) - 1);
}

void DamageZoneElementFX::Describe(Fields& fields) {
    DescribeFoundHere(fields, "ps", ps, _psFoundHere);
}

void DamageZoneElementFX::OnLoaded() {
    if (!ps) {
        ps = Object().Find<Renderable>();
        _psFoundHere = true;
    }
}

// Null when the reference is empty or its renderable is no particle system; the setters that go
// through here then do nothing.
ParticleSystem* DamageZoneElementFX::System() const {
    return dynamic_cast<ParticleSystem*>(ps.Get());
}

void DamageZoneElementFX3DStartSizeParams::Describe(Fields& fields) {
    fields("minSize", minSize);
    fields("maxSize", maxSize);
}

void DamageZoneElementFX3DStartSize::Describe(Fields& fields) {
    DamageZoneElementFX::Describe(fields);
    // Each tile is a copy of its template, so its lists of plain values are copied whole.
    DescribeFromOriginal(fields, [&] { fields("sizeParams", sizeParams); }, sizeParams);
}

void DamageZoneElementFX3DStartSize::SetIntensity(float intensity) {
    if (ParticleSystem* system = System()) {
        // Only the x parts are used, as the two ends of the size range.
        const auto& entry = sizeParams.at(DamageZoneElementFXIndex(sizeParams.size(), intensity));
        system->Settings().size = {entry.minSize.x, entry.maxSize.x};
    }
}

void DamageZoneElementFXColorOverLifeTimeParams::Describe(Fields& fields) {
    fields("gradient", gradient);
}

void DamageZoneElementFXColorOverLifeTime::Describe(Fields& fields) {
    DamageZoneElementFX::Describe(fields);
    DescribeFromOriginal(fields, [&] { fields("colorParams", colorParams); }, colorParams);
}

void DamageZoneElementFXColorOverLifeTime::SetIntensity(float intensity) {
    if (ParticleSystem* system = System()) {
        // Takes one entry's gradient whole; neighbouring entries are not blended.
        system->Settings().colors = colorParams.at(DamageZoneElementFXIndex(colorParams.size(), intensity)).gradient;
    }
}

void DamageZoneElementFXSizeOverLifeTimeParams::Describe(Fields& fields) {
    fields("curveMin", curveMin);
    fields("curveMax", curveMax);
}

void DamageZoneElementFXSizeOverLifeTime::Describe(Fields& fields) {
    DamageZoneElementFX::Describe(fields);
    DescribeFromOriginal(fields, [&] { fields("sizeParams", sizeParams); }, sizeParams);
}

void DamageZoneElementFXSizeOverLifeTime::SetIntensity(float intensity) {
    if (ParticleSystem* system = System()) {
        system->Settings().growth = sizeParams.at(DamageZoneElementFXIndex(sizeParams.size(), intensity)).curveMax;
    }
}

void DamageZoneElementFXEmissionBurstParams::Describe(Fields& fields) {
    fields("countMin", countMin);
    fields("countMax", countMax);
    fields("interval", interval);
}

void DamageZoneElementFXEmissionBurst::Describe(Fields& fields) {
    DamageZoneElementFX::Describe(fields);
    DescribeFromOriginal(
        fields,
        [&] {
            fields("burstIndex", burstIndex);
            fields("startParams", startParams);
            fields("endParams", endParams);
            fields("curve", curve);
        },
        burstIndex, startParams, endParams, curve);
}

void DamageZoneElementFXEmissionBurst::SetIntensity(float intensity) {
    ParticleSystem* system = System();
    if (system == nullptr) {
        return;
    }
    // Unlike the effects that pick an entry from a list, this one blends between two ends. At 0.5,
    // minimum counts of 1 and 5 give 3, maximum counts of 2 and 10 give 6, and the burst is the
    // larger, 6.
    const float t = Clamp01(intensity);
    const auto countMin = static_cast<int>(std::nearbyint(Lerp(startParams.countMin, endParams.countMin, t)));
    const auto countMax = static_cast<int>(std::nearbyint(Lerp(startParams.countMax, endParams.countMax, t)));
    ParticleSettings& settings = system->Settings();
    settings.burst = std::max(countMin, countMax);
    // The curve decides how far the interval has moved: where it gives 0.25, intervals of 2 and 1
    // make 1.75. Its result is clamped, so the interval stays between the two ends.
    settings.duration = Lerp(startParams.interval, endParams.interval, Clamp01(curve.Evaluate(intensity)));
}

// Keeps the template's timings before `SetIntensity` overwrites them, which is why this must run
// before the first intensity is told.
void DamageZoneElementFXEnableEmission::OnInit(Contexts& contexts) {
    _contexts = &contexts;
    if (const ParticleSystem* system = System()) {
        _savedDuration = system->Settings().duration;
        _savedLifeTimeMin = system->Settings().lifetime.x;
        _savedLifeTimeMax = system->Settings().lifetime.y;
    }
}

void DamageZoneElementFXEnableEmission::OnTileStart() {
    _startTime = Time().now;
    // While there is no end time, the time shown runs on with the clock; `OnEnd` freezes it.
    _endTime = {};
}

void DamageZoneElementFXEnableEmission::OnEnd() {
    _endTime = Time().now;
}

void DamageZoneElementFXEnableEmission::SetIntensity(float intensity) {
    ParticleSystem* system = System();
    if (system == nullptr) {
        return;
    }
    const bool enable = intensity > 0;
    // Only the change from off to on restarts the system. A tile that merely grows stronger keeps
    // its particles running.
    if (enable && !system->EmissionEnabled()) {
        // As long as the tile has been out, so that its particles end when they would have.
        const float shown = _contexts != nullptr ? _endTime.GetOrElse(Time().now) - _startTime : 0;
        system->Stop();
        ParticleSettings& settings = system->Settings();
        // Reckoned from the saved timings, not the current ones, so that switching off and on
        // repeatedly does not shorten them twice. A duration of 5 and lifetimes of 1 to 2, after
        // 0.5 shown, become 4.5 and 0.5 to 1.5.
        settings.duration = _savedDuration - shown;
        settings.lifetime = {_savedLifeTimeMin - shown, _savedLifeTimeMax - shown};
        system->Play();
    }
    system->SetEmissionEnabled(enable);
    // Switching on again starts it afresh, so meanwhile it can sleep as soon as its last particle is gone.
    if (!enable) {
        system->Stop(WithChildren::No);
    }
}

void DamageZoneElementFXEnableFloatMaterial::Describe(Fields& fields) {
    DamageZoneElementFX::Describe(fields);
    DescribeFromOriginal(
        fields,
        [&] {
            fields("propertyName", propertyName);
            fields("disableSpeed", disableSpeed);
            fields("enableSpeed", enableSpeed);
        },
        propertyName, disableSpeed, enableSpeed);
}

void DamageZoneElementFXEnableFloatMaterial::OnInit(Contexts& contexts) {
    _contexts = &contexts;
}

float DamageZoneElementFXEnableFloatMaterial::Read() const {
    const Renderable* renderer = ps.Get();
    const auto value = renderer != nullptr ? renderer->AnimatedValue(propertyName) : std::nullopt;
    // A missing renderer or an unset property reads as 0, which counts as hidden.
    return value ? value->x : 0.0F;
}

void DamageZoneElementFXEnableFloatMaterial::OnTileStart() {
    _started = true;
    // Starting with both values alike means that nothing fades until `SetVisibility` sets another
    // target.
    _currentValue = _targetValue = Read();
}

void DamageZoneElementFXEnableFloatMaterial::OnEnd() {
    // Keeps `SetVisibility` from starting a process while the tile is in the pool.
    _started = false;
    EndProcess(_clientEntity);
}

void DamageZoneElementFXEnableFloatMaterial::SetVisibility(float intensity) {
    // A process that is already running reads the new target in its next step, so a fade can turn
    // round without a second process.
    _targetValue = intensity > 0 ? 1.0F : 0.0F;
    // Most tiles stay shown or hidden for as long as they are out: only one that fades runs a process.
    if (_started && _contexts != nullptr && !_clientEntity && IsFading() && ps) {
        _clientEntity = ProcessUtils::CreateProcess(_contexts->client(), EnableFloatMaterialProcess,
                                                    AnyRef<IProcessHandler>(*this));
    }
}

bool DamageZoneElementFXEnableFloatMaterial::IsFading() const {
    // A difference of up to 0.01 counts as arrived: 0.995 on the way to 1 is no longer fading.
    return std::abs(_targetValue - _currentValue) > 0.01F;
}

ProcessState DamageZoneElementFXEnableFloatMaterial::Handle(Contexts&, Shared::Entity&, float deltaTime) {
    Renderable* renderer = ps.Get();
    if (renderer == nullptr || !IsFading()) {
        // Cleared before the process ends, so that the next change of visibility can start a new
        // one.
        _clientEntity = nullptr;
        return ProcessState::Terminate;
    }
    // Steps at the speed for its direction without passing the target: at an enable speed of 2 and
    // a delta of 0.1, 0.5 becomes 0.7, and 0.95 stops at 1.
    _currentValue = _targetValue < _currentValue ? std::max(_targetValue, _currentValue - disableSpeed * deltaTime)
                                                 : std::min(_targetValue, _currentValue + enableSpeed * deltaTime);
    // Only x is faded; the other three parts are read back and written unchanged.
    Vector4 value = renderer->AnimatedValue(propertyName).value_or(Vector4{});
    value.x = _currentValue;
    renderer->SetAnimatedValue(propertyName, value);
    return ProcessState::Continue;
}

} // namespace Qel::Lumo::Client
