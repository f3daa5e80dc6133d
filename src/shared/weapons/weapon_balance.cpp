/*
 * Builds a weapon's balance by laying its configured attributes over defaults, then stores it on
 * an entity. The AddWeaponBalance overloads begin by finding the weapon component, whose id picks
 * the configuration. The server and client overloads share ReadWeapon, which takes defaults from a
 * description; the client one then adds view traits and projectile settings. The overload for a
 * shooting process reads projectile and shooting settings instead, and caches the result on the
 * firing weapon. They finish in Give, which applies the bot damage modifier before storing.
 */
#include "shared/weapons/weapon_balance.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/players/player_components.h"
#include "shared/weapons/projectiles/hit_resolvers.h"
#include "shared/weapons/projectiles/projectile_life.h"
#include "shared/weapons/projectiles/projectile_settings.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Shared {
namespace {

// These keys carry no prefix. `With` derives the set for a prefix, so one weapon can hold separate
// numbers for its projectiles and shooting processes.
const WeaponKeys& Keys = Model::MetaPredefinedAttributes::Weapon;

/// An ability's weapon must be ready whenever the ability is.
constexpr float MaxAbilityReloadSeconds = 0.1F;
constexpr float NoDistance = 0.001F;
constexpr float DefaultLifeDistance = 1000;
constexpr const char* NoPrefixKey = "$$null";

WeaponAttributes AttributesOf(const WeaponComponent& weapon, const Model::LumoGameConfig& gameConfig) {
    return {*gameConfig.Weapons.at(weapon.id), weapon};
}

// `keys` is a parameter because a shooting process reads under its own prefix, while ReadWeapon
// passes the plain set. Shooting speed, burst and reloadAllowsShoot are left to the callers, which
// get them in different ways.
void ReadShooting(WeaponBalanceComponent& balance, const WeaponAttributes& attributes, const WeaponKeys& keys,
                  const ShootingDefaults& defaults) {
    balance.delayBeforeShot = attributes.GetFloat(keys.DelayBeforeShot, defaults.beforeShotDelay);
    balance.reloadRoundsPerIteration = attributes.GetUInt(keys.ReloadRoundsPerIteration, defaults.reloadRoundsPerTick);
    balance.reloadIterationTime = attributes.GetFloat(keys.ReloadIterationTime, defaults.reloadIterationTime);
    balance.clipSize = attributes.GetUInt(keys.ClipSize, defaults.clipCapacity);
    balance.roundsPerShot = attributes.GetUInt(keys.RoundsPerShot, defaults.roundsPerShot);
    balance.projectilesInRound = attributes.GetUInt(keys.ProjectilesInRound, defaults.projectilesPerShot);
    balance.strayFactorHorizontal = attributes.GetFloat(keys.StrayFactorHorizontal, defaults.strayFactorHorizontal);
    balance.strayFactorVertical = attributes.GetFloat(keys.StrayFactorVertical, defaults.strayFactorVertical);
    // No attribute overrides this one; it comes from the defaults alone.
    balance.randomization = defaults.randomization;
}

/// The part that is the same on both sides.
WeaponBalanceComponent ReadWeapon(const WeaponAttributes& attributes, IWeaponBalanceDescription& description) {
    const WeaponBalanceDefaults defaults = description.Defaults();
    WeaponBalanceComponent balance;
    balance.shootingSpeed = description.CreateShootingSpeed(attributes);
    balance.burst = description.CreateBurstSettings(attributes);
    balance.damage = attributes.GetInt(Keys.Damage, defaults.damage);
    balance.reloadAllowsShoot =
        attributes.GetBool(Keys.ReloadingAllowsShooting, defaults.shooting.reloadAllowsShooting);
    ReadShooting(balance, attributes, Keys, defaults.shooting);
    // This has to follow ReadShooting, which sets the iteration time. For an ability, 2 seconds is
    // cut to 0.1, while 0.05 stays.
    if (attributes.Description().IsAbility()) {
        balance.reloadIterationTime = std::min(balance.reloadIterationTime, MaxAbilityReloadSeconds);
    }
    balance.aimDistance = attributes.GetFloat(Keys.AimDistance, defaults.aimDistance);
    const float customRange = attributes.GetFloat(Keys.CustomRange, defaults.customRange);
    // A range of zero or less means that none is set, so the aim distance must be read first. With
    // an aim distance of 500, a custom range of 0 gives 500 and one of 300 stays 300.
    balance.customRange = customRange > 0 ? customRange : balance.aimDistance;
    return balance;
}

// Overwrites the hit description and damage that the balance already has, so on the client it must
// run after ReadWeapon and the traits. Only the damage is read under the projectile's prefix. The
// other attributes use the plain keys, so one configured value applies to whichever projectile
// settings the weapon uses.
void ReadProjectile(WeaponBalanceComponent& balance, const WeaponAttributes& attributes,
                    const ProjectileSettings& settings) {
    balance.hit = std::make_shared<HitDescription>(settings.hitRules);
    balance.damage = attributes.GetInt(Keys.With(settings.balancePrefix).Damage, settings.damage);

    // Sets one of the two speeds and leaves the other field as it was.
    if (settings.speedSettings.selected == ProjectileSpeedSettings::ConstantSpeedKey) {
        balance.constantSpeed =
            ConstantSpeed{attributes.GetFloat(Keys.ProjectileSpeed, settings.speedSettings.constant)};
    } else {
        const DynamicSpeedSettings& speed = settings.speedSettings.dynamic;
        balance.dynamicSpeed =
            DynamicSpeed{speed.speedCurve, attributes.GetFloat(Keys.DynamicStartSpeed, speed.startSpeed),
                         attributes.GetFloat(Keys.DynamicEndSpeed, speed.endSpeed),
                         attributes.GetFloat(Keys.DynamicSpeedChangeTime, speed.speedChangeTime)};
    }
    if (settings.launchSettings.IsHoming()) {
        balance.homingSettings =
            WeaponBalance::CreateHomingSettings(attributes, settings.launchSettings.homing.steering.settings);
    }

    const ProjectileLifecycleSettings& life = settings.lifeCycle;
    // Content's choice is only a default here: CreateLifeCycle lets the weapon's attributes change
    // both the kind and the value.
    balance.projectileLifeCycle =
        life.selected == ProjectileLifecycleSettings::DistanceKey
            ? WeaponBalance::CreateLifeCycle(attributes, ProjectileControlKind::Distance, life.distance)
            : WeaponBalance::CreateLifeCycle(attributes, ProjectileControlKind::TimeToLive, life.lifeTimeSeconds);
    // Point damage takes nothing from the attributes, so a common instance serves. Area damage
    // needs its own factory, because radius and obstacle handling may differ by weapon.
    balance.hitResolverFactory =
        settings.hitDamage.selected == ProjectileDamageSettings::PointDamageKey
            ? PointHitResolverFactory::Instance()
            : WeaponBalance::CreateAoeResolverFactory(attributes, settings.hitDamage.aoeDamage);
}

// Two prefixes are at work: the shooting settings' prefix for rate, clip and burst, and the
// projectile's prefix, inside ReadProjectile, for damage. The two readers write different fields,
// so neither undoes the other.
WeaponBalanceComponent ReadShootingProcess(const WeaponAttributes& attributes, const ProjectileSettings& projectile,
                                           const ShootingSettingsDescription& shooting) {
    const WeaponKeys keys = Keys.With(shooting.balancePrefix);
    WeaponBalanceComponent balance;
    ReadProjectile(balance, attributes, projectile);
    ReadShooting(balance, attributes, keys, shooting.defaults);
    balance.shootingSpeed = shooting.shootSpeed.ToCoreSettings(attributes, keys);
    balance.burst = shooting.defaults.CreateBurstSettings(attributes, keys);
    balance.projectileFactories = shooting.ProjectileFactories();
    // In effect no limit on aiming. As a float the largest int rounds up to 2147483648, so casting
    // it back to int would overflow.
    balance.aimDistance = static_cast<float>(std::numeric_limits<int>::max());
    // Taken from content alone, whereas ReadWeapon lets an attribute override it.
    balance.reloadAllowsShoot = shooting.defaults.reloadAllowsShooting;
    return balance;
}

// Scales the damage only for a bot whose drop team is found and has a modifier. If the owner, the
// bot, the team or the modifier is missing, the damage stays as read.
void ApplyBotModifications(WeaponBalanceComponent& balance, RukActorId ownerId, const Contexts& contexts,
                           const Model::LumoGameConfig& gameConfig) {
    const ServerEntity* owner = contexts.server().FindActor(ownerId);
    if (owner == nullptr || !owner->hasBot() || !owner->bot().dropTeamName) {
        return;
    }
    const Model::PredefinedDropTeam* dropTeam = gameConfig.PredefinedDropTeams.Find(*owner->bot().dropTeamName);
    if (dropTeam != nullptr && dropTeam->BotDamageModifier) {
        // A modifier of 1.5 turns 100 into 150. The result replaces the damage, so a second pass
        // over the same balance would scale it again.
        balance.damage = SaturatingCast(*dropTeam->BotDamageModifier * static_cast<float>(balance.damage));
    }
}

// Takes the balance by value, so the bot modifier changes this copy and not the caller's. The
// entity must already have its OwnerIdComponent, since the owner decides whether the modifier
// applies.
WeaponBalanceComponent& Give(Entity& entity, WeaponBalanceComponent balance, const Contexts& contexts,
                             const Model::LumoGameConfig& gameConfig) {
    ApplyBotModifications(balance, entity.Get<OwnerIdComponent>().Value, contexts, gameConfig);
    return EntityUtils::GetOrAdd<WeaponBalanceComponent>(entity) = std::move(balance);
}

// `weapon` is what gets checked; `entity` only serves the error message, as the two can differ.
// Once this returns, callers may rely on `weapon` not being null.
template <class E>
const WeaponComponent& WeaponOf(const E& entity, const E* weapon, const IUniversalContext<E>& context) {
    if (weapon == nullptr || !weapon->hasWeapon()) {
        throw InvalidOperationException("Unexpected entity. Should be a weapon or client projectile (entity=" +
                                        LogUtils::DumpSignificantEntity(entity, context));
    }
    return weapon->weapon();
}

} // namespace

