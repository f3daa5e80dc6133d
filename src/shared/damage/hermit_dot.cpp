/*
 * Turns the hits of poisoned weapons into stacks, a delayed burst and a burn. Load systems put the
 * settings into the meta context, and a spawn system copies the weapon and robot ones onto server
 * entities. The damage handler adds direct hits to an accumulator per source and victim, and at
 * the threshold puts stacks into one waiting process per victim. That process deals the instant
 * hits and starts a burning process per stack, unless the burn would be too small. Both processes
 * mark their damage as an effect, which the handler skips, so poison does not build more poison.
 */
#include "shared/damage/hermit_dot.h"

#include <unordered_map>
#include <unordered_set>

#include "base/fields.h"
#include "base/numbers.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/items/attributes.h"
#include "platform/assets/assets.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/perk_components.h"
#include "shared/abilities/process_components.h"
#include "shared/combat/damage_source_info.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/maybe_extensions.h"
#include "shared/loadout/ability_id.h"
#include "shared/loadout/faction_ability_utils.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_components.h"
#include "shared/simulation/processes.h"
#include "shared/teams/game_utils.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.HermitDot.HermitDotServerDamageHandler");
const Logger
    ProcessLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.HermitDot.HermitDotDealInstantDamageProcess");

/// The passive ability that poison damage is put down to.
const AbilityId HermitDotAbility{"hermit_dot"};
/// Seconds between the heals of the support perk while its poison burns.
constexpr float SupportRegenerationInterval = 1;

template <class Record>
ServerEntity* FindUp(ServerContext& server, RukEntityId id) {
    for (ServerEntity* entity = server.FindEntity(id); entity != nullptr;
         entity = entity->hasParent() ? server.FindEntity(entity->parent().Value) : nullptr) {
        if (entity->Find<Record>() != nullptr) {
            return entity;
        }
    }
    return nullptr;
}

/// Heals the poisoner by its support perk as a stack bursts.
void SupportRestoreHealth(Contexts& contexts, RukEntityId sourceId) {
    ServerEntity* found = GetEntityWithSupportPerkDescription(contexts.server(), sourceId);
    if (found == nullptr || !found->hasHealth() || !found->hasMaxHealth()) {
        return;
    }
    const float share = found->supportPerkDescription().regenerationOnStack;
    if (share <= 0) {
        return;
    }
    const std::uint32_t health = found->health().value;
    // A regeneration restriction, where there is one, replaces maximum health as the ceiling of
    // the heal.
    const std::uint32_t restriction = found->hasHealthRegenerationRestriction()
                                          ? found->healthRegenerationRestriction().capacity
                                          : found->maxHealth().value;
    // The sum is made in floats, so it cannot wrap before the ceiling is applied. With a share of
    // 0.1, a maximum of 1000, health 950 and no restriction, min(1050, 1000) gives 1000, a heal of
    // 50.
    const auto restored = SaturatingCast<std::uint32_t>(
        std::min(share * static_cast<float>(found->maxHealth().value) + static_cast<float>(health),
                 static_cast<float>(restriction)));
    // Health may already stand at or above a restriction: with health 900 and a capacity of 800,
    // restored is 800. Without this test the heal would lower health, and the unsigned difference
    // in the event would wrap.
    if (restored > health) {
        found->ReplaceHealth({restored});
        contexts.events().CreateEntity().AddHealthRegenEvent({restored - health, found->entityIdentity().value});
    }
}

/// The support perk's regeneration while the poison burns, and the entity that it heals.
std::pair<std::uint32_t, RukEntityId> GetRegenOnDot(Contexts& contexts, RukEntityId sourceId) {
    const ServerEntity* found = GetEntityWithSupportPerkDescription(contexts.server(), sourceId);
    if (found == nullptr || !found->hasMaxHealth()) {
        // A zero amount tells Burst to attach no regeneration; the id beside it is then not used.
        return {0, sourceId};
    }
    // The perk's value is a fraction of the healed entity's own maximum health: 0.02 of 1000 heals
    // 20 at a time.
    return {SaturatingCast<std::uint32_t>(found->supportPerkDescription().regeneration *
                                          static_cast<float>(found->maxHealth().value)),
            found->entityIdentity().value};
}

