/*
 * Lets a bot's behaviour tree test for abilities and weapons, press the ability button and switch
 * weapons on or off. Most of the tasks walk over BotParts() and answer with success or failure.
 * Two abstract bases hold the shared loops: one keeps a yes-or-no answer about the parts, the
 * other writes the disabled flag that its subclass decides on for each weapon. Cooldowns are read
 * from the server's entity, found by the id of the client's part.
 */
#include "base/clock.h"
#include "base/text.h"
#include "shared/abilities/ability_components.h"
#include "shared/bots/ai_task.h"
#include "shared/input/input_utils.h"
#include "shared/players/player_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

// The first part with an ability decides; later parts are not looked at. Fails when the server
// entity is not found, when either kind of cooldown is present, or when no part has an ability.
class AiCanUseAbility final : public AiEcsActionBase {
    TaskStatus OnEcsActionUpdate() override {
        for (const ClientEntity& part : BotParts()) {
            if (part.hasAbility()) {
                const ServerEntity* ability = server().FindEntity(part.entityIdentity().value);
                return SuccessIf(ability && !ability->hasSimpleCooldown() && !ability->hasMultipleCooldown());
            }
        }
        return TaskStatus::Failure;
    }
};

/// Asks once whether any part of the bot is of some kind, and keeps the answer.
class AiCheckPart : public AiEcsActionBase {
    virtual bool IsWanted(const ClientEntity& part) const = 0;

    // The parts are searched on the first update and not again, so a part gained or lost later
    // does not change the answer.
    TaskStatus OnEcsActionUpdate() final {
        if (!_isFound) {
            _isFound = std::ranges::any_of(BotParts(), [&](const ClientEntity& part) { return IsWanted(part); });
        }
        return SuccessIf(*_isFound);
    }

    Maybe<bool> _isFound;
};

// Letter case is ignored and one matching name is enough. An empty list matches nothing, so the
// task then fails.
class AiCheckAbilityName final : public AiCheckPart {
    void Describe(Fields& fields) override { fields("abilities", _abilities); }

    bool IsWanted(const ClientEntity& part) const override {
        return part.hasAbility() && std::ranges::any_of(_abilities, [&](const std::string& name) {
                   return Text::EqualsIgnoreCase(name, part.ability().abilityId.Value());
               });
    }

    std::vector<std::string> _abilities;
};

/// Whether the bot has a weapon that belongs to an ability.
class AiCheckWeaponName final : public AiCheckPart {
    bool IsWanted(const ClientEntity& part) const override {
        return part.hasWeapon() && Text::ToLower(part.weapon().id.Value()).find("ability_") != std::string::npos;
    }
};

/// Presses the ability button for one tick, unless it did so lately.
class AiUseAbility final : public AiEcsActionBase {
public:
    // Spelled out because declaring the copy constructor takes away the implicit default one.
    AiUseAbility() = default;
    /// A bot's tree is copied from its template's: the copy's time starts as it is made, as a new task's does.
    AiUseAbility(const AiUseAbility& other) : AiEcsActionBase(other) {}

private:
    static constexpr TimeSpan StubPeriod = TimeSpan::FromSeconds(5);

    // Succeeds whether or not the button was pressed. As the stopwatch starts with the task, the
    // first press waits as well: 4.9 s after creation nothing happens, at 5 s the button is
    // pressed and the count begins again.
    TaskStatus OnEcsActionUpdate() override {
        if (_timeSinceLastActivation.Elapsed() >= StubPeriod) {
            InputUtils::SetInputAi(Bot());
            InputUtils::SetInputAbility(Bot(), true);
            _timeSinceLastActivation.Restart();
        }
        return TaskStatus::Success;
    }

    Stopwatch _timeSinceLastActivation = Stopwatch::StartNew();
};

/// Switches weapons on and off.
class AiSwitchWeapons : public AiEcsActionBase {
    /// None leaves the weapon as it is.
    virtual Maybe<bool> ShouldDisable(const ClientEntity& weapon) const = 0;

    TaskStatus OnEcsActionUpdate() final {
        for (ClientEntity& part : BotParts()) {
            // Tests whether there is a value, not what it is: Some(false) still enters and
            // switches the weapon on, while a part without a weapon gives none and is skipped.
            if (const Maybe<bool> disable = part.hasWeapon() ? ShouldDisable(part) : std::nullopt) {
                part.isDisabledWeapon(*disable);
            }
        }
        return TaskStatus::Success;
    }
};

// Weapons with another id keep their state. If content omits isDisabled it is false, which
// switches the matching weapons on.
class AiDisableWeaponAction final : public AiSwitchWeapons {
    void Describe(Fields& fields) override {
        fields("isDisabled", _isDisabled);
        fields.Required("weaponId", _weaponId);
    }

    Maybe<bool> ShouldDisable(const ClientEntity& weapon) const override {
        return weapon.weapon().id == Engine::BlueprintId::ValueOf(_weaponId) ? Some(_isDisabled) : std::nullopt;
    }

    bool _isDisabled = false;
    std::string _weaponId;
};

// A weapon without a slot number, or in a slot that is not listed, keeps its state; an empty list
// changes nothing.
class AiEnableWeaponBySlotsAction final : public AiSwitchWeapons {
    void Describe(Fields& fields) override {
        fields("isDisabled", _isDisabled);
        fields("slotIds", _slotIds);
    }

    Maybe<bool> ShouldDisable(const ClientEntity& weapon) const override {
        return weapon.hasCharacterSlotNumber() && _slotIds.contains(weapon.characterSlotNumber().value)
                   ? Some(_isDisabled)
                   : std::nullopt;
    }

    bool _isDisabled = false;
    std::set<std::uint32_t> _slotIds;
};

// Answers for each weapon and never with none: those with the id are switched on, the others off.
// An id that the bot does not carry therefore switches off all its weapons.
class AiSelectSingleWeaponTypeAction final : public AiSwitchWeapons {
    void Describe(Fields& fields) override { fields.Required("weaponId", _weaponId); }
    Maybe<bool> ShouldDisable(const ClientEntity& weapon) const override {
        return weapon.weapon().id != Engine::BlueprintId::ValueOf(_weaponId);
    }

    std::string _weaponId;
};

} // namespace

void AddEquipmentTasks(ContentTypes& types) {
    types.Add<AiCanUseAbility>("AiCanUseAbility");
    types.Add<AiCheckAbilityName>("AiCheckAbilityName");
    types.Add<AiCheckWeaponName>("AiCheckWeaponName");
    types.Add<AiUseAbility>("AiUseAbility");
    types.Add<AiDisableWeaponAction>("AiDisableWeaponAction");
    types.Add<AiEnableWeaponBySlotsAction>("AiEnableWeaponBySlotsAction");
    types.Add<AiSelectSingleWeaponTypeAction>("AiSelectSingleWeaponTypeAction");
}

} // namespace Qel::Lumo::Shared
