/*
 * Carries a boss from the map's description to its death on the client. The loader writes each
 * scene description into a meta entity, the spawn system mirrors the server's boss as a client
 * entity, and the other systems turn changes in the server context into waking, aim marks and the
 * death sequence. Server and client entities are paired by their identity value. The death
 * sequence finds its settings by the scene object's name, and keeps its progress on the client
 * entity, so it cannot begin before that entity exists.
 */
#include "client/battle/combat_views/bosses/turret_boss_client.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "client/battle/combat_views/bosses/turret_boss_views.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_controller.h"
#include "shared/bots/visibility_components.h"
#include "shared/combat/area_damage.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/foundation/resources.h"
#include "shared/physics/animatable_objects.h"
#include "shared/physics/environment_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/meta_components.h"
#include "shared/rules/turret_boss.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Client {
namespace {

/// A client that learns of the death later than this after the explosion skips the whole sequence.
constexpr float LateDeathSeconds = 0.2F;
/// The explosion goes off above the boss, where its core is.
constexpr float ExplosionHeight = 10;

// Scans the group and takes the first entry with this id. Null means that no description carries
// the id, and Step then leaves the boss alone until its next call.
const IBigTurretBossSettings* FindSettings(MetaContext& meta, const std::string& id) {
    for (const MetaEntity& entity : meta.GetGroup(MetaMatcher::BossDeathSequenceSettings)) {
        if (entity.bossDeathSequenceSettings().id == id) {
            return entity.bossDeathSequenceSettings().settings.Get();
        }
    }
    return nullptr;
}

} // namespace

// Pairs each GetAsset of LoadRoots with one release. A path that two bosses share was pushed
// twice, so it is released twice as well.
BigTurretBossClientLoadDataSystem::~BigTurretBossClientLoadDataSystem() {
    for (const ResourceHolder& holder : _weapons) {
        _resources.ReleaseAssetHolder(holder);
    }
}

void BigTurretBossClientLoadDataSystem::LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) {
    // Inactive objects are included, so a boss that is switched off in the scene is still
    // described.
    for (BigTurretBossDescription* description : _world.FindAll<BigTurretBossDescription>(Inactive::Include)) {
        SceneObject& object = description->Object();
        std::vector<Ref<SceneObject>> weapons;
        for (const AssetPath& path : description->WeaponPaths()) {
            const auto weapon = _resources.GetAsset<SceneObject>(path.path, ResourcesContextsMap::Battle);
            // The holder is kept beside the template because the destructor needs it for the
            // release.
            _weapons.push_back(weapon);
            weapons.emplace_back(weapon.Value());
        }
        // The templates keep the order of WeaponPaths, so a weapon's index here is its slot.
        description->SetWeaponTemplates(std::move(weapons));

        MetaEntity& meta = CreateRootDescription(contexts.meta(), metaIdProvider, object);
        // The object's name becomes the id that FindSettings compares with the settingsId of a
        // death. Names must therefore differ between bosses, or the first match serves them both.
        meta.AddBossDeathSequenceSettings({object.Name(), Handle<IBigTurretBossSettings>(*description)});
        meta.AddBossHealthHudSettings({description->HealthHudShowDistance()});
        // Starts from a component that the root already has, so that fields not assigned below
        // keep their values.
        BigTurretBossComponent boss = meta.hasBigTurretBoss() ? meta.bigTurretBoss() : BigTurretBossComponent{};
        boss.modelAssetName = description->Model().path;
        boss.aiAssetName = description->AiBehaviour().path;
        boss.hitPoints = description->HitPoints();
        boss.hitPointsRegeneratePerTick = description->HitPointsRegeneratePerTick();
        boss.hitPointsRegenerateTickTime = description->HitPointsRegenerateTickTime();
        boss.regenerationSegments = description->HealthSegmentCount();
        boss.scoreForDamage = description->ScoreForBossDamage();
        boss.scoreForKill = description->ScoreForBossKill();
        boss.name = description->BossName();
        boss.initialPosition = object.Position();
        boss.initialDirection = object.Forward();
        meta.ReplaceBigTurretBoss(std::move(boss));
        const auto* activation = object.Find<BossActivationDescription>();
        // An object without a BossActivationDescription gets an activation time of 0.
        meta.ReplaceBossActivationSettings({activation != nullptr ? activation->timeFromStart : 0});
    }
}