/// Burns a victim tick by tick until its poison is spent.
class HermitDotEffectProcess final : public ProcessHandler<ServerEntity> {
public:
    // One handler object serves all burns, so the progress of a burn must stay in its process
    // entity's component and not in members here.
    static AnyRef<IProcessHandler> Instance() {
        static HermitDotEffectProcess instance;
        return AnyRef<IProcessHandler>::Static(instance);
    }

private:
    ProcessState Handle(Contexts& contexts, ServerEntity& process, float deltaTime) override {
        HermitDotEffect& effect = process.hermitDotEffect();
        const ServerEntity* victim = contexts.server().FindEntity(effect.victimId);
        // Damage not yet dealt is dropped when the battle ends or the victim is dead or gone.
        if (!GameUtils::IsBattleState(contexts) || victim == nullptr || victim->hasDead()) {
            return ProcessState::Terminate;
        }
        effect.tick += deltaTime;
        // A long frame catches up on the ticks it covers and keeps the remainder. With a tick of 1
        // second and 2.5 seconds gathered, two hits are dealt and 0.5 is carried over.
        while (effect.tick >= effect.tickDuration) {
            effect.tick -= effect.tickDuration;
            // The last tick deals what is left: 25 to deal at 10 per tick goes out as 10, 10 and
            // 5. A zero here means that the pool ran out while gathered time remained, and the
            // loop stops.
            const std::uint32_t damage = std::min(effect.damageToDeal, effect.damagePerTick);
            if (damage == 0) {
                break;
            }
            effect.damageToDeal -= damage;
            // The character is read from the actor and not from the weapon or robot that left the
            // poison, so the source info does not need that entity to exist still. An actor
            // without a spawned character gives damage without source info.
            const ServerEntity* actor = contexts.server().FindActor(effect.sourceActorId);
            const Maybe<DamageSourceInfo> source =
                actor != nullptr && actor->hasLastSpawnedCharacter()
                    ? Maybe(DamageSourceInfo::Ability(actor->lastSpawnedCharacter().characterMetaId, HermitDotAbility))
                    : std::nullopt;
            DamageUtils::DoDamage(contexts, {.sourceActorId = effect.sourceActorId,
                                             .sourceId = effect.sourceId,
                                             .targetId = effect.victimId,
                                             .damageKind = DamageKind::Poison,
                                             .isEffect = true,
                                             .hitsCount = 1,
                                             .damageAmount = damage,
                                             .sourceInfo = source});
        }
        // Ends in the same call as the last hit, without waiting for another tick to find the pool
        // empty.
        return effect.damageToDeal == 0 ? ProcessState::Terminate : ProcessState::Continue;
    }
};

/// Bursts a victim's stacks as one instant hit each, and sets each burning.
class HermitDotDealInstantDamageProcess final : public ProcessHandler<ServerEntity> {
public:
    static AnyRef<IProcessHandler> Instance() {
        static HermitDotDealInstantDamageProcess instance;
        return AnyRef<IProcessHandler>::Static(instance);
    }

private:
    ProcessState Handle(Contexts& contexts, ServerEntity& process, float) override {
        if (!GameUtils::IsBattleState(contexts)) {
            return ProcessState::Terminate;
        }
        // A copy, so that the loop below does not depend on the component staying in place while
        // Burst deals damage and creates entities.
        const HermitDotDelayedInstantDamage pending = process.hermitDotDelayedInstantDamage();
        // Goes before the checks below, so the damage gathered against this victim by all sources
        // is forgotten even if no burst follows. Sources then have to build up from zero again.
        RemoveVictimHermitDotAccumulators(contexts.server(), pending.victimId);
        const ServerEntity* victim = contexts.server().FindEntity(pending.victimId);
        const MetaContext& meta = contexts.meta();
        // A pending hit of a source whose robot has no settings never got a stack, so it has no coefficient to pick.
        if (victim == nullptr || victim->hasDead() || pending.deferredDamage.empty() ||
            !contexts.meta().hasHermitDotGlobalSettings()) {
            return ProcessState::Terminate;
        }
        const HermitDotGlobalSettings& settings = const_cast<MetaContext&>(meta).hermitDotGlobalSettings();
        const std::size_t stacks = pending.deferredDamage.size();
        if (stacks > settings.instantDamageCoefficients.size()) {
            return ProcessState::Terminate;
        }
        // The number of stacks picks the coefficient for all of them: three stacks use the entry
        // at index 2. The list is not empty and not longer than the coefficients at this point, so
        // the index neither wraps nor runs past the end.
        const float coefficient = settings.instantDamageCoefficients[stacks - 1];
        // Remembers which actors this burst has met, so that the support perk works once per actor
        // and not once per stack. It is emptied first because the set is kept per victim and still
        // holds the actors of the previous burst.
        std::unordered_set<RukActorId>& treated = _restoredHealth[pending.victimId];
        treated.clear();
        for (const HermitDotInstantDamage& stack : pending.deferredDamage) {
            // The insertion reports whether the actor is new. With stacks of actors A, A and B the
            // flags are true, false and true: all three stacks hit, but A and B are each treated
            // once.
            const bool isFirstOfActor = treated.insert(stack.SourceActorId).second;
            if (isFirstOfActor) {
                SupportRestoreHealth(contexts, stack.SourceId);
            }
            Burst(contexts, settings, pending.victimId, stack, coefficient, isFirstOfActor);
        }
        return ProcessState::Terminate;
    }

