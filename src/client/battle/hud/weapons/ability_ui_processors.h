#pragma once

#include "client/battle/hud/number_text.h"
#include "shared/loadout/ability_description.h"

namespace Qel::Lumo::Client {

struct ModelComponentAbilityJoystick;

/// Something that is shown through a view model of its own.
class IEntityWithComponentContainer {
public:
    virtual ~IEntityWithComponentContainer() = default;
    virtual const SharedModels& Container() const = 0;
};

/// The view model that all ability buttons share: the icon, the cooldown, and the flag that the view holds down.
class BaseAbilityUIProcessor : public IAbilityUIProcessor, public IEntityWithComponentContainer {
public:
    std::string ViewName() const final { return _viewName.TextOrEmpty(); }
    void Remove() final { _input.Value.Set(false); }
    bool IsActivationDown() const final { return _input.Value.Value(); }
    void OnAbilityReloaded() final;
    const SharedModels& Container() const final { return _container; }

    void InitAbilityJoystick(const ModelComponentBool& abilityGuidelineEnabled);

protected:
    BaseAbilityUIProcessor(const char* viewName, const ClientEntity& ability, ISoundService& soundService);

    void SetUsable(bool usable) { _state.Value.Set(usable); }
    void SetCooldown(float secondsLeft, float fullTime);
    void SetCooldownTime(float secondsLeft);
    void SetCooldownProgress(float progress) { _cooldownProgress.Value.Set(progress); }
    void UpdateJoystickState(bool isReload);
    /// Announces the end of a cooldown, unless the ability is in use by then.
    void TrackCooldown(bool isCooling, bool isInUse);

private:
    ISoundService& _soundService;
    SharedModels _container = std::make_shared<ModelsComponentContainer>();
    ModelComponentText& _viewName;
    NumberText _cooldownTime{*_container, "cooldownTime"};
    ModelComponentFloat& _cooldownProgress = _container->Float("cooldownProgress", 1);
    ModelComponentBool& _state = _container->Bool("state");
    ModelComponentBool& _input = _container->Bool("button");
    ModelComponentEvent<>& _animation = _container->Registry<ModelComponentEvent<>>("animation");
    ModelComponentAbilityJoystick* _abilityJoystick = nullptr;
    bool _wasCooling = false;
};

/// For an ability with one cooldown, and for any whose description names no other button.
class SimpleAbilityUIProcessor final : public BaseAbilityUIProcessor {
public:
    SimpleAbilityUIProcessor(const ClientEntity& ability, ISoundService& soundService);
    void Update(ClientEntity& clientAbility, ServerEntity& serverAbility) override;
};

/// For an ability with charges. The background fill is the delay between two uses.
class MultiChargeAbilityUIProcessor final : public BaseAbilityUIProcessor {
public:
    MultiChargeAbilityUIProcessor(const ClientEntity& ability, ISoundService& soundService);
    void Update(ClientEntity& clientAbility, ServerEntity& serverAbility) override;

private:
    void SetChargesCount(int charges);

    ModelComponentBool& _iconReadyState = Container()->Bool("iconReadyState");
    ModelComponentBool& _delayUsagesState = Container()->Bool("delayUsagesState");
    ModelComponentFloat& _background = Container()->Float("cooldownProgressBackgorund");
    NumberText _chargesCount{*Container(), "chargesCount"};
    ModelComponentFloat& _chargesProgress = Container()->Float("chargesProgress");
    ModelComponentEvent<>& _newChargeEvent = Container()->Registry<ModelComponentEvent<>>("newChargeEvent");
    Maybe<int> _currentChargesCount;
};

/// For an ability that is switched on and off. The background fill is the wait until the next switch.
class SwitchableAbilityUIProcessor final : public BaseAbilityUIProcessor {
public:
    SwitchableAbilityUIProcessor(const ClientEntity& ability, ISoundService& soundService);
    void Update(ClientEntity& clientAbility, ServerEntity& serverAbility) override;

private:
    ModelComponentBool& _useNowState = Container()->Bool("useNowState");
    ModelComponentFloat& _background = Container()->Float("cooldownProgressBackgorund");
    ModelComponentBool& _activationImpossibleState = Container()->Bool("activationImpossibleState");
};

/// For an ability that lasts a while and then cools down. The background fill is its time left.
class TimeLastingAbilityUIProcessor final : public BaseAbilityUIProcessor {
public:
    TimeLastingAbilityUIProcessor(const ClientEntity& ability, ISoundService& soundService);
    void Update(ClientEntity& clientAbility, ServerEntity& serverAbility) override;

private:
    ModelComponentBool& _useNowState = Container()->Bool("useNowState");
    ModelComponentFloat& _background = Container()->Float("cooldownProgressBackgorund");
};

/// The component by which a robot's template chooses the button of its ability.
template <class TProcessor>
class AbilityUIDescriptionOf final : public BaseAbilityUIDescription {
public:
    std::unique_ptr<IAbilityUIProcessor> CreateProcessor(std::uint32_t, ClientEntity& clientEntity, ServerEntity&,
                                                         ISoundService& soundService) const override {
        return std::make_unique<TProcessor>(clientEntity, soundService);
    }
};

using MultiChargeAbilityUIDescription = AbilityUIDescriptionOf<MultiChargeAbilityUIProcessor>;
using SwitchableAbilityUIDescription = AbilityUIDescriptionOf<SwitchableAbilityUIProcessor>;
using TimeLastingAbilityUIDescription = AbilityUIDescriptionOf<TimeLastingAbilityUIProcessor>;

} // namespace Qel::Lumo::Client