BigTurretBossClientSpawnSystem::BigTurretBossClientSpawnSystem(Contexts& contexts,
                                                               IAiBehaviourFactory& aiBehaviourFactory)
    : ReactiveSystem(contexts.server(), ServerMatcher::BigTurretBoss.Added()), _contexts(contexts),
      _aiBehaviourFactory(aiBehaviourFactory) {}

// The identity is required because React looks up the mirror by it and copies it.
bool BigTurretBossClientSpawnSystem::Filter(const ServerEntity& entity) const {
    return entity.hasBigTurretBoss() && entity.hasEntityIdentity();
}

void BigTurretBossClientSpawnSystem::React(EntityBatch<ServerEntity> entities) {
    for (const ServerEntity& server : entities) {
        // A boss that already has a client entity is skipped, so a component that is added again
        // makes no second mirror or brain.
        if (_contexts.client().FindEntity(server.entityIdentity().value) != nullptr) {
            continue;
        }
        // From here on the owner, position, health and maximum health are read without a check.
        // Whatever creates the server's boss must have set them by the time this system reacts.
        const BigTurretBossComponent& description = server.bigTurretBoss();
        ClientEntity& boss = _contexts.client().CreateEntity();
        boss.AddBigTurretBoss(description);
        boss.AddOwnerId(server.ownerId());
        boss.AddEntityIdentity(server.entityIdentity());
        boss.AddAsset({description.modelAssetName, "boss", false});
        boss.AddPosition(server.position());
        boss.AddHealth(server.health());
        boss.AddMaxHealth(server.maxHealth());
        boss.isPhysicalDamageAcceptor(true);
        boss.isInvisible(server.isInvisible());
        boss.AddAnimatorStateViewController({});
        boss.isRestrictOverrideAimPoint(true);
        // The brain is created last, so the factory receives an entity that already has its
        // identity, position and health.
        IAiController& controller = _aiBehaviourFactory.CreateController(description.aiAssetName, boss);
        boss.AddAiBehaviour({Handle<IAiController>(controller)});
    }
}

BossActivationClientSystem::BossActivationClientSystem(Contexts& contexts, const ITimeService& time)
    : ReactiveSystem(contexts.server(), ServerMatcher::BossActive.Added()),
      _handlers(contexts.client().GetGroup(ClientMatcher::BossActivationClient)), _time(time) {}

bool BossActivationClientSystem::Filter(const ServerEntity& entity) const {
    return entity.hasBigTurretBoss();
}

// The batch itself is not read. Two bosses that wake in one batch cause a single Activate, it goes
// to the first handler in the group, and without a handler nothing happens. The time passed on
// comes from the time service, not from the game time that the death sequence uses.
void BossActivationClientSystem::React(EntityBatch<ServerEntity>) {
    if (!_handlers.IsEmpty()) {
        _handlers.begin()->bossActivationClient().bossActivationHandler->Activate(_time.TimeSinceStart());
    }
}

BossDeathClientSystem::BossDeathClientSystem(Contexts& contexts, const Model::LumoGameConfig& config,
                                             const ITimeService& time, IAreaDamageService& areaDamage)
    : _contexts(contexts), _config(config), _time(time), _areaDamage(areaDamage),
      _bosses(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::BossDeathStateServer, ServerMatcher::EntityIdentity))),
      _cleanUps(contexts.client().GetGroup(ClientMatcher::BossDeathCleanUp)) {}