    // Deals one stack's instant hit, then starts its burn as a separate process, with the support
    // perk's regeneration on it if this is the actor's first stack.
    static void Burst(Contexts& contexts, const HermitDotGlobalSettings& settings, RukEntityId victimId,
                      const HermitDotInstantDamage& stack, float coefficient, bool isFirstOfActor) {
        const float instant = coefficient * static_cast<float>(stack.Amount);
        DamageUtils::DoDamage(contexts, {.sourceActorId = stack.SourceActorId,
                                         .sourceId = stack.SourceId,
                                         .targetId = victimId,
                                         .damageKind = DamageKind::Poison,
                                         .isEffect = true,
                                         .hitsCount = 1,
                                         .damageAmount = SaturatingCast<std::uint32_t>(instant)});
        // The burn comes from the computed instant damage, before it is turned into an integer. A
        // coefficient of 1.5 on an amount of 200 gives 300; at a percent of 0.5 the burn totals
        // 150, and over 10 seconds that is 15 per tick.
        const auto total = SaturatingCast<std::uint32_t>(instant * settings.dotPercentFromInstanceDamage);
        const auto perTick = SaturatingCast<std::uint32_t>(static_cast<float>(total) / settings.dotDurationSeconds);
        // A burn with nothing per tick would never shrink its pool, and its process would stay
        // until the victim died or the battle ended. The instant hit has been dealt by now; the
        // burn and its regeneration are left out.
        if (total == 0 || perTick == 0) {
            ProcessLog.Warn("Hermit dot effect not started. Dot damage too low (source_actor_id={0},source_id={1},"
                            "victim_id={2},instant_damage={3},dot_percent={4},dot_duration={5})",
                            stack.SourceActorId, stack.SourceId, victimId, instant,
                            settings.dotPercentFromInstanceDamage, settings.dotDurationSeconds);
            return;
        }
        ServerEntity& effect = ProcessUtils::CreateProcess(
            contexts.server(), Symbol::ValueOf("Process.HermitDotEffectProcess"), HermitDotEffectProcess::Instance());
        // The tick counter starts at 0, so the first burning hit comes one full tick duration
        // after the burst and not together with it.
        effect.AddHermitDotEffect(
            {victimId, stack.SourceActorId, stack.SourceId, total, perTick, 0, settings.dotTickDurationSeconds});
        // Further stacks of the same actor burn as well but bring no regeneration, so three stacks
        // heal at the rate of one.
        if (!isFirstOfActor) {
            return;
        }
        if (const auto [regeneration, target] = GetRegenOnDot(contexts, stack.SourceId); regeneration > 0) {
            // The burning process itself carries the regeneration and names the healed entity as
            // its target, which ties the heal to this burn and leaves the healed entity's own
            // components alone.
            effect.AddHealthRegenerationTarget({target});
            effect.AddHealthRegeneration({regeneration, SupportRegenerationInterval});
            effect.AddTickTime({0, SupportRegenerationInterval});
        }
    }

    static void RemoveVictimHermitDotAccumulators(ServerContext& server, RukEntityId victimId) {
        static std::vector<Ref<ServerEntity>> toRemove;
        toRemove.clear();
        // Gathered first and destroyed afterwards, because destroying an accumulator takes it out
        // of the index that this loop walks.
        for (ServerEntity& accumulator : server.GetEntitiesWithHermitDotAccumulatorVictimId(victimId)) {
            toRemove.push_back(accumulator);
        }
        for (const Ref<ServerEntity>& accumulator : toRemove) {
            accumulator->Destroy();
        }
        // The list is static to reuse its storage; clearing it keeps no references to destroyed
        // entities between calls.
        toRemove.clear();
    }

