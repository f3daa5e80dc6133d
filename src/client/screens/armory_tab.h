#pragma once

#include <cstdint>

#include "base/enum_names.h"

namespace Qel::Lumo::Client {

/// The entries of the armory hub. Their names form the keys of the hub's highlights ("CharactersHighlight").
enum class ArmoryTab : std::int32_t { Characters = 0, LightWeapon = 1, MediumWeapon = 2, HeavyWeapon = 3 };
QEL_ENUM_NAMES(ArmoryTab, Characters, LightWeapon, MediumWeapon, HeavyWeapon);

} // namespace Qel::Lumo::Client
