#pragma once

namespace Qel::Lumo::Shared {

class IDataReader;
class IDataWriter;
class WireLayout;

} // namespace Qel::Lumo::Shared
