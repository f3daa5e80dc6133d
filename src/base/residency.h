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

/// Lets go of the pages of the program's and its libraries' segments that are never written, their code and read-only
/// data, as the files have them; a page that was written all the same (a debugger's breakpoint) stays. Loading runs
/// code that the rest never runs again, and that stays resident, its neighbours with it, until the program ends: what
/// runs next brings back from the files only the pages it uses. Returns the runs of whole pages let go.
std::vector<std::span<const std::byte>> ForgetCode();

} // namespace Residency

} // namespace Qel::inline Base
