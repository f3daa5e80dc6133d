#pragma once

namespace Qel::Bench {

/// How often this thread has called `operator new`.
std::int64_t Allocations();

} // namespace Qel::Bench
