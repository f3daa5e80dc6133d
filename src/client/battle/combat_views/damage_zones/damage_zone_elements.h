#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "platform/assets/asset_fields.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"
#include "shared/simulation/processes.h"

namespace Qel::Platform {
class Collider;
class ParticleSystem;
class Renderable;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

// A damage zone is drawn as a carpet of small hexagonal tiles, pooled by template. A tile's strength, in [0, 1], is its
// intensity times its share of neighbours; a tile that lies over a tile of another zone hides until that one is gone.

class HexDamageZoneGenerator;
class IDamageZoneElementIntensity;

/// One tile of a zone.
class IDamageZoneElement {
public:
    virtual ~IDamageZoneElement() = default;
    virtual SceneObject& Object() const = 0;
    virtual Vector3 Position() const = 0;
    virtual IDamageZoneElementIntensity& Intensity() = 0;
    virtual void SetParent(SceneObject* parentTransform) = 0;
    virtual void RemoveTrackerElement(IDamageZoneElement& element, bool updateTrackingList) = 0;
};

/// What a tile shows, and what it defers to.
class IDamageZoneElementIntensity {
public:
    virtual ~IDamageZoneElementIntensity() = default;
    virtual void Init(Contexts& contexts, float intensity, int neighborCount, int maxNeighborCount) = 0;
    virtual void IncNeighborCount() = 0;
    virtual void SetIntensity(float intensity) = 0;
    virtual void OnReturnedToPool() = 0;
    virtual void AddTrackerElement(IDamageZoneElement& element, bool updateTrackingList) = 0;
    virtual void RemoveTrackerElement(IDamageZoneElement& element, bool updateTrackingList) = 0;
    virtual void UpdateIntensity() = 0;
    virtual void SubscribeOnDisable(IDamageZoneElement& element) = 0;
    virtual void SetColliderState(bool state) = 0;
};

/// One setting of a tile's effects, driven by the tile's strength or by whether it shows.
class IDamageZoneElementFXProperty {
public:
    virtual ~IDamageZoneElementFXProperty() = default;
    virtual void OnInit(Contexts& contexts) = 0;
    virtual void OnStart() = 0;
    virtual void OnEnd() = 0;
    virtual void SetIntensity(float intensity) = 0;
    virtual void SetVisibility(float intensity) = 0;
};

class DamageZoneElement final : public SceneComponent, public IDamageZoneElement, public IDamageZoneElementIntensity {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void OnCopied(const SceneComponent& original) override;
    void OnDestroyed() override;

    SceneObject& Object() const override { return SceneComponent::Object(); }
    Vector3 Position() const override;
    IDamageZoneElementIntensity& Intensity() override { return *this; }
    void SetParent(SceneObject* parentTransform) override;

    void Init(Contexts& contexts, float intensity, int neighborCount, int maxNeighborCount) override;
    void IncNeighborCount() override;
    void SetIntensity(float intensity) override;
    void OnReturnedToPool() override;
    void AddTrackerElement(IDamageZoneElement& element, bool updateTrackingList) override;
    /// The same for tiles known to be ones, in their order, with room made for them at once: a new tile lies over
    /// some twenty of the zones below it.
    void AddTrackerElements(std::span<DamageZoneElement* const> others);
    void RemoveTrackerElement(IDamageZoneElement& element, bool updateTrackingList) override;
    void UpdateIntensity() override;
    void SubscribeOnDisable(IDamageZoneElement& element) override;
    void SetColliderState(bool state) override;

    /// The strength that the effects show.
    float Result() const { return _result; }
    bool IsShown() const { return _intensityTracking > 0; }

private:
    /// Where an effect of the tile lies: the children from the tile's object down, and its place among the
    /// components of the object there.
    struct PropertyPlace {
        std::vector<std::uint32_t> path;
        std::uint32_t component = 0;
    };

    void Recompute();
    /// Those of its effects, in the order that a walk of its components finds them; worked out once.
    const std::vector<PropertyPlace>& PropertyPlaces() const;

