#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace Qel::inline Base {

/// What of the program's files stays in its memory.
namespace Residency {

/// Lets go of the pages of the tables of relocations of the program and of the libraries loaded with it, which the
/// loader read before `main` and nothing reads again: 2.6 MB that would otherwise stay resident as long as the program
/// runs. Returns the whole pages let go, which a read would bring back from the files.
std::vector<std::span<const std::byte>> ForgetRelocations();

} // namespace Residency

} // namespace Qel::inline Base