WeaponBalanceDescription& WeaponBalanceDescription::Instance() {
    static WeaponBalanceDescription instance;
    return instance;
}

// Fields not named here, such as beforeShotDelay and randomization, keep the initialisers that
// ShootingDefaults declares.
WeaponBalanceDefaults WeaponBalanceDescription::Defaults() const {
    return {.shooting = {.clipCapacity = 0,
                         .roundsPerShot = 0,
                         .projectilesPerShot = 0,
                         .strayFactorHorizontal = 0,
                         .strayFactorVertical = 0,
                         .reloadIterationTime = 0,
                         .reloadRoundsPerTick = 0}};
}

// ReadWeapon does not ask for these traits, so the server overload, which relies on it, does not
// reach this throw.
WeaponClientTraits WeaponBalanceDescription::ClientTraits() {
    throw InvalidOperationException("Should not be called in server context");
}

WeaponShootingSpeedSettings WeaponBalanceDescription::CreateShootingSpeed(const WeaponAttributes& attributes) {
    return ConfiguredShootingSpeed(attributes);
}

Maybe<WeaponBurstModeDescription> WeaponBalanceDescription::CreateBurstSettings(const WeaponAttributes& attributes) {
    // A clip of one round cannot hold a burst. Testing this first means that such a weapon needs
    // no burst attributes.
    if (attributes.GetRequired(Keys.ClipSize).AsInt() == 1) {
        return {};
    }
    const auto size = static_cast<std::uint32_t>(attributes.GetRequired(Keys.BurstSize).AsInt());
    // A size of 0 or 1 is ordinary fire, so the delay between burst shots is required only from 2
    // upwards.
    if (size <= 1) {
        return {};
    }
    return WeaponBurstModeDescription{
        size, Model::BundleValueCompanion::AsFloat(attributes.GetRequired(Keys.BurstShotDelay))};
}

