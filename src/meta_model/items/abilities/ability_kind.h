#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/hash.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// A kind of configured ability. Its code travels in battle state; its name tags its tables and is its id in battle.
class AbilityKind {
public:
    static const AbilityKind ActivatedEnergyShield;
    static const AbilityKind LeaperJump;
    static const AbilityKind Turret;
    static const AbilityKind Invisibility;
    static const AbilityKind Daruvi;
    static const AbilityKind TransportMode;
    static const AbilityKind Jump;
    static const AbilityKind UltraShield;
    static const AbilityKind Hank;
    static const AbilityKind WallShield;
    /// Has no table: the battle makes it from a weapon slot.
    static const AbilityKind WeaponLike;
    static const AbilityKind HealingStation;
    static const AbilityKind LifeSteal;
    static const std::array<AbilityKind, 13> All;

    static AbilityKind GetByCode(std::uint8_t code);
    /// Ignores case.
    static AbilityKind GetByName(std::string_view name);

    constexpr std::uint8_t Code() const { return _code; }
    /// In lower case.
    std::string Name() const;
    std::string ToString() const { return Name(); }
    std::size_t GetHashCode() const { return _code; }
    constexpr bool Passive() const { return _passive; }
    constexpr bool Active() const { return !_passive; }

    constexpr bool operator==(const AbilityKind& other) const { return _code == other._code; }

private:
    constexpr AbilityKind(std::uint8_t code, std::string_view name, bool passive = false)
        : _name(name), _code(code), _passive(passive) {}

    std::string_view _name;
    std::uint8_t _code;
    bool _passive;
};

inline constexpr AbilityKind AbilityKind::ActivatedEnergyShield{1, "ActiveShield"};
inline constexpr AbilityKind AbilityKind::LeaperJump{2, "LeaperJump"};
inline constexpr AbilityKind AbilityKind::Turret{3, "Turret"};
inline constexpr AbilityKind AbilityKind::Invisibility{4, "Invisibility"};
inline constexpr AbilityKind AbilityKind::Daruvi{5, "Daruvi"};
inline constexpr AbilityKind AbilityKind::TransportMode{6, "TransportMode"};
inline constexpr AbilityKind AbilityKind::Jump{7, "Jump"};
inline constexpr AbilityKind AbilityKind::UltraShield{8, "UltraShield"};
inline constexpr AbilityKind AbilityKind::Hank{9, "Hank"};
inline constexpr AbilityKind AbilityKind::WallShield{10, "WallShield"};
inline constexpr AbilityKind AbilityKind::WeaponLike{11, "WeaponLike"};
inline constexpr AbilityKind AbilityKind::HealingStation{12, "HealingStation"};
inline constexpr AbilityKind AbilityKind::LifeSteal{100, "LifeSteal", true};
inline constexpr std::array<AbilityKind, 13> AbilityKind::All{
    ActivatedEnergyShield, LeaperJump, Turret,     Invisibility, Daruvi,         TransportMode, Jump,
    UltraShield,           Hank,       WallShield, WeaponLike,   HealingStation, LifeSteal};

/// How the weapon in an ability slot is fired: as an ability of its own, or by the robot's ability.
enum class AbilityTriggerKind : std::int32_t { WeaponLike = 0, AbilityActivation = 1 };
QEL_ENUM_NAMES(AbilityTriggerKind, WeaponLike, AbilityActivation);

} // namespace Qel::Lumo::Meta::Model