    Ref<Collider> elementCollider;
    bool _colliderFoundHere = false; ///< On its own object, as it loaded.
    float _intensity = 0;
    float _intensityTracking = 1;
    int _neighborCount = 0;
    int _maxNeighborCount = 1;
    float _result = 0;
    std::vector<IDamageZoneElementFXProperty*> _properties;
    bool _propertiesFound = false; ///< As the tile was copied, or at its first `Init`.
    bool _hasProperties = false;   ///< Told `OnInit`.
    mutable std::unique_ptr<const std::vector<PropertyPlace>> _propertyPlaces; ///< On an original, once copied.
    std::vector<Ref<DamageZoneElement>> _trackingElements;
    std::vector<Ref<DamageZoneElement>> _subscribeOnDisable;
    Contexts* _contexts = nullptr;
    /// The strength and visibility that the effects were last told while the tile is out, which they are not told
    /// again: a tile that goes back tells each tile that lay over it, most of which still lie over another.
    std::optional<std::pair<float, float>> _told;
};

/// The tiles of every zone of one world, by template, with delayed returns; and the zones that use each template.
/// While zones of a template are in play, the pool makes tiles of it ahead, `MadeAheadAFrame` in a frame in which it
/// hands out none, until it holds `ReserveCapacity` idle and made ahead: the zones of a salvo lay a hundred tiles a
/// frame, which are then taken rather than made (20 to 30 K instructions each), and a fight's later salvos outnumber
/// whatever it held before. So beyond those out and idle, a template has at most `ReserveCapacity` tiles made ahead
/// (some 5 KB each). Those made ahead wait below an inactive object, so that nothing of them runs until they are
/// handed out, as if they were made then.
class DamageZoneElementPool final : public SceneComponent {
public:
    static constexpr int DefaultCapacity = 20;
    static constexpr int MaxCapacity = 300;
    static constexpr int ReserveCapacity = 64;
    static constexpr int MadeAheadAFrame = 4;

    /// The world's pool, made on first use.
    static DamageZoneElementPool& Instance(SceneWorld& world);

    void OnUpdate() override;
    void OnDestroyed() override;

    /// Makes `count` tiles of each of the templates that are tiles ahead, as the battle loads: the first zones of a
    /// fight lay some 700 tiles within a few seconds, more than the pool has held, each made as it was laid.
    static void MakeAheadOf(SceneWorld& world, const std::vector<std::string>& templates, int count);

    /// An active tile.
    SceneObject& GetFromPool(const std::string& elementTemplate);
    void ReturnToPool(const std::string& elementTemplate, SceneObject& element);
    /// Its effects end at once; it stays in place until the delay, in seconds, is over.
    void ReturnToPool(const std::string& elementTemplate, IDamageZoneElement& element, float delay);

    std::set<HexDamageZoneGenerator*>& ZonesOf(const std::string& elementTemplate);
    void Forget(const std::string& elementTemplate, HexDamageZoneGenerator& zone);

private:
    using Idle = std::vector<Ref<SceneObject>>;
    /// The tiles of one template.
    struct Kind {
        Idle idle;
        Idle ahead; ///< Made ahead, below `_aheadHolder`.
    };
    struct Delayed {
        Kind* kind; ///< Of its template, in `_pool`, whose entries stay where they are.
        Ref<SceneObject> element;
        float left = 0;
    };

    void Release(Kind& kind, SceneObject& element);
    /// Makes one tile ahead for the first template in play that is short of them.
    void MakeAhead();
    void MakeAhead(const std::string& elementTemplate, Kind& kind);

    std::map<std::string, Kind> _pool;
    Ref<SceneObject> _aheadHolder; ///< Inactive, below the pool's object.
    std::int64_t _handedOutFrame = -1;
    std::vector<Delayed> _delayed;
    /// The live zones of each template, which later zones look through for overlaps.
    std::map<std::string, std::set<HexDamageZoneGenerator*>> _damageZoneViewControllers;
};

/// Picks one of a list by the strength: halves round to the even neighbour.
int DamageZoneElementFXIndex(std::size_t count, float strength);

/// A modifier's start by its tile, each time the tile comes out, kept apart from the scene's start of the component,
/// which comes once and later: one override of both would undo what the tile set up.
class DamageZoneElementFXStart : public IDamageZoneElementFXProperty {
public:
    void OnStart() final { OnTileStart(); }

protected:
    virtual void OnTileStart() {}
};

/// The base of the effect modifiers: each changes one particle system, or the material of another renderer.
class DamageZoneElementFX : public SceneComponent, public DamageZoneElementFXStart {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void OnInit(Contexts&) override {}
    void OnEnd() override {}
    void SetIntensity(float) override {}
    void SetVisibility(float) override {}

protected:
    /// Null when `ps` is no particle system.
    ParticleSystem* System() const;