    /// The source actors already treated in the latest instant hit of each victim.
    std::unordered_map<RukEntityId, std::unordered_set<RukActorId>> _restoredHealth;
};

/// Adds up the hits of poisoned weapons, and leaves a stack where a weapon reaches its threshold.
class HermitDotServerDamageHandler final : public IExecuteSystem {
public:
    explicit HermitDotServerDamageHandler(Contexts& contexts)
        : _contexts(contexts), _server(contexts.server()),
          _damage(contexts.events().GetGroup(EventsMatcher::DamageDoneEvent)) {}

    void Execute() override {
        if (_damage.IsEmpty() || !GameUtils::IsBattleState(_contexts) ||
            !_contexts.meta().hasHermitDotGlobalSettings()) {
            return;
        }
        const HermitDotGlobalSettings& settings = _contexts.meta().hermitDotGlobalSettings();
        for (const EventsEntity& event : _damage) {
            // Damage marked as an effect, the poison's own included, must not count, or a burn
            // would feed the accumulators.
            if (const DamageDoneEvent& damage = event.damageDoneEvent(); !damage.isEffect) {
                Handle(settings, damage);
            }
        }
    }

private:
    // Counts one hit towards the threshold of its source against its victim, and adds stacks when
    // that is reached. Hits that could not lead to a stack return before they are counted.
    void Handle(const HermitDotGlobalSettings& settings, const DamageDoneEvent& damage) {
        ServerEntity* source = _server.FindEntity(damage.sourceId);
        if (source == nullptr || !source->hasHermitDotWeaponSettings() ||
            !_server.GetEntitiesWithHermitDotEffect(damage.victimId).IsEmpty()) {
            return;
        }
        ServerEntity* pending = _server.GetEntityWithHermitDotDelayedInstantDamage(damage.victimId);
        // While a burst is waiting, a source that already has a stack in it gathers nothing more,
        // and neither does anyone once there are as many stacks as coefficients. AddStacks relies
        // on this for its count of free places.
        if (pending != nullptr) {
            const auto& stacks = pending->hermitDotDelayedInstantDamage().deferredDamage;
            if (stacks.size() >= settings.instantDamageCoefficients.size() ||
                std::ranges::any_of(stacks, [&](const auto& stack) { return stack.SourceId == damage.sourceId; })) {
                return;
            }
        }
        // The pair is the key, so two weapons that hit the same victim each have to reach their
        // own threshold.
        const HermitDotAccumulatorKey key{damage.sourceId, damage.victimId};
        ServerEntity* accumulator = _server.GetEntityWithHermitDotAccumulatorKey(key);
        if (accumulator == nullptr) {
            accumulator = &_server.CreateEntity();
            accumulator->AddHermitDotAccumulator({key, damage.victimId, 0});
        }
        accumulator->hermitDotAccumulator().damageAmount += damage.damageAmount;
        // Passed again with each counted hit. Once the accumulator is gone, the next hit finds
        // none and starts from 0.
        DestroyCompanion::DestroyAfter(*accumulator, settings.damageAccumulationTimeoutSeconds);

        // Without the perk these three values are neutral: one stack, and factors of 1 for
        // threshold and damage. An additional count of 1 makes two stacks at once.
        const ServerEntity* annihilation = GetEntityWithAnnihilationPerkDescription(_server, damage.sourceId);
        const int stacksToAdd =
            annihilation != nullptr ? annihilation->annihilationPerkDescription().stackAdditionalCount + 1 : 1;
        const float thresholdMod =
            annihilation != nullptr ? annihilation->annihilationPerkDescription().stackActivationThresholdMod : 1;
        const float damageMod =
            annihilation != nullptr ? annihilation->annihilationPerkDescription().stackDamageMod : 1;
        // Reaching the threshold exactly is enough: at 1000 with a factor of 0.8, a total of 800
        // goes on. The total is not reset here; the stack in the waiting burst keeps this source
        // from adding another, and the burst removes the accumulator.
        if (thresholdMod * static_cast<float>(source->hermitDotWeaponSettings().incomingDamageAccumulationThreshold) >
            static_cast<float>(accumulator->hermitDotAccumulator().damageAmount)) {
            return;
        }
        // All sources share one waiting process per victim, which is what lets their stacks burst
        // together and raise each other's coefficient.
        if (pending == nullptr) {
            pending = &ProcessUtils::CreateProcess(
                _server, Symbol::ValueOf("Process.HermitDotDealInstantDamageProcess"),
                HermitDotDealInstantDamageProcess::Instance(), settings.instantDamageDelaySeconds);
            pending->AddHermitDotDelayedInstantDamage({damage.victimId, {}});
        }
        AddStacks(settings, damage, *source, *pending, stacksToAdd, damageMod);
    }