// Does nothing until the game entity has a game time, since every step is measured against it. One
// reading serves all bosses of the pass.
void BossDeathClientSystem::Execute() {
    const ServerEntity* game = _contexts.server().gameEntity();
    if (game == nullptr || !game->hasGameTime()) {
        return;
    }
    const float now = game->gameTime().timeFromStart;
    // The bosses are copied out first because Step changes entities in both contexts, and a change
    // of the group's members would disturb a loop over it.
    for (ServerEntity& boss : _bosses) {
        _reusable.push_back(&boss);
    }
    for (ServerEntity* boss : _reusable) {
        Step(*boss, now);
    }
    _reusable.clear();
}

// Advances one boss by at most one state per call: Initial, PreparingToExplode, Exploded. With a
// death at 100 and an ExplosionTime of 3, the animation starts on the first call and the blast
// follows on the first later call with a time above 103.
void BossDeathClientSystem::Step(ServerEntity& boss, float now) {
    ClientEntity* client = _contexts.client().FindEntity(boss.entityIdentity().value);
    const BossDeathStateServerComponent& death = boss.bossDeathStateServer();
    const IBigTurretBossSettings* settings = FindSettings(_contexts.meta(), death.settingsId);
    // No state is stored here, so the boss is tried again on the next pass, and its lateness is
    // judged only once both are found.
    if (client == nullptr || settings == nullptr) {
        return;
    }
    using State = BossDeathClientStateComponent::State;
    if (!client->hasBossDeathClientState()) {
        // With an ExplosionTime of 3 the limit is 3.2 seconds after death. A client that first
        // gets here at 3.1 still plays both steps, while one at 3.3 starts as Exploded and shows
        // no animation, deals no damage and runs no clean-up.
        const bool isLate = now - death.timeOfDeath > settings->ExplosionTime() + LateDeathSeconds;
        client->AddBossDeathClientState({isLate ? State::Exploded : State::Initial});
    }
    switch (client->bossDeathClientState().state) {
    case State::Initial: {
        client->ReplaceBossDeathClientState({State::PreparingToExplode});
        if (client->hasVisibilityMarker()) {
            client->RemoveVisibilityMarker();
        }
        if (client->hasAnimatorStateView()) {
            // The time since death goes along with the state, so the view is told how far into the
            // death this client begins.
            client->animatorStateView().view->SetState(settings->DeathAnimation(), now - death.timeOfDeath);
        }
        SetBlastArea(settings->DeathExplosionArea(), settings->DeathAnimationShowState());
        // Copied before the calls, because a handler may change or destroy its entity and so alter
        // the group.
        for (ClientEntity& cleanUp : _cleanUps) {
            _reusableCleanUps.push_back(&cleanUp);
        }
        for (ClientEntity* cleanUp : _reusableCleanUps) {
            cleanUp->bossDeathCleanUp().handler->CleanUp();
        }
        _reusableCleanUps.clear();
        break;
    }
    case State::PreparingToExplode:
        if (now > death.timeOfDeath + settings->ExplosionTime()) {
            // The state moves on before the blast, so later passes cannot deal the damage again.
            client->ReplaceBossDeathClientState({State::Exploded});
            Explode(boss, *settings);
            SetBlastArea(settings->DeathExplosionArea(), settings->DeathAnimationHideState());
        }
        break;
    // The final state, in which the boss stays for as long as its client entity lives.
    case State::Exploded:
        break;
    default:
        throw ArgumentOutOfRangeException(
            Format("Unknown boss death state {0}", static_cast<int>(client->bossDeathClientState().state)));
    }
}

