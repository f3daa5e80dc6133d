/*
 * Walks the robot and weapon templates and turns the settings found on them into client entities
 * marked for upload. Each loader gets its templates through the shared base class, which keeps
 * their resource holders, and starts each entity with CreatePartOf, which ties it to its template.
 * Ability descriptions then write their own settings through TryEnrich, which removes the entity
 * again if there are none. CreateLoadMetaPipeline puts these loaders and the shared metadata
 * systems into one pipeline.
 */
#include "client/battle/game/meta_data_loaders.h"

#include "base/text.h"
#include "client/battle/combat_views/damage_zones/client_damage_zones.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/ability_slots.h"
#include "shared/abilities/passive_shield_settings.h"
#include "shared/abilities/shield_components.h"
#include "shared/abilities/transport_mode.h"
#include "shared/abilities/ultra_shield.h"
#include "shared/damage/agro.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/dot_effect_template.h"
#include "shared/damage/hermit_dot.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/resource_paths.h"
#include "shared/foundation/resources.h"
#include "shared/loadout/character_description.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/weapons/weapon_meta_data.h"

namespace Qel::Lumo::Client {
namespace {

// Adds one Init mark for each listed type. The marks go by type, so a component may be added to
// the entity after its mark.
template <class... Records>
void MarkForUpload(ClientEntity& entity) {
    (ReplicationUtils::AddReplication<Records>(entity, ReplicationKind::Init), ...);
}

/// Lets a description put its settings on a blueprint. One that has none leaves no entity behind.
template <class Description>
bool TryEnrich(ClientEntity& blueprint, const Description& description, const Maybe<CooldownDescription>& cooldown) {
    // The description picks the component type at run time and returns it, which is why its mark
    // below is made by value and not by template argument.
    const ComponentType* settings = description.EnrichMetaData(blueprint);
    if (settings == nullptr) {
        // The caller has already created the entity with its template's name, so it has to be
        // removed here. After a false result the reference must not be used.
        blueprint.Destroy();
        return false;
    }
    if (cooldown) {
        CooldownUtils::AddCooldown(blueprint, *cooldown);
    }
    // DescribeAbility adds these two components only after this function has succeeded;
    // LoadPassiveAbilities adds neither.
    MarkForUpload<AbilityComponent, CharacterSlotNumberComponent>(blueprint);
    ReplicationUtils::AddReplication(blueprint, *settings, ReplicationKind::Init);
    return true;
}

// A null description gives false as well, since dynamic_cast passes null through. Callers rely on
// this before they dereference it.
bool HasBlueprint(const IAbilityDescription* description) {
    return dynamic_cast<const IAbilitySerializationV2*>(description) != nullptr;
}

void DescribeAbility(ClientEntity& blueprint, const SceneObject& character, const IAbilityDescription& description,
                     std::uint32_t slotNumber, const Maybe<CooldownDescription>& cooldown) {
    if (TryEnrich(blueprint, description, cooldown)) {
        // The blueprint id keeps the template name's letter case, unlike the lower-case name that
        // CreatePartOf stores.
        blueprint.AddAbility({description.Id(), Engine::BlueprintId::ValueOf(character.Name()), {}});
        blueprint.AddCharacterSlotNumber({slotNumber});
    }
}

} // namespace

Routine TemplateSettingsLoader::ReleaseResources() {
    // Releases one holder and then waits a frame, which spreads the work: two holders take two
    // steps.
    for (const ResourceHolder& holder : _holders) {
        _resources.ReleaseAssetHolder(holder);
        co_yield NextFrame;
    }
}

std::vector<SceneObject*> TemplateSettingsLoader::LoadCharacters() {
    return Load(ResourcesGroupDescription::Load(_assets)->characters);
}

std::vector<SceneObject*> TemplateSettingsLoader::LoadWeapons() {
    return Load(ResourcesGroupDescription::Load(_assets)->weapons);
}

std::vector<SceneObject*> TemplateSettingsLoader::Load(const std::string& label) {
    const auto templates = _resources.GetAssets<SceneObject>(label, ResourcesContextsMap::Battle);
    // The returned pointers belong to the loaded resources, so the holder is kept here. Each load
    // adds its own; the dot effects loader ends up with two, one for robots and one for weapons.
    _holders.push_back(templates);
    return templates.Value();
}

ClientEntity& TemplateSettingsLoader::CreatePartOf(const SceneObject& source) const {
    ClientEntity& entity = _contexts.client().CreateEntity();
    // Lower-cased, so a template named "Robot_A" is stored as "robot_a", and whoever looks the
    // part up by name has to use the same form.
    entity.AddMetaPartOf({Text::ToLower(source.Name())});
    MarkForUpload<MetaPartOfComponent>(entity);
    return entity;
}

void LoadDotEffectsSystem::Initialize() {
    LoadEffects(LoadCharacters());
    LoadEffects(LoadWeapons());
}

void LoadDotEffectsSystem::LoadEffects(const std::vector<SceneObject*>& templates) const {
    for (const SceneObject* source : templates) {
        // A template without the effect gets no entity, because CreatePartOf is called only after
        // the component is found.
        if (const auto* effect = source->Find<DotEffectOnDamageTemplate>()) {
            ClientEntity& entity = CreatePartOf(*source);
            entity.AddDotEffectSettings({{effect->damageKind, static_cast<std::uint32_t>(effect->damagePerTick),
                                          effect->damageTickDuration, effect->dotDuration}});
            entity.AddDotEffectOnDamageTriggerDescription({static_cast<std::uint32_t>(effect->damageTrigger)});
            MarkForUpload<DotEffectSettingsComponent, DotEffectOnDamageTriggerDescriptionComponent>(entity);
        }
    }
}

// A robot's abilities come from three places: slot components among its children, the list in its
// character description, and passive components among its children. Each ability found gets its
// own entity.
void LoadAbilitiesSettingsSystem::Initialize() {
    for (const SceneObject* character : LoadCharacters()) {
        LoadSlotNumberAbilities(*character);
        LoadDescriptionAbilities(*character);
        LoadPassiveAbilities(*character);
    }
}

void LoadAbilitiesSettingsSystem::LoadSlotNumberAbilities(const SceneObject& character) const {
    for (const auto* slot : character.FindAllInChildren<AbilityEngineSlotNumber>()) {
        if (const IAbilityDescription* description = AbilityEngineUtils::GetAbilityDescription(*slot);
            HasBlueprint(description)) {
            DescribeAbility(CreatePartOf(character), character, *description, slot->slotNumber,
                            AbilityEngineUtils::GetCooldown(slot->Object()));
        }
    }
}

void LoadAbilitiesSettingsSystem::LoadDescriptionAbilities(const SceneObject& character) const {
    const auto* robot = character.Find<ICharacterDescription>();
    if (robot == nullptr) {
        return;
    }
    for (const CharacterAbilitySlot& slot : robot->Abilities()) {
        // The check comes before CreatePartOf, so a slot with an empty or unsuitable description
        // creates nothing.
        if (const IAbilityDescription* description = slot.AbilityDescription.Get(); HasBlueprint(description)) {
            DescribeAbility(CreatePartOf(character), character, *description, slot.AbilitySlotNumber,
                            slot.CooldownDescription);
        }
    }
}

void LoadAbilitiesSettingsSystem::LoadPassiveAbilities(const SceneObject& character) const {
    for (const auto* passive : character.FindAllInChildren<IAbilityPassive>()) {
        // The result can be ignored, as nothing is added afterwards and TryEnrich has already
        // removed an entity without settings. The cast is to a reference, so a passive that is not
        // a scene component throws std::bad_cast.
        TryEnrich(CreatePartOf(character), *passive,
                  AbilityEngineUtils::GetCooldown(dynamic_cast<const SceneComponent&>(*passive).Object()));
    }
}

void LoadPassiveShieldsSystem::Initialize() {
    for (const SceneObject* character : LoadCharacters()) {
        // Only a shield on the template's own object is looked for, not one on its children.
        if (const auto* shield = character->Find<PassiveShieldSettings>()) {
            ClientEntity& entity = CreatePartOf(*character);
            entity.AddPassiveShieldActivationSettings(
                {shield->initialHitPoints, shield->maxHitPoints, shield->timeWithoutMove, shield->speedThreshold});
            MarkForUpload<PassiveShieldActivationSettingsComponent>(entity);
        }
    }
}

std::unique_ptr<ClientExecutionPipeline> CreateLoadMetaPipeline(Contexts& contexts, IMetaIdProvider& ids,
                                                                SceneWorld& world, IResourceContextManager& resources) {
    auto& assets = world.Get<Assets>();
    auto pipeline = std::make_unique<ClientExecutionPipeline>("load_meta", contexts);
    pipeline->Add<LoadDotEffectsSystem>(contexts, assets, resources);
    pipeline->Add<LoadAbilitiesSettingsSystem>(contexts, assets, resources);
    pipeline->Add<LoadPassiveShieldsSystem>(contexts, assets, resources);

    // Collects the metadata systems and modules first; the pipeline receives them together further
    // down.
    ClientGameBuilder builder;
    builder.AddLoadMetaSystem<CharacterLoadMetaDataSystem>(assets, resources, ResourcesContextsMap::Battle);
    builder.AddLoadMetaSystem<WeaponLoadMetaDataSystem>(assets, resources, ResourcesContextsMap::Battle, true);
    builder.AddLoadMetaSystem<HermitDotClientLoadGlobalSettingsSystem>(world);
    builder.AddLoadMetaSystem<HermitDotClientLoadSettingsSystem>();
    builder.AddLoadMetaSystem<UltraShieldClientLoadMetaSystem>();
    builder.AddLoadMetaSystem<ClientTransportModeLoadMetaSystem>();
    builder.AddLoadMetaSystem<ClientProjectileDamageZoneMetaLoadSystem>(assets);
    AgroClientGameModule::Init(builder);
    MetaClientModule::Init(builder, world);
    // Comes after the registrations and both module Init calls, so that what they put into the
    // builder is there when the pipeline takes it.
    pipeline->Embed(builder.metaLoadViaInit);
    pipeline->Add<MetaLoadSystem>(contexts, ids, resources, builder);
    return pipeline;
}

} // namespace Qel::Lumo::Client