    // Appends this source's stacks to the waiting burst and restarts its delay. The damage of a
    // stack belongs to the robot, so it is read from the weapon's parent; without that parent or
    // its settings nothing is added and the delay stays as it was.
    void AddStacks(const HermitDotGlobalSettings& settings, const DamageDoneEvent& damage, const ServerEntity& source,
                   ServerEntity& pending, int stacksToAdd, float damageMod) {
        const ServerEntity* parent = source.hasParent() ? _server.FindEntity(source.parent().Value) : nullptr;
        if (parent == nullptr) {
            Log.Error("Can't apply instant damage because source parent does not found (victim_id={0},source={1})",
                      damage.victimId, LogUtils::DumpSignificantEntity(source, _server));
            return;
        }
        if (!parent->hasHermitDotCharacterSettings()) {
            Log.Error("Can't apply instant damage because source parent does not have hermit dot settings "
                      "(victim_id={0},source_parent={1})",
                      damage.victimId, LogUtils::DumpSignificantEntity(*parent, _server));
            return;
        }
        // Negative results become 0 before the cast, which would otherwise turn them into huge
        // amounts. An amount of 200 with a factor of 1.25 makes 250.
        const auto amount = static_cast<std::uint32_t>(std::max(
            RoundToInt(damageMod * static_cast<float>(parent->hermitDotCharacterSettings().instantDamageAmount)), 0));
        auto& stacks = pending.hermitDotDelayedInstantDamage().deferredDamage;
        // Cannot wrap: Handle has turned away a full list, and a new one is empty. With three
        // coefficients and two stacks present there is one place, so a request for two adds one.
        const std::size_t room = settings.instantDamageCoefficients.size() - stacks.size();
        for (std::size_t added = 0; added < std::min(static_cast<std::size_t>(std::max(stacksToAdd, 0)), room);
             ++added) {
            stacks.push_back({damage.sourceActorId, source.entityIdentity().value, amount});
        }
        // Set anew at each addition, so the burst counts from the latest one. With a delay of 2
        // seconds, stacks left at 0 and 1.5 seconds burst together at 3.5.
        pending.ReplaceProcessDelay({settings.instantDamageDelaySeconds});
    }

    Contexts& _contexts;
    ServerContext& _server;
    Group<EventsEntity>& _damage;
};

} // namespace

void HermitDotGlobalSettingsDescription::Describe(Fields& fields) {
    fields("incomingDamageAccumulationTimeoutSeconds", incomingDamageAccumulationTimeoutSeconds);
    fields("outgoingInstantDamageDelaySeconds", outgoingInstantDamageDelaySeconds);
    fields("outgoingInstantDamageCoefficients", outgoingInstantDamageCoefficients);
    fields("dotDurationSeconds", dotDurationSeconds);
    fields("dotTickDurationSeconds", dotTickDurationSeconds);
    fields("dotPercentFromInstanceDamage", dotPercentFromInstanceDamage);
}

void HermitDotWeaponDescription::Describe(Fields& fields) {
    fields("damageAccumulationThreshold", damageAccumulationThreshold);
}

void HermitDotCharacterDescription::Describe(Fields& fields) {
    fields("instantDamageAmount", instantDamageAmount);
}

