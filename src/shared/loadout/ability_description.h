#pragma once

// The loadout: what a robot brings into a battle, as described: its character, its abilities and their cooldowns, its
// weapons, perks and meta ids.

#include <memory>
#include <string>
#include <vector>

#include "base/maybe.h"
#include "base/text.h"
#include "ecs_world/component_type.h"
#include "ecs_world/fwd.h"
#include "platform/scene/scene_component.h"
#include "platform/ui/sprite.h"
#include "shared/foundation/any_ref.h"
#include "shared/loadout/ability_id.h"
#include "shared/loadout/cooldown_description.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

class IAbilityDescription;
class ISoundService;
struct ReplicationComponent;

/// What an ability does on the client. There is one stateless instance for each kind, which is never destroyed.
class IAbilityBehaviour {
public:
    virtual ~IAbilityBehaviour() = default;

    /// Whether a press is worth a request. The server has the last word.
    virtual bool IsAbilityCanBeUsed(Contexts& /*contexts*/, ClientEntity& /*character*/,
                                    ClientEntity& /*ability*/) const {
        return true;
    }
    /// Completes an ability that was built from a template and not by a factory.
    virtual void EmbedToCharacter(const Model::LumoGameConfig& /*gameConfig*/, Contexts& /*contexts*/,
                                  ClientEntity& /*character*/, ClientEntity& /*ability*/) const {}
    /// May put a component on the ability that is to travel with the request, and then returns its type.
    virtual const ComponentType* EnrichActivationParameters(Contexts& /*contexts*/, ClientEntity& /*character*/,
                                                            ClientEntity& /*ability*/) const {
        return nullptr;
    }
};

/// A behaviour that acts when the server has confirmed an activation. Every client calls it.
class IAbilityUseOnClientCallback {
public:
    virtual ~IAbilityUseOnClientCallback() = default;
    virtual void Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) = 0;
};

/// A behaviour that acts when an activation has ended.
class IAbilityStopOnClientCallback {
public:
    virtual ~IAbilityStopOnClientCallback() = default;
    virtual void StopUse(Contexts& contexts, ClientEntity& character, ClientEntity& ability) = 0;
};

/// The settings that a template gives an ability.
class IAbilitySettings {
public:
    virtual ~IAbilitySettings() = default;
};

/// Makes what an ability from a template brings along, such as a shield or a deployed item.
class IAbilityAssetFactory {
public:
    virtual ~IAbilityAssetFactory() = default;
    virtual void CreateClient(ClientEntity& abilityEntity, const std::string& assetName,
                              const IAbilityDescription& abilityDescription) const = 0;
    virtual void CreateServer(ServerContext& serverContext, ServerEntity& abilityEntity,
                              ReplicationComponent& replication, ByteSpan settingsBuffer) const = 0;
    virtual Bytes SerializeForServer(const IAbilitySettings& settings) const = 0;
};

/// Drives one ability's button in the HUD.
class IAbilityUIProcessor {
public:
    virtual ~IAbilityUIProcessor() = default;
    virtual std::string ViewName() const = 0;
    virtual void Remove() = 0;
    virtual void Update(ClientEntity& clientAbility, ServerEntity& serverAbility) = 0;
    virtual bool IsActivationDown() const = 0;
    virtual void OnAbilityReloaded() = 0;
};

/// Chooses the kind of that button.
class IAbilityUIDescription {
public:
    virtual ~IAbilityUIDescription() = default;
    virtual std::unique_ptr<IAbilityUIProcessor> CreateProcessor(std::uint32_t slotNumber, ClientEntity& clientEntity,
                                                                 ServerEntity& serverEntity,
                                                                 ISoundService& soundService) const = 0;
};

class BaseAbilityUIDescription : public SceneComponent, public IAbilityUIDescription {};

/// What the client knows about an ability besides its replicated state.
class IAbilityDescription {
public:
    virtual ~IAbilityDescription() = default;

