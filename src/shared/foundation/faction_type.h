#pragma once

#include <array>
#include <cstdint>

#include "base/enum_names.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Shared {

/// A faction as content files name it.
enum class FactionType : std::int32_t { Vezavid, Hermit, Empyreal };
QEL_ENUM_NAMES(FactionType, Vezavid, Hermit, Empyreal);

enum class WeaponClass : std::int32_t { None, Gun, Homing, Explosive, Sniper, Laser, Special };
QEL_ENUM_NAMES(WeaponClass, None, Gun, Homing, Explosive, Sniper, Laser, Special);

namespace FactionUtils {

inline constexpr std::array AllFactions{FactionType::Vezavid, FactionType::Hermit, FactionType::Empyreal};

FactionType ToFactionType(Model::Faction faction);
/// Throws for a number that is no faction.
Model::Faction ToFaction(FactionType type);

} // namespace FactionUtils

} // namespace Qel::Lumo::Shared