void HermitDotClientLoadGlobalSettingsSystem::LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) {
    const auto description =
        _world.Get<Assets>().Load<HermitDotGlobalSettingsDescription>(HermitDotGlobalSettingsDescription::Path);
    // Missing settings stop the load here; otherwise the damage handler would find no global
    // settings and quietly do nothing.
    if (!description) {
        throw InvalidOperationException(
            Format("'{0}' holds no poison settings", HermitDotGlobalSettingsDescription::Path));
    }
    MetaContext& meta = contexts.meta();
    MetaEntity* entity = meta.hermitDotGlobalSettingsEntity();
    // A repeated load reuses the entity, which keeps its meta id and has its values replaced
    // below.
    if (entity == nullptr) {
        entity = &meta.CreateEntity();
        entity->AddMetaId({metaIdProvider.Next()});
    }
    // Filled by position, so the order must follow the struct. Several neighbours are floats, and
    // swapping two would still compile. The coefficients start empty and are copied in afterwards.
    HermitDotGlobalSettings settings{description->incomingDamageAccumulationTimeoutSeconds,
                                     description->outgoingInstantDamageDelaySeconds,
                                     {},
                                     description->dotDurationSeconds,
                                     description->dotTickDurationSeconds,
                                     description->dotPercentFromInstanceDamage};
    settings.instantDamageCoefficients.assign(description->outgoingInstantDamageCoefficients.begin(),
                                              description->outgoingInstantDamageCoefficients.end());
    entity->ReplaceHermitDotGlobalSettings(std::move(settings));
}

// Marks a template as poisoned by giving it settings. A weapon or robot whose scene object lacks
// the matching description gets none, and the spawn system then passes it by.
void HermitDotClientLoadSettingsSystem::LoadNestedData(Contexts&, IMetaIdProvider&, MetaId, MetaEntity& rootEntity,
                                                       SceneObject& rootSource) {
    if (rootEntity.hasWeaponMetaDefinitions()) {
        if (const auto* weapon = rootSource.Find<HermitDotWeaponDescription>()) {
            rootEntity.ReplaceHermitDotWeaponSettings({weapon->damageAccumulationThreshold});
        }
    } else if (rootEntity.hasCharacter()) {
        if (const auto* character = rootSource.Find<HermitDotCharacterDescription>()) {
            rootEntity.ReplaceHermitDotCharacterSettings({character->instantDamageAmount});
        }
    }
}

// Starts from the template's number and replaces it with the game config's value for the entity's
// level and perk levels. The template's number stays if the entity has no weapon or character
// component, the config has no such id, or the attribute has no value.
void HermitDotServerMetaEnrichWithDotEffectSystem::EnrichEntity(Contexts&, MetaEntity& meta, ServerEntity& entity) {
    using Model::UpgradableItemDescriptionTraitLogic::GetActualValue;
    namespace Keys = Model::MetaPredefinedAttributes;
    if (meta.hasHermitDotWeaponSettings()) {
        std::uint32_t threshold = meta.hermitDotWeaponSettings().incomingDamageAccumulationThreshold;
        if (entity.hasWeapon()) {
            const WeaponComponent& weapon = entity.weapon();
            if (const auto* description = _gameConfig.Weapons.Find(weapon.id)) {
                if (const Maybe<int> value = MapAsInt(GetActualValue(**description, weapon.level, weapon.perksLevels,
                                                                     Keys::Weapon.HermitDotThreshold))) {
                    // A negative value cast directly would become a threshold of billions. As 0 it
                    // is met by the first counted hit.
                    threshold = static_cast<std::uint32_t>(std::max(*value, 0));
                }
            }
        }
        entity.ReplaceHermitDotWeaponSettings({threshold});
    } else if (meta.hasHermitDotCharacterSettings()) {
        std::uint32_t amount = meta.hermitDotCharacterSettings().instantDamageAmount;
        if (entity.hasCharacter()) {
            const CharacterComponent& character = entity.character();
            if (const auto* description = _gameConfig.Characters.Find(character.id)) {
                if (const Maybe<int> value =
                        MapAsInt(GetActualValue(**description, character.level, character.perksLevels,
                                                Keys::Character.HermitDotInstantDamage))) {
                    // Clamped for the same reason. An amount of 0 still leaves stacks that count
                    // towards the coefficient, but they start no burn.
                    amount = static_cast<std::uint32_t>(std::max(*value, 0));
                }
            }
        }
        entity.ReplaceHermitDotCharacterSettings({amount});
    }
}

// Adds the two server systems, which depend on each other: the handler ignores weapons that the
// spawn system has not given settings. The process handlers need no entry, as they are handed over
// when their processes are created.
void HermitDotServerGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                     ServerGamePipeline& pipeline) {
    pipeline.spawnEnrich.Add<HermitDotServerMetaEnrichWithDotEffectSystem>(gameConfig);
    pipeline.onDamage.Add<HermitDotServerDamageHandler>(contexts);
}

} // namespace Qel::Lumo::Shared