    virtual const AbilityId& Id() const = 0;
    virtual IAbilityBehaviour& Behaviour() const = 0;
    virtual const Sprite& BattleHutIcon() const = 0;
    /// Null for an ability without a button.
    virtual IAbilityUIDescription* UIDescription() const = 0;
    /// Whether the ability has a view that hangs on its slot of the robot.
    virtual bool IsMountable() const { return false; }
    virtual const IAbilityAssetFactory* AssetFactory() const { return nullptr; }
    virtual const IAbilitySettings* AbilitySettings() const { return nullptr; }
    /// Puts on a blueprint what the server needs to build the ability, and returns that component's type. Without one
    /// there is no blueprint.
    virtual const ComponentType* EnrichMetaData(ClientEntity& /*metaDataHolder*/) const { return nullptr; }
};

/// Marks the descriptions on templates that become blueprints for the server.
class IAbilitySerializationV2 {
public:
    virtual ~IAbilitySerializationV2() = default;
};

/// The description of an ability that has no button, on a robot's template.
class IAbilityPassive {
public:
    virtual ~IAbilityPassive() = default;
    virtual const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const = 0;
};

/// The base of the descriptions on robot templates.
class EngineAbilityBase : public SceneComponent, public IAbilityDescription {
public:
    void Describe(Fields& fields) override;
    const Sprite& BattleHutIcon() const override { return _battleHudIcon; }
    IAbilityUIDescription* UIDescription() const override { return _abilityUiDescription.Get(); }
    /// Unless overridden, a blueprint says that the ability acts on clients only.
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;

private:
    Sprite _battleHudIcon;
    Ref<BaseAbilityUIDescription> _abilityUiDescription;
};

/// The description of a configured ability: the looks of the template's, with the id and behaviour of its kind.
class GenericAbilityDescription final : public IAbilityDescription {
public:
    GenericAbilityDescription(AnyRef<IAbilityDescription> original, AbilityId abilityId, IAbilityBehaviour& behaviour);

    static AnyRef<IAbilityDescription> Override(AnyRef<IAbilityDescription> description, AbilityId abilityId,
                                                IAbilityBehaviour& behaviour) {
        return std::make_shared<GenericAbilityDescription>(std::move(description), std::move(abilityId), behaviour);
    }

    /// Null once the robot's view is gone.
    const IAbilityDescription* Original() const { return _original.Get(); }

    const AbilityId& Id() const override { return _abilityId; }
    IAbilityBehaviour& Behaviour() const override { return _behaviour; }
    const Sprite& BattleHutIcon() const override { return _icon; }
    IAbilityUIDescription* UIDescription() const override { return _original ? _original->UIDescription() : nullptr; }
    bool IsMountable() const override { return _isMountable; }

private:
    AnyRef<IAbilityDescription> _original;
    AbilityId _abilityId;
    IAbilityBehaviour& _behaviour;
    Sprite _icon;
    bool _isMountable;
};

/// The template's description behind that of a configured ability, if it is a `T`; else null.
template <class T>
const T* TryGetOriginalAs(const IAbilityDescription* description) {
    const auto* generic = dynamic_cast<const GenericAbilityDescription*>(description);
    return generic != nullptr ? dynamic_cast<const T*>(generic->Original()) : nullptr;
}

/// One ability slot of a robot's template.
struct CharacterAbilitySlot {
    std::uint32_t AbilitySlotNumber = 0; ///< from 1
    AnyRef<IAbilityDescription> AbilityDescription;
    Maybe<Shared::CooldownDescription> CooldownDescription;
    Ref<SceneObject> MountPoint;
};

/// What a guideline is shown with.
struct GuidelineEnvironment {
    Contexts& EcsContexts;
    const Model::LumoGameConfig& GameConfig;
    SceneObject& Parent;
    ServerEntity& AbilityServerEntity;
};

/// The view with which the player aims an ability while holding its button.
class IAbilityGuideline {
public:
    virtual ~IAbilityGuideline() = default;
    virtual bool IsActive() const = 0;
    virtual void Show(const GuidelineEnvironment& environment) = 0;
    virtual void Execute(float deltaTime) = 0;
    /// Returns whether the ability is to be used as it was aimed.
    virtual bool Hide() = 0;
};

} // namespace Qel::Lumo::Shared