// Switches the animated blast area to another state. The area lives in the server context and is
// found by its object id; an unknown id throws, and of several matches the first is used.
void BossDeathClientSystem::SetBlastArea(const std::string& objectId, int stateHash) {
    auto objects = _contexts.server().GetEntitiesWithAnimatableObject(objectId);
    if (objects.IsEmpty()) {
        throw InvalidOperationException("Failed to find animatable object " + objectId);
    }
    ServerEntity& area = *objects.begin();
    // Works on a copy, or on a fresh controller if the area has none, and stores it back with
    // Replace once the new state is in.
    AnimatorStateViewControllerComponent controller = area.hasAnimatorStateViewController()
                                                          ? area.animatorStateViewController()
                                                          : AnimatorStateViewControllerComponent{};
    SetNewState(controller, stateHash, _time.TimeSinceStart());
    area.ReplaceAnimatorStateViewController(controller);
}

// Makes the visible explosion as a client entity with a limited life, then deals the damage. A
// boss without a position explodes at the default Vector3.
void BossDeathClientSystem::Explode(const ServerEntity& boss, const IBigTurretBossSettings& settings) {
    const Vector3 position = boss.hasPosition() ? boss.position().value : Vector3{};
    ClientEntity& explosion = _contexts.client().CreateEntity();
    explosion.AddPosition({position});
    explosion.AddAsset({settings.ExplosionAssetName(), {}, false});
    explosion.isExplosion(true);
    DestroyCompanion::DestroyAfter(explosion, settings.ExplosionTimer());

    std::uint32_t damage = settings.ExplosionDamage();
    float radius = settings.ExplosionRadius();
    // A balance entry in the config overrides both damage and radius; without one the map's values
    // stand.
    if (const BossBalanceEntry* entry = BigTurretBossUtils::TryGetBossBalanceFromConfig(_contexts, _config)) {
        damage = static_cast<std::uint32_t>(entry->Data.ExplosionDamage);
        radius = entry->Data.ExplosionRadius;
    }
    // The visible explosion sits at the boss's position, but the damage is centred 10 units
    // higher. A sphere of radius 15 around that point meets the boss's own level about 11.2 units
    // out, the root of 225 - 100.
    _areaDamage.DealAreaDamage(_contexts, nullptr,
                               {.SourceId = boss.entityIdentity().value,
                                .Center = position + Vector3::Up * ExplosionHeight,
                                .HitNormal = Vector3::Up,
                                .ShootFrame = 0,
                                .Damage = damage,
                                .Radius = radius},
                               false);
}

// Listens to both edges, since the mark must go out as well as come on.
BossTargetingClientSystem::BossTargetingClientSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(), ServerMatcher::TargetedByBoss.AddedOrRemoved()), _client(contexts.client()) {}

bool BossTargetingClientSystem::Filter(const ServerEntity& entity) const {
    return entity.hasEntityIdentity();
}

void BossTargetingClientSystem::React(EntityBatch<ServerEntity> entities) {
    for (const ServerEntity& server : entities) {
        ClientEntity* client = _client.FindEntity(server.entityIdentity().value);
        if (client != nullptr && client->hasTargetedByBossView()) {
            // The flag is read now rather than taken from the event, so a robot marked and
            // released before this runs ends with its mark off.
            client->targetedByBossView().view->SetEnabled(server.isTargetedByBoss());
        }
    }
}

// The systems keep references to the contexts, config, factory and services, so all of these must
// outlive the builder's systems. The spawn system is added ahead of the death and targeting
// systems, which look up client entities.
void BigTurretBossClientGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                         IAiBehaviourFactory& aiBehaviourFactory, ClientGameBuilder& builder,
                                         const ITimeService& timeService, IAreaDamageService& aoeHitResolver,
                                         const SceneWorld& world, IResourceContextManager& resources) {
    builder.AddLoadMetaSystem<BigTurretBossClientLoadDataSystem>(world, resources);
    builder.spawn.Add<BigTurretBossClientSpawnSystem>(contexts, aiBehaviourFactory);
    builder.spawn.Add<BossActivationClientSystem>(contexts, timeService);
    builder.spawn.Add<BossDeathClientSystem>(contexts, gameConfig, timeService, aoeHitResolver);
    builder.spawn.Add<BossTargetingClientSystem>(contexts);
}

} // namespace Qel::Lumo::Client
