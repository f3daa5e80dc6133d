#pragma once

#include <cstddef>
#include <span>

namespace Qel::inline Base {

/// What of the program's own file stays in its memory.
namespace Residency {

/// Lets go of the pages of the program's table of relocations, which the loader read before `main` and nothing reads
/// again: 1.6 MB that would otherwise stay resident as long as the program runs. Returns the whole pages let go, which
/// a read would bring back from the file.
std::span<const std::byte> ForgetRelocations();

} // namespace Residency

} // namespace Qel::inline Base