    Ref<Renderable> ps;

private:
    bool _psFoundHere = false; ///< On its own object, as it loaded.
};

struct DamageZoneElementFX3DStartSizeParams {
    void Describe(Fields& fields);
    Vector3 minSize;
    Vector3 maxSize;
};

/// The size particles are born with. Particles are as wide as they are high, so the x of each vector counts.
class DamageZoneElementFX3DStartSize final : public DamageZoneElementFX {
public:
    void Describe(Fields& fields) override;
    void SetIntensity(float intensity) override;

private:
    std::vector<DamageZoneElementFX3DStartSizeParams> sizeParams;
};

struct DamageZoneElementFXColorOverLifeTimeParams {
    void Describe(Fields& fields);
    Gradient gradient;
};

class DamageZoneElementFXColorOverLifeTime final : public DamageZoneElementFX {
public:
    void Describe(Fields& fields) override;
    void SetIntensity(float intensity) override;

private:
    std::vector<DamageZoneElementFXColorOverLifeTimeParams> colorParams;
};

struct DamageZoneElementFXSizeOverLifeTimeParams {
    void Describe(Fields& fields);
    Curve curveMin = Curve::Constant(1);
    Curve curveMax = Curve::Constant(1);
};

/// Particles grow by one curve; the larger one stands for both.
class DamageZoneElementFXSizeOverLifeTime final : public DamageZoneElementFX {
public:
    void Describe(Fields& fields) override;
    void SetIntensity(float intensity) override;

private:
    std::vector<DamageZoneElementFXSizeOverLifeTimeParams> sizeParams;
};

struct DamageZoneElementFXEmissionBurstParams {
    void Describe(Fields& fields);
    std::int16_t countMin = 0;
    std::int16_t countMax = 0;
    float interval = 1; ///< seconds
};

/// A system bursts once a turn, so the count is the burst and the interval the turn.
class DamageZoneElementFXEmissionBurst final : public DamageZoneElementFX {
public:
    void Describe(Fields& fields) override;
    void SetIntensity(float intensity) override;

private:
    int burstIndex = 0;
    DamageZoneElementFXEmissionBurstParams startParams;
    DamageZoneElementFXEmissionBurstParams endParams;
    Curve curve = Curve::Linear(0, 0, 1, 1);
};

/// Emits only while the tile has strength, and ends with the tiles that began with it.
class DamageZoneElementFXEnableEmission final : public DamageZoneElementFX {
public:
    void OnInit(Contexts& contexts) override;
    void OnEnd() override;
    void SetIntensity(float intensity) override;

private:
    void OnTileStart() override;

    float _savedDuration = 0;
    float _savedLifeTimeMin = 0;
    float _savedLifeTimeMax = 0;
    float _startTime = 0;  ///< The world's seconds when the tile came out,
    Maybe<float> _endTime; ///< and when it went back, if it has.
    Contexts* _contexts = nullptr;
};

/// Fades a value of the particles' material between 0 and 1 as the tile shows and hides.
class DamageZoneElementFXEnableFloatMaterial final : public DamageZoneElementFX, public IProcessHandler {
public:
    void Describe(Fields& fields) override;
    void OnInit(Contexts& contexts) override;
    void OnEnd() override;
    void SetVisibility(float intensity) override;

private:
    void OnTileStart() override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;
    float Read() const;
    bool IsFading() const;

    std::string propertyName;
    float disableSpeed = 1; ///< a second
    float enableSpeed = 1;
    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _clientEntity;
    float _currentValue = 0;
    float _targetValue = 0;
    bool _started = false; ///< Between `OnStart` and `OnEnd`.
};

} // namespace Qel::Lumo::Client