namespace WeaponBalance {

WeaponBalanceComponent& AddWeaponBalance(ServerEntity& weapon, const Contexts& contexts,
                                         const Model::LumoGameConfig& gameConfig,
                                         IWeaponBalanceDescription& description) {
    const WeaponAttributes attributes =
        AttributesOf(WeaponOf<ServerEntity>(weapon, &weapon, contexts.server()), gameConfig);
    return Give(weapon, ReadWeapon(attributes, description), contexts, gameConfig);
}

WeaponBalanceComponent& AddWeaponBalance(ClientEntity& weapon, const Contexts& contexts,
                                         const Model::LumoGameConfig& gameConfig,
                                         IWeaponBalanceDescription& description,
                                         const Maybe<WeaponClientFeatures>& clientFeatures) {
    const ClientContext& client = contexts.client();
    // The entity may be something other than the weapon, such as a client projectile. The
    // attributes then come from the original weapon, but the balance still goes onto the entity
    // passed in.
    const ClientEntity* original =
        weapon.hasWeapon() ? &weapon : client.FindEntity(WeaponUtils::GetOriginalWeaponId(weapon));
    const WeaponAttributes attributes = AttributesOf(WeaponOf<ClientEntity>(weapon, original, client), gameConfig);

    WeaponBalanceComponent balance = ReadWeapon(attributes, description);
    WeaponClientTraits traits = description.ClientTraits();
    balance.hit = std::move(traits.HitDescriptions);
    balance.lockRotation = traits.LockRotation;
    balance.dontShootWithoutTarget = traits.DontShootWithoutTarget;
    balance.projectileFactories = std::move(traits.ProjectileFactories);
    // Runs after the traits so that the view's components have the last word. When projectile
    // settings are found, their hit description and damage replace those set above; when the
    // result is null, the earlier values stand.
    if (clientFeatures) {
        const auto& [weaponObject, factory] = *clientFeatures;
        factory.ApplyClientSettings(weaponObject, attributes, balance);
        if (const ProjectileSettings* projectile = factory.FindProjectileSettings(weaponObject)) {
            ReadProjectile(balance, attributes, *projectile);
        }
    }
    return Give(weapon, std::move(balance), contexts, gameConfig);
}

WeaponBalanceComponent& AddWeaponBalance(ClientEntity& process, const Contexts& contexts,
                                         const Model::LumoGameConfig& gameConfig, RukEntityId weaponId,
                                         const ProjectileSettings& projectileSettings,
                                         const ShootingSettingsDescription& shootingSettings) {
    ClientEntity* weapon = contexts.client().FindEntity(weaponId);
    const WeaponAttributes attributes =
        AttributesOf(WeaponOf<ClientEntity>(process, weapon, contexts.client()), gameConfig);

    // WeaponOf has already thrown if no weapon was found, so `weapon` can be dereferenced. The
    // cache sits on the weapon, not on the process, so that later projectiles find it.
    auto& cache = EntityUtils::GetOrAdd<WeaponBalanceCacheComponent>(*weapon).values;
    const std::string key = projectileSettings.balancePrefix.empty() ? NoPrefixKey : projectileSettings.balancePrefix;
    // Only the projectile prefix makes up the key. On one weapon, a prefix must therefore go with
    // one pair of settings: a later call with the same prefix gets the first result, whatever
    // settings it passes.
    if (!cache.contains(key)) {
        cache.Add(key, ReadShootingProcess(attributes, projectileSettings, shootingSettings));
    }
    // Give gets a copy, so the cache keeps the damage without the bot modifier. With 100 and a
    // modifier of 1.5, each process gets 150 instead of 150, then 225.
    return Give(process, cache.at(key), contexts, gameConfig);
}

// Each value falls back on its own, so a configuration may override just one. Designated
// initialisers must keep the order in which the struct declares its fields.
HomingLaunchSettings CreateHomingSettings(const WeaponAttributes& attributes, const HomingLaunchSettings& defaults) {
    return {
        .OriginalTrajectoryTime =
            attributes.GetFloat(Keys.HomingOriginalTrajectoryTime, defaults.OriginalTrajectoryTime),
        .MinRotateSpeed = attributes.GetFloat(Keys.HomingMinRotationSpeed, defaults.MinRotateSpeed),
        .MaxRotateSpeed = attributes.GetFloat(Keys.HomingMaxRotationSpeed, defaults.MaxRotateSpeed),
        .MaxDistancePredict = attributes.GetFloat(Keys.HomingMaxDistancePredict, defaults.MaxDistancePredict),
        .MinDistancePredict = attributes.GetFloat(Keys.HomingMinDistancePredict, defaults.MinDistancePredict),
        .MaxTimePrediction = attributes.GetFloat(Keys.HomingMaxTimePrediction, defaults.MaxTimePrediction),
        .AimPointRadiusDispersion =
            attributes.GetFloat(Keys.HomingAimPointRadiusDispersion, defaults.AimPointRadiusDispersion),
    };
}

// Kind and value are overridden separately, so a configuration that changes the kind needs to give
// a value too. Otherwise a content distance of 300 is read as 300 seconds.
AnyRef<IProjectileLifeCycle> CreateLifeCycle(const WeaponAttributes& attributes, ProjectileControlKind defaultKind,
                                             float defaultValue) {
    const ProjectileControlKind kind = attributes.Find(Keys.Lifecycle)
                                           .Map(Model::BundleValueCompanion::AsEnum<ProjectileControlKind>)
                                           .GetOrElse(defaultKind);
    const float value = attributes.GetFloat(Keys.LifecycleValue, defaultValue);
    switch (kind) {
    case ProjectileControlKind::Distance:
        return std::make_shared<ProjectileLifeByDistance>(value <= NoDistance ? DefaultLifeDistance : value);
    case ProjectileControlKind::TimeToLive:
        return std::make_shared<ProjectileLifeByTime>(value);
    }
    // Both enumerators return above, so only a value outside the enum gets here.
    throw InvalidOperationException(Format("Unexpected projectile lifecycle kind: {0}", kind));
}

AnyRef<IProjectileHitResolverFactory> CreateAoeResolverFactory(const WeaponAttributes& attributes,
                                                               const ProjectileAoeDamageSettings& defaults) {
    return std::make_shared<AoeHitResolverFactory>(AoeDamageSettings{
        attributes.GetFloat(Keys.AoeRadius, defaults.radius),
        attributes.GetBool(Keys.AoeIgnoreObstacles, defaults.ignoreObstacles), defaults.destroyOnEndOfLifeCycle});
}

} // namespace WeaponBalance

} // namespace Qel::Lumo::Shared
