#pragma once

namespace Qel::inline Base {

/// How a program's heap is laid out. Call first thing in `main`, before the program's threads start.
namespace Heap {

/// Grows the heap in large steps and never hands its top back, so that it stays one region, and asks the kernel to
/// back that region with huge pages where the kernel leaves that to the program. A frame walks tens of megabytes of
/// small objects, and with 4 KB pages it spends much of its time missing the address cache.
void PreferLargePages();

} // namespace Heap

} // namespace Qel::inline Base
