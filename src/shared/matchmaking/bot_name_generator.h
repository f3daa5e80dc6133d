#pragma once

#include <string>

namespace Qel::Lumo::Shared {

namespace BotNameGenerator {

/// An adjective and a surname, such as "Rusty Novak".
std::string GenerateName();

} // namespace BotNameGenerator

} // namespace Qel::Lumo::Shared
