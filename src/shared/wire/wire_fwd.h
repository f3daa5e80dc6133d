/*
 * Forward declarations let headers name these types without including their definitions.
 */
#pragma once

namespace Qel::Lumo::Shared {

class BitBufferSerializer;
class IDataReader;
class IDataWriter;
class WireLayout;

} // namespace Qel::Lumo::Shared
