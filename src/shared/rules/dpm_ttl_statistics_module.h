#pragma once

#include "ecs_world/fwd.h"
#include "shared/foundation/ids.h"

namespace Qel::Lumo::Shared {

class IDpmTtlStatisticsWriter;
class ITimeService;
struct ServerGamePipeline;

/// Records every robot's life and hands the list to the writer when the match is complete.
namespace DpmTtlStatisticsModule {

/// Adds nothing without a writer. The writer is called on a thread of its own.
void Init(Contexts& contexts, ServerGamePipeline& pipeline, const GameId& gameId, const ITimeService& time,
          IDpmTtlStatisticsWriter* writer);

} // namespace DpmTtlStatisticsModule

} // namespace Qel::Lumo::Shared
